/*
 * Gives the counters and top-panel items their shared decisions and steps: whether fuel can still
 * be bought, whether the marathon is open, and how one view gives way to another. The callers pass
 * in the UI manager, the data and the owning view. The shop path ends in SwitchView, which asks
 * HasView before it closes anything, while the fuel popup asks FuelPurchasesLeft and opens over
 * its owner.
 */
#include "ui/MenuChrome.h"

#include "core/Analytics.h"
#include "core/Logger.h"
#include "data/CampaignTables.h"
#include "data/CarTables.h"
#include "data/DataManager.h"
#include "engine/core/Hook.h"
#include "modes/DataCompain.h"
#include "shop/DataChests.h"
#include "ui/BaseView.h"
#include "ui/FormatIntText.h"
#include "ui/SharedPopupInfos.h"
#include "ui/UIManager.h"

namespace Menu {

namespace {
// The campaign whose progress opens the marathon, and the marathon's unlock row.
constexpr int32_t kMarathonCampaign = 8;
constexpr int32_t kMarathonUnlockSubId = 13;
}  // namespace

ChromeServices& Chrome() { return engine::Hook<ChromeServices>::Get(); }

void ChromeServices::SubscribeFuelTimer(ResType, const FuelTimerCallback&) {
  Logger::Log("No fuel-recovery timer in the game; the fuel counter shows no countdown");
}

std::string ShortCount(int32_t value, int32_t numCount) { return KFormatIntText::Parse(value, true, numCount); }

// The purchases taken are counted on a chest, and any kind but Diesel uses the benzin chest. With
// 3 price rows, 2 takes still allow a purchase and 3 do not; without a price table there are 0
// rows, so the answer is false.
bool FuelPurchasesLeft(DataManager* data, ResType type) {
  auto* chests = data ? data->GetDataModel<DataChests>() : nullptr;
  const ChestType chest = type == ResType::Diesel ? ChestType::DieselChest : ChestType::BenzinChest;
  const int32_t taken = chests ? chests->TakesOf(chest) : 0;
  const int32_t rows = data && data->energyBuyPriceDatabase ? data->energyBuyPriceDatabase->GetCount(type) : 0;
  return taken < rows;
}

bool IsMarathonUnlocked(DataManager* data) {
  const auto* table = data ? data->compainsLootOnceDatabase.get() : nullptr;
  const auto* row = table ? table->GetCompLootOnceAtTypeAndSubId(ResType::GameProgress, kMarathonUnlockSubId) : nullptr;
  if (!row) return true;
  auto* progress = data ? data->GetDataModel<DataCompain>() : nullptr;
  auto* lastMission = progress ? progress->GetLastMission(kMarathonCampaign, false) : nullptr;
  const int32_t last = lastMission ? lastMission->level : 0;
  // The comparison is strict: with a row level of 10, a last mission of 10 keeps the marathon shut
  // and 11 opens it. Missing progress counts as 0.
  return row->level < last;
}

bool HasView(UIManager* ui, ViewType type) {
  if (!ui) return false;
  for (auto* v : ui->Views())
    if (v->GetViewType() == type) return true;
  return false;
}

void SwitchView(UIManager* ui, BaseView* owner, ViewType target, OpenInfoPtr info, ParentViewPtr parent,
                bool openFirst) {
  if (!ui || !owner) return;
  // Checked before the owner is closed; otherwise a missing target would leave the player with no
  // view at all.
  if (!HasView(ui, target)) {
    Logger::LogWarning("The ", ToString(target), " screen is not in the game yet; ", ToString(owner->GetViewType()),
                       " stays open");
    return;
  }
  const ViewType self = owner->GetViewType();
  if (!openFirst) ui->CloseWindow(self, false);
  ui->OpenWindow(target, std::move(info), std::move(parent));
  if (openFirst) ui->CloseWindow(self, false);
}

void OpenShopFromCounter(UIManager* ui, BaseView* owner, ShopTabType tab, bool isScrollDown, bool skipOwner,
                         const std::string& analyticsKey) {
  if (!owner) return;
  // Sent before the switch, so the tap is counted even when SwitchView finds no shop.
  Analytics::Send(analyticsKey);
  auto info = std::make_shared<ShopOpenInfo>();
  info->defoultTab = tab;
  info->isScrollDown = isScrollDown;
  ParentViewPtr link = owner->GetParentView();
  if (skipOwner && link) {
    // Backing out of the shop skips the view the counter was tapped on, and never lands in a
    // second shop.
    ParentViewPtr chosen = link->previous ? link->previous : link;
    // Stepping over a shop link may leave null, and the shop then opens without a back link. Only
    // the local pointer moves; the chain itself is not changed.
    if (chosen->viewType == ViewType::Shop) chosen = chosen->previous;
    link = chosen;
  }
  SwitchView(ui, owner, ViewType::Shop, info, link);
}

void OpenFuelPopupFromCounter(UIManager* ui, DataManager* data, ResType type) {
  if (!ui || !FuelPurchasesLeft(data, type)) return;
  auto info = std::make_shared<PopupFuelEmptyOpenInfo>();
  info->eventLog = "lobby_buyFuel";
  ui->OpenWindow(ViewType::PopupFuelEmpty, info, nullptr);
}

}  // namespace Menu
