/*
 * Shifts tile positions and swaps tiles at the two ends of the shown stretch. The drag handlers
 * mostly set flags, a target or a speed; Step, run from Update, turns these into Move calls, while
 * CheckOutZone recycles tiles and reports when the data has run out. The tile list, its two edge
 * pointers and the first and last index describe one window, so they have to change together.
 * Configure, Init and Open are expected in that order.
 */
#include "modes/campaign/LevelPathScroll.h"

#include <algorithm>
#include <cmath>

#include "core/Logger.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/JsonAccess.h"

namespace Menu::Compain {

void Scroll::Configure(const engine::Json& values) {
  engine::json::Reader(values, "Menu::Compain::Scroll").Read("widthScreen", widthScreen);
}

// The zone is derived from widthScreen, so a width configured later does not reach it; 1280 gives
// -640 to 640.
void Scroll::Init(IScrollSource* source) {
  seasones = source;
  minMaxZone = {-widthScreen / 2, widthScreen / 2};
}

// With 20 tiles, level 10 starts at 7 and level 18 at 14, so that the last six tiles fill the
// view. With 4 tiles and level 2 the result would be -2, hence the clamp.
int Scroll::StartIndex(int n, int level) {
  int start = n < level + 3 ? n - visibleTiles : level < 4 ? 0 : level - 3;
  // A short path near its end would start before its first tile.
  return std::max(0, start);
}

void Scroll::Open(int level) {
  const int n = seasones ? seasones->DataItemsMaxCnt() : 0;
  const int start = StartIndex(n, level);
  fisrtIndex = lastIndex = start;
  items.clear();
  // With no edge tile, GetNextPos places the first tile from the zone's left edge.
  leftLastItem = rightLastItem = nullptr;
  leftLockIndex = rightLockIndex = 0;
  isDraging = false;
  ResetFlags();
  FirstGenerate();
}

void Scroll::ResetFlags() {
  isAutoscroll = false;
  isAutomove = false;
  lockToChange = false;
  lastItemAutomove = nullptr;
  timeSwap = Now();
}

void Scroll::FirstGenerate() {
  if (!seasones) return;
  const int n = seasones->DataItemsMaxCnt();
  int placed = 0;
  for (int index = fisrtIndex; index < n && placed < visibleTiles; ++index) {
    // Advances even when no tile comes back, so that later scrolling continues after the last
    // index tried.
    lastIndex = index;
    if (PullItem(index, TypeInsert::LastPos)) ++placed;
  }
}

IScrollableItem* Scroll::PullItem(int index, TypeInsert insert) {
  IScrollableItem* tile = seasones ? seasones->PullItemAtIndex(index) : nullptr;
  // No tile (an exhausted pool): the index is passed over and the path goes on after it.
  if (!tile) return nullptr;
  // Must come before the edge pointers change, because the new tile is placed against the old edge
  // tile.
  tile->UpdatePosition(GetNextPos(tile, insert));
  if (insert == TypeInsert::LastPos) {
    items.push_back(tile);
    rightLastItem = tile;
    if (!leftLastItem) leftLastItem = tile;
  } else {
    items.insert(items.begin(), tile);
    leftLastItem = tile;
    if (!rightLastItem) rightLastItem = tile;
  }
  return tile;
}

engine::Vector2 Scroll::GetNextPos(IScrollableItem* tile, TypeInsert insert) const {
  engine::Vector2 pos = tile->Position();
  const float half = tile->Width() / 2;
  if (insert == TypeInsert::LastPos)
    pos.x = (rightLastItem ? rightLastItem->BoundMax() : -widthScreen / 2) + half + itemSpace;
  else pos.x = (leftLastItem ? leftLastItem->BoundMin() : widthScreen / 2) - half - itemSpace;
  return pos;
}

// A positive delta moves the tiles left.
void Scroll::Move(float delta) {
  for (auto* tile : items)
    if (tile->IsActive()) {
      engine::Vector2 p = tile->Position();
      p.x -= delta;
      tile->UpdatePosition(p);
    }
}

// A negative dir means the path moves left, a positive one right. Each call drops at most one tile
// and adds at most one, and returns true when the side being uncovered has no more data. The size
// checks keep one tile in the list, so front and back stay valid after a removal.
bool Scroll::CheckOutZone(int dir) {
  if (!seasones || items.empty()) return false;
  const int n = seasones->DataItemsMaxCnt();
  if (dir < 0) {
    if (leftLastItem && leftLastItem->BoundMax() < minMaxZone.x && items.size() > 1) {
      seasones->PushItem(leftLastItem);
      items.erase(items.begin());
      leftLastItem = items.front();
      ++fisrtIndex;
    }
    if (rightLastItem && rightLastItem->BoundMax() < minMaxZone.y) {
      if (lastIndex + 1 >= n) {
        rightLockIndex = lastIndex;
        return true;
      }
      ++lastIndex;
      PullItem(lastIndex, TypeInsert::LastPos);
    }
  } else if (dir > 0) {
    if (rightLastItem && rightLastItem->BoundMin() > minMaxZone.y && items.size() > 1) {
      seasones->PushItem(rightLastItem);
      items.pop_back();
      rightLastItem = items.back();
      --lastIndex;
    }
    if (leftLastItem && leftLastItem->BoundMin() > minMaxZone.x) {
      if (fisrtIndex - 1 < 0) {
        leftLockIndex = fisrtIndex;
        return true;
      }
      --fisrtIndex;
      PullItem(fisrtIndex, TypeInsert::FirstPos);
    }
  }
  return false;
}

engine::Vector2 Scroll::GetMousePos() const {
  if (hooks_.pointer) return hooks_.pointer();
  if (engine::Input::TouchCount() > 0) return engine::Input::GetTouch(0).position;
  return engine::Input::MousePosition();
}

double Scroll::Now() const { return hooks_.now ? hooks_.now() : engine::Time::GameTime(); }

void Scroll::OnBeginDrag(engine::PointerEventData& event) {
  startPointCursor = lastPointCursor = hooks_.pointer ? hooks_.pointer() : event.position;
  isDraging = true;
  ResetFlags();
}

// Falls linearly with the distance pulled past the end: 57 units give 0.5, and 114 or more give 0.
float Scroll::Resistance() const {
  if (!lockToChange) return 1;
  float d = 0;
  if (lastDir > 0 && leftLastItem) d = leftLastItem->BoundMin() - minMaxZone.x;
  else if (lastDir < 0 && rightLastItem) d = minMaxZone.y - rightLastItem->BoundMax();
  d = std::clamp(std::fabs(d), 0.0f, resistanceSpan);
  return 1 - d / resistanceSpan;
}

void Scroll::Step(float frameTime) {
  if (isAutomove && lastItemAutomove) {
    const float bound = targetAutomove < 0 ? lastItemAutomove->BoundMin() : lastItemAutomove->BoundMax();
    // Closes a share of the remaining gap: at 0.02 s a frame, a gap of 100 shrinks by 20. The
    // target's sign tells which edge is being aligned.
    Move(frameTime * (bound - targetAutomove) * 10);
    if (std::fabs(targetAutomove - bound) < 0.01f) isAutomove = false;
  }
  if (isAutoscroll) {
    speedScroll -= speedScroll * 3 * frameTime;
    Move(speedScroll * static_cast<float>(-lastDir));
    lockToChange = CheckOutZone(lastDir);
    if (lockToChange || speedScroll <= 0) isAutoscroll = false;
  }
  if (isDraging) {
    const engine::Vector2 p = GetMousePos();
    const int dx = static_cast<int>(p.x - lastPointCursor.x);
    if (dx == 0) return;  // slow movements add up until they make a whole unit
    const int dir = dx > 0 ? 1 : -1;
    if (lockToChange && dir != lastDir) lockToChange = false;
    lastDir = dir;
    // Runs before Resistance, which depends on the lock set here.
    lockToChange = CheckOutZone(dir);
    const float factor = Resistance();
    Move(factor * std::clamp(lastPointCursor.x - p.x, -100.0f, 100.0f));
    lastPointCursor = p;
  }
}

void Scroll::OnEndDrag(engine::PointerEventData& event) {
  isDraging = false;
  const engine::Vector2 p = hooks_.pointer ? hooks_.pointer() : event.position;
  if (leftLastItem && fisrtIndex == leftLockIndex && leftLastItem->BoundMin() > minMaxZone.x + itemSpace) {
    isAutomove = true;
    targetAutomove = minMaxZone.x + itemSpace;
    lastItemAutomove = leftLastItem;
  } else if (rightLastItem && lastIndex == rightLockIndex && rightLastItem->BoundMax() < minMaxZone.y - itemSpace) {
    isAutomove = true;
    targetAutomove = minMaxZone.y - itemSpace;
    lastItemAutomove = rightLastItem;
  }
  const double duration = Now() - timeSwap;
  // A positive duration also guards the division: 200 units in 0.1 s give a speed of 20.
  if (!isAutomove && duration < swapEntry && duration > 0) {
    isAutoscroll = true;
    speedScroll = static_cast<float>(std::fabs((startPointCursor.x - p.x) / duration) * 0.01);
  }
}

void Scroll::Update() { Step(engine::Time::DeltaTime()); }

}  // namespace Menu::Compain
