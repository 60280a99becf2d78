/*
 * Runs the workspace's upgrade panels for levels, stars, part sets and single parts. Opening a
 * panel stores the car and works out price, gain and rows; a click starts a count-down on the rows
 * and, when the silver check passes, sends a request through a data model. Level, star and set
 * upgrades change the car before the server answers, so its state is kept first and put back
 * unless TakeOutcome finds the request accepted. Two locks order the rest: isLock lasts while an
 * answer is awaited, isAnimationLock while the count-down runs, and Close does nothing while
 * either is set.
 */
#include "garage/screens/UpgradePanels.h"

#include <algorithm>
#include <cmath>

#include "core/Analytics.h"
#include "core/GameCore.h"
#include "core/GameSettings.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "core/SoundController.h"
#include "core/TutorialBase.h"
#include "data/CarTables.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "data/DataUserData.h"
#include "data/IngredientDatabase.h"
#include "data/LookupTables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "garage/CarInfo.h"
#include "garage/CarRules.h"
#include "garage/CarSetting.h"
#include "garage/CarUpgradeRequests.h"
#include "garage/DataStarsUp.h"
#include "garage/screens/CarUpgrade.h"
#include "ui/FormatIntText.h"
#include "ui/NotificationCanv.h"
#include "ui/SharedPopupInfos.h"
#include "ui/UIManager.h"
#include "ui/ViewType.h"

namespace Menu::Workspace {

namespace {

// Without a money model the player counts as having 0 silver, so a click on an upgrade with a
// price leads to the silver offer.
int32_t PlayerSilver() {
  auto* money = DataModel<DataMoney>();
  return money ? money->GetResCount(Menu::ResType::Silver, -1) : 0;
}

// Without user data the level is 0, which leaves the level-up slider no room: UpdatePanel then
// gets a maxLevel of 0.
int32_t PlayerLevel() {
  auto* user = DataModel<DataUserData>();
  return user && user->Myself() ? user->Myself()->Level() : 0;
}

int32_t FormulaId(const CarInfo& car) {
  const auto row = car.CarStatic();
  return row ? row->formulaId : 0;
}

// Widgets may be absent from a template, so a null object is passed over and callers need no check
// of their own.
void Activate(engine::GameObject* obj, bool on) {
  if (obj) obj->SetActive(on);
}

}  // namespace

// ---------------------------------------------------------------- numbers

std::string& NumberFormat::DecimalSeparator() {
  // One string shared by the whole program and returned by reference: assigning to it changes the
  // text of every later Write. As a function-local static it exists before its first use.
  static std::string separator = ".";
  return separator;
}

// Cuts toward zero and does not round, so a shown number never overstates the real one: 2.37 gives
// 2.3, and -2.37 gives -2.3.
float NumberFormat::CutToTenth(float v) { return std::trunc(v * 10.f) / 10.f; }

// Writes at most one decimal and drops it when it is zero: 12.5 becomes "12.5" and 12.04 becomes
// "12".
std::string NumberFormat::Write(float v) {
  // Tenths as a whole number, so no locale and no binary rounding reach the text.
  const long long tenths = std::llround(static_cast<double>(CutToTenth(v)) * 10.0);
  // The sign is taken from tenths and the digits from absolute values, because a whole part of 0
  // would lose the minus: -0.5 is -5 tenths, so whole is 0, tenth is 5 and the text is "-0.5".
  const long long whole = std::llabs(tenths) / 10, tenth = std::llabs(tenths) % 10;
  std::string text = (tenths < 0 ? "-" : "") + std::to_string(whole);
  if (tenth != 0) text += DecimalSeparator() + std::to_string(tenth);
  return text;
}

// ---------------------------------------------------------------- parameters

ParameterValues ParametersCalculator::CalculateParameters(const CarInfo& car, float gain, int32_t idParam,
                                                          int32_t slot) {
  // A part's bonus is a fraction of the parameter's range, not an amount. With a range of 100 to
  // 300, a bonus of 0.25 and a gain of 0.125, current is 150, max is 300 and bonus is 25. If the
  // car has no setting or no such parameter, only idParam is filled in.
  ParameterValues v;
  v.idParam = idParam;
  const auto range = car.carSetting ? car.carSetting->GetPartParameterValue(idParam) : std::nullopt;
  if (!range) return v;
  const float lo = range->valMin, hi = range->valMax;
  // Slots count from 1 and listPartsData from 0. A slot below 1 falls to the first part, and a
  // slot past the list gets a bonus of 0, which shows the parameter's minimum.
  const size_t part = static_cast<size_t>(std::max(0, slot - 1));
  const float b = part < car.listPartsData.size() ? car.listPartsData[part].partBonusValue : 0.f;
  v.current = NumberFormat::CutToTenth(lo + (hi - lo) * b);
  v.max = NumberFormat::CutToTenth(hi);
  v.bonus = NumberFormat::CutToTenth((hi - lo) * gain);
  return v;
}

// ---------------------------------------------------------------- PartStatItem

void PartStatItem::Configure(const engine::Json& values) {
  const engine::json::Reader r(values, "PartStatItem");
  idSlot = r.Int("idSlot", idSlot);
  widgets_.Read(values);
}

// Found once, on first use: a panel fills its rows before they first wake.
const Menu::WidgetTable PartStatItem::kWidgets{"PartStatItem",
                                               {
                                                   {"icon", &PartStatItem::icon},
                                                   {"nameAndcurrAndMaxValue", &PartStatItem::nameAndcurrAndMaxValue},
                                                   {"currAndMaxValue", &PartStatItem::currAndMaxValue},
                                                   {"nameValue", &PartStatItem::nameValue},
                                               }};

void PartStatItem::Awake() { widgets_.ResolveOnce(*this); }

// Keeps the name and the maximum in the row, because the count-down later calls UpdateValue with
// just the two changing numbers. Both must therefore be set before UpdateValue builds its text.
void PartStatItem::UpdateData(const std::string& iconPath, const ParameterValues& values,
                              const PartParameterBase& row) {
  widgets_.ResolveOnce(*this);
  // An empty path leaves the icon as it was, so a missing icon table does not blank the picture.
  if (auto* i = icon.Get(); i && !iconPath.empty()) i->SetSprite(iconPath);
  idParam = values.idParam;
  nameStat = Localizer::GetTextLocalize(row.namePar);
  maxValue = values.max;
  UpdateValue(values.current, values.bonus);
  if (auto* t = nameValue.Get()) t->SetText(nameStat);
}

// Zero and negative gains give no mark, which is how the end of the count-down removes it. A
// positive gain under a tenth is raised to 0.1, so 0.05 is written as +0.1 and not as +0.
std::string PartStatItem::GainMark(float gain) {
  if (gain <= 0) return "";
  return "<b><color=lime> +" + NumberFormat::Write(std::max(gain, 0.1f)) + "</color></b>";
}

// Stores both numbers as well as drawing them: CountDown reads them back as its starting point. A
// value of 150 with a gain of 25 and a maximum of 300 reads "150 +25 / 300", with the name in
// front in the combined text.
void PartStatItem::UpdateValue(float value, float gain) {
  widgets_.ResolveOnce(*this);
  currentValue = value;
  additionalValue = gain;
  const std::string tail =
      NumberFormat::Write(value) + GainMark(gain) + " / <color=orange>" + NumberFormat::Write(maxValue) + "</color>";
  if (auto* t = nameAndcurrAndMaxValue.Get()) t->SetText(nameStat + " " + tail);
  if (auto* t = currAndMaxValue.Get()) t->SetText(tail);
}

// ---------------------------------------------------------------- the shared panel

void UpgradePanelBase::Configure(const engine::Json& values) {
  const engine::json::Reader r(values, "UpgradePanel");
  animationTime = r.Float("animationTime", animationTime);
  // This is the step of CountDown's loop. A step of zero would never reach animationTime, so it is
  // held at 0.01 seconds or more.
  minDelayOfChangingNumber = std::max(0.01f, r.Float("minDelayOfChangingNumber", minDelayOfChangingNumber));
  closeDelay = r.Float("closeDelay", closeDelay);
  widgets_.Read(values);
}

// The close and upgrade buttons are the close and up objects unless the template names others;
// a panel made without a template has none.
const Menu::WidgetTable UpgradePanelBase::kWidgets{
    "UpgradePanel",
    {
        {"closeBtnGO", &UpgradePanelBase::closeBtnGO, "Close"},
        {"upBtn", &UpgradePanelBase::upBtn, "UpButton"},
        {"upBtnDeactive", &UpgradePanelBase::upBtnDeactive, "UpButtonInactive"},
        {"priceGroup", &UpgradePanelBase::priceGroup, "Price"},
        {"statItems", &UpgradePanelBase::statItems, "", Menu::WidgetFlags::IfPresent},
        Menu::OnClick("closeButton", &UpgradePanelBase::Close, "", Menu::WidgetFlags::IfPresent).Or("closeBtnGO"),
        Menu::OnClick("upButton", &UpgradePanelBase::UpgradeClick, "", Menu::WidgetFlags::IfPresent).Or("upBtn"),
    }};

// Must run before a panel is opened, since it supplies the tables and the rows. The rows are kept
// as plain pointers in stats_, which is cleared first so that a second call does not list them
// twice; empty entries are left out.
void UpgradePanelBase::Init(CarUpgrade* upgrade, DataManager* data) {
  carUpgrade = upgrade;
  dataManager = data;
  widgets_.Resolve(*this);
  stats_.clear();
  for (auto& s : statItems)
    if (auto* item = s.Get()) stats_.push_back(item);
}

bool UpgradePanelBase::IsOpen() const { return GetGameObject()->ActiveSelf(); }

void UpgradePanelBase::SetActive(const engine::Ref<engine::GameObject>& obj, bool on) { Activate(obj.Get(), on); }

// The counterpart of Close: SetVisualCar(false) here is answered by SetVisualCar(true) there, so a
// panel has to leave through Close and not by being switched off directly.
void UpgradePanelBase::Show() {
  GetGameObject()->SetActive(true);
  if (auto* u = carUpgrade.Get()) u->SetVisualCar(false);
}

void UpgradePanelBase::Close() {
  // While a request or a count-down is running the call is dropped and not remembered. Code that
  // wants the panel closed afterwards has to call Close again once both locks are clear.
  if (isLock || isAnimationLock) return;
  // Makes a repeated call harmless, so OnClosed and the refresh below run once for each time the
  // panel was open.
  if (!IsOpen()) return;
  GetGameObject()->SetActive(false);
  auto* u = carUpgrade.Get();
  if (u) u->SetVisualCar(true);
  // The count-down hides the close button, and the same objects are used at the next opening, so
  // it is shown again here.
  SetActive(closeBtnGO, true);
  OnClosed();
  if (RefreshOnClose() && carInfo) {
    UpdatePanel();
    if (u) {
      u->UpdateData(false);
      u->ImpulsOnCar();
    }
  }
  ranCountDown_ = false;
  countDown_ = {};
}

// Shows the same gain on every slot, as level, star and set upgrades raise all parts together.
// Each slot uses the first parameter row of its table; a slot without one leaves its items
// unchanged, and several items may share a slot.
void UpgradePanelBase::UpdateParts(float gain) {
  if (!carInfo) return;
  const auto* table = dataManager ? dataManager->partsParameterDatabase.get() : nullptr;
  const auto* icons = dataManager ? dataManager->resPartsDatabaseIcon.get() : nullptr;
  for (int32_t s = 1; s <= static_cast<int32_t>(carInfo->arrLoots.size()); ++s) {
    const auto rows = table ? table->GetParamsInfoAtSlot(s) : std::vector<const PartParameterBase*>{};
    if (rows.empty()) continue;
    const ParameterValues v = ParametersCalculator::CalculateParameters(*carInfo, gain, rows.front()->idParam, s);
    // Slots count from 1 in the parameter table, but the icon table takes a part index from 0,
    // hence s - 1.
    const std::string icon = icons ? icons->GetPartIcon(carInfo->Set(), s - 1) : std::string();
    for (auto* item : stats_)
      if (item->SlotId() == s) item->UpdateData(icon, v, *rows.front());
  }
}

void UpgradePanelBase::StartCountDown(std::vector<PartStatItem*> rows) {
  ranCountDown_ = true;
  // Two count-downs would write different numbers into the same rows, so one still running is
  // stopped first.
  if (countDown_.Valid()) StopRoutine(countDown_);
  countDown_ = StartRoutine(CountDown(std::move(rows)));
}

// Moves each row's gain into its value over animationTime, then waits closeDelay and hands over to
// OnCountDownEnd. It works on the numbers the rows show, not on the car, so changes made to the
// car after the click do not disturb it.
engine::Routine UpgradePanelBase::CountDown(std::vector<PartStatItem*> rows) {
  OnCountDownStart();
  SetActive(closeBtnGO, false);
  // The starting values are copied because the loop overwrites them in the rows; reading them back
  // at each step would add the gain again and again.
  std::vector<float> c, a;
  for (auto* r : rows) {
    c.push_back(r->CurrentValue());
    a.push_back(r->AdditionalValue());
  }
  // The small tolerance lets the last step run when the added-up delays land just above
  // animationTime.
  for (float t = 0; t <= animationTime + 1e-4f; t += minDelayOfChangingNumber) {
    for (size_t i = 0; i < rows.size(); ++i) {
      // The part not yet moved shrinks in a straight line, and the value gets the rest, so their
      // sum stays the same. For 10 with a gain of 3, halfway through, shown is 1.5 and the row
      // reads 11.5 +1.5.
      const float shown = NumberFormat::CutToTenth((1.f - t / animationTime) * a[i]);
      rows[i]->UpdateValue(c[i] + a[i] - shown, shown);
    }
    co_await engine::WaitSeconds{minDelayOfChangingNumber};
  }
  // Sets the exact final value whatever the last step was. The gain of -1 is no amount: GainMark
  // writes nothing for it, so the green mark disappears.
  for (size_t i = 0; i < rows.size(); ++i) rows[i]->UpdateValue(c[i] + std::max(0.f, a[i]), -1);
  co_await engine::WaitSeconds{closeDelay};
  // Must be cleared before OnCountDownEnd, because the set and part panels call Close from there
  // and Close refuses while this lock is set.
  isAnimationLock = false;
  countDown_ = {};
  OnCountDownEnd();
}

// Asks the popup for the whole price, not for the missing amount, which appears just in the log
// line. With a price of 500 and 200 held, count is 500 and the log says short by 300.
void UpgradePanelBase::OfferSilver(int32_t price, const std::string& eventName) {
  auto info = std::make_shared<Menu::Shop::ShopBigBunnerOpenInfo>();
  info->resType = Menu::ResType::Silver;
  info->count = price;
  info->eventLog = eventName;
  auto* ui = Menu::UIManager::Instance();
  // A menu without the big offer popup only logs the shortage.
  if (!ui || !ui->GetViewController(Menu::ViewType::PopupShopBigBunner)) {
    Logger::LogWarning("Workspace: silver short by ", price - PlayerSilver(), " (", eventName,
                       "); the menu has no big offer popup");
    return;
  }
  // The popup's callback can run after this panel is gone, so it holds a Ref and tests it instead
  // of keeping a bare pointer.
  engine::Ref<UpgradePanelBase> self(this);
  info->onBuyCallback = [self] {
    if (auto* panel = self.Get()) panel->SilverBuyedCallback();
  };
  ui->OpenWindow(Menu::ViewType::PopupShopBigBunner, info, nullptr);
}

// Has to be called before the car is changed for a request. keptCar_ doubles as the mark that a
// snapshot exists, and a null car leaves none. Of each part only the bonus is stored, the one part
// value the panels change.
void UpgradePanelBase::KeepCarState() {
  keptCar_ = carInfo;
  if (!carInfo) return;
  kept_ = {carInfo->Level(), carInfo->stars, carInfo->Shards(), carInfo->Set(), carInfo->arrLoots, {}};
  for (const auto& p : carInfo->listPartsData) kept_.bonuses.push_back(p.partBonusValue);
}

// Writes to the car the snapshot was taken from, not to carInfo, so the change is undone on the
// right car even if the panel has been given another. The mark is cleared first, which makes a
// second call do nothing.
void UpgradePanelBase::RestoreCarState() {
  CarInfo* car = keptCar_;
  keptCar_ = nullptr;
  if (!car) return;
  car->SetLevel(kept_.level);
  car->stars = kept_.stars;
  car->SetShards(kept_.shards);
  if (car->Set() != kept_.set) car->SetSet(kept_.set);
  car->arrLoots = kept_.arrLoots;
  // Stops at the shorter of the two lists, so a parts list whose length has changed since the
  // snapshot is not written past its end.
  for (size_t i = 0; i < car->listPartsData.size() && i < kept_.bonuses.size(); ++i)
    car->listPartsData[i].partBonusValue = kept_.bonuses[i];
}

// The common end of every upgrade request; true means the server accepted and the caller may
// celebrate. It settles the car but leaves isLock to the caller, which must clear it on both
// results.
bool UpgradePanelBase::TakeOutcome(IData* model, const char* refusedAlert) {
  auto* request = dynamic_cast<CarUpgradeRequest*>(model);
  // A model that is null or no CarUpgradeRequest gives no answer to rely on, so it is treated as
  // unconfirmed: the car is put back and its data is loaded again.
  const auto outcome = request ? request->LastOutcome() : CarUpgradeRequest::Outcome::Unconfirmed;
  if (outcome == CarUpgradeRequest::Outcome::Accepted) {
    // Drops the snapshot, so the accepted change stays on the car and a later RestoreCarState
    // cannot undo it.
    keptCar_ = nullptr;
    return true;
  }
  Logger::LogAlert(refusedAlert);
  // The player must not see a change the server did not make: the car is put back at once, and
  // where the server's answer leaves it open, its data comes again.
  RestoreCarState();
  if (outcome == CarUpgradeRequest::Outcome::Unconfirmed) ReloadAfterUnconfirmed();
  return false;
}

void UpgradePanelBase::ReloadAfterUnconfirmed() {
  engine::Ref<UpgradePanelBase> self(this);
  Unconfirmed::Reload(kUnconfirmedTitleKey, kUnconfirmedTextKey, {"Main", "Resources", "Ingredients", "Cars"},
                      [self](bool ok) {
                        if (!ok) return;
                        auto* p = self.Get();
                        if (!p) return;
                        // A closed panel is filled when it next opens, and one that is locked has
                        // a request under way, so neither is redrawn here. The garage's own data
                        // is refreshed in either case.
                        if (p->IsOpen() && !p->isLock) p->UpdatePanel();
                        if (auto* u = p->carUpgrade.Get()) u->UpdateData(false);
                      });
}

// ---------------------------------------------------------------- level-up

void LevelUpPanel::Configure(const engine::Json& values) {
  // The base class and this class each hold a widget binding of their own, and both read the same
  // values. Without the base call the shared buttons, rows and timings would keep their defaults.
  UpgradePanelBase::Configure(values);
  widgets_.Read(values);
}

const Menu::WidgetTable LevelUpPanel::kWidgets{
    "LevelUpPanel",
    {
        {"amountPrice", &LevelUpPanel::amountPrice, "Price/Amount"},
        {"sliderLevelGroup", &LevelUpPanel::sliderLevelGroup, "Slider"},
        {"sliderHand", &LevelUpPanel::sliderHand, "Slider/Hand"},
        {"enoughValueSlider", &LevelUpPanel::enoughValueSlider, "Slider/Enough"},
        {"notEnoughValueSlider", &LevelUpPanel::notEnoughValueSlider, "Slider/NotEnough"},
        {"changeLevel", &LevelUpPanel::changeLevel, "Slider/Levels"},
        {"levelMin", &LevelUpPanel::levelMin, "Slider/Min"},
        {"levelMax", &LevelUpPanel::levelMax, "Slider/Max"},
        {"notEnoughNoticDesc", &LevelUpPanel::notEnoughNoticDesc, "NotEnough/Desc"},
        {"notEnoughNotic", &LevelUpPanel::notEnoughNotic, "NotEnough"},
        {"maxLevelNotic", &LevelUpPanel::maxLevelNotic, "MaxLevel"},
    }};

void LevelUpPanel::Init(CarUpgrade* upgrade, DataManager* data) {
  UpgradePanelBase::Init(upgrade, data);
  widgets_.Resolve(*this);
  // The notice's authored text is a localisation key, and UpdatePanel later overwrites it with the
  // finished sentence. The translated pattern must be taken here, before that first happens.
  if (auto* d = notEnoughNoticDesc.Get()) notEnoughNotimLangTmp = Localizer::GetTextLocalize(d->GetText());
  engine::Ref<LevelUpPanel> self(this);
  // Runs when the player moves the slider. The panel itself sets slider values without notifying,
  // so its own updates do not come back through this handler.
  onSlide_ = engine::Action<float>([self](float) {
    if (auto* p = self.Get()) p->LevelUpSelectChange();
  });
  if (auto* h = sliderHand.Get()) h->onValueChanged.Add(onSlide_);
}

engine::Slider* LevelUpPanel::Hand() const { return sliderHand.Get(); }

void LevelUpPanel::Open(CarInfo* car) {
  carInfo = car;
  Show();
  isLock = false;
  UpdatePanel();
  isUped = false;
}

// The number of levels to add, not the level to reach; 0 if the template has no slider.
int32_t LevelUpPanel::Chosen() const {
  auto* h = sliderHand.Get();
  return h ? static_cast<int32_t>(std::floor(h->Value())) : 0;
}

// For a car at level 12 with the slider at 3 this is 15.
int32_t LevelUpPanel::TargetLevel() const { return carInfo ? carInfo->Level() + Chosen() : 0; }

// A car may not pass the player's level. With the player at 30 and the car at 25, maxLevel is 5
// and the sliders run from 0 to 5. With both at 30 it is 0, and the notice names player level 31
// as the one needed.
void LevelUpPanel::UpdatePanel() {
  if (!carInfo) return;
  const int32_t user = PlayerLevel(), level = carInfo->Level();
  minLevel = 0;
  // Never past the last car level, never below 0, so no request asks for a level above 80.
  maxLevel = std::max(0, std::min(user, Menu::LevelUp::kMaxLevel) - level);
  for (auto* s : {sliderHand.Get(), enoughValueSlider.Get(), notEnoughValueSlider.Get()})
    if (s) {
      s->SetWholeNumbers(true);
      s->SetRange(0, static_cast<float>(maxLevel));
    }
  if (auto* h = sliderHand.Get()) h->SetValueWithoutNotify(1);
  if (auto* t = levelMin.Get()) t->SetText("0");
  if (auto* t = levelMax.Get()) t->SetText(std::to_string(maxLevel));
  if (auto* d = notEnoughNoticDesc.Get())
    d->SetText(Localizer::FormatOne(notEnoughNotimLangTmp, "<b><color=yellow>" + std::to_string(user + 1) + "</color></b>"));
  // The level cap is tested first and excludes the other case, so a car at the last level shows
  // the maximum notice and not the advice to raise the player's level.
  const bool atCap = level >= Menu::LevelUp::kMaxLevel, atPlayer = !atCap && level >= user;
  SetActive(maxLevelNotic, atCap);
  SetActive(notEnoughNotic, atPlayer);
  SetActive(upBtnDeactive, atCap || atPlayer);
  SetActive(upBtn, !atCap && !atPlayer);
  SetActive(sliderLevelGroup, !atCap && !atPlayer);
  SetActive(priceGroup, !atCap && !atPlayer);
  LevelUpSelectChange();
}

// Serves both a move of the slider and a full refresh. UpdatePrice must come before UpdateParts,
// because it works out the bonusCoeff that the rows display.
void LevelUpPanel::LevelUpSelectChange() {
  auto* h = sliderHand.Get();
  // Choosing 0 levels would be an empty purchase, so the slider springs back to 1 as long as at
  // least one level can be bought.
  if (h && Chosen() <= 0 && maxLevel > 0) h->SetValueWithoutNotify(1);
  if (auto* s = notEnoughValueSlider.Get()) s->SetValueWithoutNotify(static_cast<float>(Chosen()));
  if (auto* t = changeLevel.Get()) t->SetText(std::to_string(Chosen()));
  UpdatePrice();
  UpdateParts(maxLevel == 0 ? 0.f : bonusCoeff);
}

// Adds up one price per level, each looked up by the level being left: three levels from 12 cost
// the prices at 12, 13 and 14. The gain is looked up by the level reached, here 15.
void LevelUpPanel::UpdatePrice() {
  if (!carInfo) return;
  const int32_t n = Chosen(), level = carInfo->Level();
  silverPrice = 0;
  if (const auto* prices = dataManager ? dataManager->carLevelUpPriceDatabase.get() : nullptr)
    for (int32_t l = level; l < level + n; ++l) silverPrice += prices->GetPriceAtId(l);
  bonusCoeff = n > 0 ? GameSettings::CalcCarLevelValue(FormulaId(*carInfo), level + n) : 0.f;
  if (maxLevel == 0) bonusCoeff = 0;
  // This slider follows the choice only while the silver suffices, while notEnoughValueSlider
  // always follows it. Past the affordable point the first stays behind, and the gap between them
  // shows the part that cannot be paid for.
  if (PlayerSilver() >= silverPrice)
    if (auto* s = enoughValueSlider.Get()) s->SetValueWithoutNotify(static_cast<float>(n));
  if (auto* t = amountPrice.Get()) t->SetText(KFormatIntText::Parse(silverPrice, true, 3));
}

void LevelUpPanel::LevelUpClick() {
  if (isLock || isAnimationLock || !carInfo) return;
  isAnimationLock = true;
  StartCountDown(stats_);
  if (PlayerSilver() < silverPrice) {
    OfferSilver(silverPrice, "workSpace_levelBuySilver");
    return;
  }
  isLock = true;
  // Both are read before SetLevel, since Level() then returns the new level and Chosen() plus
  // Level() would count the step twice.
  const int32_t n = Chosen(), from = carInfo->Level();
  // The car takes its new level and bonuses at once, ahead of the answer, so the snapshot has to
  // come before those lines for a refusal to be undone.
  KeepCarState();
  carInfo->SetLevel(from + n);
  for (auto& p : carInfo->listPartsData) p.partBonusValue += bonusCoeff;
  Analytics::Send("workspace_levelup");
  engine::Ref<LevelUpPanel> self(this);
  // The request names the level to reach and not the number of levels: 3 chosen from level 12
  // sends 15. The callback goes through a Ref because the answer may arrive after the panel is
  // gone.
  if (auto* m = DataModel<DataLevelUp>())
    m->LoadData(
        [self](IData* d) {
          if (auto* p = self.Get()) p->LevelUpResult(d);
        },
        {carInfo->Id(), from + n});
  else isLock = false;
}

void LevelUpPanel::LevelUpResult(IData* model) {
  if (TakeOutcome(model, "levelup not accept")) {
    isUped = true;
    SoundController::PlaySingle(SoundClipType::UpLevelCar);
    Analytics::Send("workSpace_levelup");
  }
  // Released after either result; while it is set, neither Close nor another click gets through.
  isLock = false;
}

void LevelUpPanel::OnCountDownStart() {
  SetActive(upBtn, false);
  SetActive(upBtnDeactive, true);
  SetActive(priceGroup, false);
  SetActive(sliderLevelGroup, false);
}

// The groups hidden at the start are shown first and UpdatePanel runs last, since it hides them
// again if the car has just reached its limit.
void LevelUpPanel::OnCountDownEnd() {
  SetActive(closeBtnGO, true);
  SetActive(priceGroup, true);
  SetActive(sliderLevelGroup, true);
  UpdatePanel();
}

// ---------------------------------------------------------------- star-up

void StarsUpPanel::Configure(const engine::Json& values) {
  UpgradePanelBase::Configure(values);
  widgets_.Read(values);
}

const Menu::WidgetTable StarsUpPanel::kWidgets{"StarsUpPanel",
                                               {
                                                   {"amountPrice", &StarsUpPanel::amountPrice, "Price/Amount"},
                                                   {"shardsText", &StarsUpPanel::shardsText, "Shards/Count"},
                                                   {"shardsSlider", &StarsUpPanel::shardsSlider, "Shards/Progress"},
                                                   {"shardIcon", &StarsUpPanel::shardIcon, "Shards/Icon"},
                                                   {"shardsGroup", &StarsUpPanel::shardsGroup, "Shards"},
                                               }};

void StarsUpPanel::Init(CarUpgrade* upgrade, DataManager* data) {
  UpgradePanelBase::Init(upgrade, data);
  widgets_.Resolve(*this);
}

void StarsUpPanel::Open(CarInfo* car) {
  carInfo = car;
  // Needed before UpdatePanel, which compares the car's stars with it. A null car gives 0 and
  // UpdatePanel then returns at once.
  maxStarsInGame = car ? car->MaxStars() : 0;
  if (auto* i = shardIcon.Get(); i && car) i->SetSprite(car->shardIcon);
  isLock = false;
  isUped = false;
  UpdatePanel();
  Show();
}

// Price and shards are looked up by the stars the car has, the gain by the stars it would get: at
// 2 stars the price row is that of 2 and the gain that of 3. At the maximum no row is read and the
// gain is 0.
void StarsUpPanel::UpdatePanel() {
  if (!carInfo) return;
  const bool atMax = carInfo->stars >= maxStarsInGame;
  CarStarsPrice row;
  if (const auto* prices = dataManager ? dataManager->carStarsUpPriceDatabase.get() : nullptr; prices && !atMax)
    row = prices->GetStarsUpPriceAtLevel(carInfo->stars);
  silverPrice = row.silver;
  shardPrice = row.shards;
  gain_ = atMax ? 0.f : GameSettings::CalcCarLevelValue(FormulaId(*carInfo), carInfo->stars + 1);
  if (auto* t = amountPrice.Get()) t->SetText(KFormatIntText::Parse(silverPrice, true, 3));
  if (auto* t = shardsText.Get()) t->SetText(std::to_string(carInfo->Shards()) + " / " + std::to_string(shardPrice));
  if (auto* s = shardsSlider.Get()) {
    // Keeps the slider's range from collapsing to zero width when no shards are needed.
    s->SetRange(0, static_cast<float>(std::max(1, shardPrice)));
    s->SetValueWithoutNotify(static_cast<float>(carInfo->Shards()));
  }
  SetActive(priceGroup, !atMax);
  SetActive(shardsGroup, !atMax);
  // Shards alone decide which button shows; 30 of 50 leaves it inactive. Missing silver does not,
  // because StarsUpClick answers that with the silver offer.
  const bool can = !atMax && carInfo->Shards() >= shardPrice;
  SetActive(upBtn, can);
  SetActive(upBtnDeactive, !can);
  UpdateParts(gain_);
}

void StarsUpPanel::StarsUpClick() {
  if (isLock || isAnimationLock || !carInfo || carInfo->stars >= maxStarsInGame) return;
  isAnimationLock = true;
  StartCountDown(stats_);
  if (PlayerSilver() < silverPrice) {
    OfferSilver(silverPrice, "workspace_starsBuySilver");
    return;
  }
  isLock = true;
  // Shards, bonuses and stars all change below before the server answers, so the snapshot is taken
  // here. Silver is not touched and is no part of the snapshot.
  KeepCarState();
  carInfo->SetShards(carInfo->Shards() - shardPrice);
  for (auto& p : carInfo->listPartsData) p.partBonusValue += gain_;
  carInfo->stars = std::min(carInfo->stars + 1, maxStarsInGame);
  engine::Ref<StarsUpPanel> self(this);
  if (auto* m = DataModel<DataStarsUp>())
    m->LoadData(
        [self](IData* d) {
          if (auto* p = self.Get()) p->StarsUpResult(d);
        },
        {carInfo->Id()});
  else isLock = false;
}

void StarsUpPanel::StarsUpResult(IData* model) {
  if (TakeOutcome(model, "starsup not accept")) {
    isUped = true;
    SoundController::PlaySingle(SoundClipType::UpStarsCar);
  }
  isLock = false;
}

void StarsUpPanel::OnCountDownStart() {
  SetActive(upBtn, false);
  SetActive(upBtnDeactive, false);
  SetActive(priceGroup, false);
}

// UpdatePanel comes last so that it can hide the price again when the final star has been reached,
// and so that it chooses the button for the new shard count.
void StarsUpPanel::OnCountDownEnd() {
  SetActive(closeBtnGO, true);
  SetActive(priceGroup, true);
  UpdatePanel();
}

// ---------------------------------------------------------------- set-up

void SetUpPanel::Configure(const engine::Json& values) {
  UpgradePanelBase::Configure(values);
  widgets_.Read(values);
}

const Menu::WidgetTable SetUpPanel::kWidgets{"SetUpPanel",
                                             {
                                                 {"amountPrice", &SetUpPanel::amountPrice, "Price/Amount"},
                                                 {"partsNotic", &SetUpPanel::partsNotic, "PartsNeeded"},
                                                 {"partsNoticDesc", &SetUpPanel::partsNoticDesc, "PartsNeeded/Desc"},
                                             }};

void SetUpPanel::Init(CarUpgrade* upgrade, DataManager* data, Parts* parts) {
  UpgradePanelBase::Init(upgrade, data);
  parts_ = parts;
  widgets_.Resolve(*this);
  // As in the level-up panel, the authored text is a key that UpdatePartComponents later replaces,
  // so the pattern is taken before the first opening.
  if (auto* d = partsNoticDesc.Get()) partsNoticFormat_ = Localizer::GetTextLocalize(d->GetText());
}

// A car at the last set has nothing further to move to and gives false whatever parts it holds, as
// does a panel without a car or a parts list.
bool SetUpPanel::IsAllPartsCrafted() const {
  return carInfo && carInfo->Set() < SetUp::kLastSet && parts_ && parts_->CheckEnoughAllResources();
}

void SetUpPanel::Open(CarInfo* car) {
  carInfo = car;
  isLock = false;
  Show();
  UpdatePanel();
}

void SetUpPanel::UpdatePanel() {
  if (!carInfo) return;
  const auto* prices = dataManager ? dataManager->carSetUpPriceDatabase.get() : nullptr;
  // The price is looked up by the set the car is leaving.
  silverPrice = prices ? prices->GetPriceAtId(carInfo->Set()) : 0;
  if (auto* t = amountPrice.Get()) t->SetText(KFormatIntText::Parse(silverPrice, true, 3));
  UpdatePartComponents();
  UpdateParts(IsAllPartsCrafted() ? GameSettings::CalcCarSlotValue(FormulaId(*carInfo)) : 0.f);
}

// Three cases: all parts available shows the upgrade button; parts missing shows the inactive
// button with the notice and the count still needed; the last set shows the inactive button
// without a notice.
void SetUpPanel::UpdatePartComponents() {
  const bool can = IsAllPartsCrafted();
  SetActive(upBtn, can);
  SetActive(upBtnDeactive, !can);
  // The inactive button says why: parts are missing that the held ingredients cannot build.
  const bool partsMissing = !can && carInfo && carInfo->Set() < SetUp::kLastSet;
  SetActive(partsNotic, partsMissing);
  if (auto* d = partsNoticDesc.Get(); d && partsMissing)
    d->SetText(
        Localizer::FormatOne(partsNoticFormat_,
                  "<b><color=yellow>" + std::to_string(parts_ ? parts_->GetCountPartsToUp() : 0) + "</color></b>"));
}

void SetUpPanel::SetUpClick() {
  if (isLock || isAnimationLock || !carInfo || !IsAllPartsCrafted()) return;
  isAnimationLock = true;
  // Cleared before the count-down starts, so that a value left from an earlier upgrade does not
  // make SetUpResult close the panel too early.
  countDownOver_ = false;
  StartCountDown(stats_);
  if (PlayerSilver() < silverPrice) {
    OfferSilver(silverPrice, "");
    return;
  }
  isLock = true;
  answered_ = false;
  auto* m = DataModel<DataSetUp>();
  KeepCarState();
  // The model gets its copy of the built slots here because they are emptied a few lines below;
  // taken later, it would hold only zeros.
  if (m) m->lootCach = carInfo->arrLoots;
  const float slotValue = GameSettings::CalcCarSlotValue(FormulaId(*carInfo));
  for (auto& p : carInfo->listPartsData) p.partBonusValue += slotValue;
  // A new set starts with no part built. The set number is not changed here, only the slots and
  // the bonuses.
  carInfo->arrLoots.fill(0);
  engine::Ref<SetUpPanel> self(this);
  if (m)
    m->LoadData(
        [self](IData* d) {
          if (auto* p = self.Get()) p->SetUpResult(d);
        },
        {carInfo->Id()});
  else {
    isLock = false;
    answered_ = true;
  }
}

void SetUpPanel::SetUpResult(IData* model) {
  if (TakeOutcome(model, "setup not accept")) {
    SoundController::PlaySingle(SoundClipType::UpCarSet);
    Analytics::Send("workSpace_setUp");
  }
  // Must come before the Close below, which would otherwise be refused.
  isLock = false;
  answered_ = true;
  // An answer after the count-down closes the panel now, so the player is never left without
  // the close button.
  if (countDownOver_) Close();
}

void SetUpPanel::OnCountDownStart() {
  SetActive(upBtn, false);
  SetActive(upBtnDeactive, false);
  SetActive(priceGroup, false);
}

// If the answer is still awaited, isLock makes this Close do nothing. countDownOver_ then tells
// SetUpResult to close the panel when the answer comes.
void SetUpPanel::OnCountDownEnd() {
  countDownOver_ = true;
  Close();
}

// Undoes what the count-down hid, ready for the next opening; the upgrade buttons are left to
// UpdatePanel, which picks the right one.
void SetUpPanel::OnClosed() {
  SetActive(closeBtnGO, true);
  SetActive(priceGroup, true);
}

// ---------------------------------------------------------------- part build

void PartCraftPanel::Configure(const engine::Json& values) {
  UpgradePanelBase::Configure(values);
  widgets_.Read(values);
}

const Menu::WidgetTable PartCraftPanel::kWidgets{
    "PartCraftPanel",
    {
        {"partName", &PartCraftPanel::partName, "PartName"},
        {"ingredients", &PartCraftPanel::ingredients, "Ingredients/List"},
        {"ingredientBlock", &PartCraftPanel::ingredientBlock, "Ingredients"},
        {"title", &PartCraftPanel::title, "Title"},
        {"searchBtn", &PartCraftPanel::searchBtn, "SearchButton"},
        Menu::OnClick("searchBtn", &PartCraftPanel::SearchButtonClick, "SearchButton", Menu::WidgetFlags::IfPresent),
    }};

void PartCraftPanel::Init(CarUpgrade* upgrade, DataManager* data) {
  UpgradePanelBase::Init(upgrade, data);
  widgets_.Resolve(*this);
}

void PartCraftPanel::Open(int32_t slot, const std::string& name, CarInfo* car) {
  carInfo = car;
  // Set before UpdatePanel, because the requirement, the built state and the parameter row all
  // depend on the slot.
  selectedPartId = slot;
  if (auto* t = partName.Get()) t->SetText(name);
  isLock = false;
  Show();
  UpdatePanel();
}

// The recipe depends on the car's craft id, its present set and the slot. Null means no car or no
// recipe table, so callers test the result before using it.
const PartCraftReq* PartCraftPanel::Requirement() const {
  if (!carInfo || !dataManager || !dataManager->carCraftPartsDatabase) return nullptr;
  return dataManager->carCraftPartsDatabase->GetPartReqAtID(carInfo->craftId, carInfo->Set(), selectedPartId);
}

bool PartCraftPanel::IsEnoughResources() const {
  return carInfo && CheckPartBuild::IsAvailable(*carInfo, selectedPartId);
}

// Slots run from 1 to 6 and arrLoots from 0, so slot 1 reads entry 0. The range test comes first
// to keep a slot outside it from indexing past the array.
bool PartCraftPanel::SlotBuilt() const {
  return carInfo && selectedPartId >= 1 && selectedPartId <= 6 &&
         carInfo->arrLoots[static_cast<size_t>(selectedPartId - 1)] == 1;
}

void PartCraftPanel::UpdatePanel() {
  if (!carInfo) return;
  // A part already built gives no further gain, so its row shows the value without the green mark.
  const float gain = SlotBuilt() ? 0.f : GameSettings::CalcCarSlotValue(FormulaId(*carInfo));
  // The one parameter row of the slot.
  const auto* table = dataManager ? dataManager->partsParameterDatabase.get() : nullptr;
  const auto rows = table ? table->GetParamsInfoAtSlot(selectedPartId) : std::vector<const PartParameterBase*>{};
  const auto* icons = dataManager ? dataManager->resPartsDatabaseIcon.get() : nullptr;
  if (!rows.empty()) {
    const ParameterValues v =
        ParametersCalculator::CalculateParameters(*carInfo, gain, rows.front()->idParam, selectedPartId);
    const std::string icon = icons ? icons->GetPartIcon(carInfo->Set(), selectedPartId - 1) : std::string();
    // All rows of this panel show the one selected slot, so their own slot numbers are ignored,
    // unlike in UpdateParts.
    for (auto* item : stats_) item->UpdateData(icon, v, *rows.front());
  }
  // The ingredient display: name, held and needed count of each.
  std::string list;
  if (const PartCraftReq* req = Requirement()) {
    const auto* stock = dataManager->resIngrDatabase.get();
    for (const auto& need : req->ingrs) {
      // std::as_const selects the const lookup, so drawing the list only reads the stock. An
      // ingredient the player lacks has no entry and counts as 0, for example "0 / 5".
      const auto* held = stock ? std::as_const(*stock).GetIngredient(need.ingrId) : nullptr;
      const std::string name = stock ? stock->GetIngredientName(need.ingrId) : std::to_string(need.ingrId);
      if (!list.empty()) list += "\n";
      list += name + " " + std::to_string(held ? held->count : 0) + " / " + std::to_string(need.count);
    }
  }
  if (auto* t = ingredients.Get()) t->SetText(list);
  UpdatePartComponents();
}

// Exactly one of the three buttons shows: inactive for a built part, upgrade when the ingredients
// suffice, search when they do not.
void PartCraftPanel::UpdatePartComponents() {
  const bool built = SlotBuilt(), enough = IsEnoughResources();
  SetActive(ingredientBlock, !built);
  SetActive(title, !built);
  SetActive(upBtn, !built && enough);
  SetActive(searchBtn, !built && !enough);
  SetActive(upBtnDeactive, built);
}

void PartCraftPanel::SearchButtonClick() {
  if (isLock || !carInfo) return;
  const PartCraftReq* req = Requirement();
  auto* stock = dataManager ? dataManager->resIngrDatabase.get() : nullptr;
  if (!req || !stock) return;
  // Opens the search for the first ingredient that falls short, in recipe order, and stops;
  // further shortages are met by pressing again later. It passes the full needed count, not the
  // gap: holding 2 of 5 passes 5.
  for (const auto& need : req->ingrs) {
    const auto* held = std::as_const(*stock).GetIngredient(need.ingrId);
    if (!held || held->count < need.count) {
      if (auto* u = carUpgrade.Get()) u->SearchLootOpen(Menu::ResType::Ingredient, need.ingrId, need.count);
      return;
    }
  }
}

// Unlike the other upgrades, this one leaves the car unchanged until the server accepts; only the
// count-down runs ahead. A built slot is refused, so the same part cannot be requested twice.
void PartCraftPanel::PartBuildClick() {
  if (isLock || isAnimationLock || !carInfo || SlotBuilt() || !IsEnoughResources()) return;
  isLock = isAnimationLock = true;
  answered_ = countDownOver_ = false;
  Analytics::Send("workspace_craftpart");
  SoundController::PlaySingle(SoundClipType::UpCarSet);
  StartCountDown(stats_);
  // Nothing is changed early here, but TakeOutcome is shared and expects the snapshot; on a
  // refusal it writes the same values back.
  KeepCarState();
  engine::Ref<PartCraftPanel> self(this);
  if (auto* m = DataModel<DataBuildPart>())
    m->LoadData(
        [self](IData* d) {
          if (auto* p = self.Get()) p->PartBuildResult(d);
        },
        {carInfo->Id(), selectedPartId});
  else {
    // With no request there is no answer to wait for. answered_ is set here so that the end of the
    // count-down can still close the panel.
    isLock = false;
    answered_ = true;
  }
}

void PartCraftPanel::PartBuildResult(IData* model) {
  if (TakeOutcome(model, "part not build") && carInfo) {
    if (auto* core = GameCore::Instance())
      core->NextStepTutorial(TutorialBase::TutorType::Radudera, 3, -1, TutorialReport::Action, "partBuilt");
    // Marks the slot as built and raises that one part's bonus, both only after acceptance. From
    // here SlotBuilt is true, so a redraw shows the inactive button and no gain.
    carInfo->arrLoots[static_cast<size_t>(selectedPartId - 1)] = 1;
    const size_t part = static_cast<size_t>(selectedPartId - 1);
    if (part < carInfo->listPartsData.size())
      carInfo->listPartsData[part].partBonusValue += GameSettings::CalcCarSlotValue(FormulaId(*carInfo));
  }
  // Both flags must be set before CloseWhenDone: it tests answered_, and Close refuses while
  // isLock is set.
  isLock = false;
  answered_ = true;
  CloseWhenDone();
}

// Called by the answer and by the end of the count-down, whichever order they come in. The first
// call finds the other flag unset and does nothing; the second closes the panel.
void PartCraftPanel::CloseWhenDone() {
  if (answered_ && countDownOver_) Close();
}

void PartCraftPanel::OnCountDownStart() {
  SetActive(upBtn, false);
  SetActive(ingredientBlock, false);
  SetActive(title, false);
}

void PartCraftPanel::OnCountDownEnd() {
  countDownOver_ = true;
  CloseWhenDone();
}

// Shows the ingredient block and title that the count-down hid. If the next slot opened is already
// built, UpdatePartComponents hides them again.
void PartCraftPanel::OnClosed() {
  SetActive(closeBtnGO, true);
  SetActive(ingredientBlock, true);
  SetActive(title, true);
}

}  // namespace Menu::Workspace
