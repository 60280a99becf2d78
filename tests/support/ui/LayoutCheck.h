#pragma once
// A layout check of a screen as it stands: every text that shows something fits its box (after
// shrinking to its floor), no two such texts overlap, no two buttons overlap (a tile half under a
// tab bar takes the tab's taps), nothing lies partly under a tab bar, unless one lies inside the
// other, no badge covers the letters of the control it marks, and what a row or column lays out
// (a card's reward tiles, a panel's items) lies inside it. Overlaps that are right are
// listed with the reason;
// anything else fails the running test with the two objects' paths and screen rectangles.
#include <set>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Text;
struct Rect;
}

namespace layouttest {

/// An overlap that is right, on one screen (a template path or a view's label; "*" for every one):
/// one object lies at or below a, the other at or below b (whole path steps; an empty b is anything).
struct Allowed {
  const char* screen;
  const char* a;
  const char* b;
  const char* why;
};

/// The box a label's letters take on screen (its laid-out runs, not its whole rectangle); false
/// when it shows none.
bool LettersOf(engine::Text& text, engine::Rect& out);

/// Switches on every badge below root (they show only while something waits), so that a check
/// sees where each would stand.
void ShowBadges(engine::GameObject* root);

class Checker {
 public:
  explicit Checker(const std::vector<Allowed>& allowed) : allowed_(allowed) {}
  /// Checks the tree below root as it stands; screen names it in failures and in the list.
  void Check(const std::string& screen, engine::GameObject* root);
  /// Only the badges' part of Check.
  void CheckBadges(const std::string& screen, engine::GameObject* root);
  /// Fails for every listed overlap that no check met (the list keeps only what is still true).
  void ReportUnused() const;
  size_t SeenTexts() const { return seenTexts_; }
  /// Texts that were shown smaller than their font size to fit.
  size_t ShrunkTexts() const { return shrunkTexts_; }
  size_t SeenButtons() const { return seenButtons_; }
  size_t SeenBadges() const { return seenBadges_; }
  /// Rows and columns whose items were checked.
  size_t SeenGroups() const { return seenGroups_; }
  /// A shown object's place on screen.
  struct Box;

 private:
  bool IsAllowed(const std::string& screen, const std::string& a, const std::string& b);
  void Pairs(const std::string& screen, const char* what, const std::vector<Box>& boxes);

  const std::vector<Allowed>& allowed_;
  std::set<const Allowed*> used_;
  size_t seenTexts_ = 0, seenButtons_ = 0, shrunkTexts_ = 0, seenBadges_ = 0, seenGroups_ = 0;
};

}  // namespace layouttest
