#pragma once
// The order of the game's guides, so that one of them is on screen at a time: a story line comes
// first (its window takes every tap while it talks), then a part tutorial (it explains the screen
// the player has just opened), then the first-run tutorial's arrows and skip button, then the
// delayed arrow (a nudge for a new player who has waited on a screen a while), and last the hint
// badges with their skip button. Each guide asks here whether one before it is up, and keeps
// itself hidden meanwhile.
#include <set>

namespace Menu::Tutorial {

/// The guides in the order they go on screen: an earlier one keeps a later one hidden.
enum class Guide { Story, PartTutorial, FirstRun, DelayedArrow, Hint };

class Guides {
 public:
  /// Whether a guide that goes before this one is on screen, so that this one keeps hidden. The
  /// hints wait for the whole first-run tutorial; the delayed arrow only while its arrows show.
  static bool OneAheadOf(Guide guide);
  /// A story line is on screen (the story's window is open).
  static bool StoryLineOnScreen();
  /// A part tutorial shows its dialogue or its pointer.
  static bool PartTutorialOnScreen();
  /// The first-run tutorial exists and is not finished (its arrows lead the player).
  static bool FirstRunTutorialRunning();
  /// ...and its graphics may show (no story line has hidden them).
  static bool FirstRunTutorialGraphics();
  /// Some hint window shows its badge.
  static bool HintOnScreen();
  /// A delayed arrow shows.
  static bool DelayedArrowOnScreen() { return !delayedArrows_.empty(); }

  /// What the part tutorials and the hint windows report of themselves, each frame they change.
  static void SetPartTutorialShowing(const void* who, bool showing) { Set(partTutorials_, who, showing); }
  static void SetHintShowing(const void* who, bool showing) { Set(hints_, who, showing); }
  static void SetDelayedArrowShowing(const void* who, bool showing) { Set(delayedArrows_, who, showing); }
  /// Forgets every report (a fresh start of the game).
  static void Forget();

 private:
  static void Set(std::set<const void*>& s, const void* who, bool on) {
    if (on) s.insert(who);
    else s.erase(who);
  }
  static std::set<const void*> partTutorials_, hints_, delayedArrows_;
};

}  // namespace Menu::Tutorial
