/*
 * Runs the workshop block for one car: it draws the labels, buttons, stars and parts from the car
 * and opens one upgrade panel at a time. Init finds the widgets and hands the block to its panels
 * and parts, so it has to come before Open. Open draws everything at once without animation, and
 * Follow subscribes to the car's level, power and shard events. Later redraws come from Update
 * when carChanged_ is set, and these may animate, because stars, parts and the power label compare
 * their previous state with the new one.
 */
#include "garage/screens/CarUpgrade.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/Analytics.h"
#include "core/GameCore.h"
#include "core/Localizer.h"
#include "core/TutorialBase.h"
#include "core/UIWidgets.h"
#include "data/CarTables.h"
#include "data/DataManager.h"
#include "data/IngredientDatabase.h"
#include "data/LookupTables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"
#include "garage/CarRules.h"
#include "garage/screens/UpgradePanels.h"
#include "garage/screens/WorkspaceView.h"

namespace Menu::Workspace {

namespace {

engine::Color ColourOf(const engine::Json& obj, const char* key, engine::Color def) {
  return engine::json::Reader(obj, "workshop colours").Colour(key, def);
}

// Slots count from 1 here, while arrLoots counts from 0. The row is the one for the car's current
// set, so it changes once the set is raised.
const PartCraftReq* Requirement(const CarInfo& car, int slot) {
  auto* dm = DataManager::Instance();
  return dm && dm->carCraftPartsDatabase ? dm->carCraftPartsDatabase->GetPartReqAtID(car.craftId, car.Set(), slot)
                                         : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- WorkButton

void WorkButton::Configure(const engine::Json& values) {
  widgets_.Read(values);
  // The order of this list matters: UpStatus uses the status number as the index, so entry 0
  // colours status 0.
  if (auto* list = engine::json::GetArray(values, "btnColors", "WorkButton"))
    for (auto& c : *list)
      btnColors.push_back({ColourOf(c, "bgColor", engine::Color::White()),
                           ColourOf(c, "borderColor", engine::Color::White()),
                           ColourOf(c, "textColor", engine::Color::White())});
}

// Found once, on first use: the block may draw the button before it first wakes.
const Menu::WidgetTable WorkButton::kWidgets{"WorkButton",
                                             {
                                                 {"borders", &WorkButton::borders},
                                                 {"bgs", &WorkButton::bgs},
                                                 {"insideItems", &WorkButton::insideItems},
                                                 {"title", &WorkButton::title, "Title"},
                                             }};

void WorkButton::Awake() { widgets_.ResolveOnce(*this); }

void WorkButton::UpStatus(int status) {
  widgets_.ResolveOnce(*this);
  status_ = status;
  // Only status 1 counts as active. The star button also uses status 2, for a car at its maximum.
  isActive = status == 1;
  // A status without a colour entry is still stored, but the button keeps the colours it had.
  if (status < 0 || status >= static_cast<int>(btnColors.size())) return;
  const Colors& c = btnColors[static_cast<size_t>(status)];
  for (auto& b : borders)
    if (auto* i = b.Get()) i->SetColor(c.borderColor);
  for (auto& b : bgs)
    if (auto* i = b.Get()) i->SetColor(c.bgColor);
  for (auto& b : insideItems)
    if (auto* i = b.Get()) i->SetColor(c.textColor);
  if (auto* t = title.Get()) t->SetColor(c.textColor);
}

void WorkButton::SetValue(int value) { SetValue(std::to_string(value)); }

void WorkButton::SetValue(const std::string& value) {
  widgets_.ResolveOnce(*this);
  if (auto* t = title.Get()) t->SetText(value);
}

// This does not look the widget up itself, so before the first draw or wake the result is empty
// text.
std::string WorkButton::Title() const { return title ? title->GetText() : std::string(); }

// ---------------------------------------------------------------- FindShards

// The parts of the small blocks below are found when they are first drawn.
const Menu::WidgetTable FindShards::kWidgets{"FindShards",
                                             {
                                                 {"shardIcon", &FindShards::shardIcon, "Icon"},
                                                 {"shardsCount", &FindShards::shardsCount, "Count"},
                                                 {"fillProgress", &FindShards::fillProgress, "Progress"},
                                             }};

void FindShards::Configure(const engine::Json& values) { widgets_.Read(values); }

void FindShards::UpdateData(const CarInfo& car) {
  widgets_.ResolveOnce(*this);
  const int price = Menu::StarsUp::GetShardsToOpenCar(car);
  if (auto* i = shardIcon.Get()) i->SetSprite(car.shardIcon);
  if (auto* t = shardsCount.Get()) t->SetText(std::to_string(car.Shards()) + "/" + std::to_string(price));
  if (auto* s = fillProgress.Get()) {
    // The upper bound is at least 1, so a price of 0 does not give the bar an empty range. With 30
    // shards and a price of 80 the text is "30/80" and the bar runs from 0 to 80.
    s->SetRange(0, static_cast<float>(std::max(1, price)));
    s->SetValueWithoutNotify(static_cast<float>(car.Shards()));
  }
}

// ---------------------------------------------------------------- Star

void Star::Configure(const engine::Json& values) {
  const engine::json::Reader r(values, "Star");
  bgEmptyColor = r.Colour("bgEmptyColor", bgEmptyColor);
  bgCandidateColor = r.Colour("bgCandidateColor", bgCandidateColor);
  bgCraftedColor = r.Colour("bgCraftedColor", bgCraftedColor);
  widgets_.Read(values);
}

const Menu::WidgetTable Star::kWidgets{"Star",
                                       {
                                           {"bgStar", &Star::bgStar, "Bg"},
                                           {"smallStar", &Star::smallStar, "Small"},
                                           {"bigStar", &Star::bigStar, "Big"},
                                       }};

void Star::SetStarStatus(StarStatus status, bool isOnOpen, int position) {
  const StarStatus was = starStatus;
  starStatus = status;
  // A routine still waiting from an earlier status is stopped, so it cannot change the flag after
  // the new status is in place.
  if (show_.Valid()) {
    StopRoutine(show_);
    show_ = {};
  }
  // The flag starts out false in one case only: a redraw, not an opening, that turns a candidate
  // star into a crafted one. The delay then grows with the position, so star 0 waits 0 seconds and
  // star 3 waits 0.3. A hidden star cannot run the routine and has the flag set at once.
  lit_ = isOnOpen || status != StarStatus::Crafted || was != StarStatus::Candidate;
  if (!lit_ && GetGameObject()->ActiveInHierarchy()) show_ = StartRoutine(LightUp(position * 0.1));
  else lit_ = true;
  Draw();
}

engine::Routine Star::LightUp(double delay) {
  co_await engine::WaitSeconds{delay};
  lit_ = true;
  show_ = {};
}

void Star::OnDisable() {
  // A hidden star's pending show is dropped.
  show_ = {};
  lit_ = true;
}

void Star::Draw() {
  const engine::Color bg = starStatus == StarStatus::Crafted     ? bgCraftedColor
                           : starStatus == StarStatus::Candidate ? bgCandidateColor
                                                                 : bgEmptyColor;
  widgets_.ResolveOnce(*this);
  if (auto* i = bgStar.Get()) i->SetColor(bg);
  if (auto* o = bigStar.Get()) o->SetActive(starStatus == StarStatus::Crafted);
  if (auto* o = smallStar.Get()) o->SetActive(starStatus == StarStatus::Candidate);
}

// ---------------------------------------------------------------- PowerAnimation

void PowerAnimation::Configure(const engine::Json& values) {
  const engine::json::Reader r(values, "PowerAnimation");
  animationTime = r.Float("animationTime", animationTime);
  // This value is both the step of the counting loop and its wait. At 0 the loop in Count would
  // never advance, hence the lower limit.
  minDelayOfChangingNumber = std::max(0.01f, r.Float("minDelayOfChangingNumber", minDelayOfChangingNumber));
  widgets_.Read(values);
}

const Menu::WidgetTable PowerAnimation::kWidgets{"PowerAnimation", {{"powerTxt", &PowerAnimation::powerTxt, "."}}};

void PowerAnimation::Show(int v) {
  widgets_.ResolveOnce(*this);
  if (auto* t = powerTxt.Get()) t->SetText(std::to_string(v));
}

void PowerAnimation::SetValue(int value, bool animate) {
  // Counting starts from the last target and not from the number on screen, so a count that was
  // cut short does not shift the start of the next one.
  oldValue = newValue;
  newValue = value;
  // Stop writes newValue to the label, so the new value must already be stored. It also clears
  // isValueSetted, which is why the flag is raised only afterwards.
  Stop();
  if (!animate) return;
  isValueSetted = true;
  // When the label is hidden the flag stays raised, and OnEnable starts the count once the label
  // appears.
  if (GetGameObject()->ActiveInHierarchy() && Enabled()) counting_ = StartRoutine(Count());
}

void PowerAnimation::OnEnable() {
  if (isValueSetted && !counting_.Valid()) counting_ = StartRoutine(Count());
}

void PowerAnimation::OnDisable() {
  // Routines are already stopped: the label ends on the new value.
  counting_ = {};
  isValueSetted = false;
  Show(newValue);
}

engine::Routine PowerAnimation::Count() {
  // The number moves in a straight line from old to new. Going from 100 to 200 with an
  // animationTime of 1, the label reads 150 at t = 0.5.
  for (float t = 0; t <= animationTime; t += minDelayOfChangingNumber) {
    Show(
        static_cast<int>(static_cast<float>(oldValue) - (t / animationTime) * static_cast<float>(oldValue - newValue)));
    co_await engine::WaitSeconds{minDelayOfChangingNumber};
  }
  // Clearing the handle tells OnEnable that no count is running. The final Show is needed because
  // the steps rarely land exactly on animationTime and the cast drops fractions.
  counting_ = {};
  isValueSetted = false;
  Show(newValue);
}

// An interrupted count jumps to its final value, so the label does not rest on a number in
// between.
void PowerAnimation::Stop() {
  if (counting_.Valid()) StopRoutine(counting_);
  counting_ = {};
  isValueSetted = false;
  Show(newValue);
}

// ---------------------------------------------------------------- Part

void Part::Configure(const engine::Json& values) {
  const engine::json::Reader r(values, "Part");
  partId = r.Int("partId", partId);
  localizeNamePartKey = r.String("localizeNamePartKey", localizeNamePartKey);
  widgets_.Read(values);
  if (auto* list = engine::json::GetArray(values, "partStateColors", "Part"))
    for (auto& c : *list)
      partStateColors.push_back(
          {ColourOf(c, "bgColor", engine::Color::White()), ColourOf(c, "borderColor", engine::Color::White())});
}

const Menu::WidgetTable Part::kWidgets{"Part",
                                       {
                                           {"part", &Part::part, "Icon"},
                                           {"border", &Part::border, "Border"},
                                           {"bg", &Part::bg, "."},
                                           {"readyBg", &Part::readyBg, "ReadyBg"},
                                           {"readyIcon", &Part::readyIcon, "ReadyIcon"},
                                           {"redAlert", &Part::redAlert, "RedAlert"},
                                           {"partAnimation", &Part::partAnimation, "BuildAnimation"},
                                       }};

void Part::Init(CarUpgrade* upgrade) {
  widgets_.ResolveOnce(*this);
  carUpgrade = upgrade;
  namePart = Localizer::GetTextLocalize(localizeNamePartKey);
  // Init may run more than once for the same part. The remembered button keeps the click handler
  // from being added a second time, which would open the panel twice per click.
  if (auto* b = GetGameObject()->GetComponent<engine::Button>(); b && !button_) {
    button_ = b;
    onClick_ = engine::Action<>(engine::WhileAlive(this, &Part::Click));
    b->onClick.Add(onClick_);
  }
}

// The stored action is the same one Init added, so exactly this part's handler is removed, and
// only if the button still exists.
void Part::OnDestroy() {
  if (auto* b = button_.Get()) b->onClick.Remove(onClick_);
}

void Part::SetPartSprite(const std::string& path) {
  widgets_.ResolveOnce(*this);
  if (auto* i = part.Get(); i && !path.empty()) i->SetSprite(path);
}

void Part::SetPartState(PartState state) {
  widgets_.ResolveOnce(*this);
  // The old state has to be read before it is overwritten, since the build animation depends on
  // the step from Ready to Crafted. Any other change, or one on a hidden part, is drawn at once.
  const PartState was = partState;
  partState = state;
  if (auto* alert = redAlert.Get()) alert->Set(state == PartState::Ready ? 1 : 0);
  auto* anim = partAnimation.Get();
  if (was == PartState::Ready && state == PartState::Crafted && anim && GetGameObject()->ActiveInHierarchy()) {
    StartRoutine(BuildAnimation());
    return;
  }
  ChangeState();
}

// The colours change halfway, after 0.3 of the 0.6 seconds, while the animation object is showing.
// ChangeState reads partState at that moment, so a state set in the meantime is the one drawn.
engine::Routine Part::BuildAnimation() {
  if (auto* anim = partAnimation.Get()) anim->SetActive(true);
  co_await engine::WaitSeconds{0.3};
  ChangeState();
  co_await engine::WaitSeconds{0.3};
  if (auto* a = partAnimation.Get()) a->SetActive(false);
}

void Part::ChangeState() {
  widgets_.ResolveOnce(*this);
  // The enum value is the index into partStateColors, so the configured list must follow the order
  // of the enum. A part without a state yet borrows the colours of Empty.
  const size_t s = static_cast<size_t>(partState == PartState::none ? PartState::Empty : partState);
  if (s < partStateColors.size()) {
    if (auto* i = border.Get()) i->SetColor(partStateColors[s].borderColor);
    if (auto* i = bg.Get()) i->SetColor(partStateColors[s].bgColor);
  }
  if (auto* o = readyBg.Get()) o->SetActive(partState == PartState::Ready);
  if (auto* o = readyIcon.Get()) o->SetActive(partState == PartState::Ready);
  // A part that cannot be built shows greyed at half alpha.
  if (auto* i = part.Get())
    i->SetColor(partState == PartState::Empty ? engine::Color{0.6f, 0.6f, 0.6f, 0.5f} : engine::Color::White());
}

void Part::Click() {
  // A built part ignores clicks. Ready and Empty parts both open the info panel.
  if (partState == PartState::Crafted) return;
  if (auto* u = carUpgrade.Get()) u->ClickOnPart(partId, namePart);
}

// ---------------------------------------------------------------- Parts

const Menu::WidgetTable Parts::kWidgets{"Parts", {{"listParts", &Parts::listParts}}};

void Parts::Configure(const engine::Json& values) { widgets_.Read(values); }

void Parts::Init(CarUpgrade* upgrade) {
  carUpgrade = upgrade;
  widgets_.Resolve(*this);
  listParts_.clear();
  for (auto& p : listParts)
    if (auto* part = p.Get()) {
      part->Init(upgrade);
      // UpdateParts pairs entry i of this list with slot flag i, so the widgets must be configured
      // in slot order.
      listParts_.push_back(part);
    }
}

void Parts::UpdateParts(bool isOnOpen) {
  auto* u = carUpgrade.Get();
  CarInfo* car = u ? u->Car() : nullptr;
  if (!car) return;
  auto* dm = DataManager::Instance();
  const auto* icons = dm ? dm->resPartsDatabaseIcon.get() : nullptr;
  // The loop stops at the shorter of the two lists, so a layout with fewer part widgets than slots
  // is still drawn.
  for (size_t i = 0; i < car->arrLoots.size() && i < listParts_.size(); ++i) {
    Part* part = listParts_[i];
    if (icons) part->SetPartSprite(icons->GetPartIcon(car->Set(), static_cast<int32_t>(i)));
    // This has to come before SetPartState, which compares the stored state with the new one to
    // decide on the build animation.
    if (isOnOpen) part->ResetState();
    // The built flag is checked first, so a built part is Crafted whatever the stock holds. Each
    // missing part is tested on its own here, and several can be Ready although the stock covers
    // only one of them.
    const Part::PartState state = car->arrLoots[i] != 0                             ? Part::PartState::Crafted
                                  : CheckEnoughResourcesOnPart(static_cast<int>(i)) ? Part::PartState::Ready
                                                                                    : Part::PartState::Empty;
    part->SetPartState(state);
  }
}

bool Parts::CheckEnoughResourcesOnPart(int partIndex) const {
  auto* u = carUpgrade.Get();
  // Part indexes start at 0 and the build rule counts slots from 1.
  return u && u->Car() && CheckPartBuild::IsAvailable(*u->Car(), partIndex + 1);
}

bool Parts::CheckEnoughAllResources() const {
  auto* u = carUpgrade.Get();
  const CarInfo* car = u ? u->Car() : nullptr;
  auto* dm = DataManager::Instance();
  if (!car || !dm || !dm->resIngrDatabase) return false;
  // Needs are added up per ingredient across all missing slots before the stock is compared. If
  // two slots each need 3 of one ingredient and 5 are held, each slot alone is affordable, but
  // together they need 6 and the result is false.
  std::map<int32_t, int64_t> need;
  for (int slot = 1; slot <= 6; ++slot) {
    if (car->arrLoots[static_cast<size_t>(slot - 1)] == 1) continue;
    // A slot without a requirement row cannot be built, so neither can the set.
    const PartCraftReq* req = Requirement(*car, slot);
    if (!req) return false;
    for (auto& i : req->ingrs) need[i.ingrId] += i.count;
  }
  for (auto& [id, count] : need) {
    const auto* held = std::as_const(*dm->resIngrDatabase).GetIngredient(id);
    if (!held || held->count < count) return false;
  }
  // With no missing slot nothing is needed, so the result is true.
  return true;
}

int Parts::GetCountPartsToUp() const {
  auto* u = carUpgrade.Get();
  if (!u || !u->Car()) return 0;
  return static_cast<int>(std::count(u->Car()->arrLoots.begin(), u->Car()->arrLoots.end(), 0));
}

// ---------------------------------------------------------------- CarUpgrade

// The upgrade buttons are the WorkButtons' own objects; a car not owned reaches the loot search
// for its shards through the shard progress's button.
const Menu::WidgetTable CarUpgrade::kWidgets{
    "CarUpgrade",
    {
        {"carName", &CarUpgrade::carName},
        {"level", &CarUpgrade::level},
        {"set", &CarUpgrade::set},
        {"races", &CarUpgrade::races},
        {"shardsCount", &CarUpgrade::shardsCount},
        {"powerAnimation", &CarUpgrade::powerAnimation},
        {"parts", &CarUpgrade::parts},
        {"stars", &CarUpgrade::stars},
        {"starsGO", &CarUpgrade::starsGO},
        {"findShards", &CarUpgrade::findShards},
        {"quickStartBtn", &CarUpgrade::quickStartGO},
        {"setUpBtn", &CarUpgrade::setUpBtn},
        {"levelUpBtn", &CarUpgrade::levelUpBtn},
        {"starsUpBtn", &CarUpgrade::starsUpBtn},
        {"setUpRedAlert", &CarUpgrade::setUpRedAlert},
        {"lvlUpRedAlert", &CarUpgrade::lvlUpRedAlert},
        {"starsUpRedAlert", &CarUpgrade::starsUpRedAlert},
        {"partInfoPanel", &CarUpgrade::partInfoPanel},
        {"setUpPanel", &CarUpgrade::setUpPanel},
        {"levelUpPanel", &CarUpgrade::levelUpPanel},
        {"starsUpPanel", &CarUpgrade::starsUpPanel},
        {"ownedOnly", &CarUpgrade::ownedOnly_},
        Menu::OnClick("setUpBtn", &CarUpgrade::ClickSetUp, "", Menu::WidgetFlags::IfPresent),
        Menu::OnClick("levelUpBtn", &CarUpgrade::ClickLevelUp, "", Menu::WidgetFlags::IfPresent),
        Menu::OnClick("starsUpBtn", &CarUpgrade::ClickStarsUp, "", Menu::WidgetFlags::IfPresent),
        Menu::OnClick("quickStartBtn", &CarUpgrade::QuickStartClick, "", Menu::WidgetFlags::IfPresent),
        Menu::OnClick("findShardsBtn", &CarUpgrade::ClickStarsUp, "", Menu::WidgetFlags::IfPresent),
    }};

void CarUpgrade::Configure(const engine::Json& values) { widgets_.Read(values); }

void CarUpgrade::Init(WorkspaceView* view, DataManager* data) {
  workspaceView = view;
  dataManager = data;
  widgets_.Resolve(*this);
  stars_.clear();
  for (auto& s : stars)
    if (auto* star = s.Get()) stars_.push_back(star);
  if (auto* p = partInfoPanel.Get()) p->Init(this, data);
  if (auto* p = setUpPanel.Get()) p->Init(this, data, parts.Get());
  if (auto* p = levelUpPanel.Get()) p->Init(this, data);
  if (auto* p = starsUpPanel.Get()) p->Init(this, data);
  if (auto* p = parts.Get()) p->Init(this);
  // The panels are switched off only after their Init calls, whatever state the layout left them
  // in.
  for (auto* p : std::initializer_list<engine::Component*>{partInfoPanel.Get(), setUpPanel.Get(), levelUpPanel.Get(),
                                                           starsUpPanel.Get()})
    if (p) p->GetGameObject()->SetActive(false);
}

// Ownership is read from the stars: a car with 0 stars is not yet owned.
bool CarUpgrade::IsCarOpened() const { return carInfo && carInfo->stars > 0; }
bool CarUpgrade::IsViewLock() const { return workspaceView && workspaceView->IsViewLock(); }

bool CarUpgrade::IsSetUp() const {
  return carInfo && std::none_of(carInfo->arrLoots.begin(), carInfo->arrLoots.end(), [](int32_t f) { return f == 0; });
}

void CarUpgrade::Open(CarInfo* car) {
  carInfo = car;
  // Follow comes before the null check, so opening with no car still ends the subscriptions to the
  // previous one.
  Follow(car);
  if (!car) return;
  const bool owned = IsCarOpened();
  for (auto& o : ownedOnly_)
    if (auto* g = o.Get()) g->SetActive(owned);
  // All stars follow ownership here; for an owned car UpdateData then hides those beyond its
  // maximum.
  for (auto* s : stars_) s->GetGameObject()->SetActive(owned);
  if (auto* g = quickStartGO.Get()) g->SetActive(owned);
  if (auto* f = findShards.Get()) f->GetGameObject()->SetActive(!owned);
  if (auto* t = shardsCount.Get()) t->GetGameObject()->SetActive(owned && car->stars < car->MaxStars());
  // The name the garage and the other screens give the car, in the player's language.
  if (auto* t = carName.Get()) t->SetText(car->DisplayName());
  // Passing true makes this a plain first draw. The power label takes its value without counting,
  // and the stars do not treat a change of car as a star gained.
  UpdateData(true);
  Analytics::Send(owned ? std::string("workspace_open") : "workspace_lockcar_" + std::to_string(car->Id()));
}

void CarUpgrade::Follow(CarInfo* car) {
  // Following the same car again changes nothing, which keeps its handlers from being added twice.
  if (car == followed_) return;
  if (CarInfo* old = followed_) {
    old->onLevelChange.Remove(onCarChange_);
    old->onPowerChange.Remove(onCarChange_);
    old->onShardsChange.Remove(onCarChange_);
  }
  followed_ = car;
  // A redraw still pending for the previous car is dropped.
  carChanged_ = false;
  if (!car) return;
  // One action object is made once and used for all three events, so Remove later finds what Add
  // registered.
  if (!onCarChange_) onCarChange_ = engine::Action<int>::Bind(this, &CarUpgrade::OnCarChange);
  car->onLevelChange.Add(onCarChange_);
  car->onPowerChange.Add(onCarChange_);
  car->onShardsChange.Add(onCarChange_);
}

void CarUpgrade::Update() {
  if (!carChanged_) return;
  // However often the flag was raised since the last Update, one redraw covers it.
  carChanged_ = false;
  UpdateData(false);
}

void CarUpgrade::OnDestroy() {
  // The block can go with its scene while it still follows a car (a reload from the start); the
  // car is let go only while the catalogue still holds it.
  auto* db = CarDatabase::Current();
  // Only addresses are compared, so a car that no longer exists is not read.
  const bool held = db && std::any_of(db->carInfos.begin(), db->carInfos.end(),
                                      [this](const CarInfo& c) { return &c == followed_; });
  // With followed_ cleared, the Follow call below sees the same null and returns before it touches
  // any event.
  if (!held) followed_ = nullptr;
  Follow(nullptr);
}

void CarUpgrade::UpdateData(bool isOnOpen) {
  carChanged_ = false;
  CarInfo* car = carInfo;
  if (!car) return;
  const bool owned = IsCarOpened();
  if (auto* g = starsGO.Get()) g->SetActive(owned);
  // A car not owned shows only its shard progress; the labels, buttons and stars below are left
  // alone.
  if (!owned) {
    if (auto* f = findShards.Get()) f->UpdateData(*car);
    return;
  }
  if (auto* t = level.Get()) t->SetText(std::to_string(car->Level()));
  // The set is stored from 0 and shown from 1.
  if (auto* t = set.Get()) t->SetText(std::to_string(car->Set() + 1));
  if (auto* t = races.Get()) t->SetText(std::to_string(car->races));
  if (auto* p = powerAnimation.Get()) p->SetValue(car->Power(), !isOnOpen);
  if (auto* p = parts.Get()) p->UpdateParts(isOnOpen);

  // Set-up: possible when every part is built, or when the missing ones can all be built now.
  int setStatus = SetUp::IsAvailable(*car) ? 1 : 0;
  std::string setTitle = std::to_string(car->Set() + 1);
  // The second chance is for a set with missing parts whose ingredients are all in stock. The
  // number in brackets says how many parts would be built on the way: set 2 with two parts missing
  // reads "3 (2)". At the last set this is not offered.
  if (!setStatus && car->Set() < SetUp::kLastSet && parts && parts->CheckEnoughAllResources()) {
    setStatus = 1;
    setTitle = std::to_string(car->Set() + 1) + " (" + std::to_string(parts->GetCountPartsToUp()) + ")";
  }
  if (auto* b = setUpBtn.Get()) {
    b->UpStatus(setStatus);
    b->SetValue(setTitle);
  }
  if (auto* r = setUpRedAlert.Get()) r->Set(setStatus);

  const bool levelUp = Menu::LevelUp::IsAvailable(*car);
  if (auto* b = levelUpBtn.Get()) {
    b->UpStatus(levelUp ? 1 : 0);
    b->SetValue(car->Level());
  }
  if (auto* r = lvlUpRedAlert.Get()) r->Set(levelUp ? 1 : 0);

  const bool belowMax = car->stars < car->MaxStars();
  const bool starUp = belowMax && Menu::StarsUp::IsAvailable(*car);
  // Status 2 means the maximum is reached, 1 that the next star can be raised and 0 that something
  // is still lacking. ClickStarsUp relies on these numbers.
  const int starStatus = belowMax ? (starUp ? 1 : 0) : 2;
  if (auto* b = starsUpBtn.Get()) b->UpStatus(starStatus);
  if (auto* r = starsUpRedAlert.Get()) r->Set(starUp ? 1 : 0);

  // The next d stars are marked as candidates. With 2 stars, d = 1 and a maximum of 5, stars 0 and
  // 1 are crafted, 2 is a candidate, 3 and 4 are empty and later ones are hidden.
  const int d = starStatus == 1 ? Menu::StarsUp::CountAvailableUpStars(*car, 0) : 0;
  for (size_t i = 0; i < stars_.size(); ++i) {
    const int idx = static_cast<int>(i);
    const bool shown = idx < car->MaxStars();
    stars_[i]->GetGameObject()->SetActive(shown);
    if (!shown) continue;
    const Star::StarStatus status = idx < car->stars                  ? Star::StarStatus::Crafted
                                    : (d > 0 && idx < car->stars + d) ? Star::StarStatus::Candidate
                                                                      : Star::StarStatus::Empty;
    stars_[i]->SetStarStatus(status, isOnOpen, idx);
  }
  if (auto* t = shardsCount.Get()) {
    t->GetGameObject()->SetActive(belowMax);
    t->SetText(std::to_string(car->Shards()) + "/" + std::to_string(Menu::StarsUp::GetShardsToUpNextStar(*car)));
  }
}

// Only the panels and the event subscriptions end here; carInfo stays set.
void CarUpgrade::Close() {
  ClosePanel();
  Follow(nullptr);
}

// The result says whether a panel was open when the call came, even if that panel does not close.
bool CarUpgrade::ClosePanel() {
  bool open = false;
  for (auto* p : std::initializer_list<UpgradePanelBase*>{partInfoPanel.Get(), setUpPanel.Get(), levelUpPanel.Get(),
                                                          starsUpPanel.Get()})
    if (p && p->IsOpen()) {
      open = true;
      p->Close();
    }
  return open;
}

bool CarUpgrade::CloseOtherPanels(UpgradePanelBase* keep) {
  bool closed = true;
  for (auto* p : std::initializer_list<UpgradePanelBase*>{partInfoPanel.Get(), setUpPanel.Get(), levelUpPanel.Get(),
                                                          starsUpPanel.Get()})
    if (p && p != keep && p->IsOpen()) {
      p->Close();
      // A panel may stay open after Close, so its state is read again. One that stays makes the
      // result false, and the click handlers then do not open theirs.
      closed = closed && !p->IsOpen();
    }
  return closed;
}

void CarUpgrade::ClickLevelUp() {
  if (IsViewLock() || !IsCarOpened()) return;
  // The panel to open is itself left out of the closing, so it may already be open when Open is
  // called.
  if (auto* p = levelUpPanel.Get(); p && CloseOtherPanels(p)) p->Open(carInfo);
}

void CarUpgrade::ClickSetUp() {
  if (IsViewLock() || !IsCarOpened() || carInfo->Set() >= SetUp::kLastSet) return;
  if (auto* p = setUpPanel.Get(); p && CloseOtherPanels(p)) p->Open(carInfo);
}

// The star button and the find-shards button both lead here. An owned car whose star can be raised
// gets the star-up panel, and a car short of shards or not owned gets the shard search.
void CarUpgrade::ClickStarsUp() {
  if (IsViewLock() || !carInfo) return;
  if (IsCarOpened() && carInfo->stars >= carInfo->MaxStars()) return;  // status 2: not clickable
  // The status is the one set by the last UpdateData, so the click follows what the button shows
  // and does not work the rule out again.
  if (IsCarOpened() && starsUpBtn && starsUpBtn->Status() == 1) {
    if (auto* p = starsUpPanel.Get(); p && CloseOtherPanels(p)) p->Open(carInfo);
    return;
  }
  // An owned car needs the price of its next star and a car not owned the price of opening it.
  const int need =
      IsCarOpened() ? Menu::StarsUp::GetShardsToUpNextStar(*carInfo) : Menu::StarsUp::GetShardsToOpenCar(*carInfo);
  SearchLootOpen(Menu::ResType::Shard, carInfo->Id(), need);
}

void CarUpgrade::ClickOnPart(int slot, const std::string& name) {
  if (IsViewLock() || !IsCarOpened()) return;
  // The tutorial hears of the click before the panel opens, and also when another panel refuses to
  // close and this one stays shut.
  if (auto* core = GameCore::Instance())
    core->NextStepTutorial(TutorialBase::TutorType::Radudera, 3, -1, TutorialReport::Action, "partSlot");
  // The slot's own name in the player's language titles the panel, whoever clicks it (the first-
  // run tutorial passes a name of its own); the given name stands in for a slot without one.
  std::string title = name;
  if (auto* list = parts.Get())
    for (Part* part : list->List())
      if (part && part->PartId() == slot && !part->LocalizeNamePartKey().empty())
        title = Localizer::GetTextLocalize(part->LocalizeNamePartKey());
  if (auto* p = partInfoPanel.Get(); p && CloseOtherPanels(p)) p->Open(slot, title, carInfo);
}

void CarUpgrade::QuickStartClick() {
  if (auto* v = workspaceView.Get()) v->OpenCompaignWindow();
}

void CarUpgrade::SetVisualCar(bool visible) {
  if (auto* v = workspaceView.Get()) v->ShowStand(visible);
}

void CarUpgrade::ImpulsOnCar() {
  if (auto* v = workspaceView.Get()) v->ImpulseToCar();
}

void CarUpgrade::SearchLootOpen(Menu::ResType type, int id, int count) {
  auto* v = workspaceView.Get();
  if (!v || !carInfo) return;
  const Menu::LootElement element{type, id, count};
  // The search is described by the wanted item together with the car's id, its set and the
  // selected part. The link builds the window's data, and the view only opens it.
  OpenInfoPtr info = engine::Hook<IWorkspaceLinks>::Get().SearchLootOpenInfo(element, carInfo->Id(), carInfo->Set(),
                                                                             selectedPartIndex);
  v->OpenSearchResWindow(info);
}

}  // namespace Menu::Workspace
