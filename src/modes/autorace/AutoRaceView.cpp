/*
 * Runs the automatic-race screen, where each slot is drawn from its entry in the shared
 * DataAutoRace model and the server clock. UpdateItems hands every slot its entry, the slot
 * derives its state from the entry's times, and a change of state switches its blocks and wakes or
 * hides its two speed-up buttons. A tap locks the screen's buttons, sends a request or opens
 * another window, and the answer or the closing of that window redraws the slots and unlocks them.
 * FirstOpen must give the slots their ids before UpdateItems runs, because entries are found by id
 * and the list is then sorted for display. The pause between videos lives in the model and is
 * common to the slots, while each gold button keeps its own waiting time.
 */
#include "modes/autorace/AutoRaceView.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "core/Analytics.h"
#include "core/GameSettings.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "core/MainThreadDispatcher.h"
#include "core/ResourceController.h"
#include "core/Timer.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "data/DataUserData.h"
#include "data/LookupTables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "garage/CarDatabase.h"
#include "modes/DataTextQuest.h"
#include "publisher/DarvAds.h"
#include "ui/SharedPopupInfos.h"
#include "ui/UIManager.h"

namespace Menu::AutoRace {

namespace {

// The daily quest "send a car into an automatic race".
constexpr int32_t kQuestAutoRace = 10;
// The automatic race's entry of the modes' opening levels.
constexpr size_t kOpenLevelEntry = 8;

// A widget that was not found is skipped, so the callers below switch blocks without testing each
// reference first.
void Show(const engine::Ref<engine::GameObject>& g, bool on) {
  if (auto* o = g.Get()) o->SetActive(on);
}
void SetText(const engine::Ref<engine::Text>& t, const std::string& value) {
  if (auto* text = t.Get()) text->SetText(value);
}

// The pointer leads into the user model and is null without one; the caller then falls back to
// zeros.
const Menu::User::Options* Options() {
  auto* user = DataModel<DataUserData>();
  return user ? &user->GetOptions() : nullptr;
}

// Used to build localization keys from class names. The cast to unsigned char is needed because
// std::tolower is undefined for negative char values.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string CountText(int32_t n) { return "(" + std::to_string(n) + ")"; }

// The slot of that id on the open screen, looked up afresh (the ads kit's answer may come after
// the screen or the slot has gone).
AutoRaceItem* OpenSlot(int32_t slotId) {
  auto* ui = Menu::UIManager::Instance();
  // The cast gives null when the controller under that view type is absent or of another class,
  // and the caller then finds no slot.
  auto* view = ui ? dynamic_cast<AutoRaceView*>(ui->GetViewController(ViewType::AutoRace)) : nullptr;
  if (!view) return nullptr;
  for (auto& item : view->Items())
    if (item && item->SlotId() == slotId) return item.Get();
  return nullptr;
}

}  // namespace

// Integer division drops the seconds of the current day: 100000 / 86400 is 1, so the result is
// 86400 + 86400 = 172800. At midnight itself, 86400, the result is also 172800, so a wait set from
// it lies a full day ahead.
int64_t NextDayStart(int64_t now) { return now / 86400 * 86400 + 86400; }

bool IAutoRaceCarChoice::Open(Menu::UIManager&, Menu::CarType, std::function<void(int)>, std::function<void()> onClose,
                              ParentViewPtr) {
  Logger::LogWarning("The automatic race cannot open the select-car screen here; no car is chosen");
  // OnClickChooseCar has locked the buttons before calling this, and the false returned below
  // keeps it from closing the screen for a chooser that never came.
  if (onClose) onClose();
  return false;
}

// ---------------------------------------------------------------- speed-up buttons

void ARSpeedUpBtnBase::OnEnable() { tick_.Start(SafeAction<>::Callback::Bind(this, &ARSpeedUpBtnBase::Tick)); }

// The countdown is not redrawn while the button is hidden; SetState calls UpdateView when it is
// shown again, which brings it up to date.
void ARSpeedUpBtnBase::OnDisable() { tick_.Stop(); }

// Reached through the slot, so it is null when either the slot or its screen is gone, and callers
// test it before unlocking anything.
AutoRaceView* ARSpeedUpBtnBase::View() const {
  auto* slot = autoRaceItem.Get();
  return slot ? slot->View() : nullptr;
}

void ARSpeedUpBtnBase::InitBase(AutoRaceItem* slot) {
  autoRaceItem = slot;
  // Set, then cleared through the setter, so that the waiting block shows from the start.
  isBtnAvailable = true;
  // This call is virtual: for the video button it also stops a running wait for a video.
  SetBtnAvailable(false);
}

void ARSpeedUpBtnBase::SetState(bool isInRace) {
  // Activation comes before the redraw because the video button's StartAdLoad refuses to run on an
  // object that is not active.
  GetGameObject()->SetActive(isInRace);
  if (isInRace) UpdateView();
}

bool ARSpeedUpBtnBase::IsBtnAvailable() {
  // The comparison is strict: a wait until 1060 still holds at 1060 and ends at 1061. Both
  // conditions must be met, so a passed wait offers nothing while the day's uses are spent.
  const bool available = WaitingUntil() < Timer::ServerTimeNow() && UsesLeft() > 0;
  // The setter runs only on a change. Since this is asked once a second, calling it each time
  // would hide the video button again on every tick.
  if (available != isBtnAvailable) SetBtnAvailable(available);
  return available;
}

void ARSpeedUpBtnBase::SetBtnAvailable(bool available) {
  isBtnAvailable = available;
  Show(waitGO, !available);
  Show(buttonGO, available);
}

// Besides drawing the countdown, this is where a finished wait is noticed: the check in the first
// line swaps the blocks as a side effect, and then there is no time left to draw.
void ARSpeedUpBtnBase::Tick() {
  if (IsBtnAvailable()) return;
  // The wait may have passed while no uses are left; the difference is then negative and is shown
  // as zero.
  const int64_t left = std::max<int64_t>(WaitingUntil() - Timer::ServerTimeNow(), 0);
  SetText(waitTimerTxt, Timer::GetTimerFormat(static_cast<int32_t>(left)));
}

// ---------------------------------------------------------------- video button

const Menu::WidgetTable ARAdsSpeedUpBtn::kWidgets{
    "ARAdsSpeedUpBtn",
    {
        {"speedUpAdsCountTxt", &ARAdsSpeedUpBtn::countTxt, "Button/Count"},
        {"adsSpeedUpBtnGO", &ARAdsSpeedUpBtn::buttonGO, "Button"},
        {"waitAdsGO", &ARAdsSpeedUpBtn::waitAdsGO, "WaitAds"},
        {"waitAdsSpeedUpGO", &ARAdsSpeedUpBtn::waitGO, "Wait"},
        {"adsWaitSpeedUpTimerTxt", &ARAdsSpeedUpBtn::waitTimerTxt, "Wait/Timer"},
        Menu::OnClick("adsSpeedUpBtnGO", &ARAdsSpeedUpBtn::OnSpeedUpForAdsClick, "Button"),
    }};

void ARAdsSpeedUpBtn::Configure(const engine::Json& v) { widgets_.Read(v); }

void ARAdsSpeedUpBtn::OnDisable() {
  ARSpeedUpBtnBase::OnDisable();
  // A routine stops with its object; the wait starts again when the slot races next.
  adsLoadWaiting = {};
  // A start still pending must go too, or it could begin a wait for a button that has been hidden
  // meanwhile.
  startDelay_.Cancel();
}

// The time is read from the model, so a video used in one slot holds back the video buttons of the
// others as well. Without a model the wait never ends.
int64_t ARAdsSpeedUpBtn::WaitingUntil() const {
  auto* model = DataAutoRace::Registered();
  return model ? model->nextTimeAdsAvailable : INT64_MAX;
}

int32_t ARAdsSpeedUpBtn::UsesLeft() const {
  auto* model = DataAutoRace::Registered();
  return model ? model->advTriesLeft : 0;
}

void ARAdsSpeedUpBtn::Init(AutoRaceItem* slot, int32_t shift) {
  // The widgets must be found before InitBase, whose setter already shows and hides them.
  widgets_.ResolveOnce(*this);
  hoursShift = shift;
  InitBase(slot);
  // Zero lies before any server time, so from here only the uses left decide whether a video is
  // offered.
  if (auto* model = DataAutoRace::Registered()) model->nextTimeAdsAvailable = 0;
  StopAdLoad();
}

void ARAdsSpeedUpBtn::StopAdLoad() {
  if (adsLoadWaiting.Valid()) StopRoutine(adsLoadWaiting);
  // The handle doubles as the sign that a wait is running, and SetBtnAvailable starts a new one
  // only when it is empty, so it has to be cleared along with the routine.
  adsLoadWaiting = {};
  startDelay_.Cancel();
}

// Does not call the base version, which would show the button at once, before a video is known to
// be ready.
void ARAdsSpeedUpBtn::SetBtnAvailable(bool available) {
  isBtnAvailable = available;
  Show(waitGO, !available);
  // The button itself shows only once a video is ready (the wait routine shows it).
  Show(buttonGO, false);
  if (!available) {
    // When the pause begins or the uses run out, polling for a video stops, so no late result can
    // bring the button back.
    StopAdLoad();
    Show(waitAdsGO, false);
  } else if (!adsLoadWaiting.Valid()) {
    // Reached when a wait ends on a tick. A routine already polling is left alone rather than
    // started over.
    StartAdLoad();
  }
}

void ARAdsSpeedUpBtn::UpdateView() {
  // Any earlier wait is dropped first, because this redraw schedules its own start at the end.
  StopAdLoad();
  auto* model = DataAutoRace::Registered();
  if (!model) return;
  if (!IsBtnAvailable()) {
    Show(waitAdsGO, false);
    // With no uses left the shared wait moves to the next midnight, so the countdown runs to the
    // new day. A pause with uses still left keeps its own time.
    if (model->advTriesLeft <= 0) model->nextTimeAdsAvailable = NextDayStart(Timer::ServerTimeNow());
    // Draws the countdown now instead of leaving the old text up until the next second.
    Tick();
    return;
  }
  SetText(countTxt, CountText(model->advTriesLeft));
  // Until the video is known to be ready the button waits behind the loading mark.
  Show(waitAdsGO, true);
  Show(buttonGO, false);
  // The availability check above may already have started a routine through the setter.
  // StartAdLoad stops that one before starting its own, so a single routine polls at a time.
  startDelay_ = engine::Delay::Start(kPollSeconds, engine::WhileAlive(this, &ARAdsSpeedUpBtn::StartAdLoad));
}

void ARAdsSpeedUpBtn::StartAdLoad() {
  // The delay or an unfinished video may lead here after the slot left its race or a pause began;
  // in both cases no polling should start.
  if (!GetGameObject()->ActiveInHierarchy() || !isBtnAvailable) return;
  if (adsLoadWaiting.Valid()) StopRoutine(adsLoadWaiting);
  adsLoadWaiting = StartRoutine(WaitAdsLoad());
}

// Polls ten times a second without a limit, also while there is no ads kit. It ends when a video
// is ready, or from outside through StopAdLoad, a restart or the object being disabled.
engine::Routine ARAdsSpeedUpBtn::WaitAdsLoad() {
  Show(waitAdsGO, true);
  Show(buttonGO, false);
  while (true) {
    auto* ads = DarvAds::get();
    if (ads && ads->RewardIsReady()) break;
    co_await engine::WaitSeconds{kPollSeconds};
  }
  Show(waitAdsGO, false);
  // A pause that began meanwhile (another slot's video) keeps the button hidden.
  Show(buttonGO, isBtnAvailable);
  // Marks the wait as over, so that the next change to available may start another.
  adsLoadWaiting = {};
}

void ARAdsSpeedUpBtn::OnSpeedUpForAdsClick() {
  auto* slot = autoRaceItem.Get();
  auto* view = View();
  // All the early exits come before LockButtons, so none of them leaves the screen locked.
  if (!slot || !view || view->IsViewLock()) return;
  auto* ads = DarvAds::get();
  if (!ads) {
    Logger::LogError("No ads kit for the automatic race's video");
    return;
  }
  // The lock lasts over the video and, if it was watched to the end, over the server request too;
  // OnVideo or OnAnswer releases it.
  view->LockButtons();
  Analytics::Send("autoRace_speedUpForAds_click");
  const int32_t slotId = slot->SlotId();
  // The kit hands the result to the main thread; it is posted once more so that nothing of the
  // screen is touched before the frame's queue runs, and the slot is looked up afresh there.
  ads->RewardShowIgnore(Darv::Ads::dg_OnRewardedNotifier([slotId](bool isFinish, std::string, std::string) {
                          MainThreadDispatcher::Instance().Enqueue([slotId, isFinish] {
                            auto* item = OpenSlot(slotId);
                            if (auto* button = item ? item->AdsButton() : nullptr) button->OnVideo(isFinish);
                            else Logger::LogWarning("Automatic race video ended without its slot on display");
                          });
                        }),
                        "AutoRace", "SpeedUp");
}

// Only a finished video leads to a request, and the buttons then stay locked until OnAnswer. An
// unfinished one sends nothing, sets no pause and goes back to waiting for a video.
void ARAdsSpeedUpBtn::OnVideo(bool isFinish) {
  auto* slot = autoRaceItem.Get();
  auto* view = View();
  if (isFinish) {
    Analytics::Send("autoRace_speedUpForAds_finished");
    if (auto* request = DataModel<DataAutoRaceSpeedUpAds>())
      request->LoadData(DataCallback::Bind(this, &ARAdsSpeedUpBtn::OnAnswer), {slot ? slot->SlotId() : 0});
    else if (view) view->UnlockButtons();
    return;
  }
  Analytics::Send("autoRace_speedUpForAds_notfinished");
  StartAdLoad();
  if (view) view->UnlockButtons();
}

void ARAdsSpeedUpBtn::OnAnswer(IData* answer) {
  auto* view = View();
  // A failed request sets no pause and leaves the slots as they were; the player can tap again.
  if (!answer || !answer->IsSuccess()) {
    if (view) view->UnlockButtons();
    return;
  }
  auto* model = DataAutoRace::Registered();
  // With the last use spent, UpdateView sets the wait to midnight instead of the short pause.
  if (model && model->advTriesLeft <= 0) {
    UpdateView();
  } else if (model) {
    // At server time 1000 this gives 1060. It must be set before UpdateItems below, because the
    // redraw of each racing slot asks its video button again and has to find the pause in place.
    model->nextTimeAdsAvailable = Timer::ServerTimeNow() + kPauseSeconds;
    Tick();
  }
  if (view) view->UpdateItems();
}

// ---------------------------------------------------------------- gold button

const Menu::WidgetTable ARGoldSpeedUpBtn::kWidgets{
    "ARGoldSpeedUpBtn",
    {
        {"speedUpCountTxt", &ARGoldSpeedUpBtn::countTxt, "Button/Count"},
        {"goldSpeedUpBtnGO", &ARGoldSpeedUpBtn::buttonGO, "Button"},
        {"waitGoldSpeedUpGO", &ARGoldSpeedUpBtn::waitGO, "Wait"},
        {"goldWaitSpeedUpTimerTxt", &ARGoldSpeedUpBtn::waitTimerTxt, "Wait/Timer"},
        {"priceTxt", &ARGoldSpeedUpBtn::priceTxt, "Button/Price"},
        Menu::OnClick("goldSpeedUpBtnGO", &ARGoldSpeedUpBtn::OnSpeedUpForGoldClick, "Button"),
    }};

void ARGoldSpeedUpBtn::Configure(const engine::Json& v) { widgets_.Read(v); }

// The count is common to the slots, although each gold button keeps its own waiting time.
int32_t ARGoldSpeedUpBtn::UsesLeft() const {
  auto* model = DataAutoRace::Registered();
  return model ? model->goldTriesLeft : 0;
}

// The waiting time starts at zero, so the first check with uses left shows the button. The price
// is fixed here and used later for the label, the check and the deduction.
void ARGoldSpeedUpBtn::Init(AutoRaceItem* slot, int32_t goldPrice) {
  widgets_.ResolveOnce(*this);
  price = goldPrice;
  nextTimeAvailable = 0;
  InitBase(slot);
  SetText(priceTxt, std::to_string(price));
}

void ARGoldSpeedUpBtn::UpdateView() {
  // Out of uses, the button waits for the next midnight, and its old count stays untouched because
  // the button will be hidden.
  if (UsesLeft() <= 0) nextTimeAvailable = NextDayStart(Timer::ServerTimeNow());
  else SetText(countTxt, CountText(UsesLeft()));
  // The tick re-evaluates whether the button shows.
  if (!isBtnAvailable) Tick();
}

void ARGoldSpeedUpBtn::OnSpeedUpForGoldClick() {
  auto* view = View();
  auto* ui = view ? view->GetUIManager() : nullptr;
  if (!view || !ui || view->IsViewLock()) return;
  view->LockButtons();
  auto* money = DataModel<DataMoney>();
  // Without a money model the player counts as having no gold, so any price above zero leads to
  // the shop offer.
  const int32_t gold = money ? money->GetCurrencyCount(Menu::ResType::Gold) : 0;
  // Both windows below get this action, so that closing them without a purchase here gives the
  // taps back. It does nothing once the screen is gone.
  auto unlock = engine::WhileAlive(static_cast<BaseView*>(view), &BaseView::UnlockButtons);
  // With a price of 50, a player holding 50 goes on to the confirmation and one holding 49 gets
  // the offer. The offer carries the full price of 50, not the one that is lacking.
  if (gold < price) {
    auto offer = std::make_shared<Menu::Shop::ShopBigBunnerOpenInfo>();
    offer->resType = Menu::ResType::Gold;
    offer->count = price;
    offer->eventLog = "autoRace_speedUpBuyGold";
    offer->onCloseCallback = unlock;
    ui->OpenWindow(ViewType::PopupShopBigBunner, offer, nullptr);
    return;
  }
  ui->OpenConfirmationPopup("cnf_autorace", engine::WhileAlive(this, &ARGoldSpeedUpBtn::OnConfirm), unlock);
}

// The buttons are still locked from the tap. Every path from here must unlock them: the missing
// request does so at once, otherwise OnAnswer does.
void ARGoldSpeedUpBtn::OnConfirm() {
  auto* slot = autoRaceItem.Get();
  auto* request = DataModel<DataAutoRaceSpeedUpGold>();
  if (!slot || !request) {
    Logger::LogError("No automatic race speed-up for gold to send");
    if (auto* view = View()) view->UnlockButtons();
    return;
  }
  request->LoadData(DataCallback::Bind(this, &ARGoldSpeedUpBtn::OnAnswer), {slot->SlotId()});
  Analytics::Send("autoRace_speedUpForGold");
  // Shown at once; a refusal gives it back (below).
  if (auto* money = DataModel<DataMoney>()) money->SetGold(money->Gold() - price);
}

void ARGoldSpeedUpBtn::OnAnswer(IData* answer) {
  auto* view = View();
  if (!answer || !answer->IsSuccess()) {
    // The gold lowered at the confirmation was not spent: the server's count comes back.
    Logger::LogWarning("Automatic race speed-up for gold refused; the currencies are read again");
    // With 120 gold and a price of 50 the display fell to 70 at the confirmation. Loading the
    // model again replaces that local figure instead of adding the price back, which could clash
    // with other changes.
    if (auto* money = DataModel<DataMoney>()) money->LoadData(DataCallback());
    if (view) view->UnlockButtons();
    return;
  }
  // Refreshes this button's count or its wait for midnight first; UpdateItems then redraws the
  // slots, hides the buttons of those no longer racing and unlocks the screen.
  UpdateView();
  if (view) view->UpdateItems();
}

// ---------------------------------------------------------------- slot

const Menu::WidgetTable AutoRaceItem::kWidgets{
    "AutoRaceItem",
    {
        {"mapImage", &AutoRaceItem::mapImage, "Map"},
        {"carImage", &AutoRaceItem::carImage, "Car"},
        {"titleTxt", &AutoRaceItem::titleTxt, "TopBg/Title"},
        {"timerGO", &AutoRaceItem::timerGO, "Timer"},
        {"timerTxt", &AutoRaceItem::timerTxt, "Timer/Text"},
        {"arAdsSpeedUpBtn", &AutoRaceItem::arAdsSpeedUpBtn, "AdsSpeedUp"},
        {"arGoldSpeedUpBtn", &AutoRaceItem::arGoldSpeedUpBtn, "GoldSpeedUp"},
        {"fadeGO", &AutoRaceItem::fadeGO, "Fade"},
        {"inLineTextGO", &AutoRaceItem::inLineTextGO, "InLine"},
        {"rewardBlockGO", &AutoRaceItem::rewardBlockGO, "Reward"},
        {"inRaceGO", &AutoRaceItem::inRaceGO, "InRace"},
        {"emptyCarBlock", &AutoRaceItem::emptyCarBlock, "EmptyCar"},
        {"selectCarBtnGO", &AutoRaceItem::selectCarBtnGO, "EmptyCar/ChooseButton"},
        {"emptyCarTxtGO", &AutoRaceItem::emptyCarTxtGO, "EmptyCar/Label"},
        {"needCarTxt", &AutoRaceItem::needCarTxt, "EmptyCar/NeedCar"},
        {"outlineImg", &AutoRaceItem::outlineImg, "Outline"},
        {"glowBgImg", &AutoRaceItem::glowBgImg, "Glow"},
        {"topBgImage", &AutoRaceItem::topBgImage, "TopBg"},
        Menu::OnClick("selectCarBtnGO", &AutoRaceItem::OnClickChooseCar, "EmptyCar/ChooseButton"),
        Menu::OnClick("takeButton", &AutoRaceItem::OnClickTakeReward, "Reward/TakeButton"),
    }};

void AutoRaceItem::Configure(const engine::Json& v) {
  widgets_.Read(v);
  // Cleared so that configuring again does not double the list. Only paths are kept here;
  // FirstOpen looks the objects up.
  carTypePaths_.clear();
  if (auto* list = engine::json::Find(v, "carTypeObjects"); list && list->is_array())
    for (const auto& e : *list) {
      if (!e.is_object()) continue;
      const engine::json::Reader r(e, "AutoRaceItem");
      carTypePaths_.emplace_back(Menu::CarTypeFromInt(r.Int("carType", 0)), r.String("fadedCarGO", ""));
    }
}

void AutoRaceItem::OnEnable() { tick_.Start(SafeAction<>::Callback::Bind(this, &AutoRaceItem::Tick)); }

void AutoRaceItem::OnDisable() { tick_.Stop(); }

AutoRaceView* AutoRaceItem::View() const { return autoRaceView.Get(); }

// Called for each slot before its first entry arrives. The class and id are stored first, because
// the silhouettes, the title, the map picture and the object's name are all derived from them.
void AutoRaceItem::FirstOpen(AutoRaceView* view, Menu::CarType type, int32_t id, const ARItemColors* colors) {
  widgets_.ResolveOnce(*this);
  autoRaceView = view;
  carType = type;
  slotId = id;
  // Scripts and the state report find a slot by its id, wherever the sort puts it.
  GetGameObject()->SetName("Slot" + std::to_string(id));
  // Without colours for its class the slot keeps those of its template.
  if (colors) {
    for (auto* img : {outlineImg.Get(), glowBgImg.Get()})
      if (img) img->SetColor(colors->outlineColor);
    if (auto* img = topBgImage.Get()) img->SetColor(colors->topBgColor);
  }
  carTypeObjects.clear();
  for (const auto& [objType, path] : carTypePaths_) {
    auto* t = path.empty() ? nullptr : GetTransform().Find(path);
    CarTypeObjects entry{objType, t ? engine::Ref<engine::GameObject>(t->GetGameObject()) : nullptr};
    // Only the silhouette of the slot's own class is switched on. An empty or unknown path leaves
    // a null reference in the list and is passed over.
    if (auto* g = entry.fadedCarGO.Get()) g->SetActive(objType == carType);
    carTypeObjects.push_back(entry);
  }
  const auto* options = Options();
  // Without user options the shift and the gold price are both zero.
  if (auto* ads = arAdsSpeedUpBtn.Get()) ads->Init(this, options ? options->autoRaceVideoHoursShift : 0);
  if (auto* gold = arGoldSpeedUpBtn.Get()) gold->Init(this, options ? options->autoRaceGoldPrice : 0);
  SetText(titleTxt, Localizer::GetTextLocalize("ar_race_" + Lower(Menu::CarTypeName(carType))));
  auto* dm = DataManager::Instance();
  const MapData* map = dm && dm->mapsDatabase ? dm->mapsDatabase->GetMap(carType) : nullptr;
  if (auto* img = mapImage.Get(); img && map) img->SetSprite(map->mapSprite);
  else if (!map) Logger::LogWarning("No map picture for the automatic race of class ", Menu::CarTypeName(carType));
}

// A null entry means an empty slot. If it was empty before, SetState only asks again whether the
// class has a car.
void AutoRaceItem::SetDataItem(const DataAutoRaceItem* entry) {
  if (!entry) {
    dataAutoRaceItem.reset();
    SetState(AutoRaceItemState::WaitCarChoose);
    return;
  }
  // The slot keeps its own copy, so its tick and the reward popup do not depend on a pointer into
  // the model's list.
  dataAutoRaceItem = *entry;
  // Tick cannot set this value, so the SetState it calls always sees a change and redraws the
  // blocks and buttons, even if the slot was racing before and still is. It also lets a slot leave
  // RewardReady, where Tick would otherwise return at once.
  state = AutoRaceItemState::Undetected;
  SetCarImage(entry->carId);
  Tick();
}

void AutoRaceItem::Tick() {
  // Finished and empty slots do not change with time; only new data from SetDataItem moves them
  // on.
  if (!dataAutoRaceItem || state == AutoRaceItemState::RewardReady || state == AutoRaceItemState::WaitCarChoose) return;
  const int64_t now = Timer::ServerTimeNow();
  // For a start of 1000 and an end of 1600 the slot is in line at 990, racing at 1000 with 600
  // seconds to count down, and finished at 1600. The last step needs no server answer.
  if (now < dataAutoRaceItem->startTime) {
    SetState(AutoRaceItemState::InLine);
    return;
  }
  const int64_t left = dataAutoRaceItem->endTime - now;
  if (left <= 0) {
    SetState(AutoRaceItemState::RewardReady);
    return;
  }
  SetState(AutoRaceItemState::InRace);
  SetText(timerTxt, Timer::GetTimerFormat(static_cast<int32_t>(left)));
}

void AutoRaceItem::ShowEmptyPlace() {
  // A class the player owns no car of has no button to press: the slot says what it needs.
  auto* cars = CarDatabase::Current();
  // A missing car database counts as owning no car, so the slot then shows what it needs instead
  // of a button.
  const bool canChoose = cars && cars->IsCarTypeOpened(carType);
  Show(selectCarBtnGO, canChoose);
  Show(emptyCarTxtGO, canChoose);
  if (auto* t = needCarTxt.Get()) {
    if (!canChoose) t->SetText(Localizer::GetTextLocalize("ar_need_" + Lower(Menu::CarTypeName(carType))));
    t->GetGameObject()->SetActive(!canChoose);
  }
}

// While the state stays the same, the once-a-second call ends here without touching the widgets.
// On a change every block is set from the new state, so nothing of the old one can remain on
// display.
void AutoRaceItem::SetState(AutoRaceItemState next) {
  if (next == state) {
    // An empty slot asks again, each time the screen redraws, whether a car of its class has
    // come meanwhile.
    if (state == AutoRaceItemState::WaitCarChoose) ShowEmptyPlace();
    return;
  }
  state = next;
  using S = AutoRaceItemState;
  Show(fadeGO, state == S::InRace || state == S::InLine || state == S::RewardReady);
  Show(inLineTextGO, state == S::InLine);
  Show(rewardBlockGO, state == S::RewardReady);
  Show(inRaceGO, state == S::InRace);
  Show(timerGO, state == S::InRace);
  if (auto* img = carImage.Get()) img->GetGameObject()->SetActive(state != S::WaitCarChoose);
  Show(emptyCarBlock, state == S::WaitCarChoose);
  if (state == S::WaitCarChoose) ShowEmptyPlace();
  // The buttons hear only of changes: entering a race redraws them, and any other state hides
  // them, which also stops their ticks.
  if (auto* ads = arAdsSpeedUpBtn.Get()) ads->SetState(state == S::InRace);
  if (auto* gold = arGoldSpeedUpBtn.Get()) gold->SetState(state == S::InRace);
}

void AutoRaceItem::SetCarImage(int32_t carId) {
  auto* cars = CarDatabase::Current();
  // Without a car database the lookup is treated like an unknown car.
  CarInfo* car = cars ? cars->GetCarInfoAtId(carId) : nullptr;
  auto* img = carImage.Get();
  if (!car) {
    // A car the catalogue does not know races all the same; it is only not pictured.
    Logger::LogWarning("Automatic race slot ", slotId, " holds car ", carId, ", which the catalogue lacks");
    if (img) img->SetSprite("");
    return;
  }
  // The large icon is preferred, and the default one stands in when the car has none.
  if (img) img->SetSprite(car->LargeIcon().value_or(car->DefaultIcon()));
}

void AutoRaceItem::SetFakeInRaceState() {
  state = AutoRaceItemState::InRace;
  Show(fadeGO, true);
  Show(inRaceGO, true);
  if (auto* img = carImage.Get()) img->GetGameObject()->SetActive(true);
  Show(inLineTextGO, false);
  Show(rewardBlockGO, false);
  Show(emptyCarBlock, false);
  Show(timerGO, false);
}

void AutoRaceItem::OnClickChooseCar() {
  auto* view = autoRaceView.Get();
  auto* ui = view ? view->GetUIManager() : nullptr;
  if (!view || !ui || view->IsViewLock()) return;
  // Locked before the chooser opens, because Open may run the close action within the call, as the
  // default does. Locking afterwards would undo that unlock and leave the screen stuck.
  view->LockButtons();
  Analytics::Send("autoRace_selectCarClick");
  // The chooser takes this screen's place, as every screen that starts a race opens it: it is a
  // screen drawn by the camera of its car stands, under any screen left open over it. Its Back
  // (or a car sent) opens this screen again from the link.
  const bool shown = engine::Hook<IAutoRaceCarChoice>::Get().Open(
      *ui, carType, engine::WhileAlive(this, &AutoRaceItem::SetCar),
      engine::WhileAlive(static_cast<BaseView*>(view), &BaseView::UnlockButtons), view->GetParentView());
  // When nothing was shown the screen stays open, and the close action has the job of unlocking
  // it.
  if (shown) view->CloseForChooser();
}

void AutoRaceItem::SetCar(int32_t carId) {
  auto* request = DataModel<DataAutoRaceSetCar>();
  if (!request) {
    Logger::LogError("No automatic race set-car request; the car is not sent");
    // The screen waited for this car: it takes taps again.
    if (auto* view = autoRaceView.Get()) view->UpdateItems();
    return;
  }
  // Counted before the request goes out, so that even an immediate answer finds a count to take
  // down.
  if (auto* view = autoRaceView.Get()) view->SetCarRequestOut(true);
  request->LoadData(DataCallback::Bind(this, &AutoRaceItem::OnSetCarCallback), {static_cast<int>(carId)});
  Analytics::Send("autoRace_selectedCar_" + std::to_string(carId));
}

void AutoRaceItem::OnSetCarCallback(IData*) {
  // Counted for every answer: the slots show whatever the answer left in the model.
  DataTextQuest::Advance(kQuestAutoRace);
  if (auto* view = autoRaceView.Get()) {
    // The count must fall before UpdateItems, which unlocks the buttons only when no request is
    // out.
    view->SetCarRequestOut(false);
    view->UpdateItems();
  }
}

// The take button sits inside the reward block, which SetState shows only for a finished race, so
// the state is not tested again here.
void AutoRaceItem::OnClickTakeReward() {
  auto* view = autoRaceView.Get();
  if (!view || view->IsViewLock()) return;
  auto* request = DataModel<DataAutoRaceGetReward>();
  if (!request) {
    Logger::LogError("No automatic race reward request");
    return;
  }
  view->LockButtons();
  request->LoadData(DataCallback::Bind(this, &AutoRaceItem::OnTakeRewardCallback), {static_cast<int>(slotId)});
}

void AutoRaceItem::OnTakeRewardCallback(IData* answer) {
  auto* view = autoRaceView.Get();
  if (!view) return;
  // On failure the entry is kept, so the reward block stays and the player can try again.
  if (!answer || !answer->IsSuccess()) {
    view->UnlockButtons();
    return;
  }
  Analytics::Send("autoRace_takeReward");
  auto chest = std::make_shared<PopupChestOpenInfo>();
  // The loot comes from the slot's own copy of the entry, not from the answer. It must be taken
  // before UpdateItems below, which clears that copy once the slot is removed from the model.
  chest->loot = dataAutoRaceItem ? dataAutoRaceItem->loot : std::make_shared<Menu::Loot>();
  chest->isShowAnimation = true;
  chest->chestType = PopupChestOpenInfo::ChestOpenType::BlueChest;
  if (auto* ui = view->GetUIManager()) ui->OpenWindow(ViewType::PopupChestOpen, chest, view->GetParentView());
  // Removed before the redraw, so that UpdateItems finds no entry for this id and shows the slot
  // as empty.
  if (auto* model = view->Model()) model->RemoveSlot(slotId);
  view->UpdateItems();
  view->UnlockButtons();
}

// ---------------------------------------------------------------- screen

const Menu::WidgetTable AutoRaceView::kWidgets{"AutoRaceView",
                                               {
                                                   {"itemsRoot", &AutoRaceView::itemsRoot, "Panel/Items"},
                                               }};

void AutoRaceView::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  widgets_.Read(v);
  const engine::json::Reader r(v, "AutoRaceView");
  r.Read("autoRaceItemPrefab", autoRaceItemPrefab);
  // A list that is present replaces the earlier one entirely, and a missing one leaves it as it
  // is.
  if (auto* list = r.Find("itemsColors"); list && list->is_array()) {
    itemsColors.clear();
    for (const auto& e : *list) {
      if (!e.is_object()) continue;
      const auto c = r.Child(e);
      ARItemColors colors;
      colors.carType = Menu::CarTypeFromInt(c.Int("carType", 0));
      colors.outlineColor = c.Colour("outlineColor", colors.outlineColor);
      colors.topBgColor = c.Colour("topBgColor", colors.topBgColor);
      itemsColors.push_back(colors);
    }
  }
  if (auto* list = r.Find("maps"); list && list->is_array()) {
    maps.clear();
    for (const auto& e : *list) {
      const auto n = engine::json::AsInt64(e);
      // An entry that is not a number is stored as the class of value 0 rather than dropped,
      // because the position in the list names the slot: dropping the second would hand the third
      // one's class to slot 1.
      maps.push_back(Menu::CarTypeFromInt(n ? static_cast<int>(*n) : 0));
    }
  }
}

void AutoRaceView::Init(UIManager* manager, DataManager* models) {
  BaseView::Init(manager, models);
  widgets_.Resolve(*this);
  autoRaceItems.clear();
  // Without the items root the slots are created with no parent.
  engine::Transform* parent = itemsRoot ? &itemsRoot->GetTransform() : nullptr;
  for (int32_t i = 0; i < DataAutoRace::kSlotCount; ++i) {
    auto* obj = ResourceController::Instantiate(autoRaceItemPrefab, parent);
    auto* item = obj ? obj->GetComponent<AutoRaceItem>() : nullptr;
    // The first failure ends the loop, since the same template would fail for the remaining slots
    // too. The screen then works with the slots it has, and an object without a slot component is
    // destroyed.
    if (!item) {
      Logger::LogError("The automatic race slot template ", autoRaceItemPrefab, " gives no slot");
      if (obj) engine::GameObject::Destroy(obj);
      break;
    }
    autoRaceItems.emplace_back(item);
  }
  // The slots have no class or id yet; the next Open gives them out.
  isFirstOpen = true;
}

// The position in the list becomes both the slot's id and its index into maps. This must happen
// before the first sort, while the list is still in creation order, or the ids would follow the
// display order.
void AutoRaceView::FirstOpen() {
  for (size_t i = 0; i < autoRaceItems.size(); ++i) {
    auto* item = autoRaceItems[i].Get();
    if (!item) continue;
    const Menu::CarType type = i < maps.size() ? maps[i] : Menu::CarType::Non;
    auto colors =
        std::find_if(itemsColors.begin(), itemsColors.end(), [&](const auto& c) { return c.carType == type; });
    // The colour pointer leads into itemsColors and is used only during this call, so a later
    // Configure may rebuild that list.
    item->FirstOpen(this, type, static_cast<int32_t>(i), colors == itemsColors.end() ? nullptr : &*colors);
  }
  isFirstOpen = false;
}

void AutoRaceView::Open(OpenInfoPtr info, ParentViewPtr parent) {
  // Shown first, so that the slots' buttons wake and tick with their states.
  GetGameObject()->SetActive(true);
  // Until this has run every slot has id 0, and UpdateItems would give them all the same entry.
  if (isFirstOpen) FirstOpen();
  UpdateItems();
  BaseView::Open(std::move(info), std::move(parent));
  // Back from the chooser with the car's request still out: the answer gives the taps back.
  if (carRequestsOut_ > 0) LockButtons();
}

// A count rather than a flag: with two requests out the first answer takes it from 2 to 1 and the
// lock stays. It never falls below zero, so a stray answer cannot upset later ones.
void AutoRaceView::SetCarRequestOut(bool out) { carRequestsOut_ = std::max(0, carRequestsOut_ + (out ? 1 : -1)); }

void AutoRaceView::Close(bool isPreviousOpen) {
  // Making room for the chooser is no leaving of the screen.
  if (!closingForChooser_) Analytics::Send("autoRace_close");
  // Cleared on every close, so that the next time the player really leaves is reported.
  closingForChooser_ = false;
  BaseView::Close(isPreviousOpen);
}

void AutoRaceView::CloseForChooser() {
  // Has to be set before the closing starts, because Close reads it to decide whether to report.
  closingForChooser_ = true;
  if (auto* ui = uiManager.Get()) ui->CloseWindow(GetViewType(), false);
  else Close(false);
}

void AutoRaceView::UpdateItems() {
  auto* model = Model();
  // Each slot asks for its entry by its own id, so the display order from an earlier sort does not
  // matter. Without a model every slot is shown empty.
  for (auto& item : autoRaceItems)
    if (auto* slot = item.Get()) slot->SetDataItem(model ? model->FindSlot(slot->SlotId()) : nullptr);
  // Slots that are gone must leave the list before the sort, whose comparison uses both references
  // without testing them.
  std::erase_if(autoRaceItems, [](const auto& r) { return !r; });
  // Finished first, then racing, in line, empty; within a state by slot id.
  std::stable_sort(autoRaceItems.begin(), autoRaceItems.end(),
                   [](const auto& a, const auto& b) { return a->SortIndex() < b->SortIndex(); });
  for (size_t i = 0; i < autoRaceItems.size(); ++i)
    autoRaceItems[i]->GetTransform().SetSiblingIndex(static_cast<int>(i));
  if (carRequestsOut_ == 0) UnlockButtons();
}

// Goes by the states last drawn, not by the clock.
bool AutoRaceView::IsInRaceOne() const {
  return std::any_of(autoRaceItems.begin(), autoRaceItems.end(),
                     [](const auto& r) { return r && r->State() == AutoRaceItemState::InRace; });
}

// Works from the model and the clock instead of the slots, so the badge is right while the screen
// is closed and its slots do not tick.
int AutoRaceView::GetRedAlert() {
  auto* user = DataModel<DataUserData>();
  const auto* me = user ? user->Myself() : nullptr;
  if (!me || me->Level() < GameSettings::buildsOpenLevel[kOpenLevelEntry]) return 0;
  auto* model = Model();
  if (!model) return 0;
  // With one finished entry and no Snow car this starts at 3 - 1 = 2 empty slots, loses one for
  // Snow and gains one for the finished race, giving 2.
  int count = DataAutoRace::kSlotCount - static_cast<int>(model->itemsData.size());
  if (count > 0) {
    // Empty slots of classes the player cannot fill yet do not count.
    auto* cars = CarDatabase::Current();
    for (auto type : {Menu::CarType::Swamp, Menu::CarType::Snow})
      if (!cars || !cars->IsCarTypeOpened(type)) --count;
  }
  const int64_t now = Timer::ServerTimeNow();
  // An entry counts from the second after its end time.
  for (const auto& entry : model->itemsData)
    if (entry.endTime < now) ++count;
  return count;
}

engine::Json AutoRaceView::StateJson() const {
  // In the order of the state numbers divided by ten; a new state needs its name at the matching
  // place.
  static constexpr const char* kStates[] = {"RewardReady", "InRace", "InLine", "WaitCarChoose"};
  engine::Json slots = engine::Json::array();
  // Before the first opening the slots have no class or id yet.
  for (const auto& r : autoRaceItems) {
    if (!r || isFirstOpen) continue;
    // State 20 picks entry 2, "InLine". The range and remainder checks keep -1 and odd values from
    // indexing outside the names.
    const int s = static_cast<int>(r->State());
    engine::Json slot{{"slot", r->SlotId()},
                      {"carType", std::string(Menu::CarTypeName(r->CarType()))},
                      {"state", s >= 0 && s % 10 == 0 && s <= 30 ? kStates[s / 10] : "Undetected"}};
    // An empty slot has no entry, so these three fields are left out of its report.
    if (const auto& e = r->Entry()) {
      slot["carId"] = e->carId;
      slot["start"] = e->startTime;
      slot["end"] = e->endTime;
    }
    // Tests the whole speed-up block, not the button inside it, so the result is also true while
    // the block only shows its countdown.
    auto active = [](engine::Component* c) { return c && c->GetGameObject()->ActiveInHierarchy(); };
    slot["videoShown"] = active(r->AdsButton());
    slot["goldShown"] = active(r->GoldButton());
    slots.push_back(std::move(slot));
  }
  auto* model = Model();
  return engine::Json{{"opened", isOpened},
                      {"slots", std::move(slots)},
                      {"advTriesLeft", model ? model->advTriesLeft : 0},
                      {"goldTriesLeft", model ? model->goldTriesLeft : 0},
                      {"nextTimeAdsAvailable", model ? model->nextTimeAdsAvailable : 0}};
}

}  // namespace Menu::AutoRace
