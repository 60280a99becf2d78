/*
 * Sells fuel step by step from a price ladder, using the number of purchases already taken as the
 * index of the next rung. Open works out the rung, the price and the purchases left, and switches
 * to a countdown when no rung remains. A tap on the take button locks the view, checks the gold
 * and sends the request, and the reply grants the loot and closes the popup. The lock spans that
 * whole exchange, so each way out of it has to release the buttons or hand that duty to a
 * callback.
 */
#include "shop/screens/PopupFuelEmpty.h"

#include <algorithm>

#include "core/Analytics.h"
#include "core/Logger.h"
#include "core/UIWidgets.h"
#include "data/CarTables.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "data/Loot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/ui/Text.h"
#include "modes/DataTextQuest.h"
#include "shop/DataChests.h"
#include "shop/screens/ShopText.h"
#include "ui/SharedPopupInfos.h"
#include "ui/UIManager.h"

namespace {

// The daily quest a fuel purchase advances.
constexpr int32_t kQuestFuelBought = 16;

using Menu::Shop::Show;
using Menu::Shop::Write;

}  // namespace

const Menu::WidgetTable PopupFuelEmpty::kWidgets{"PopupFuelEmpty",
                                                 {
                                                     {"txBtnPrice", &PopupFuelEmpty::txBtnPrice},
                                                     {"txBuysAvailable", &PopupFuelEmpty::txBuysAvailable},
                                                     {"benzCnt", &PopupFuelEmpty::benzCnt},
                                                     {"sphereCnt", &PopupFuelEmpty::sphereCnt},
                                                     {"waitBtn", &PopupFuelEmpty::waitBtn},
                                                     {"priceBlockGO", &PopupFuelEmpty::priceBlockGO},
                                                     Menu::OnClick("takeButton", &PopupFuelEmpty::TakeClick),
                                                     Menu::OnClick("closeButton", &PopupFuelEmpty::ClickClose),
                                                 }};

void PopupFuelEmpty::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  widgets_.Read(v);
}

void PopupFuelEmpty::Init(Menu::UIManager* manager, DataManager* data) {
  BaseView::Init(manager, data);
  widgets_.Resolve(*this);
  // The authored text is a localisation key and Open overwrites the label with the finished line,
  // so the key is saved here, before the first Open.
  if (auto* t = txBuysAvailable.Get()) buysAvailableCach = t->GetText();
}

void PopupFuelEmpty::Open(OpenInfoPtr info, ParentViewPtr parent) {
  oi = std::dynamic_pointer_cast<PopupFuelEmptyOpenInfo>(info);
  if (!oi) {
    Logger::LogWarning("The buy-fuel popup opened without its open-info; it reports to no one");
    oi = std::make_shared<PopupFuelEmptyOpenInfo>();
  }
  auto* dm = DataManager::Instance();
  auto* chests = DataChests::Registered();
  const int32_t taken = chests ? chests->TakesOf(Menu::ChestType::BenzinChest) : 0;
  const auto* ladder = dm ? dm->energyBuyPriceDatabase.get() : nullptr;
  const int32_t rungs = ladder ? ladder->GetCount(Menu::ResType::Benzin) : 0;
  // The view can be opened again after an earlier wait, so the flag, the price block and the
  // countdown are reset before the new state is chosen.
  waiting = false;
  Show(priceBlockGO, true);
  // The countdown stands in the price's place only while it runs.
  if (auto* w = waitBtn.Get()) {
    w->OnClose();
    w->GetGameObject()->SetActive(false);
  }
  // Rungs count from 0: with 5 rungs and 2 purchases taken, the rung at index 2 is shown and 3
  // purchases are left. Without a ladder there are 0 rungs, which leads to the wait.
  if (taken >= 0 && taken < rungs) {
    const auto* rung = ladder->GetEnergyAtId(taken, EnergyBuyPriceDatabase::EnergyType::Benzin);
    price = rung ? rung->price : 0;
    Write(benzCnt, std::to_string(rung ? rung->benzCount : 0));
    Write(sphereCnt, std::to_string(rung ? rung->sphereCount : 0));
    Write(txBtnPrice, std::to_string(price));
    left = rungs - taken;
    if (left <= 0) EnterWait();
  } else {
    // Every rung of the day is taken (or the server counts more purchases than the ladder has).
    EnterWait();
    left = 0;
  }
  Write(txBuysAvailable, Menu::Shop::Localized(buysAvailableCach, {std::max(left, 0)}));
  // Needed on reopening, because a successful purchase leaves the buttons locked.
  UnlockButtons();
  BaseView::Open(info, std::move(parent));
}

void PopupFuelEmpty::EnterWait() {
  waiting = true;
  Show(priceBlockGO, false);
  if (auto* w = waitBtn.Get()) w->GetGameObject()->SetActive(true);
  if (auto* w = waitBtn.Get()) w->StartWait(engine::WhileAlive(this, &PopupFuelEmpty::OnFinishWait));
}

// Changes only the waiting flag and what is visible; the rung, the price and the purchases left
// are worked out in Open.
void PopupFuelEmpty::OnFinishWait() {
  waiting = false;
  Show(priceBlockGO, true);
  // The countdown stands in the price's place only while it runs.
  if (auto* w = waitBtn.Get()) {
    w->OnClose();
    w->GetGameObject()->SetActive(false);
  }
}

void PopupFuelEmpty::TakeClick() {
  // While a purchase is under way the view is locked, so a second tap cannot send a second
  // request.
  if (isViewLock) return;
  LockButtons();
  BuyFuel();
}

void PopupFuelEmpty::BuyFuel() {
  auto* dm = DataManager::Instance();
  auto* money = dm ? dm->GetDataModel<DataMoney>() : nullptr;
  auto* open = dm ? dm->GetDataModel<DataChestOpen>() : nullptr;
  if (waiting || !money || !open) {
    // Nothing to buy now: the take button only stands for a purchase while a rung is shown.
    UnlockButtons();
    return;
  }
  // Gold equal to the price is enough: at a price of 30, 30 gold passes and 29 leads to the gold
  // offer. The buttons then stay locked until that offer calls back, or are released at once when
  // there is no UI manager to open it.
  if (money->Gold() < price) {
    if (auto* ui = uiManager.Get()) ui->OpenGoldOffer(price, engine::WhileAlive(this, &PopupFuelEmpty::UnlockButtons));
    else UnlockButtons();
    return;
  }
  Menu::Analytics::Send(oi ? oi->eventLog : std::string("buyFuel"));
  open->LoadData(DataCallback::Bind(this, &PopupFuelEmpty::BuyFuelCallback), {Menu::ChestType::BenzinChest});
}

void PopupFuelEmpty::BuyFuelCallback(IData* model) {
  // A null model or one of another type fails the cast and is handled like a refused purchase, so
  // loot and quest progress need a successful reply that carries loot.
  auto* open = dynamic_cast<DataChestOpen*>(model);
  if (!open || !open->IsSuccess() || !open->reciveLoot) {
    // Nothing was bought: the popup stays and can be tried again or closed.
    Logger::LogWarning("The fuel purchase failed; nothing is granted");
    UnlockButtons();
    return;
  }
  Menu::GrantLoot(*open->reciveLoot);
  DataTextQuest::Advance(kQuestFuelBought);
  UnlockButtons();
  if (auto* ui = uiManager.Get()) ui->CloseWindow(GetViewType(), false);
  else Close(false);
  // Locked again after closing, so late taps do nothing until the next Open unlocks the view.
  LockButtons();
}

void PopupFuelEmpty::ClickClose() {
  if (isViewLock) return;
  if (auto* ui = uiManager.Get()) ui->CloseWindow(GetViewType(), false);
  else Close(false);
}

void PopupFuelEmpty::Close(bool isPreviousOpen) {
  if (auto* w = waitBtn.Get()) w->OnClose();
  // The copy keeps the open-info alive and unchanged if closing leads to the popup being opened
  // again, which would replace the member. Its callback runs last, once the base has closed.
  auto info = oi;
  BaseView::Close(isPreviousOpen);
  if (info && info->onClose) info->onClose();
}
