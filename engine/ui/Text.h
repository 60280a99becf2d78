#pragma once
// A text label: font size, colour, alignment, wrapping and overflow, with optional rich-text
// mark-up: <b>bold</b>, <i>italic</i>, <color=#RRGGBB>colour</color> (also #RRGGBBAA or a
// colour name) and <size=30>size</size>. In mark-up, "&lt;", "&gt;" and "&amp;" stand for the
// characters themselves; Text::EscapeMarkup turns outside text (a player's name) into mark-up
// that shows literally. Unknown or malformed tags show as written.
// A text that does not fit its rectangle (a word wider than a wrapping label, a line wider than
// one that does not wrap, more lines than the height holds) is laid out smaller, down to a floor,
// so that a longer language or name still shows whole. Past the floor a truncating label drops
// the lines that do not fit and an overflowing one runs over its rectangle.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

/// One styled stretch of text after mark-up is read.
struct TextSpan {
  std::string text;
  bool bold = false;
  bool italic = false;
  bool hasColor = false;
  Color color;
  /// Font size in canvas units; 0 uses the label's size.
  float size = 0;
};

class Text : public Graphic {
 public:
  enum class HorizontalOverflow { Wrap = 0, Overflow = 1 };
  enum class VerticalOverflow { Truncate = 0, Overflow = 1 };

  const std::string& GetText() const { return text_; }
  /// Labels that format what they show (numbers, say) store their own form of it.
  virtual void SetText(std::string text) { text_ = std::move(text); }
  /// Font size in canvas units.
  int FontSize() const { return fontSize_; }
  void SetFontSize(int s) { fontSize_ = std::max(1, s); }
  bool Bold() const { return bold_; }
  void SetBold(bool b) { bold_ = b; }
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  HorizontalOverflow GetHorizontalOverflow() const { return hOverflow_; }
  void SetHorizontalOverflow(HorizontalOverflow o) { hOverflow_ = o; }
  VerticalOverflow GetVerticalOverflow() const { return vOverflow_; }
  void SetVerticalOverflow(VerticalOverflow o) { vOverflow_ = o; }
  bool SupportRichText() const { return richText_; }
  void SetSupportRichText(bool v) { richText_ = v; }
  /// Multiplier of the line height.
  float LineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float v) { lineSpacing_ = v; }
  /// Whether a text that does not fit is laid out smaller (on by default).
  bool ShrinkToFit() const { return shrinkToFit_; }
  void SetShrinkToFit(bool v) { shrinkToFit_ = v; }
  /// The smallest font size, in canvas units, that a text is shrunk to; 0 takes
  /// DefaultMinFontSize of the label's size.
  int MinFontSize() const { return minFontSize_; }
  void SetMinFontSize(int s) { minFontSize_ = std::max(0, s); }
  /// The floor a label of this font size shrinks to unless its template sets one.
  static int DefaultMinFontSize(int fontSize);

  /// Mark-up that displays s exactly as written.
  static std::string EscapeMarkup(std::string_view s);
  /// Reads mark-up into styled spans (rich is false: one literal span).
  static std::vector<TextSpan> Parse(std::string_view text, bool rich);
  /// The text without its mark-up, as it reads on screen.
  std::string DisplayedText() const;

  /// Laid-out runs of the last layout, in local units relative to the rectangle.
  struct Piece {
    std::string text;
    Vector2 position;  // upper-left corner, local units
    Vector2 size;      // local units
    int pixelSize = 0;
    bool bold = false, italic = false;
    bool hasColor = false;
    Color color;
  };
  const std::vector<Piece>& Layout();
  /// Lines of the last layout.
  int LineCount() {
    Layout();
    return lineCount_;
  }
  /// Whether the last layout shows the whole text inside the rectangle (no width bounds nothing,
  /// and no height bounds nothing for a label that overflows vertically).
  bool Fits() {
    Layout();
    return fits_;
  }
  /// The font size, in canvas units, that the last layout used (smaller than FontSize when the
  /// text was shrunk to fit).
  float ShownFontSize() {
    Layout();
    return shownFontSize_;
  }

  float PreferredSize(int axis) const override;
  void Configure(const Json& values) override;

 protected:
  void BuildMeshes(std::vector<UiMesh>& out, Color color, Color multiplier) override;

 private:
  void Relayout(float width, float height, float pixelScale);
  /// Lays the text out with every font size times factor; whether it fits the rectangle.
  bool LayoutAt(float factor, float width, float height, float pixelScale);

  std::string text_;
  int fontSize_ = 14;
  bool bold_ = false;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalOverflow hOverflow_ = HorizontalOverflow::Wrap;
  VerticalOverflow vOverflow_ = VerticalOverflow::Truncate;
  bool richText_ = true;
  float lineSpacing_ = 1;
  bool shrinkToFit_ = true;
  int minFontSize_ = 0;

  // Layout cache.
  std::string cacheText_;
  int cacheSize_ = -1;
  bool cacheBold_ = false, cacheRich_ = true;
  TextAnchor cacheAlign_ = TextAnchor::UpperLeft;
  int cacheH_ = -1, cacheV_ = -1;
  float cacheW_ = -1, cacheHt_ = -1, cacheScale_ = -1, cacheSpacing_ = -1;
  bool cacheShrink_ = true;
  int cacheMin_ = -1;
  std::vector<Piece> pieces_;
  int lineCount_ = 0;
  bool fits_ = true;
  float shownFontSize_ = 0;
  float preferredWidth_ = 0, preferredHeight_ = 0;
};

}  // namespace engine
