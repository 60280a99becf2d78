/*
 * Drives the screen shown after a lost race, from which the player retries the mission, raises the
 * car's stars or leaves for the garage. Open keeps the race info and looks up the car; OnOpen then
 * works out the marker id, the price and the upgrade flag that the upgrade clicks rely on, so it
 * runs again once a star-up ends. A star-up goes from OnUpgradeClick straight to StarsUpClick, or
 * first through a market purchase answered in OnClickUpgradeEnough, and finishes in StarsUpResult.
 * The upgrade path locks the buttons, so each of its exits has to unlock them. Callbacks hold a
 * Ref to the view and test it before use.
 */
#include "modes/results/LooseRewardView.h"

#include <algorithm>

#include "core/Analytics.h"
#include "core/GameCore.h"
#include "core/Logger.h"
#include "core/SoundController.h"
#include "core/TutorialBase.h"
#include "data/CampaignTables.h"
#include "data/CarTables.h"
#include "data/DataEnergy.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"
#include "garage/DataStarsUp.h"
#include "garage/StarsUp.h"
#include "race/missions/GaragePrepareMissionBase.h"
#include "shop/DataShop.h"
#include "shop/DataShopBuy.h"
#include "ui/ModePopupInfos.h"
#include "ui/NotConfirmed.h"
#include "ui/SharedPopupInfos.h"
#include "ui/StarsUI.h"
#include "ui/UIManager.h"

namespace Menu::Reward {

namespace {
// Widgets may be absent from the layout, so an unset reference is skipped.
void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
  if (auto* o = g.Get()) o->SetActive(on);
}

// FuelNeeded charges fuel for this campaign id alone.
constexpr int kFuelCampaign = 8;
// The comparison is strict: level 1000 is still normal, 1001 is heroic.
constexpr int kHeroicLevelBase = 1000;
}  // namespace

// upgradeBtnGO is bound twice on the same path, once as the object OnOpen shows or hides and once
// as the click target.
const Menu::WidgetTable LooseRewardView::kWidgets{
    "Menu::Reward::LooseRewardView",
    {
        {"upgradeGO", &LooseRewardView::upgradeGO, "Panel/Upgrade"},
        {"upgradeBtnGO", &LooseRewardView::upgradeBtnGO, "Panel/UpgradeButton"},
        {"upgradePriceGO", &LooseRewardView::upgradePriceGO, "Panel/UpgradeButton/Price"},
        {"upgreadePriceTxt", &LooseRewardView::upgreadePriceTxt, "Panel/UpgradeButton/Price/Text"},
        {"upgradeTextGO", &LooseRewardView::upgradeTextGO, "Panel/UpgradeButton/Text"},
        {"carImage", &LooseRewardView::carImage, "Panel/Car"},
        {"starsUI", &LooseRewardView::starsUI, "Panel/Stars"},
        Menu::OnClick("tryAgainButton", &LooseRewardView::OnTryAgainClick, "Panel/TryAgainButton"),
        Menu::OnClick("upgradeBtnGO", &LooseRewardView::OnUpgradeClick, "Panel/UpgradeButton"),
        Menu::OnClick("garageButton", &LooseRewardView::GarageClick, "Panel/GarageButton"),
        Menu::OnClick("closeButton", &LooseRewardView::CloseClick, "Panel/CloseButton"),
    }};

void LooseRewardView::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  widgets_.Read(v);
}

void LooseRewardView::Init(Menu::UIManager* manager, DataManager* data) {
  BaseView::Init(manager, data);
  widgets_.Resolve(*this);
  // The animator comes from the view's own object, not from the widget table; it may be null,
  // which OnOpen checks before setting the trigger.
  animator = GetGameObject()->GetComponent<engine::Animator>();
}

void LooseRewardView::CloseClick() {
  if (isViewLock) return;
  if (auto* m = uiManager.Get()) m->CloseWindow(GetViewType(), true);
}

void LooseRewardView::Open(OpenInfoPtr info, ParentViewPtr parent) {
  Menu::SoundController::PlaySingle(Menu::SoundClipType::LooseRace);
  Menu::Analytics::Send("loose_open");
  // The cast must come before info is moved into BaseView::Open at the end. Without a car database
  // or a mission, carInfo becomes null and OnOpen hides the upgrade offer.
  if (auto oi = std::dynamic_pointer_cast<FromRaceOpenInfo>(info)) {
    fromRaceOI = oi;
    auto* cars = CarDatabase::Current();
    carInfo = cars && oi->GPM ? cars->GetCarInfoAtId(oi->GPM->GetMission().userCarID) : nullptr;
  }
  if (!fromRaceOI || !fromRaceOI->GPM)
    Logger::LogError("Lose screen opened without a race's mission; it offers only the garage");
  OnOpen();
  BaseView::Open(std::move(info), std::move(parent));
}

// For a car with id 17 at 2 stars this gives "STARS3:17": the star being bought, not the one
// owned. The text must match the marketID of a shop product exactly, as OnOpen compares the two as
// strings.
std::string LooseRewardView::StarsMarkerId(int32_t stars, int32_t carId) {
  return "STARS" + std::to_string(stars + 1) + ":" + std::to_string(carId);
}

void LooseRewardView::OnOpen() {
  CarInfo* car = carInfo;
  // Without a car there is nothing to draw or upgrade, but a mission may still be there to retry,
  // so the fuel is computed all the same.
  if (!car) {
    SetActive(upgradeBtnGO, false);
    SetActive(upgradeGO, false);
    UpdateFuelCount();
    return;
  }
  if (auto* image = carImage.Get()) image->SetSprite(car->LargeIcon().value_or(car->DefaultIcon()));
  if (auto* stars = starsUI.Get()) stars->SetStars(*car);
  // A car at its top star count has no next star, so the lookup of a marker and a price is
  // skipped.
  const bool canRise = car->stars < car->MaxStars();
  SetActive(upgradeBtnGO, canRise);
  if (!canRise) return;

  markerId = StarsMarkerId(car->stars, car->Id());
  // The market's price wins and the fast star-up table is only the fallback. The separate found
  // flag keeps a product with an amount of 0 from being taken for a missing one.
  price = 0;
  bool found = false;
  if (auto* shop = DataModel<DataShop>())
    for (auto& product : shop->GetAllShopProducts())
      if (product && product->marketID == markerId) {
        price = product->amount;
        found = true;
        break;
      }
  if (!found) {
    auto* dm = DataManager::Instance();
    // Asks for the target star, as the marker id does: a car at 2 stars is priced for star 3.
    if (dm && dm->fastStarsUpPricesDatabase) price = dm->fastStarsUpPricesDatabase->GetPriceForStar(car->stars + 1);
  }

  // The flag picks the path of OnUpgradeClick as well as the label: either the plain text or the
  // gold price shows, never both.
  isEnoughForUpgrade = Menu::StarsUp::IsAvailable(*car);
  SetActive(upgradeGO, false);
  SetActive(upgradePriceGO, !isEnoughForUpgrade);
  SetActive(upgradeTextGO, isEnoughForUpgrade);
  if (!isEnoughForUpgrade)
    if (auto* t = upgreadePriceTxt.Get()) t->SetText(std::to_string(price));

  UpdateFuelCount();
  if (auto* a = animator.Get()) a->SetTrigger("Update");
}

// visualLevel picks the table row while level decides the doubling, so the two must not be
// swapped. A row of 5 fuel costs 5 at level 3 and 10 at level 1003.
int32_t LooseRewardView::FuelNeeded(int compId, int level, int visualLevel) {
  if (compId != kFuelCampaign) return 0;
  auto* dm = DataManager::Instance();
  const CompaignReq* row =
      dm && dm->compainsReqDatabase ? dm->compainsReqDatabase->GetCompRequareAtLevel(compId, visualLevel) : nullptr;
  if (!row) return 0;
  // Widened to 64 bits before doubling so that a large count can't overflow; the clamp then turns
  // a negative count into 0 and caps the rest at INT32_MAX.
  const int64_t need = static_cast<int64_t>(row->energy.elCount) * (level > kHeroicLevelBase ? 2 : 1);
  return static_cast<int32_t>(std::clamp<int64_t>(need, 0, INT32_MAX));
}

void LooseRewardView::UpdateFuelCount() {
  auto* mission = fromRaceOI ? fromRaceOI->GPM.get() : nullptr;
  fuelNeed_ = mission ? FuelNeeded(mission->CompID(), mission->Level(), mission->VisualLevel()) : 0;
  auto* energy = DataModel<DataEnergy>();
  // A missing energy model counts as 0 fuel, which is still enough when the mission needs none.
  isEnoughFuel = (energy ? energy->BenzCur() : 0) >= fuelNeed_;
}

void LooseRewardView::OnTryAgainClick() {
  if (isViewLock) return;
  Menu::Analytics::Send("looseview_tryagain");
  auto mission = fromRaceOI ? fromRaceOI->GPM : nullptr;
  if (!mission) {
    Logger::LogError("Lose screen: no mission to race again");
    return;
  }
  // A heroic level without a try left would only be refused: the tries can be bought back
  // first, as on the select-car screen, and the screen stays for the next try.
  if (auto* level = HeroicLevelWithoutTries(*mission)) {
    OpenBuyTries(*level);
    return;
  }
  // Uses the flag from the last UpdateFuelCount and doesn't read the energy again here.
  if (isEnoughFuel) {
    engine::Ref<LooseRewardView> self(this);
    mission->StartRace([self] {
      if (self) self->UnlockButtons();
    });
    return;
  }
  // The popup's callback only refreshes the fuel numbers; the race starts on another press of the
  // button.
  engine::Ref<LooseRewardView> self(this);
  if (auto* m = uiManager.Get())
    m->OpenBuyFuelPopup([self] {
      if (self) self->UpdateFuelCount();
    });
}

// Null means the race may go ahead. That includes missions of another kind, normal levels, and a
// level whose progress record can't be found.
DataCompain::IMissionReadData* LooseRewardView::HeroicLevelWithoutTries(GaragePrepareMissionBase& mission) const {
  if (mission.GetMissionPrepareType() != Menu::MissionPrepareType::Compaign || mission.Level() <= kHeroicLevelBase)
    return nullptr;
  auto* progress = DataModel<DataCompain>();
  auto* level = progress ? progress->GetMission(mission.CompID(), mission.Level()) : nullptr;
  return level && level->HeroicDataInfo().userTriesLeft <= 0 ? level : nullptr;
}

void LooseRewardView::OpenBuyTries(DataCompain::IMissionReadData& level) {
  auto* manager = uiManager.Get();
  // Checked before locking: without the popup no close callback would come to unlock the buttons.
  if (!manager || !manager->GetViewController(Menu::ViewType::PopupMissionHeroTryReset)) {
    Logger::LogWarning("Lose screen: no tries left and no buy-tries popup in this build; nothing is sent");
    return;
  }
  LockButtons();
  engine::Ref<LooseRewardView> self(this);
  // The bought tries are in the level's record by then: the next try races.
  auto info = Menu::PopupTryReset::ForCampaignLevel(
      level,
      [self] {
        if (self) self->UpdateFuelCount();
      },
      [self] {
        if (self) self->UnlockButtons();
      });
  manager->OpenWindow(Menu::ViewType::PopupMissionHeroTryReset, info, nullptr);
}

// The lock comes first so that a second press can't start another purchase while an answer is
// pending.
void LooseRewardView::OnUpgradeClick() {
  if (isViewLock || !carInfo) return;
  LockButtons();
  if (isEnoughForUpgrade) {
    StarsUpClick();
    return;
  }
  auto* money = DataModel<DataMoney>();
  auto* buy = DataModel<DataShopBuy>();
  const int32_t gold = money ? money->Gold() : 0;
  // Subtracted in 64 bits to rule out overflow. With 120 gold and a price of 150 the result is -30
  // and the gold offer opens; a missing money or purchase model takes the same way out.
  if (static_cast<int64_t>(gold) - price < 0 || !money || !buy) {
    auto offer = std::make_shared<Menu::Shop::ShopBigBunnerOpenInfo>();
    offer->resType = Menu::ResType::Gold;
    offer->count = price;
    if (auto* m = uiManager.Get()) m->OpenWindow(Menu::ViewType::PopupShopBigBunner, offer, nullptr);
    UnlockButtons();
    return;
  }
  // Saved before the deduction, because a refusal restores this amount. With 500 gold and a price
  // of 150 the player holds 350 while waiting and 500 again if refused.
  goldBefore_ = gold;
  engine::Ref<LooseRewardView> self(this);
  buy->LoadData(
      [self](IData* answer) {
        if (self) self->OnClickUpgradeEnough(answer);
      },
      {markerId, 1});
  money->SetGold(gold - price);
  Menu::Analytics::Send("market_buy_" + markerId);
  Menu::Analytics::Send("currency_Gold_" + std::to_string(gold));
}

void LooseRewardView::OnClickUpgradeEnough(IData* answer) {
  // The market may have taken the gold: the screen shows the server's gold and car, not a
  // guess, and no star is bought on it.
  engine::Ref<LooseRewardView> self(this);
  if (Menu::NotConfirmed::Handled(answer, [self] {
        if (!self) return;
        self->OnOpen();
        self->UnlockButtons();
      }))
    return;
  // A null answer or one of another type fails the cast and is treated as a refusal.
  auto* bought = dynamic_cast<DataShopBuy*>(answer);
  if (!bought || !bought->IsSucces()) {
    // The market kept its price: the gold taken locally comes back and nothing is raised.
    Logger::LogWarning("Lose screen: the market refused ", markerId, "; the gold is given back");
    if (auto* money = DataModel<DataMoney>()) money->SetGold(goldBefore_);
    UnlockButtons();
    return;
  }
  // The purchased loot is granted before StarsUpClick subtracts the shards for the star.
  if (bought->loot) Menu::GrantLoot(*bought->loot);
  StarsUpClick();
}

// Entered with the buttons locked, either directly or after a successful purchase. Early exits
// unlock them; the others leave that to StarsUpResult.
void LooseRewardView::StarsUpClick() {
  CarInfo* car = carInfo;
  auto* dm = DataManager::Instance();
  if (!car || !dm || !dm->carStarsUpPriceDatabase) {
    Logger::LogError("Lose screen: no car or star price table for the star-up");
    UnlockButtons();
    return;
  }
  // This table is read at the current star count, unlike the gold price, which is looked up for
  // the next star.
  const CarStarsPrice row = dm->carStarsUpPriceDatabase->GetStarsUpPriceAtLevel(car->stars);
  auto* money = DataModel<DataMoney>();
  if (!money || money->Silver() < row.silver) {
    auto offer = std::make_shared<Menu::Shop::ShopBigBunnerOpenInfo>();
    offer->resType = Menu::ResType::Silver;
    // The offer names the full silver cost of the star, not just the part the player lacks.
    offer->count = row.silver;
    offer->eventLog = "looseview_starsBuySilver";
    if (auto* m = uiManager.Get()) m->OpenWindow(Menu::ViewType::PopupShopBigBunner, offer, nullptr);
    UnlockButtons();
    return;
  }
  // Shards and stars change locally before the request is sent, using the row read above for the
  // old star count. The min keeps the stars from passing the car's maximum.
  car->SetShards(car->Shards() - row.shards);
  car->stars = std::min(car->stars + 1, car->MaxStars());
  Menu::Analytics::Send("looseview_starsup");
  auto* starsUp = DataModel<DataStarsUp>();
  if (!starsUp) {
    Logger::LogError("Lose screen: no star-up request in this game");
    // A null answer takes the refused branch, so the screen is still redrawn and unlocked.
    StarsUpResult(nullptr);
    return;
  }
  engine::Ref<LooseRewardView> self(this);
  starsUp->LoadData(
      [self](IData* answer) {
        if (self) self->StarsUpResult(answer);
      },
      {car->Id()});
}

// A null answer counts as refused. Either way OnOpen recomputes the marker and price for the car's
// present stars before the buttons unlock, so the next press can't use old values.
void LooseRewardView::StarsUpResult(IData* answer) {
  // A refused star-up keeps the local star and shard changes; the screen shows them.
  if (answer && answer->IsSuccess()) Menu::SoundController::PlaySingle(Menu::SoundClipType::UpStarsCar);
  else Logger::Log("starsup not accept");
  OnOpen();
  UnlockButtons();
}

void LooseRewardView::GarageClick() {
  auto* m = uiManager.Get();
  if (!m) return;
  // The view the lose screen was opened over goes too: the garage starts a new chain.
  const ParentViewPtr previous = parentView ? parentView->previous : nullptr;
  m->CloseWindow(GetViewType(), false);
  if (previous) m->CloseWindow(previous->viewType, false);
  // The new back link names the lobby, so going back from the garage doesn't return to the lose
  // screen.
  m->OpenWindow(Menu::ViewType::Garage, nullptr, std::make_shared<ParentView>(nullptr, Menu::ViewType::Lobby, nullptr));
}

// The tutorial step is sent before the base closes the view, whichever button led here.
void LooseRewardView::Close(bool isPreviousOpen) {
  if (auto* core = GameCore::Instance()) core->NextStepTutorial(TutorialBase::TutorType::Radudera, 5, -1);
  BaseView::Close(isPreviousOpen);
}

}  // namespace Menu::Reward
