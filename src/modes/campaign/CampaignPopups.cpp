/*
 * Runs both popups through one cycle: Open refuses an open-info without its data, UpdateValues
 * turns held resources and table rows into what is shown, a click locks the buttons and sends a
 * request to a model, and the answer's callback unlocks and closes. The view lock is the state to
 * watch: the button handlers and Close do nothing while it is set, so a path that ends a request
 * has to unlock before it closes. The opener hears of the result through callbacks carried by the
 * open-info.
 */
#include "modes/campaign/CampaignPopups.h"

#include <algorithm>

#include "core/Analytics.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "core/Timer.h"
#include "core/UIWidgets.h"
#include "data/CampaignTables.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/ui/Text.h"
#include "modes/DataCompainHeroicTryReset.h"
#include "modes/DataCompainRaceAutoFinish.h"
#include "ui/FromRaceOpenInfo.h"
#include "ui/UIManager.h"

namespace {

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (auto* t = label.Get()) t->SetText(text);
}

// Checks the object's own active flag first, so a refresh that changes nothing makes no SetActive
// call. A null object is ignored.
void SetShown(engine::GameObject* g, bool shown) {
  if (g && g->ActiveSelf() != shown) g->SetActive(shown);
}

// Closes by view type through the manager, or through the view itself when the manager reference
// is empty.
void CloseThrough(BaseView& view, engine::Ref<Menu::UIManager>& ui) {
  if (auto* m = ui.Get()) m->CloseWindow(view.GetViewType(), false);
  else view.Close(false);
}

}  // namespace

// ---------------------------------------------------------------- instant race

const Menu::WidgetTable PopupInstantlyRace::kWidgets{"PopupInstantlyRace",
                                                     {
                                                         {"slider", &PopupInstantlyRace::slider},
                                                         {"powderPriceTxt", &PopupInstantlyRace::powderPriceTxt},
                                                         {"fuelPriceTxt", &PopupInstantlyRace::fuelPriceTxt},
                                                         {"btnTitleTxt", &PopupInstantlyRace::btnTitleTxt},
                                                         Menu::OnClick("confirmButton", &PopupInstantlyRace::OnClick),
                                                         Menu::OnClick("closeButton", &PopupInstantlyRace::CloseClick),
                                                     }};

void PopupInstantlyRace::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  widgets_.Read(v);
}

void PopupInstantlyRace::Init(Menu::UIManager* manager, DataManager* data) {
  // Resolve comes first because the next lines read the labels it binds. The colours and the title
  // key must be taken here, before UpdateValues paints prices red and replaces the title with
  // localised text; read later, they would be the changed values.
  widgets_.Resolve(*this);
  if (auto* t = powderPriceTxt.Get()) powderPriceTxtColor = t->GetColor();
  if (auto* t = fuelPriceTxt.Get()) fuelPriceTxtColor = t->GetColor();
  if (auto* t = btnTitleTxt.Get()) btnTitleTxtBuffer = t->GetText();
  BaseView::Init(manager, data);
}

void PopupInstantlyRace::Open(OpenInfoPtr info, ParentViewPtr parent) {
  auto oi = std::dynamic_pointer_cast<PopupInstantlyRaceOpenInfo>(info);
  if (!oi || !oi->mission) {
    Logger::LogError("The instant-race popup needs a level to finish; it stays closed");
    return;
  }
  // The level is kept as a plain pointer that the popup does not own, so the record has to outlive
  // the popup's use of it.
  mission = oi->mission;
  onInstRaceCallback = oi->onInstRaceCallback;
  onCloseCallback = oi->onCloseCallback;
  auto* dm = DataManager::Instance();
  const CompaignReq* row = dm && dm->compainsReqDatabase
                               ? dm->compainsReqDatabase->GetCompRequareAtLevel(mission->CompId(), mission->Level())
                               : nullptr;
  if (!row)
    Logger::LogWarning("No requirement row for campaign ", mission->CompId(), " level ", mission->Level(),
                       "; the instant race's fuel cost reads 0");
  // Without a row the cost is 0, which UpdateValues treats as no affordable race instead of
  // dividing by it.
  energyType = row ? row->energy.resType : Menu::ResType::Benzin;
  reqEnergyCount = row ? row->energy.elCount : 0;
  UpdateValues();
  BaseView::Open(std::move(info), std::move(parent));
}

// The count is the smallest of the powder held, the fuel divided by the level's cost and, on a
// heroic level, the tries left. With 7 powder, 23 fuel, a cost of 5 and 3 tries, 23 / 5 gives 4,
// the smaller of 7 and 4 is 4, and the tries cut it to 3.
void PopupInstantlyRace::UpdateValues() {
  auto* money = DataModel<DataMoney>();
  // A negative count is raised to 0, the same as having no money model, so maxCount cannot fall
  // below zero.
  const int32_t powder = money ? std::max(0, money->GetResCount(Menu::ResType::Powder, -1)) : 0;
  const int32_t fuel = money ? std::max(0, money->GetResCount(energyType, -1)) : 0;
  const int32_t byFuel = reqEnergyCount > 0 ? fuel / reqEnergyCount : 0;
  maxCount = std::min(powder, byFuel);
  // The tries record is read only for levels numbered from kHeroicBase up; other levels have no
  // limit on tries here.
  if (mission && mission->Level() >= DataCompain::kHeroicBase)
    maxCount = std::min(maxCount, std::max(0, mission->HeroicDataInfo().userTriesLeft));
  isEnoughRes = maxCount > 0;
  auto* s = slider.Get();
  SetShown(s ? s->GetGameObject() : nullptr, isEnoughRes);
  // Powder turns red when none is held, fuel when it does not cover a single race: 4 fuel at a
  // cost of 5 gives byFuel 0. The stored colours return once the amounts suffice.
  if (auto* t = powderPriceTxt.Get()) t->SetColor(powder != 0 ? powderPriceTxtColor : engine::Color::Red());
  if (auto* t = fuelPriceTxt.Get()) t->SetColor(byFuel != 0 ? fuelPriceTxtColor : engine::Color::Red());
  if (isEnoughRes) {
    SetText(btnTitleTxt, Localizer::GetTextLocalize(btnTitleTxtBuffer));
    // The slider's lower bound is 0 although one race is the least; OnSliderValueChange moves it
    // back to 1. Without a slider no change callback would fill in the prices, so they are set
    // here for one race.
    if (s)
      s->Init(0, static_cast<float>(maxCount), 1, engine::WhileAlive(this, &PopupInstantlyRace::OnSliderValueChange));
    else SetPossibleInstantlyCount(1);
  } else {
    SetText(btnTitleTxt, Localizer::GetTextLocalize("buy"));
    SetText(powderPriceTxt, std::to_string(powder));
    SetText(fuelPriceTxt, std::to_string(fuel));
  }
}

// A value of zero or less is put back to 1 and the method returns before writing prices, so a cost
// for zero races is not shown.
void PopupInstantlyRace::OnSliderValueChange(int value) {
  if (value <= 0) {
    if (auto* s = slider.Get()) s->SetValue(1);
    return;
  }
  SetPossibleInstantlyCount(value);
}

void PopupInstantlyRace::SetPossibleInstantlyCount(int value) {
  SetText(powderPriceTxt, std::to_string(value));
  // Multiplied in 64 bits so that a large count times a large cost does not overflow. Four races
  // at 5 fuel show 20, beside 4 powder.
  SetText(fuelPriceTxt, std::to_string(static_cast<int64_t>(value) * reqEnergyCount));
}

void PopupInstantlyRace::OnClick() {
  if (isViewLock) return;
  // Locked before anything is sent, so a second tap cannot start a second request. Each branch
  // below then has to see to the unlocking: the race answer, the fuel popup's callback, or at once
  // when there is no manager.
  LockButtons();
  if (isEnoughRes) {
    auto* s = slider.Get();
    // The clamp needs maxCount to be at least 1, which isEnoughRes guarantees. A slider standing
    // at 0 still sends one race.
    InstantlyRace(s ? std::clamp(s->Value(), 1, maxCount) : 1);
    return;
  }
  auto* ui = uiManager.Get();
  if (!ui) {
    UnlockButtons();
    return;
  }
  // The callback holds a reference instead of this, so it does nothing if the popup is gone by the
  // time the fuel popup reports back. Otherwise the new fuel is counted and the button may now
  // start a race.
  engine::Ref<PopupInstantlyRace> self(this);
  ui->OpenBuyFuelPopup([self] {
    if (auto* v = self.Get()) {
      v->UpdateValues();
      v->UnlockButtons();
    }
  });
}

void PopupInstantlyRace::InstantlyRace(int count) {
  auto* model = DataModel<DataCompainRaceAutoFinish>();
  if (!model || !mission) {
    UnlockButtons();
    return;
  }
  model->LoadData(DataCallback::Bind(this, &PopupInstantlyRace::RaceAutoFinishCallback),
                  {mission->CompId(), mission->Level(), int32_t{count}, Menu::MissionPrepareType::Compaign});
  Menu::Analytics::Send("instantlyRace");
}

// A failed answer, or one without loot, skips the win screen but still refreshes, tells the opener
// and closes.
void PopupInstantlyRace::RaceAutoFinishCallback(IData* data) {
  auto* model = dynamic_cast<DataCompainRaceAutoFinish*>(data);
  if (model && model->IsSuccess() && model->loot) {
    auto win = std::make_shared<Menu::Reward::WinRewardOpen>();
    win->loot = model->loot;
    win->stars = model->resultStars;
    if (auto* ui = uiManager.Get()) ui->OpenWindow(Menu::ViewType::WinReward, win, GetParentView());
    // Cleared once the win screen has it, so the model does not keep a reward that was already
    // handed over.
    model->loot = nullptr;
  }
  UpdateValues();
  // Has to precede CloseThrough: Close returns early while the view is locked, and the popup would
  // stay open.
  UnlockButtons();
  if (onInstRaceCallback) onInstRaceCallback();
  CloseThrough(*this, uiManager);
}

void PopupInstantlyRace::CloseClick() {
  if (isViewLock) return;
  CloseThrough(*this, uiManager);
}

// The close action runs before the base close here; the buy-tries popup calls its onClose after
// it.
void PopupInstantlyRace::Close(bool isPreviousOpen) {
  if (isViewLock) return;
  if (onCloseCallback) onCloseCallback();
  BaseView::Close(isPreviousOpen);
}

void PopupInstantlyRace::TakeBackControl() {
  BaseView::TakeBackControl();
  const ParentViewPtr link = GetParentView();
  const ParentViewPtr under = link ? link->previous : nullptr;
  // Stops at the bottom of the chain, and also when the view beneath has this popup's own type,
  // since looking that up would lead back to this popup and recurse.
  if (!under || under->viewType == GetViewType()) return;
  if (auto* ui = uiManager.Get())
    if (auto* view = ui->GetViewController(under->viewType)) view->TakeBackControl();
}

// ---------------------------------------------------------------- buy tries

namespace Menu::PopupTryReset {

const WidgetTable PopupMissionHeroTryReset::kWidgets{"Menu::PopupTryReset::PopupMissionHeroTryReset",
                                                     {
                                                         {"priceText", &PopupMissionHeroTryReset::priceText},
                                                         {"availableText", &PopupMissionHeroTryReset::availableText},
                                                         {"priceBlock", &PopupMissionHeroTryReset::priceBlock},
                                                         {"buyBtn", &PopupMissionHeroTryReset::buyBtn},
                                                         {"waitBtn", &PopupMissionHeroTryReset::waitBtn},
                                                         OnClick("buyBtn", &PopupMissionHeroTryReset::ResetClick),
                                                         OnClick("closeButton", &PopupMissionHeroTryReset::CloseClick),
                                                     }};

void PopupMissionHeroTryReset::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  widgets_.Read(v);
}

void PopupMissionHeroTryReset::Init(UIManager* manager, DataManager* data) {
  BaseView::Init(manager, data);
  widgets_.Resolve(*this);
}

void PopupMissionHeroTryReset::Open(OpenInfoPtr info, ParentViewPtr parent) {
  auto oi = std::dynamic_pointer_cast<PopupMissionHeroTryResetOpenInfo>(info);
  if (!oi || !oi->heroicData) {
    Logger::LogError("The buy-tries popup needs a tries record; it stays closed");
    // A refused open still reports a close when there is an open-info, so an opener that waits for
    // onClose is not left waiting.
    if (oi && oi->onClose) oi->onClose();
    return;
  }
  // The info can be moved away because oi shares ownership of the same object. The values are
  // filled in after tryInfo is set, as UpdateValues returns at once without it.
  BaseView::Open(std::move(info), std::move(parent));
  tryInfo = std::move(oi);
  UpdateValues();
}

// The number bought today is also the id of the next price. With a table of 5 and 2 bought, 3 are
// left and the price is the one at id 2; with 5 or more bought, none are left, the price is 0 and
// the buy button and price block hide.
void PopupMissionHeroTryReset::UpdateValues() {
  if (!tryInfo || !tryInfo->heroicData) return;
  auto* dm = DataManager::Instance();
  const auto* prices = dm ? dm->compainsPriceTriesDatabase.get() : nullptr;
  const int32_t bought = std::max(0, tryInfo->heroicData->buyedToday);
  const int32_t max = prices ? prices->GetMaxCount() : 0;
  // Bought at or past the table's end counts as used up: never a negative count.
  const int32_t left = std::max(0, max - bought);
  priceOfReset = left > 0 && prices ? prices->GetPriceAtId(bought) : 0;
  bool waiting = false;
  if (left == 0) {
    // The countdown ends at the record's reset time; the record itself changes only with an
    // answer, so a reset time already passed shows no countdown instead of starting one again.
    const int64_t reset = tryInfo->heroicData->resetTime;
    waiting = reset > Timer::ServerTimeNow();
    if (auto* w = waitBtn.Get()) {
      if (waiting) w->StartWait(engine::WhileAlive(this, &PopupMissionHeroTryReset::UpdateValues), reset);
      else w->OnClose();
    }
  }
  auto* w = waitBtn.Get();
  // The countdown shows only while it runs. With the purchases used up and the reset time passed,
  // both it and the buy button are hidden.
  SetShown(w ? w->GetGameObject() : nullptr, waiting);
  SetShown(buyBtn.Get(), left > 0);
  SetShown(priceBlock.Get(), left > 0);
  SetText(priceText, std::to_string(priceOfReset));
  SetText(availableText, Localizer::GetTextLocalize("pbt_avail") + " " + std::to_string(left));
}

void PopupMissionHeroTryReset::ResetClick() {
  if (isViewLock || !tryInfo) return;
  LockButtons();
  auto* money = DataModel<DataMoney>();
  auto* model = DataModel<DataCompainHeroicTryReset>();
  // A missing money model counts as too little gold. This path sends no request: the gold offer
  // opens for the full price and unlocks the buttons afterwards, so the player has to press again.
  if (!money || money->Gold() < priceOfReset) {
    if (auto* ui = uiManager.Get())
      ui->OpenGoldOffer(priceOfReset, engine::WhileAlive(this, &PopupMissionHeroTryReset::UnlockButtons));
    else UnlockButtons();
    return;
  }
  if (!model) {
    UnlockButtons();
    return;
  }
  // The event is logged only once the gold suffices and the model exists, just before the request
  // goes out.
  Analytics::Send(tryInfo->eventLog);
  model->LoadData(DataCallback::Bind(this, &PopupMissionHeroTryReset::OnResetCallback),
                  {tryInfo->compID, tryInfo->missionID});
}

// The answer itself is not inspected, so the popup closes and onReset runs either way. The
// open-info is copied to a local first, which keeps it alive through the close and the callback
// even if tryInfo is replaced meanwhile.
void PopupMissionHeroTryReset::OnResetCallback(IData*) {
  UnlockButtons();
  auto info = tryInfo;
  CloseThrough(*this, uiManager);
  if (info && info->onReset) info->onReset();
}

void PopupMissionHeroTryReset::CloseClick() {
  if (isViewLock) return;
  CloseThrough(*this, uiManager);
}

void PopupMissionHeroTryReset::Close(bool isPreviousOpen) {
  if (isViewLock) return;
  // Stops the countdown so that its end does not refresh a popup that has closed.
  if (auto* w = waitBtn.Get()) w->OnClose();
  auto info = tryInfo;
  BaseView::Close(isPreviousOpen);
  if (info && info->onClose) info->onClose();
}

void PopupMissionHeroTryReset::CloseAnimationCallback() {
  // The popup closed before its animation: closing it again would report a second closed view.
  if (isOpened) BaseView::Close(false);
  BaseView::CloseAnimationCallback();
}

}  // namespace Menu::PopupTryReset
