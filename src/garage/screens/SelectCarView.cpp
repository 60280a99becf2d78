/*
 * Runs the screen on which the player picks a car and starts, skips or configures a race. Open has
 * to come first: it turns the open-info into the mission, mod, fuel price and typed mission
 * pointer that the title, buttons, resource checks and click handlers read later. The car strip
 * reports its hovered index back to the base class, which stores it in an object shared with the
 * open-info. Clicks are dropped while the view is locked, and a click that locks it hands an
 * unlocking callback to the popup or race it starts. Those callbacks hold a Ref and check it,
 * since the view may be gone by then.
 */
#include "garage/screens/SelectCarView.h"

#include <algorithm>

#include "core/Analytics.h"
#include "core/GameCore.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "core/TutorialBase.h"
#include "data/CampaignTables.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "data/DataPlayerInit.h"
#include "data/ShopEventTables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "garage/CarInfo.h"
#include "race/missions/CompainGPM.h"
#include "race/missions/EventGPM.h"
#include "race/missions/MarathonGPM.h"
#include "ui/ModePopupInfos.h"
#include "ui/SharedPopupInfos.h"
#include "ui/TopPanel.h"
#include "ui/UIManager.h"

namespace Menu::SelectCar {

namespace {
// The A/B group in which every owned car may race every campaign level.
constexpr const char* kAnyCarTestId = "03_01";

DataManager* Registry() { return DataManager::Instance(); }

}  // namespace

// ---------------------------------------------------------------- TriesVisual

void TriesVisual::Configure(const engine::Json& v) {
  // The current colours are passed as fallbacks, so a key left out of the values keeps its
  // default.
  const engine::json::Reader r(v, "TriesVisual");
  emptyColor = r.Colour("emptyColor", emptyColor);
  filledColor = r.Colour("filledColor", filledColor);
  widgets_.Read(v);
}

const Menu::WidgetTable TriesVisual::kWidgets{
    "TriesVisual", {{"triesImgs", &TriesVisual::triesImgs, "", Menu::WidgetFlags::KeepSlots}}};

// Fills the first count images and empties the rest: a count of 2 over three images gives filled,
// filled, empty. A count above the number of images fills them all, and zero empties them all.
// Widgets are resolved here on demand, so no earlier setup call is needed.
void TriesVisual::SetCount(int count) {
  widgets_.ResolveOnce(*this);
  count_ = count;
  // An empty slot is skipped but still uses up its position. The index is cast to int because
  // comparing a negative count as unsigned would fill every image.
  for (size_t i = 0; i < triesImgs.size(); ++i)
    if (auto* img = triesImgs[i].Get()) img->SetColor(static_cast<int>(i) < count ? filledColor : emptyColor);
}

// ---------------------------------------------------------------- SelectCarBase

// The click methods are virtual: the view's own run.
const Menu::WidgetTable SelectCarBase::kWidgets{
    "SelectCarBase",
    {
        {"scCars", &SelectCarBase::scCars, "Cars", Menu::WidgetFlags::Required},
        {"leftArrowBtnGO", &SelectCarBase::leftArrowBtnGO, "LeftArrow"},
        {"rightArrowBtnGO", &SelectCarBase::rightArrowBtnGO, "RightArrow"},
        {"startBtnGO", &SelectCarBase::startBtnGO, "StartButton"},
        {"buyTriesBtnGO", &SelectCarBase::buyTriesBtnGO, "BuyTriesButton"},
        {"triesVisual", &SelectCarBase::triesVisual, "Tries"},
        Menu::OnClick("startBtnGO", &SelectCarBase::OnStartBtnClick, "StartButton", Menu::WidgetFlags::IfPresent),
        Menu::OnClick("buyTriesBtnGO", &SelectCarBase::OnBuyTriesBtnClick, "BuyTriesButton",
                      Menu::WidgetFlags::IfPresent),
        Menu::OnClick("leftArrowBtnGO", &SelectCarBase::OnLeftArrowClick, "LeftArrow", Menu::WidgetFlags::IfPresent),
        Menu::OnClick("rightArrowBtnGO", &SelectCarBase::OnRightArrowClick, "RightArrow", Menu::WidgetFlags::IfPresent),
    }};

void SelectCarBase::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  widgets_.Read(v);
}

// Resolves the base table only; a derived view with a table of its own has to call this and then
// resolve that one too.
void SelectCarBase::Init(Menu::UIManager* manager, DataManager* data) {
  BaseView::Init(manager, data);
  widgets_.Resolve(*this);
}

// The order of the first canvas stands for the whole view; 0 when it has none.
int SelectCarBase::GetOrder() const {
  auto list = Canvases();
  return list.empty() ? 0 : list.front()->SortingOrder();
}

// Stores the index in the object shared with the open-info, so reopening with the same info starts
// at this car. Arrows hide at the ends: with three cars, index 0 shows only the right one, 1 shows
// both and 2 only the left. With no cars the count is 0 and both hide, as index 0 is not below -1.
void SelectCarBase::OnHoverCarIndex(int index) {
  if (selectedCar) selectedCar->hoveredCarIndex = index;
  const int count = scCars ? scCars->CarsCount() : 0;
  if (auto* g = rightArrowBtnGO.Get()) g->SetActive(index < count - 1);
  if (auto* g = leftArrowBtnGO.Get()) g->SetActive(index > 0 && count > 0);
}

void SelectCarBase::OnRightArrowClick() {
  if (auto* c = scCars.Get()) c->NextCar();
}

void SelectCarBase::OnLeftArrowClick() {
  if (auto* c = scCars.Get()) c->PreviousCar();
}

// ---------------------------------------------------------------- SelectCarView

void SelectCarView::Configure(const engine::Json& v) {
  SelectCarBase::Configure(v);
  const engine::json::Reader r(v, "SelectCarView");
  widgets_.Read(v);
  normalModBGSprite = r.Colour("normalModBGSprite", normalModBGSprite);
  heroicModBGSprite = r.Colour("heroicModBGSprite", heroicModBGSprite);
}

const Menu::WidgetTable SelectCarView::kWidgets{
    "SelectCarView",
    {
        {"topTxt", &SelectCarView::topTxt, "Title"},
        {"backgroundImg", &SelectCarView::backgroundImg, "Background"},
        {"instantlyBtnGO", &SelectCarView::instantlyBtnGO, "InstantlyButton"},
        // Only this view races instantly: the tournament, on the same base, has no such button.
        Menu::OnClick("instantlyBtnGO", &SelectCarView::OnInstantlyBtnClick, "InstantlyButton",
                      Menu::WidgetFlags::IfPresent),
        {"emptyNoteGO", &SelectCarView::emptyNoteGO, "EmptyNote"},
        {"emptyNoteTxt", &SelectCarView::emptyNoteTxt, "EmptyNote/Text"},
        {"carInfoGO", &SelectCarView::carInfoGO, "Cars/CarInfo"},
    }};

// The base call binds the strip, arrows and start button, and the second step binds this view's
// own table. Open needs both, since it uses widgets from each.
void SelectCarView::Init(Menu::UIManager* manager, DataManager* data) {
  SelectCarBase::Init(manager, data);
  widgets_.Resolve(*this);
}

// Works in a fixed order: mission data, then title and background, then layout, then the strip,
// then the base view and its panels. Without an info the whole setup is skipped, so the mission,
// mod and strip of the previous opening stay in use.
void SelectCarView::Open(OpenInfoPtr info, ParentViewPtr parent) {
  if (info) {
    // An info of the wrong type is replaced by an empty one, so the code below can use scOpenInfo
    // without a null check. The caller's object is then not the one that remembers the car.
    scOpenInfo = std::dynamic_pointer_cast<SCOpenInfo>(info);
    if (!scOpenInfo) {
      Logger::LogError("Select car opened with another view's open-info; it shows every owned car");
      scOpenInfo = std::make_shared<SCOpenInfo>();
    }
    selectedCar = scOpenInfo->selectedCar;
    if (auto& gpm = scOpenInfo->SCPM) {
      // This is the view's own copy. Lifting the car class below widens the choice in the strip
      // without changing the mission that will be raced.
      mission = gpm->GetMission();
      if (auto* init = DataModel<DataPlayerInit>(); init && init->ABTestId() == kAnyCarTestId)
        mission.carTypeAccept = Menu::CarType::Non;
      missionPrepareType = gpm->GetMissionPrepareType();
      switch (missionPrepareType) {
        case Menu::MissionPrepareType::Compaign: {
          campaignGPM = std::dynamic_pointer_cast<Menu::Race::CompainGPM>(gpm);
          // The level number alone decides: a level equal to kHeroicBase is still Normal, the next
          // one is Heroic. A mission that fails the cast also counts as Normal.
          mod =
              campaignGPM && campaignGPM->compaignLevel > DataCompain::kHeroicBase ? ModType::Heroic : ModType::Normal;
          // Read afresh for each level: a level without a row costs nothing (the table logs it).
          fuelType = Menu::ResType::Benzin;
          fuelPrice = 0;
          auto* dm = Registry();
          const CompaignReq* req =
              campaignGPM && dm && dm->compainsReqDatabase
                  ? dm->compainsReqDatabase->GetCompRequareAtLevel(campaignGPM->compaignId, campaignGPM->compaignLevel)
                  : nullptr;
          if (req) {
            fuelType = req->energy.resType;
            fuelPrice = req->energy.elCount;
          }
          break;
        }
        case Menu::MissionPrepareType::Event:
          // If the cast fails eventGPM is null, and the strip below falls back from the event's
          // car list to the mission's car class.
          eventGPM = std::dynamic_pointer_cast<EventGPM>(gpm);
          mod = ModType::Event;
          break;
        case Menu::MissionPrepareType::Marathon:
          marathonGPM = std::dynamic_pointer_cast<Menu::Garage::MarathonGPM>(gpm);
          mod = ModType::Marathon;
          break;
        default:
          break;
      }
    } else {
      missionPrepareType = Menu::MissionPrepareType::None;
    }
    // Checked after the mission, so a plain car choice wins when the info carries both. The
    // mission is reset so that only the car class of the choice remains in it.
    if (auto& choice = scOpenInfo->selectCar) {
      mission = Menu::Garage::MissionInfo{};
      mission.carTypeAccept = choice->carType;
      mod = ModType::AutoRace;
    }
    // Stored in the open-info as well, so both sides share one object. It must exist before the
    // strip opens: the start index is read from it without a check, and OnHoverCarIndex writes to
    // it.
    if (!selectedCar) {
      selectedCar = std::make_shared<SelectedCar>();
      scOpenInfo->selectedCar = selectedCar;
    }
    if (auto* bg = backgroundImg.Get())
      bg->SetColor(mod == ModType::Heroic || mod == ModType::Marathon ? heroicModBGSprite : normalModBGSprite);
    if (auto* t = topTxt.Get()) t->GetGameObject()->SetActive(mod != ModType::AutoRace);
    // Needs the prepare type and the typed mission pointers set above.
    UpdateGPMType();
    // The strip measures its viewport: the view is shown and laid out before the stands are built.
    GetGameObject()->SetActive(true);
    if (auto* layout = engine::UiSystem::Find()) layout->Layout();
    if (auto* cars = scCars.Get()) {
      // Copied out before the strip opens, since OnHoverCarIndex writes to the same field.
      const int index = selectedCar->hoveredCarIndex;
      // An event lists its cars by id; the other modes filter by class, where Non lets every class
      // in.
      if (mod == ModType::Event && eventGPM) cars->Open(eventGPM->GetMission().carIds, this, index);
      else cars->Open(mission.carTypeAccept, this, index);
      // No car to show: no stand, and nothing to start with; the note says what the race needs.
      const bool empty = cars->CarsCount() == 0;
      // With no stand there is no selected item, so UpdateButtons hides the start button. The
      // arrows are hidden here directly instead of waiting for a hover report.
      if (empty) {
        Logger::LogWarning("Select car: no owned car fits this race");
        for (auto* arrow : {leftArrowBtnGO.Get(), rightArrowBtnGO.Get()})
          if (arrow) arrow->SetActive(false);
        UpdateButtons();
      }
      ShowEmptyNote(empty);
      // Reserves the sorting orders the models take up, plus one: a highest order of 7 reserves 8,
      // and an empty strip reserves 1.
      if (auto* manager = uiManager.Get()) manager->AddToMaxOrder(cars->GetMaxOrder() + 1);
    }
  }
  BaseView::Open(info, parent);
  // Marathon and both campaign mods keep the powder, fuel and reward items; a plain car choice and
  // an event hide them.
  const bool panelItems = mod != ModType::AutoRace && mod != ModType::Event;
  if (auto* p = TopRightPanel()) {
    p->SetActiveItem(Menu::TopPanel::PanelItemType::Powder, panelItems);
    p->SetActiveItem(Menu::TopPanel::PanelItemType::Fuel, panelItems);
  }
  if (auto* p = TopLeftPanel()) {
    // A level without a reward row has nothing to show.
    bool reward = panelItems;
    // Only campaign levels are checked for a reward row. A marathon shows the item without a
    // lookup here, and its row is searched for when the item is clicked.
    if (reward && (mod == ModType::Normal || mod == ModType::Heroic)) {
      auto* dm = Registry();
      reward = campaignGPM && dm && dm->compainsRewardDatabase &&
               dm->compainsRewardDatabase->GetCompRewardAtLevel(campaignGPM->compaignId, campaignGPM->compaignLevel);
    }
    p->SetActiveItem(Menu::TopPanel::PanelItemType::PossibleReward, reward);
  }
  Menu::Analytics::Send("selectcar_open");
}

// Builds the title from the typed mission of the current prepare type. The text is set even when
// nothing matched, so a title from an earlier opening is cleared.
void SelectCarView::UpdateGPMType() {
  auto* t = topTxt.Get();
  std::string title;
  switch (missionPrepareType) {
    case Menu::MissionPrepareType::Compaign:
      if (campaignGPM) {
        auto* model = DataModel<DataCompain>();
        auto* m = model ? model->GetMission(campaignGPM->compaignId, campaignGPM->compaignLevel) : nullptr;
        // The progress model's number is preferred; the mission's own is the fallback when the
        // model or its entry is absent.
        const int visual = m ? m->VisualLevel() : campaignGPM->VisualLevel();
        title = Localizer::GetTextLocalize("rm_level") + " " + std::to_string(visual);
      }
      break;
    case Menu::MissionPrepareType::Marathon:
      if (marathonGPM)
        title = Localizer::GetTextLocalize("mr_marathon") + " - " + Localizer::GetTextLocalize("mr_level") + " " +
                std::to_string(marathonGPM->levelId);
      break;
    case Menu::MissionPrepareType::Event:
      if (eventGPM) {
        auto* dm = Registry();
        const auto* row = dm && dm->eventDatabase ? dm->eventDatabase->GetEventInfoAtID(eventGPM->eventID) : nullptr;
        title = (row ? Localizer::GetTextLocalize(row->titleEvent) : std::string()) + " - " +
                Localizer::GetTextLocalize("mr_level") + " " + std::to_string(eventGPM->missionID);
      }
      break;
    default:
      break;
  }
  if (t) t->SetText(title);
}

// Maps a car class to the localisation key of the empty-strip note. Non and classes without a case
// of their own get the general key.
const char* SelectCarView::NoCarKey(Menu::CarType carType) {
  switch (carType) {
    case Menu::CarType::Ram:
      return "sc_no_car_ram";
    case Menu::CarType::Snow:
      return "sc_no_car_snow";
    case Menu::CarType::Hill:
      return "sc_no_car_hill";
    case Menu::CarType::Sport:
      return "sc_no_car_sport";
    case Menu::CarType::Sand:
      return "sc_no_car_sand";
    case Menu::CarType::Swamp:
      return "sc_no_car_swamp";
    default:
      return "sc_no_car";
  }
}

void SelectCarView::ShowEmptyNote(bool empty) {
  // The car's name, power and races would stand empty over an empty strip.
  if (auto* info = carInfoGO.Get()) info->SetActive(!empty);
  if (auto* note = emptyNoteGO.Get()) note->SetActive(empty);
  // The old text is left in place when cars are shown; EmptyNote checks that the note is active,
  // so it does not report that text.
  if (!empty) return;
  // An event level names its cars, not a class.
  const Menu::CarType need = mod == ModType::Event ? Menu::CarType::Non : mission.carTypeAccept;
  if (auto* t = emptyNoteTxt.Get()) t->SetText(Localizer::GetTextLocalize(NoCarKey(need)));
}

std::string SelectCarView::EmptyNote() const {
  auto* note = emptyNoteGO.Get();
  return note && note->ActiveSelf() && emptyNoteTxt ? emptyNoteTxt->GetText() : std::string();
}

std::string SelectCarView::Title() const { return topTxt ? topTxt->GetText() : std::string(); }

// Black stands for a missing background image.
engine::Color SelectCarView::BackgroundColour() const {
  return backgroundImg ? backgroundImg->GetColor() : engine::Color::Black();
}

// Looked up on each call instead of being kept, so the tries and stars read from it are the
// model's current ones. Null outside a campaign, without the progress model, or when the model has
// no such mission; callers have to check.
DataCompain::IMissionReadData* SelectCarView::CampaignMission() const {
  if (!campaignGPM) return nullptr;
  auto* model = DataModel<DataCompain>();
  return model ? model->GetMission(campaignGPM->compaignId, campaignGPM->compaignLevel) : nullptr;
}

// Zero stars means the car is not owned. An empty strip, or a stand without a car, counts as not
// owned too.
bool SelectCarView::IsCarOwnedHovered() const {
  auto* cars = scCars.Get();
  auto* item = cars ? cars->SelectedItem() : nullptr;
  return item && item->GetCarInfo() && item->GetCarInfo()->stars != 0;
}

// Recomputes which buttons show from the campaign mission and the hovered car. It ends by
// unlocking whatever the lock state was before, and popup callbacks rely on this to release a lock
// taken by the click that opened them.
void SelectCarView::UpdateButtons() {
  LockButtons();
  const bool owned = IsCarOwnedHovered();
  bool mayRace = true, instant = false;
  // These defaults hold when no campaign mission is found: racing is allowed, instant racing is
  // not, and a heroic level shows its fresh number of tries.
  int tries = DataCompain::kFreshHeroicTries;
  const bool campaign = missionPrepareType == Menu::MissionPrepareType::Compaign && campaignGPM;
  if (campaign) {
    if (auto* m = CampaignMission()) {
      // Normal levels have no limit on tries; a heroic one needs at least one left.
      mayRace = !m->IsHeroic() || m->HeroicDataInfo().userTriesLeft > 0;
      // Instant racing takes two stars or more. A heroic level with 3 stars and 0 tries offers
      // neither start nor instant racing, only the button for buying tries.
      instant = m->UserStars() > 1 && mayRace;
      tries = m->HeroicDataInfo().userTriesLeft;
    }
  }
  if (auto* g = instantlyBtnGO.Get()) g->SetActive(campaign && instant);
  if (auto* g = buyTriesBtnGO.Get()) g->SetActive(campaign && !mayRace);
  // Start depends on mayRace and the tries button on its opposite, so the two never show together.
  if (auto* g = startBtnGO.Get()) g->SetActive(mayRace && owned);
  if (auto* tv = triesVisual.Get()) {
    tv->GetGameObject()->SetActive(mod == ModType::Heroic);
    if (mod == ModType::Heroic) tv->SetCount(tries);
  }
  UnlockButtons();
}

// An instant race needs at least one powder besides the fuel. Having exactly the price is enough:
// with a price of 5, 5 passes and 4 does not. Without the money model the fuel counts as 0, so
// only a free level passes.
bool SelectCarView::IsEnoughResources(bool isInstantly) const {
  auto* money = DataModel<DataMoney>();
  if (isInstantly && (!money || money->GetResCount(Menu::ResType::Powder, -1) <= 0)) return false;
  const int32_t have = money ? money->GetResCount(fuelType, -1) : 0;
  return have >= fuelPrice;
}

// Opens the popup if the manager has a controller for its type; otherwise runs onMissing, so that
// a caller waiting for the popup's callback is not left locked. onMissing may be empty.
void SelectCarView::OpenPopupOrContinue(Menu::ViewType type, OpenInfoPtr info, ParentViewPtr parent,
                                        const std::function<void()>& onMissing) {
  auto* manager = uiManager.Get();
  if (manager && manager->GetViewController(type)) {
    manager->OpenWindow(type, std::move(info), std::move(parent));
    return;
  }
  Logger::Log("Select car: the ", Menu::ToString(type), " popup is not in this build; nothing opens");
  if (onMissing) onMissing();
}

// The same callback serves as the popup's close handler and as the fallback when no popup opens,
// so the caller's follow-up runs in both cases.
void SelectCarView::OpenBuyFuel(std::function<void()> onClose) {
  auto info = std::make_shared<PopupFuelEmptyOpenInfo>();
  info->onClose = onClose;
  info->eventLog = "buyFuel";
  OpenPopupOrContinue(Menu::ViewType::PopupFuelEmpty, info, nullptr, onClose);
}

// Checks fuel for campaign levels only, then hands the hovered car to whoever asked for it: the
// choice callback in AutoRace, the mission otherwise. No fuel is taken here.
void SelectCarView::OnStartBtnClick() {
  if (isViewLock) return;
  engine::Ref<SelectCarView> self(this);
  if ((mod == ModType::Normal || mod == ModType::Heroic) && !IsEnoughResources(false)) {
    // Locked before the popup opens, because the callback that unlocks may run at once when there
    // is no popup. Locking afterwards would leave the view stuck.
    LockButtons();
    OpenBuyFuel([self] {
      if (auto* v = self.Get()) v->UnlockButtons();
    });
    return;
  }
  auto* cars = scCars.Get();
  auto* item = cars ? cars->SelectedItem() : nullptr;
  if (!item || !item->GetCarInfo()) {
    Logger::LogWarning("Select car: start without a car");
    return;
  }
  const int carId = item->GetCarInfo()->Id();
  // No race starts in this mode: the caller's callback receives the car id and then the window
  // closes.
  if (mod == ModType::AutoRace) {
    auto choice = scOpenInfo ? scOpenInfo->selectCar : nullptr;
    if (choice && choice->selectCarCallback) choice->selectCarCallback(carId);
    if (auto* manager = uiManager.Get()) manager->CloseWindow(Menu::ViewType::SelectCar, true);
  } else {
    // Must come before RaceStartRequest, which reads the id back from selectedCar.
    if (selectedCar) selectedCar->selectedCarId = carId;
    RaceStartRequest();
    if (auto* core = GameCore::Instance()) {
      for (int stage : {2, 4, 6})
        core->NextStepTutorial(TutorialBase::TutorType::Radudera, stage, -1, TutorialReport::TowardsRace);
    }
  }
  Menu::Analytics::Send("selectcar_startraceclick");
}

// Puts the chosen car into the mission and starts it. The lock stops a second click from starting
// another race, and the callback given to StartRace releases it.
void SelectCarView::RaceStartRequest() {
  if (isViewLock) return;
  auto gpm = scOpenInfo ? scOpenInfo->SCPM : nullptr;
  if (!gpm) {
    Logger::LogError("Select car: no mission to start");
    return;
  }
  // Written to the mission's own data, not to the view's copy, since the mission object runs the
  // race. The id is -1 when there is no selection object.
  gpm->GetMission().userCarID = selectedCar ? selectedCar->selectedCarId : -1;
  LockButtons();
  if (auto* core = GameCore::Instance()) {
    core->NextStepTutorial(TutorialBase::TutorType::Original, -1, -1);
    core->NextStepTutorial(TutorialBase::TutorType::Tamok, -1, -1);
  }
  engine::Ref<SelectCarView> self(this);
  gpm->StartRace([self] {
    if (auto* v = self.Get()) v->UnlockButtons();
  });
}

// Offers to skip the race through a popup. Both popups receive the same refresh, which recomputes
// the buttons from the mission's current stars and tries, and which also runs if the popup cannot
// open.
void SelectCarView::OnInstantlyBtnClick() {
  if (isViewLock) return;
  engine::Ref<SelectCarView> self(this);
  auto refresh = [self] {
    if (auto* v = self.Get()) v->UpdateButtons();
  };
  if (!IsEnoughResources(true)) {
    OpenBuyFuel(refresh);
    return;
  }
  if (!campaignGPM) return;
  auto info = std::make_shared<PopupInstantlyRaceOpenInfo>();
  info->mission = CampaignMission();
  info->onCloseCallback = refresh;
  OpenPopupOrContinue(Menu::ViewType::PopupInstantlyRace, info, GetParentView(), refresh);
  Menu::Analytics::Send("selectcar_instantlyclick");
}

// Does nothing without a campaign mission, and checks that before locking, since no callback would
// release the lock on that path.
void SelectCarView::OnBuyTriesBtnClick() {
  if (isViewLock) return;
  auto* m = CampaignMission();
  if (!m) return;
  LockButtons();
  engine::Ref<SelectCarView> self(this);
  // The first callback recomputes the buttons, which also unlocks the view; the second only
  // unlocks. Either one releases the lock taken above.
  auto info = Menu::PopupTryReset::ForCampaignLevel(
      *m,
      [self] {
        if (auto* v = self.Get()) v->UpdateButtons();
      },
      [self] {
        if (auto* v = self.Get()) v->UnlockButtons();
      });
  // The popup's own close callback doubles as the fallback, so it still runs when no popup opens.
  OpenPopupOrContinue(Menu::ViewType::PopupMissionHeroTryReset, info, nullptr, info->onClose);
}

// Handles the reward item itself and passes the other items on to the base view. Back goes there
// too, after the car choice's owner has been told.
void SelectCarView::LeftTopPanelOnClick(Menu::PanelItemBase* item) {
  if (!item) return;
  switch (item->GetPanelItemType()) {
    case Menu::TopPanel::PanelItemType::PossibleReward: {
      if (isViewLock) return;
      auto* dm = Registry();
      Menu::LootPtr loot;
      if (mod == ModType::Marathon) {
        // The reward of the marathon level being raced.
        if (const auto* row = marathonGPM && dm && dm->marathoneDatabase
                                  ? dm->marathoneDatabase->GetMarathoneLevelInfoAtLevel(marathonGPM->levelId)
                                  : nullptr)
          loot = row->loot;
      } else if ((mod == ModType::Normal || mod == ModType::Heroic) && campaignGPM && dm &&
                 dm->compainsRewardDatabase) {
        if (const auto* row =
                dm->compainsRewardDatabase->GetCompRewardAtLevel(campaignGPM->compaignId, campaignGPM->compaignLevel))
          loot = row->loot;
      }
      // No matching row, or a mode without rewards such as an event, ends here without a popup.
      if (!loot) return;
      auto info = std::make_shared<PopupPossibleRewardOpenInfo>();
      info->loot = loot;
      OpenPopupOrContinue(Menu::ViewType::PopupPossibleReward, info, GetParentView(), nullptr);
      return;
    }
    case Menu::TopPanel::PanelItemType::Back:
      if (isViewLock) return;
      // Told before the base view handles the click, while this view's open-info is still in
      // place.
      if (scOpenInfo && scOpenInfo->selectCar && scOpenInfo->selectCar->onCloseCallback)
        scOpenInfo->selectCar->onCloseCallback();
      BaseView::LeftTopPanelOnClick(item);
      return;
    default:
      BaseView::LeftTopPanelOnClick(item);
      return;
  }
}

// The stands are closed first, which destroys their car models, and only then the view itself.
void SelectCarView::Close(bool isPreviousOpen) {
  if (auto* cars = scCars.Get()) cars->OnClose();
  BaseView::Close(isPreviousOpen);
}

// A snapshot of the screen's state. Stands without a car are left out of the list, mod is the
// enum's number (1 for Heroic), and hovered is -1 before a selection object exists.
engine::Json SelectCarView::StateJson() const {
  engine::Json j = engine::Json::object();
  j["mod"] = static_cast<int>(mod);
  j["title"] = Title();
  j["fuelPrice"] = fuelPrice;
  engine::Json cars = engine::Json::array();
  if (auto* c = scCars.Get())
    for (auto* item : c->Items())
      if (item->GetCarInfo()) cars.push_back({{"id", item->GetCarInfo()->Id()}, {"scale", item->Scale()}});
  j["cars"] = cars;
  j["hovered"] = selectedCar ? selectedCar->hoveredCarIndex : -1;
  j["emptyNote"] = EmptyNote();
  return j;
}

}  // namespace Menu::SelectCar
