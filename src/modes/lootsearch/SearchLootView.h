#pragma once
// The loot search: where an ingredient or a car's shards the player lacks can be won or bought.
// The workspace opens it for one resource; the screen asks the server for the places and lists
// them as rows (shop offers first, then open campaign levels, events, and levels not yet opened).
// A campaign race started from a row comes back here: the screen shows the race's win screen
// once and searches again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "data/Loot.h"
#include "engine/core/Json.h"
#include "engine/core/Ref.h"
#include "modes/lootsearch/SearchLootRows.h"
#include "race/missions/MissionOutcome.h"
#include "ui/BaseView.h"
#include "ui/FromRaceOpenInfo.h"

class CarInfo;
class DataMoney;
class IData;
namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine
namespace Menu::Reward {
class StaticBlockThings;
}

namespace Menu::SearchLoot {

/// What the search is opened for, and the result of a campaign race started from it.
class SearchLootOpenInfo : public FromRaceOpenInfo {
 public:
  /// The resource sought: kind (Ingredient or Shard), id (ingredient id or car id), count needed.
  Menu::LootElement searchLootElement;
  /// The car being upgraded.
  int32_t carId = 0;
  /// The car's set and selected part; kept for the workspace, not read here.
  int32_t resPartSet = 0, resPartNum = 0;
};

/// The head of the screen: the car's picture and the resource sought.
class SearchInfoPanel : public engine::Component {
 public:
  /// Authored: paths "staticThings", "carImage".
  void Configure(const engine::Json& values) override;
  /// A car the catalogue lacks shows no picture.
  void Init(const Menu::LootElement& element, int32_t carId);
  void UpdateData();
  /// The car has stars.
  bool IsCarReady() const;
  /// The player holds the count needed.
  bool IsResReady() const;

  const Menu::LootElement& Element() const { return elementToSearch; }

 private:
  engine::Ref<Menu::Reward::StaticBlockThings> staticThings;
  engine::Ref<engine::Image> carImage;
  Menu::LootElement elementToSearch;
  DataMoney* dataMoney = nullptr;
  CarInfo* carInfo = nullptr;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::SearchLoot

class SearchLootView : public BaseView {
 public:
  /// One row template and the kind of row it makes.
  struct RowTemplate {
    Menu::SearchIngr::SearchItemType itemType = Menu::SearchIngr::SearchItemType::Compaign;
    std::string path;
  };

  /// Authored values, besides the base's: "instIRSs" ([{"itemType": "Compaign" | "ShopSmall" |
  /// "Event", "template"}]), paths "searchItemsContainer", "searchInfoPanel",
  /// "contentEmptyMessage", "closeButton".
  void Configure(const engine::Json& values) override;
  Menu::ViewType GetViewType() const override { return Menu::ViewType::SearchLoot; }
  void Init(Menu::UIManager* uiManager, DataManager* dataManager) override;
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  void Close(bool isPreviousOpen) override;
  void TakeBackControl() override;
  int GetRedAlert() override { return 0; }

  void UpdateSearchInfoPanel();
  void ClickClose();

  /// Writes a campaign race's outcome into a search link's open-info (marked as coming from the
  /// race); false for a link of another view, which is left alone.
  static bool DeliverOutcome(const std::shared_ptr<ParentView>& link, const Menu::Race::RaceOutcome& outcome);

  /// The rows shown, in display order.
  const std::vector<engine::Ref<Menu::SearchIngr::ISRBase>>& Rows() const { return listSearchIngrResult; }
  /// Rows of earlier searches kept hidden for reuse.
  size_t CachedRowCount() const { return searchIngrResultCach.size(); }
  bool IsEmptyMessageShown() const;
  /// The screen as the --state report shows it.
  engine::Json StateJson() const;

 private:
  std::shared_ptr<Menu::SearchLoot::SearchLootOpenInfo> Info() const;
  void OpenAfterRequestCallback(IData* data);
  void Sorting();
  template <class T>
  T* MakeRow(Menu::SearchIngr::SearchItemType type);
  void OnWinRewardClose();

  std::vector<RowTemplate> instIRSs;
  engine::Ref<engine::GameObject> searchItemsContainer, contentEmptyMessage;
  engine::Ref<Menu::SearchLoot::SearchInfoPanel> searchInfoPanel;
  std::vector<engine::Ref<Menu::SearchIngr::ISRBase>> listSearchIngrResult, searchIngrResultCach;
  /// The mission of the race the screen came back from, until its win screen closes.
  std::shared_ptr<GaragePrepareMissionBase> gpmTmp;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};
