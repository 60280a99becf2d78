#pragma once
// The quests screen's seven-day tab (the week is read from the registry's DataQuest7Week): the week's seven day cards
// with their gifts, a selector over the current day with the take caption or the clock and the countdown to the next
// day, and the take button. Taking today's gift grants it; the seventh day's bonus opens in the chest-open popup.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/WidgetBinding.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "modes/quests/TextQuestView.h"

class IData;
class ThingItem;
class TakeAnimationEffect;
namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
namespace Menu::TextQuest {
struct Quest7WeekInfo;
}

namespace Menu::TextQuest {

/// Where the selector sits over a day's card: x = day × 190 − 862 (96 further on day 7), y 105
/// (118 on day 7, whose card is larger). Days outside 1 to 7 sit on the nearest card.
engine::Vector2 SelectorPosition(int32_t day);

/// One day's card.
class Quest7WeekItem : public engine::Component {
 public:
  /// Authored: paths "takeAnimationEffect", "lightImg", "numberItem", "thingItem", "ready".
  void Configure(const engine::Json& values) override;
  /// Fills the card from its table row; true when the day has been taken (before the current
  /// day).
  bool UpdateData(const Quest7WeekInfo& row);
  /// Plays the card's take effect; onFinish runs when it ends (at once without an effect).
  void ShowEffect(std::function<void()> onFinish);

  bool IsTakenShown() const;
  bool IsLightShown() const;
  std::string NumberText() const;
  ThingItem* Thing() const { return thingItem.Get(); }

 private:
  engine::Ref<TakeAnimationEffect> takeAnimationEffect;
  engine::Ref<engine::GameObject> lightImg, ready;
  engine::Ref<engine::Text> numberItem;
  engine::Ref<ThingItem> thingItem;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

class Quest7Week : public QuestsPanelBase {
 public:
  /// Authored, besides "idPanel": colours "claimColor", "timerColor"; paths "selector",
  /// "bgSelector", "lineSelector", "angleSelector", "clockSelector", "timeSelector",
  /// "claimSelector", "quest7WeekItems" (the seven cards in day order), "takeBtn" (its tap takes
  /// the gift), "passiveTakeBtn".
  void Configure(const engine::Json& values) override;
  void Init(TextQuestView* view) override;
  void Open() override;
  void TakeRewardClick();
  /// The cards from the week's table rows; with showEffect the card of the day just taken plays
  /// its effect, whose end unlocks the quests view (otherwise it is unlocked at once).
  void UpdateItems(bool showEffect);
  void UpdateSelector();

  const std::vector<engine::Ref<Quest7WeekItem>>& Cards() const { return quest7WeekItems; }
  engine::Vector2 SelectorAt() const;
  bool IsTakeShown() const;
  bool IsPassiveShown() const;
  bool IsClockShown() const;
  bool IsClaimShown() const;
  bool IsTimeShown() const;
  std::string TimeText() const;
  /// What the run's state file shows of the panel.
  engine::Json StateJson() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void TakeRewardCallback(IData* data);
  void Subscribe(bool on);
  void TickTime();

  engine::Ref<engine::GameObject> selector, clockSelector, claimSelector, takeBtn, passiveTakeBtn;
  engine::Ref<engine::Image> bgSelector, lineSelector, angleSelector;
  engine::Ref<engine::Text> timeSelector;
  std::vector<engine::Ref<Quest7WeekItem>> quest7WeekItems;
  engine::Color claimColor{0.26f, 0.63f, 0.28f, 1}, timerColor{0.38f, 0.38f, 0.38f, 1};
  int32_t currentDayOnOpen = 0;
  engine::Action<> tick_;
  bool subscribed_ = false;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::TextQuest
