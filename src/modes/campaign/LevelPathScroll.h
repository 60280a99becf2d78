#pragma once
// Sideways scrolling of the campaign's level path: only the tiles on screen exist, filled from
// the path's tile data as they enter the visible zone and handed back to the pool as they leave.
// It follows the finger while dragging, glides after a quick swipe, resists being pulled past
// either end and springs back when let go there. Positions are in the layout units of the
// screen's canvas, 0 at the centre of the visible zone.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class RectTransform;
}

namespace Menu::Compain {

/// A tile of the path as the scroll moves it.
class IScrollableItem {
 public:
  virtual ~IScrollableItem() = default;
  virtual bool IsActive() const = 0;
  /// Puts the tile's centre at pos (layout units).
  virtual void UpdatePosition(engine::Vector2 pos) = 0;
  virtual engine::RectTransform* GetRectTransform() const = 0;
  /// Centre of the tile (layout units).
  virtual engine::Vector2 Position() const = 0;
  /// Width of the tile (layout units).
  virtual float Width() const = 0;
  /// Left and right edges: the centre minus and plus half the width.
  float BoundMin() const { return Position().x - Width() / 2; }
  float BoundMax() const { return Position().x + Width() / 2; }
};

/// Where the scroll takes its tiles from: the level path.
class IScrollSource {
 public:
  virtual ~IScrollSource() = default;
  /// Number of tile data entries.
  virtual int DataItemsMaxCnt() const = 0;
  /// A filled, active tile for that data index; null outside the data (or when the pool of its
  /// kind is exhausted, which the source logs).
  virtual IScrollableItem* PullItemAtIndex(int index) = 0;
  /// Back to the pool.
  virtual void PushItem(IScrollableItem* item) = 0;
};

class Scroll : public engine::Component, public engine::PointerHandler {
 public:
  enum class TypeInsert { FirstPos = 0, LastPos = 1 };

  /// Layout units between tiles, and the spring-back margin.
  static constexpr float itemSpace = 30;
  /// Seconds: a drag shorter than this is a swipe.
  static constexpr float swapEntry = 0.2f;
  /// Layout units past an end at which a drag has no effect any more.
  static constexpr float resistanceSpan = 114;
  /// Tiles filled when the path opens.
  static constexpr int visibleTiles = 6;

  /// Authored values: "widthScreen" (the canvas reference width, layout units; 1280 by default).
  void Configure(const engine::Json& values) override;

  void Init(IScrollSource* seasones);
  /// Opens on the shown number of the open level: the first tiles from a start index near it.
  void Open(int level);
  void ResetFlags();
  void OnBeginDrag(engine::PointerEventData& event) override;
  void OnEndDrag(engine::PointerEventData& event) override;
  uint32_t HandledPointerEvents() const override { return BeginDrag | Drag | EndDrag; }

  /// One frame: spring-back, glide, then drag, in that order.
  void Step(float frameTime);

  /// The start index of Open for a path of n tiles opened on that level (never negative).
  static int StartIndex(int n, int level);

  /// Where the pointer and the clock are read; tests replace them.
  struct Hooks {
    std::function<engine::Vector2()> pointer;
    /// Seconds since the scene was loaded.
    std::function<double()> now;
  };
  Hooks& GetHooks() { return hooks_; }

  const std::vector<IScrollableItem*>& Items() const { return items; }
  int FirstIndex() const { return fisrtIndex; }
  int LastIndex() const { return lastIndex; }
  bool IsAutoscroll() const { return isAutoscroll; }
  bool IsAutomove() const { return isAutomove; }
  bool IsDraging() const { return isDraging; }
  bool LockToChange() const { return lockToChange; }
  float SpeedScroll() const { return speedScroll; }
  engine::Vector2 MinMaxZone() const { return minMaxZone; }

 protected:
  void Update() override;

 private:
  void FirstGenerate();
  IScrollableItem* PullItem(int index, TypeInsert insert);
  engine::Vector2 GetNextPos(IScrollableItem* tile, TypeInsert insert) const;
  void Move(float delta);
  bool CheckOutZone(int dir);
  engine::Vector2 GetMousePos() const;
  double Now() const;
  float Resistance() const;

  IScrollSource* seasones = nullptr;
  std::vector<IScrollableItem*> items;
  engine::Vector2 startPointCursor, lastPointCursor;
  bool isDraging = false;
  float widthScreen = 1280;
  engine::Vector2 minMaxZone{-640, 640};
  IScrollableItem* leftLastItem = nullptr;
  IScrollableItem* rightLastItem = nullptr;
  int fisrtIndex = 0, lastIndex = 0;
  bool lockToChange = false;
  int lastDir = 1;
  int leftLockIndex = 0, rightLockIndex = 0;
  bool isAutomove = false;
  float targetAutomove = 0;
  IScrollableItem* lastItemAutomove = nullptr;
  bool isAutoscroll = false;
  double timeSwap = 0;
  float speedScroll = 0;
  Hooks hooks_;
};

}  // namespace Menu::Compain
