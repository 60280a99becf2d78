#pragma once
// Shapes of the 2D physics world. A collider belongs to the nearest Rigidbody2D on its object or
// above it; without one it is static ground at its object's pose. Shapes are given in the
// object's local space and follow its scale.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class PhysicsMaterial2D;
class PhysicsWorld;
class Rigidbody2D;
struct ContactPoint2D;

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  /// Common values: {"isTrigger", "offset": [x, y], "density", "material": {...}}.
  void Configure(const Json& values) override;

  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool t);
  /// Offset of the shape in the object's local space.
  Vector2 Offset() const { return offset_; }
  void SetOffset(Vector2 o);
  /// Density in kg/m² (only shapes the inertia; the body keeps its own mass).
  float Density() const { return density_; }
  void SetDensity(float d);

  /// The collider's own material; null to use its body's (or the default).
  const std::shared_ptr<PhysicsMaterial2D>& SharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> m);
  /// The material in effect: its own, else its body's, else the world default.
  PhysicsMaterial2D* EffectiveMaterial() const;
  /// Friction in effect (0.4 without any material).
  float Friction() const;
  float Bounciness() const;

  /// The body this collider is attached to (null for static ground).
  Rigidbody2D* AttachedRigidbody() const { return rigidbody_; }

  bool IsTouching(const Collider2D* other) const;
  /// Whether this collider touches any collider on a layer in the mask (triggers included).
  bool IsTouchingLayers(int32_t layerMask = -1) const;
  /// Points of the contacts this collider has now; returns how many were added to out.
  int GetContacts(std::vector<ContactPoint2D>& out) const;
  bool OverlapPoint(Vector2 worldPoint) const;
  /// World-space bounding box of the shapes.
  Rect Bounds() const;

  const std::vector<b2Fixture*>& Fixtures() const { return fixtures_; }
  /// Rebuilds the fixtures from the current shape values and the object's pose.
  void Rebuild();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  /// The shapes in the object's local space (before offset, scale and placement on the body).
  struct LocalShape {
    enum Kind { Circle, Polygon, Chain, Loop, Edges } kind = Polygon;
    std::vector<Vector2> points;
    float radius = 0;
    bool hasGhosts = false;
    Vector2 ghostStart, ghostEnd;
    bool solidAbove = false;  // open chains: the solid lies above the line
  };
  virtual void BuildShapes(std::vector<LocalShape>& out) const = 0;
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;
  friend class PhysicsMaterial2D;
  void Attach();
  void Detach();
  void CreateFixtures();
  // The fixtures of one shape, its points already placed on the body; add makes each fixture.
  using AddFixture = std::function<void(const b2Shape&)>;
  void AddCircle(Vector2 centre, float radius, const AddFixture& add) const;
  void AddPolygon(const std::vector<Vector2>& points, const AddFixture& add) const;
  void AddChain(std::vector<Vector2> points, const LocalShape& shape, std::optional<Vector2> ghostStart,
                std::optional<Vector2> ghostEnd, const AddFixture& add) const;
  void AddEdges(std::vector<Vector2> points, const AddFixture& add) const;
  void DestroyFixtures();
  void ApplyMaterial();
  void Refilter();
  uint64_t ChainVersion() const;
  bool PlacementChanged() const;

  PhysicsWorld* world_ = nullptr;
  Rigidbody2D* rigidbody_ = nullptr;
  b2Body* staticBody_ = nullptr;  // own body when there is no Rigidbody2D above
  b2Body* body_ = nullptr;        // the body the fixtures are on
  std::vector<b2Fixture*> fixtures_;
  bool isTrigger_ = false;
  Vector2 offset_;
  float density_ = 1.f;
  std::shared_ptr<PhysicsMaterial2D> material_;
  int layer_ = -1;             // layer the filter last saw
  uint64_t layerVersion_ = 0;  // world's layer matrix version last applied
  uint64_t syncedVersion_ = ~0ull;
  // Placement relative to the body that the fixtures were built for.
  Vector2 builtScale_{1, 1};
  Vector2 builtPos_;
  float builtAngle_ = 0;
};

/// A rectangle: size in local units, centred on the offset.
class BoxCollider2D : public Collider2D {
 public:
  /// {"size": [w, h]} and the common values.
  void Configure(const Json& values) override;
  Vector2 Size() const { return size_; }
  void SetSize(Vector2 s);

 protected:
  void BuildShapes(std::vector<LocalShape>& out) const override;

 private:
  Vector2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
 public:
  /// {"radius"} and the common values.
  void Configure(const Json& values) override;
  /// Radius in local units (scaled by the larger of the object's two scale factors).
  float Radius() const { return radius_; }
  void SetRadius(float r);

 protected:
  void BuildShapes(std::vector<LocalShape>& out) const override;

 private:
  float radius_ = 0.5f;
};

/// A simple polygon of any vertex count, convex or not; split into convex pieces of at most
/// eight vertices for Box2D.
class PolygonCollider2D : public Collider2D {
 public:
  /// {"points": [[x, y], ...]} and the common values.
  void Configure(const Json& values) override;
  const std::vector<Vector2>& Points() const { return points_; }
  void SetPoints(std::vector<Vector2> pts);
  /// Number of convex pieces the polygon was split into.
  int PieceCount() const { return static_cast<int>(Fixtures().size()); }

 protected:
  void BuildShapes(std::vector<LocalShape>& out) const override;

 private:
  std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

/// An open polyline that collides on both sides.
class EdgeCollider2D : public Collider2D {
 public:
  /// {"points": [[x, y], ...]} and the common values.
  void Configure(const Json& values) override;
  const std::vector<Vector2>& Points() const { return points_; }
  void SetPoints(std::vector<Vector2> pts);

 protected:
  void BuildShapes(std::vector<LocalShape>& out) const override;

 private:
  std::vector<Vector2> points_{{-0.5f, 0}, {0.5f, 0}};
};

/// A smooth chain for ground: an open polyline that collides from its upper side (or from below
/// with "solidAbove"), or a closed loop that collides from outside. Ghost vertices at both ends
/// keep wheels from catching on the joints between segments; by default they extend the end
/// segments.
class ChainCollider2D : public Collider2D {
 public:
  /// {"points": [[x, y], ...], "loop", "solidAbove", "ghostStart": [x, y], "ghostEnd": [x, y]}
  /// and the common values.
  void Configure(const Json& values) override;
  const std::vector<Vector2>& Points() const { return points_; }
  void SetPoints(std::vector<Vector2> pts);
  bool Loop() const { return loop_; }
  void SetLoop(bool l);
  void SetGhostVertices(Vector2 start, Vector2 end);

 protected:
  void BuildShapes(std::vector<LocalShape>& out) const override;

 private:
  std::vector<Vector2> points_;
  bool loop_ = false;
  bool solidAbove_ = false;
  bool ghosts_ = false;
  Vector2 ghostStart_, ghostEnd_;
};

/// Splits a simple polygon into convex pieces of at most maxVertices vertices each (counter-
/// clockwise). Degenerate input (fewer than three distinct points, zero area) gives no pieces.
std::vector<std::vector<Vector2>> SplitPolygon(std::vector<Vector2> points, int maxVertices = 8);

}  // namespace engine
