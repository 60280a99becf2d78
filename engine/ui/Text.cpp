/*
 * Turns a label's marked-up string into positioned runs of a single style, and those into textured
 * quads. The setters and Configure only store values; Layout compares them, with the rectangle and
 * the screen scale, against cached copies and calls Relayout when something differs. Relayout
 * tries the full font size first and, where shrinking is allowed, searches smaller pixel sizes.
 * Each trial is a LayoutAt call that overwrites the pieces, line count, fit flag and preferred
 * sizes, so the last call decides what is shown. BuildMeshes and PreferredSize go through Layout
 * first and so never read stale results.
 */
#include "engine/ui/Text.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/render/Fonts.h"

namespace engine {
namespace {
// Compares without regard to case, byte by byte. The casts matter because std::tolower is
// undefined for negative char values, which UTF-8 bytes can be.
bool IEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}
// Removes one pair of matching quotes: 'red' becomes red, while "red' stays as it is. The size
// test keeps a lone quote from counting as both ends.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}
enum class Tag { None, Bold, Italic, ColorTag, Size };
// An entry holds the whole style in force, not just what its tag changed, so closing a tag is a
// plain pop. The opener is kept to check that the closing tag matches.
struct StyleState {
  Tag opener = Tag::None;
  bool bold = false, italic = false, hasColor = false;
  Color color;
  float size = 0;
};
}  // namespace

// Works in one pass over the input, so the ampersand of an entity it has just written is not
// escaped again: <b> becomes &lt;b&gt;.
std::string Text::EscapeMarkup(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out;
}

std::vector<TextSpan> Text::Parse(std::string_view text, bool rich) {
  std::vector<TextSpan> spans;
  if (!rich) {
    TextSpan all;
    all.text = std::string(text);
    spans.push_back(std::move(all));
    return spans;
  }
  // The bottom entry is the plain style and is never popped, since a closing tag needs more than
  // one entry. stack.back() is therefore valid throughout.
  std::vector<StyleState> stack{StyleState{}};
  std::string cur;
  // Ends the current run in the style on top of the stack, so it has to run before a push or pop.
  // An empty run makes no span: <b></b> yields nothing.
  auto flush = [&] {
    if (cur.empty()) return;
    const StyleState& s = stack.back();
    spans.push_back({cur, s.bold, s.italic, s.hasColor, s.color, s.size});
    cur.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    char ch = text[i];
    if (ch == '&') {
      struct Ent {
        const char* name;
        char c;
      };
      bool matched = false;
      // The decoded character goes straight into the run and is not scanned again, so &lt;b&gt;
      // shows as <b> without opening a tag, and &amp;lt; shows as &lt;.
      for (Ent e : {Ent{"&lt;", '<'}, Ent{"&gt;", '>'}, Ent{"&amp;", '&'}}) {
        std::string_view n(e.name);
        if (text.substr(i, n.size()) == n) {
          cur += e.c;
          i += n.size();
          matched = true;
          break;
        }
      }
      if (!matched) cur += text[i++];
      continue;
    }
    if (ch != '<') {
      cur += ch;
      ++i;
      continue;
    }
    size_t close = text.find('>', i + 1);
    size_t nextOpen = text.find('<', i + 1);
    // A '<' is literal when no '>' follows, when another '<' comes first, or when the '>' is more
    // than 64 bytes on. Only that one character is consumed, so in "a < b <i>c</i>" the later tag
    // is still read.
    if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close) || close - i > 64) {
      cur += ch;
      ++i;
      continue;
    }
    std::string_view body = text.substr(i + 1, close - i - 1);
    bool closing = !body.empty() && body[0] == '/';
    if (closing) body.remove_prefix(1);
    // Without an '=' the find gives npos, and substr then takes the whole body as the name.
    std::string_view name = body.substr(0, body.find('='));
    std::string_view value =
        body.find('=') == std::string_view::npos ? std::string_view{} : Unquote(body.substr(body.find('=') + 1));
    Tag tag = IEquals(name, "b")       ? Tag::Bold
              : IEquals(name, "i")     ? Tag::Italic
              : IEquals(name, "color") ? Tag::ColorTag
              : IEquals(name, "size")  ? Tag::Size
                                       : Tag::None;
    bool ok = tag != Tag::None;
    // Starts from the enclosing style, so nested tags add up: italic inside bold is both.
    StyleState next = stack.back();
    if (ok && closing) {
      // Only the innermost open tag can be closed. In <b><i>x</b> the </b> meets an italic opener
      // and is shown as text.
      ok = stack.size() > 1 && stack.back().opener == tag &&
           (tag == Tag::ColorTag || tag == Tag::Size ? true : value.empty());
    } else if (ok) {
      // The fields of next may be filled in even when the value is bad; next is pushed only if ok
      // holds, so a rejected tag leaves no trace in the style.
      next.opener = tag;
      if (tag == Tag::Bold) ok = value.empty(), next.bold = true;
      if (tag == Tag::Italic) ok = value.empty(), next.italic = true;
      if (tag == Tag::ColorTag) ok = json::ParseColour(value, next.color), next.hasColor = true;
      if (tag == Tag::Size) {
        // strtod needs a terminated string, which a string_view does not promise. Requiring the
        // end to be reached rejects "30px", and the range test lets through sizes above 0 up to
        // 500.
        std::string v(value);
        char* end = nullptr;
        double d = std::strtod(v.c_str(), &end);
        ok = !v.empty() && end && *end == 0 && d > 0 && d <= 500;
        next.size = static_cast<float>(d);
      }
    }
    if (!ok) {  // not mark-up: shown as written
      cur.append(text.substr(i, close - i + 1));
      i = close + 1;
      continue;
    }
    flush();
    if (closing) stack.pop_back();
    else stack.push_back(next);
    i = close + 1;
  }
  flush();
  return spans;
}

std::string Text::DisplayedText() const {
  // Works from Parse alone, without a rectangle or a layout, so lines that truncation would drop
  // are included.
  std::string s;
  for (auto& sp : Parse(text_, richText_)) s += sp.text;
  return s;
}

void Text::Configure(const Json& v) {
  const json::Reader r(v, "Text");
  Graphic::Configure(v);
  // Comes after the base class has read the values, so a label without a colour ends up dark grey
  // whatever the base set.
  if (!r.Has("color")) color_ = {50 / 255.f, 50 / 255.f, 50 / 255.f, 1};
  text_ = r.String("text", text_);
  SetFontSize(r.Int("fontSize", fontSize_));
  bold_ = r.String("fontStyle", bold_ ? "Bold" : "Normal") == "Bold" || r.Bool("bold", bold_);
  // The names must keep the order of TextAnchor, because the resulting number is cast to it, and
  // LayoutAt derives row and column from that number.
  alignment_ = static_cast<TextAnchor>(r.Enum("alignment",
                                              {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                               "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"},
                                              static_cast<int>(alignment_)));
  hOverflow_ =
      static_cast<HorizontalOverflow>(r.Enum("horizontalOverflow", {"Wrap", "Overflow"}, static_cast<int>(hOverflow_)));
  vOverflow_ =
      static_cast<VerticalOverflow>(r.Enum("verticalOverflow", {"Truncate", "Overflow"}, static_cast<int>(vOverflow_)));
  richText_ = r.Bool("richText", richText_);
  lineSpacing_ = r.Float("lineSpacing", lineSpacing_);
  shrinkToFit_ = r.Bool("shrinkToFit", shrinkToFit_);
  SetMinFontSize(r.Int("minFontSize", minFontSize_));
}

// The returned reference is to a member that the next relayout clears, so callers should not hold
// on to it across changes to the label.
const std::vector<Text::Piece>& Text::Layout() {
  auto* rt = GetRectTransform();
  Rect r = rt ? rt->Rect() : Rect{};
  // Pixels per local unit. Later steps divide by it, so a collapsed or missing transform falls
  // back to 1.
  float scale = rt ? rt->ToScreen().ScaleY() : 1.f;
  if (scale <= 1e-4f) scale = 1.f;
  // Every input that LayoutAt or Relayout reads has to be both compared here and stored below, or
  // a change to it would leave old pieces on show. Colour is absent because BuildMeshes applies it
  // afterwards. The cached size starts at -1, which no font size can equal, so the first call
  // always lays out.
  if (cacheText_ != text_ || cacheSize_ != fontSize_ || cacheBold_ != bold_ || cacheRich_ != richText_ ||
      cacheAlign_ != alignment_ || cacheH_ != static_cast<int>(hOverflow_) || cacheV_ != static_cast<int>(vOverflow_) ||
      cacheW_ != r.width || cacheHt_ != r.height || cacheScale_ != scale || cacheSpacing_ != lineSpacing_ ||
      cacheShrink_ != shrinkToFit_ || cacheMin_ != minFontSize_) {
    cacheText_ = text_;
    cacheSize_ = fontSize_;
    cacheBold_ = bold_;
    cacheRich_ = richText_;
    cacheAlign_ = alignment_;
    cacheH_ = static_cast<int>(hOverflow_);
    cacheV_ = static_cast<int>(vOverflow_);
    cacheW_ = r.width;
    cacheHt_ = r.height;
    cacheScale_ = scale;
    cacheSpacing_ = lineSpacing_;
    cacheShrink_ = shrinkToFit_;
    cacheMin_ = minFontSize_;
    Relayout(r.width, r.height, scale);
  }
  return pieces_;
}

namespace {

// One word, run of spaces or line break of a span, with its width in local units.
struct Token {
  std::string text;
  int span;
  bool space, newline;
  float width = 0;
};

struct Line {
  // Indices into the token list, which must outlive the lines. The height stays 0 until LayoutAt
  // fills it in.
  std::vector<int> tokens;
  float width = 0, height = 0;
};

// Tokens never cross a span, so each can be measured in one font. "a  b" followed by a break gives
// "a", two spaces, "b" and the break; a word styled halfway gives two tokens.
std::vector<Token> Tokenize(const std::vector<TextSpan>& spans) {
  std::vector<Token> tokens;
  for (int si = 0; si < static_cast<int>(spans.size()); ++si) {
    const std::string& t = spans[si].text;
    size_t i = 0;
    while (i < t.size()) {
      if (t[i] == '\n') {
        tokens.push_back({"\n", si, false, true});
        ++i;
      } else if (t[i] == ' ') {
        size_t j = t.find_first_not_of(' ', i);
        if (j == std::string::npos) j = t.size();
        tokens.push_back({t.substr(i, j - i), si, true, false});
        i = j;
      } else {
        size_t j = t.find_first_of(" \n", i);
        if (j == std::string::npos) j = t.size();
        tokens.push_back({t.substr(i, j - i), si, false, false});
        i = j;
      }
    }
  }
  return tokens;
}

/// The widest line when nothing wraps.
float WidestLine(const std::vector<Token>& tokens) {
  float widest = 0, run = 0;
  for (auto& tk : tokens) {
    run = tk.newline ? 0 : run + tk.width;
    widest = std::max(widest, run);
  }
  return widest;
}

/// Lines at the breaks and, when wrapping, before a word that would pass the width; the
/// spaces at a wrap are dropped.
std::vector<Line> BreakLines(const std::vector<Token>& tokens, float width, bool wrap) {
  // Starting with one line means that empty text still has a line, and so a height.
  std::vector<Line> lines(1);
  for (int ti = 0; ti < static_cast<int>(tokens.size()); ++ti) {
    const Token& tk = tokens[ti];
    // The break itself belongs to no line. A break at the very end therefore leaves an empty last
    // line.
    if (tk.newline) {
      lines.emplace_back();
      continue;
    }
    Line& ln = lines.back();
    // With a width of 100, a line at 90 and a word of 20 make 110, so the word moves down. On an
    // empty line a word is placed however wide it is, which LayoutAt then reports as not fitting.
    // The small margin absorbs rounding.
    if (wrap && !tk.space && !ln.tokens.empty() && ln.width + tk.width > width + 0.01f) {
      // Trailing spaces come off the width too, so that centred and right-aligned lines are placed
      // by their visible words.
      while (!ln.tokens.empty() && tokens[ln.tokens.back()].space) {
        ln.width -= tokens[ln.tokens.back()].width;
        ln.tokens.pop_back();
      }
      lines.emplace_back();
    }
    // Fetched again because emplace_back may have moved the lines and left ln dangling.
    Line& cur = lines.back();
    if (tk.space && cur.tokens.empty() && lines.size() > 1 && wrap) continue;  // no leading space after a wrap
    cur.tokens.push_back(ti);
    cur.width += tk.width;
  }
  return lines;
}

/// The lines that fit the height, and their total height.
float KeepLinesThatFit(std::vector<Line>& lines, float height) {
  // Stops at the first line that does not fit, even if a later one is lower. Lines of 20 in a
  // height of 50 keep two and return 40, as 60 is past 50.5.
  float used = 0;
  size_t keep = 0;
  while (keep < lines.size() && used + lines[keep].height <= height + 0.5f) used += lines[keep++].height;
  lines.resize(keep);
  return used;
}

}  // namespace

int Text::DefaultMinFontSize(int fontSize) {
  // Small enough for the longest of the shipped languages in a box sized for English, large
  // enough to stay readable; a small label is not shrunk below the smallest size the menus use.
  constexpr float kShare = 0.6f;
  constexpr int kReadable = 10;
  // A size of 30 gives 18; 14 gives 8, raised to 10; 8 stays 8, since the floor never exceeds the
  // size itself.
  return std::min(fontSize, std::max(kReadable, static_cast<int>(std::lround(fontSize * kShare))));
}

void Text::Relayout(float width, float height, float scale) {
  // The preferred size is the text's natural size, whatever the box makes of it.
  const bool fitsWhole = LayoutAt(1.f, width, height, scale);
  // Saved because each trial below overwrites both members.
  const float naturalWidth = preferredWidth_, naturalHeight = preferredHeight_;
  const int basePx = std::max(1, static_cast<int>(std::lround(fontSize_ * scale)));
  const int floorSize = minFontSize_ > 0 ? std::min(minFontSize_, fontSize_) : DefaultMinFontSize(fontSize_);
  const int floorPx = std::max(1, static_cast<int>(std::lround(floorSize * scale)));
  // When the floor rounds to the same pixel size as the full text, there is nothing smaller to
  // try.
  if (!fitsWhole && shrinkToFit_ && floorPx < basePx) {
    // The largest pixel size that fits, or the floor when none does.
    int lo = floorPx, hi = basePx - 1, best = floorPx;
    // A binary search over whole pixels, resting on the idea that if one size fits, smaller ones
    // do too. From 30 with a floor of 18 it tries 23 first, then 26 if that fits or 20 if not.
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      if (LayoutAt(static_cast<float>(mid) / basePx, width, height, scale)) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    // The last size tried may not be the best one, so the chosen size is laid out once more to
    // leave its pieces in place.
    LayoutAt(static_cast<float>(best) / basePx, width, height, scale);
  }
  preferredWidth_ = naturalWidth;
  preferredHeight_ = naturalHeight;
}

bool Text::LayoutAt(float factor, float width, float height, float scale) {
  pieces_.clear();
  const std::vector<TextSpan> spans = Parse(text_, richText_);
  // A span's own size shrinks by the same factor as the label's, which keeps their proportion.
  // Size 30 at factor 0.5 and scale 2 is 30 pixels.
  auto pxOf = [&](const TextSpan& s) {
    return std::max(1, static_cast<int>(std::lround((s.size > 0 ? s.size : fontSize_) * factor * scale)));
  };
  const int basePx = std::max(1, static_cast<int>(std::lround(fontSize_ * factor * scale)));
  shownFontSize_ = static_cast<float>(basePx) / scale;

  // 1. Words, spaces and breaks, each measured in its span's font.
  std::vector<Token> tokens = Tokenize(spans);
  for (auto& tk : tokens) {
    if (tk.newline) continue;
    const TextSpan& s = spans[tk.span];
    int w = 0, h = 0;
    Fonts::Measure(tk.text, pxOf(s), s.bold || bold_, s.italic, w, h);
    // Measured in pixels, kept in local units like the rectangle.
    tk.width = static_cast<float>(w) / scale;
  }
  // 2. The preferred width, then the lines.
  preferredWidth_ = WidestLine(tokens);
  // A width of zero or less counts as unbounded; wrapping to it would put each word on its own
  // line.
  const bool wrap = hOverflow_ == HorizontalOverflow::Wrap && width > 0;
  std::vector<Line> lines = BreakLines(tokens, width, wrap);

  // 3. Each line as high as its largest run (at least the base font's line), times the spacing.
  float baseLine = static_cast<float>(Fonts::LineHeight(basePx, bold_)) / scale;
  float total = 0;
  bool fits = true;
  for (auto& ln : lines) {
    float h = baseLine;
    for (int ti : ln.tokens) {
      const TextSpan& s = spans[tokens[ti].span];
      h = std::max(h, static_cast<float>(Fonts::LineHeight(pxOf(s), s.bold || bold_)) / scale);
    }
    ln.height = h * lineSpacing_;
    total += ln.height;
    // A wrapped line is wider than the box only where one word is; an unwrapped one wherever
    // the text is.
    if (width > 0 && ln.width > width + 0.5f) fits = false;
  }
  // Taken before truncation, so it counts the lines that are about to be dropped.
  preferredHeight_ = total;

  // 4. Truncation to the rectangle's height.
  if (vOverflow_ == VerticalOverflow::Truncate && height >= 0) {
    const size_t all = lines.size();
    total = KeepLinesThatFit(lines, height);
    // Empty text still has one line, and losing that to a low rectangle hides nothing.
    if (lines.size() < all && !text_.empty()) fits = false;
  } else if (height > 0 && total > height + 0.5f) {
    fits = false;
  }
  lineCount_ = static_cast<int>(lines.size());

  // 5. One piece per run of a span within a line, placed by the alignment.
  int a = static_cast<int>(alignment_);
  // Column and row as fractions: MiddleRight is 5, so 5 % 3 = 2 gives 1.0 across and 5 / 3 = 1
  // gives 0.5 down.
  float hf = (a % 3) * 0.5f, vf = (a / 3) * 0.5f;
  // Counts down from the top edge and can be negative: 70 of centred text in a height of 50 starts
  // at -10, spilling equally above and below.
  float y = (height - total) * vf;
  for (auto& ln : lines) {
    float x = (width - ln.width) * hf;
    size_t k = 0;
    while (k < ln.tokens.size()) {
      int span = tokens[ln.tokens[k]].span;
      Piece p;
      float w = 0;
      // Joins neighbouring tokens of one span, so a run costs one piece rather than one per word.
      while (k < ln.tokens.size() && tokens[ln.tokens[k]].span == span) {
        p.text += tokens[ln.tokens[k]].text;
        w += tokens[ln.tokens[k]].width;
        ++k;
      }
      const TextSpan& s = spans[span];
      p.pixelSize = pxOf(s);
      p.bold = s.bold || bold_;
      p.italic = s.italic;
      p.hasColor = s.hasColor;
      p.color = s.color;
      int mw = 0, mh = 0;
      Fonts::Measure(p.text, p.pixelSize, p.bold, p.italic, mw, mh);
      p.size = {static_cast<float>(mw) / scale, static_cast<float>(mh) / scale};
      // Smaller runs sit on the bottom of the line, as their baseline would.
      p.position = {x, y + std::max(0.f, ln.height / (lineSpacing_ > 0 ? lineSpacing_ : 1.f) - p.size.y)};
      bool blank = p.text.find_first_not_of(' ') == std::string::npos;
      // A run of spaces draws nothing, but x still moves on by its width so that what follows
      // keeps its place.
      if (!blank) pieces_.push_back(std::move(p));
      x += w;
    }
    y += ln.height;
  }
  fits_ = fits;
  return fits;
}

float Text::PreferredSize(int axis) const {
  // Layout writes only cached results, so the label's settings stay untouched despite the cast.
  auto* self = const_cast<Text*>(this);
  self->Layout();
  return axis == 0 ? preferredWidth_ : preferredHeight_;
}

void Text::BuildMeshes(std::vector<UiMesh>& out, Color color, Color multiplier) {
  auto* rt = GetRectTransform();
  if (!rt) return;
  const auto& pieces = Layout();
  Rect r = rt->Rect();
  const UiMatrix& m = rt->ToScreen();
  for (auto& p : pieces) {
    UiMesh mesh;
    mesh.texture = {UiTexture::Kind::Text, p.text, p.pixelSize, p.bold, p.italic};
    // Pieces count downwards from the top edge while local y grows upwards, hence the subtraction.
    // The corners go lower left, upper left, upper right, lower right.
    float x0 = r.x + p.position.x, yTop = r.YMax() - p.position.y;
    Vector2 c[4] = {m.Apply({x0, yTop - p.size.y}), m.Apply({x0, yTop}), m.Apply({x0 + p.size.x, yTop}),
                    m.Apply({x0 + p.size.x, yTop - p.size.y})};
    // The colour of a tagged run replaces the label's colour; tint and fading still apply.
    Color pc = color;
    if (p.hasColor)
      pc = {p.color.r * multiplier.r, p.color.g * multiplier.g, p.color.b * multiplier.b, p.color.a * multiplier.a};
    mesh.AddQuad(c, pc);
    out.push_back(std::move(mesh));
  }
}

}  // namespace engine
