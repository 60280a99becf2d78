#pragma once
// What UI graphics draw: coloured, optionally textured triangles in screen pixels. Graphic is
// the base of Image and Text; the renderer paints them in canvas order through a UiPainter.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct UiVertex {
  Vector2 position;  // screen pixels, origin lower-left
  Color color;
  Vector2 uv;  // texture coordinates, 0..1, v down the image
};

struct UiTexture {
  enum class Kind { None, Image, Text } kind = Kind::None;
  /// Image: the asset path without extension; Text: the text of one run.
  std::string key;
  /// Text: pixel size of the font.
  int pixelSize = 0;
  bool bold = false;
  bool italic = false;
};

struct UiMesh {
  UiTexture texture;
  std::vector<UiVertex> vertices;
  std::vector<int> indices;
  void Clear() {
    texture = {};
    vertices.clear();
    indices.clear();
  }
  /// Adds a quad from four corners (lower-left, upper-left, upper-right, lower-right).
  void AddQuad(const Vector2 (&corners)[4], Color color, Vector2 uvMin = {0, 0}, Vector2 uvMax = {1, 1});
};

/// Draws meshes; the renderer implements it. clip (screen pixels) may be null for no clipping.
class UiPainter {
 public:
  virtual ~UiPainter() = default;
  virtual void Draw(const UiMesh& mesh, const Rect* clip) = 0;
};

class Graphic : public Component {
 public:
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  /// Whether touches stop at this graphic.
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool v) { raycastTarget_ = v; }
  /// Whether masks above clip it.
  bool Maskable() const { return maskable_; }
  void SetMaskable(bool v) { maskable_ = v; }
  /// Colour multiplier that a control's transition applies (normal, pressed, disabled).
  Color StateTint() const { return tint_; }
  void SetStateTint(Color c) { tint_ = c; }

  RectTransform* GetRectTransform() const;

  /// Builds the meshes of this graphic in screen pixels (after layout); alpha is the canvas
  /// groups' opacity.
  void Paint(UiPainter& painter, float alpha, const Rect* clip);
  /// Whether a screen point hits this graphic.
  virtual bool Raycast(Vector2 screen) const;
  /// Preferred size along x (0) or y (1) for layout groups; -1 when it has none.
  virtual float PreferredSize(int axis) const {
    (void)axis;
    return -1;
  }

  void Configure(const Json& values) override;

 protected:
  /// Appends this graphic's meshes. color is the graphic's colour times multiplier (the state
  /// tint and the groups' opacity).
  virtual void BuildMeshes(std::vector<UiMesh>& out, Color color, Color multiplier) = 0;
  Color color_ = Color::White();
  bool raycastTarget_ = true;

 private:
  bool maskable_ = true;
  Color tint_ = Color::White();
  std::vector<UiMesh> scratch_;
};

class Image : public Graphic {
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
  /// Asset path of the picture without extension ("ui/coin"); empty draws a plain colour.
  const std::string& Sprite() const { return sprite_; }
  void SetSprite(std::string path) { sprite_ = std::move(path); }
  Type GetType() const { return type_; }
  void SetType(Type t) { type_ = t; }
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  /// Share of the picture shown with Type::Filled, 0..1.
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float f) { fillAmount_ = Mathf::Clamp01(f); }
  /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial90: corner 0 lower-left,
  /// 1 upper-left, 2 upper-right, 3 lower-right. Radial180: edge 0 bottom, 1 left, 2 top,
  /// 3 right. Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int FillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int o) { fillOrigin_ = o & 3; }
  bool FillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool v) { fillClockwise_ = v; }
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool v) { preserveAspect_ = v; }
  /// Type::Sliced: the picture's unstretched edges in its pixels (left, bottom, right, top); the
  /// corners keep their shape at any size and only the middle stretches.
  struct SliceBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
  };
  SliceBorder Border() const { return border_; }
  void SetBorder(SliceBorder b) { border_ = b; }
  /// Type::Sliced: picture pixels per canvas unit of the edges (2 draws them at half size).
  float PixelsPerUnitMultiplier() const { return pixelsPerUnit_; }
  void SetPixelsPerUnitMultiplier(float v) { pixelsPerUnit_ = v > 0 ? v : 1; }
  /// Sizes the rectangle to the picture's pixels.
  void SetNativeSize();
  float PreferredSize(int axis) const override;
  void Configure(const Json& values) override;

 protected:
  void BuildMeshes(std::vector<UiMesh>& out, Color color, Color multiplier) override;

 private:
  void AddSliced(UiMesh& mesh, const UiMatrix& m, const Rect& r, Color color, float pw, float ph) const;

  std::string sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  float fillAmount_ = 1;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
  SliceBorder border_;
  float pixelsPerUnit_ = 1;
};

/// Shades the graphic on the same object from one colour to another.
class Gradient : public Component {
 public:
  enum class Direction { Vertical = 0, Horizontal = 1 };
  Direction GetDirection() const { return direction_; }
  void SetDirection(Direction d) { direction_ = d; }
  /// Top colour (vertical) or left colour (horizontal).
  Color Color1() const { return color1_; }
  /// Bottom colour (vertical) or right colour (horizontal).
  Color Color2() const { return color2_; }
  void SetColors(Color first, Color second) {
    color1_ = first;
    color2_ = second;
  }
  /// Multiplies the colours of the vertices by the gradient across the rectangle.
  void Apply(std::vector<UiMesh>& meshes, const RectTransform& rect) const;
  void Configure(const Json& values) override;

 private:
  Direction direction_ = Direction::Vertical;
  Color color1_ = Color::White();
  Color color2_ = Color::Black();
};

/// Clips the UI below it to this object's rectangle. Mask shows its own graphic only with
/// showMaskGraphic; RectMask2D never changes how its own graphic draws.
class Mask : public Component {
 public:
  bool ShowMaskGraphic() const { return showMaskGraphic_; }
  void SetShowMaskGraphic(bool v) { showMaskGraphic_ = v; }
  void Configure(const Json& values) override;

 protected:
  bool showMaskGraphic_ = true;
};
class RectMask2D : public Mask {
 public:
  RectMask2D() { showMaskGraphic_ = true; }
};

}  // namespace engine
