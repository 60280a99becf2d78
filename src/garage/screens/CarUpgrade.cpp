#include "garage/screens/CarUpgrade.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/Analytics.h"
#include "core/GameCore.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "core/TutorialBase.h"
#include "core/UIWidgets.h"
#include "core/WidgetFind.h"
#include "data/CarTables.h"
#include "data/DataManager.h"
#include "data/IngredientDatabase.h"
#include "data/LookupTables.h"
#include "engine/core/Hook.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "garage/CarInfo.h"
#include "garage/CarRules.h"
#include "garage/screens/UpgradePanels.h"
#include "garage/screens/WorkspaceView.h"

namespace Menu::Workspace {

namespace {

engine::Color ColourOf(const engine::Json& obj, const char* key, engine::Color def) {
  return engine::json::Reader(obj, "workshop colours").Colour(key, def);
}

const PartCraftReq* Requirement(const CarInfo& car, int slot) {
  auto* dm = DataManager::Instance();
  return dm && dm->carCraftPartsDatabase ? dm->carCraftPartsDatabase->GetPartReqAtID(car.craftId, car.Set(), slot) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- WorkButton

void WorkButton::Configure(const engine::Json& values) {
  const engine::json::Reader r(values, "WorkButton");
  r.Read("borders", borderPaths_).Read("bgs", bgPaths_).Read("insideItems", insidePaths_);
  titlePath_ = r.String("title", titlePath_);
  if (auto* list = engine::json::GetArray(values, "btnColors", "WorkButton"))
    for (auto& c : *list)
      btnColors.push_back({ColourOf(c, "bgColor", engine::Color::White()), ColourOf(c, "borderColor", engine::Color::White()),
                           ColourOf(c, "textColor", engine::Color::White())});
}

void WorkButton::Awake() { Resolve(); }

void WorkButton::Resolve() {
  if (resolved_) return;
  resolved_ = true;
  auto find = [this](const std::vector<std::string>& paths, std::vector<engine::Ref<engine::Image>>& out) {
    for (auto& p : paths)
      if (auto* i = FindWidget<engine::Image>(*this, p)) out.emplace_back(i);
  };
  find(borderPaths_, borders);
  find(bgPaths_, bgs);
  find(insidePaths_, insideItems);
  title = FindWidget<engine::Text>(*this, titlePath_);
}

void WorkButton::UpStatus(int status) {
  Resolve();
  status_ = status;
  isActive = status == 1;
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
  Resolve();
  if (auto* t = title.Get()) t->SetText(value);
}

std::string WorkButton::Title() const { return title ? title->GetText() : std::string(); }

// ---------------------------------------------------------------- FindShards

void FindShards::Configure(const engine::Json& values) {
  const engine::json::Reader r(values, "FindShards");
  iconPath_ = r.String("shardIcon", iconPath_);
  countPath_ = r.String("shardsCount", countPath_);
  fillPath_ = r.String("fillProgress", fillPath_);
}

void FindShards::UpdateData(const CarInfo& car) {
  const int price = Menu::StarsUp::GetShardsToOpenCar(car);
  if (auto* i = FindWidget<engine::Image>(*this, iconPath_)) i->SetSprite(car.shardIcon);
  if (auto* t = FindWidget<engine::Text>(*this, countPath_)) t->SetText(std::to_string(car.Shards()) + "/" + std::to_string(price));
  if (auto* s = FindWidget<engine::Slider>(*this, fillPath_)) {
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
  bgPath_ = r.String("bgStar", bgPath_);
  smallPath_ = r.String("smallStar", smallPath_);
  bigPath_ = r.String("bigStar", bigPath_);
}

void Star::SetStarStatus(StarStatus status, bool isOnOpen, int position) {
  const StarStatus was = starStatus;
  starStatus = status;
  if (show_.Valid()) {
    StopRoutine(show_);
    show_ = {};
  }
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
  const engine::Color bg = starStatus == StarStatus::Crafted ? bgCraftedColor
                           : starStatus == StarStatus::Candidate ? bgCandidateColor
                                                                : bgEmptyColor;
  if (auto* i = FindWidget<engine::Image>(*this, bgPath_)) i->SetColor(bg);
  if (auto* o = FindObject(*this, bigPath_)) o->SetActive(starStatus == StarStatus::Crafted);
  if (auto* o = FindObject(*this, smallPath_)) o->SetActive(starStatus == StarStatus::Candidate);
}

// ---------------------------------------------------------------- PowerAnimation

void PowerAnimation::Configure(const engine::Json& values) {
  const engine::json::Reader r(values, "PowerAnimation");
  animationTime = r.Float("animationTime", animationTime);
  minDelayOfChangingNumber = std::max(0.01f, r.Float("minDelayOfChangingNumber", minDelayOfChangingNumber));
  powerPath_ = r.String("powerTxt", powerPath_);
}

void PowerAnimation::Show(int v) {
  if (auto* t = FindWidget<engine::Text>(*this, powerPath_)) t->SetText(std::to_string(v));
}

void PowerAnimation::SetValue(int value, bool animate) {
  oldValue = newValue;
  newValue = value;
  Stop();
  if (!animate) return;
  isValueSetted = true;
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
  for (float t = 0; t <= animationTime; t += minDelayOfChangingNumber) {
    Show(static_cast<int>(static_cast<float>(oldValue) - (t / animationTime) * static_cast<float>(oldValue - newValue)));
    co_await engine::WaitSeconds{minDelayOfChangingNumber};
  }
  counting_ = {};
  isValueSetted = false;
  Show(newValue);
}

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
  partPath_ = r.String("part", partPath_);
  borderPath_ = r.String("border", borderPath_);
  bgPath_ = r.String("bg", bgPath_);
  readyBgPath_ = r.String("readyBg", readyBgPath_);
  readyIconPath_ = r.String("readyIcon", readyIconPath_);
  redAlertPath_ = r.String("redAlert", redAlertPath_);
  animPath_ = r.String("partAnimation", animPath_);
  if (auto* list = engine::json::GetArray(values, "partStateColors", "Part"))
    for (auto& c : *list)
      partStateColors.push_back({ColourOf(c, "bgColor", engine::Color::White()), ColourOf(c, "borderColor", engine::Color::White())});
}

void Part::Init(CarUpgrade* upgrade) {
  carUpgrade = upgrade;
  namePart = Localizer::GetTextLocalize(localizeNamePartKey);
  if (auto* b = GetGameObject()->GetComponent<engine::Button>(); b && !button_) {
    button_ = b;
    engine::Ref<Part> self(this);
    onClick_ = engine::Action<>([self] {
      if (auto* p = self.Get()) p->Click();
    });
    b->onClick.Add(onClick_);
  }
}

void Part::OnDestroy() {
  if (auto* b = button_.Get()) b->onClick.Remove(onClick_);
}

void Part::SetPartSprite(const std::string& path) {
  if (auto* i = FindWidget<engine::Image>(*this, partPath_); i && !path.empty()) i->SetSprite(path);
}

void Part::SetPartState(PartState state) {
  const PartState was = partState;
  partState = state;
  if (auto* alert = FindWidget<RedAlert>(*this, redAlertPath_)) alert->Set(state == PartState::Ready ? 1 : 0);
  auto* anim = FindObject(*this, animPath_);
  if (was == PartState::Ready && state == PartState::Crafted && anim && GetGameObject()->ActiveInHierarchy()) {
    StartRoutine(BuildAnimation());
    return;
  }
  ChangeState();
}

engine::Routine Part::BuildAnimation() {
  auto* anim = FindObject(*this, animPath_);
  if (anim) anim->SetActive(true);
  co_await engine::WaitSeconds{0.3};
  ChangeState();
  co_await engine::WaitSeconds{0.3};
  if (auto* a = FindObject(*this, animPath_)) a->SetActive(false);
}

void Part::ChangeState() {
  const size_t s = static_cast<size_t>(partState == PartState::none ? PartState::Empty : partState);
  if (s < partStateColors.size()) {
    if (auto* i = FindWidget<engine::Image>(*this, borderPath_)) i->SetColor(partStateColors[s].borderColor);
    if (auto* i = FindWidget<engine::Image>(*this, bgPath_)) i->SetColor(partStateColors[s].bgColor);
  }
  if (auto* o = FindObject(*this, readyBgPath_)) o->SetActive(partState == PartState::Ready);
  if (auto* o = FindObject(*this, readyIconPath_)) o->SetActive(partState == PartState::Ready);
  // A part that cannot be built shows greyed at half alpha.
  if (auto* i = FindWidget<engine::Image>(*this, partPath_))
    i->SetColor(partState == PartState::Empty ? engine::Color{0.6f, 0.6f, 0.6f, 0.5f} : engine::Color::White());
}

void Part::Click() {
  if (partState == PartState::Crafted) return;
  if (auto* u = carUpgrade.Get()) u->ClickOnPart(partId, namePart);
}

// ---------------------------------------------------------------- Parts

void Parts::Configure(const engine::Json& values) { engine::json::Reader(values, "Parts").Read("listParts", paths_); }

void Parts::Init(CarUpgrade* upgrade) {
  carUpgrade = upgrade;
  listParts_.clear();
  for (auto& p : paths_)
    if (auto* part = FindWidget<Part>(*this, p)) {
      part->Init(upgrade);
      listParts_.push_back(part);
    }
}

void Parts::UpdateParts(bool isOnOpen) {
  auto* u = carUpgrade.Get();
  CarInfo* car = u ? u->Car() : nullptr;
  if (!car) return;
  auto* dm = DataManager::Instance();
  const auto* icons = dm ? dm->resPartsDatabaseIcon.get() : nullptr;
  for (size_t i = 0; i < car->arrLoots.size() && i < listParts_.size(); ++i) {
    Part* part = listParts_[i];
    if (icons) part->SetPartSprite(icons->GetPartIcon(car->Set(), static_cast<int32_t>(i)));
    if (isOnOpen) part->ResetState();
    const Part::PartState state = car->arrLoots[i] != 0                         ? Part::PartState::Crafted
                                  : CheckEnoughResourcesOnPart(static_cast<int>(i)) ? Part::PartState::Ready
                                                                                     : Part::PartState::Empty;
    part->SetPartState(state);
  }
}

bool Parts::CheckEnoughResourcesOnPart(int partIndex) const {
  auto* u = carUpgrade.Get();
  return u && u->Car() && CheckPartBuild::IsAvailable(*u->Car(), partIndex + 1);
}

bool Parts::CheckEnoughAllResources() const {
  auto* u = carUpgrade.Get();
  const CarInfo* car = u ? u->Car() : nullptr;
  auto* dm = DataManager::Instance();
  if (!car || !dm || !dm->resIngrDatabase) return false;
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
  return true;
}

int Parts::GetCountPartsToUp() const {
  auto* u = carUpgrade.Get();
  if (!u || !u->Car()) return 0;
  return static_cast<int>(std::count(u->Car()->arrLoots.begin(), u->Car()->arrLoots.end(), 0));
}

// ---------------------------------------------------------------- CarUpgrade

void CarUpgrade::Configure(const engine::Json& values) {
  const engine::json::Reader r(values, "CarUpgrade");
  for (const char* key : {"carName", "level", "set", "races", "shardsCount", "powerAnimation", "parts", "starsGO",
                          "findShards", "findShardsBtn", "quickStartBtn", "setUpBtn", "levelUpBtn", "starsUpBtn", "setUpRedAlert",
                          "lvlUpRedAlert", "starsUpRedAlert", "partInfoPanel", "setUpPanel", "levelUpPanel", "starsUpPanel"})
    paths_[key] = r.String(key, "");
  r.Read("stars", starPaths_).Read("ownedOnly", ownedPaths_);
}

void CarUpgrade::Init(WorkspaceView* view, DataManager* data) {
  workspaceView = view;
  dataManager = data;
  auto text = [this](const char* key) { return FindWidget<engine::Text>(*this, paths_[key]); };
  carName = text("carName");
  level = text("level");
  set = text("set");
  races = text("races");
  shardsCount = text("shardsCount");
  powerAnimation = FindWidget<PowerAnimation>(*this, paths_["powerAnimation"]);
  parts = FindWidget<Parts>(*this, paths_["parts"]);
  starsGO = FindObject(*this, paths_["starsGO"]);
  findShards = FindWidget<FindShards>(*this, paths_["findShards"]);
  quickStartGO = FindObject(*this, paths_["quickStartBtn"]);
  setUpBtn = FindWidget<WorkButton>(*this, paths_["setUpBtn"]);
  levelUpBtn = FindWidget<WorkButton>(*this, paths_["levelUpBtn"]);
  starsUpBtn = FindWidget<WorkButton>(*this, paths_["starsUpBtn"]);
  setUpRedAlert = FindWidget<RedAlert>(*this, paths_["setUpRedAlert"]);
  lvlUpRedAlert = FindWidget<RedAlert>(*this, paths_["lvlUpRedAlert"]);
  starsUpRedAlert = FindWidget<RedAlert>(*this, paths_["starsUpRedAlert"]);
  partInfoPanel = FindWidget<PartCraftPanel>(*this, paths_["partInfoPanel"]);
  setUpPanel = FindWidget<SetUpPanel>(*this, paths_["setUpPanel"]);
  levelUpPanel = FindWidget<LevelUpPanel>(*this, paths_["levelUpPanel"]);
  starsUpPanel = FindWidget<StarsUpPanel>(*this, paths_["starsUpPanel"]);
  stars_.clear();
  for (auto& p : starPaths_)
    if (auto* s = FindWidget<Star>(*this, p)) stars_.push_back(s);
  ownedOnly_.clear();
  for (auto& p : ownedPaths_)
    if (auto* o = FindObject(*this, p)) ownedOnly_.emplace_back(o);
  if (auto* p = partInfoPanel.Get()) p->Init(this, data);
  if (auto* p = setUpPanel.Get()) p->Init(this, data, parts.Get());
  if (auto* p = levelUpPanel.Get()) p->Init(this, data);
  if (auto* p = starsUpPanel.Get()) p->Init(this, data);
  if (auto* p = parts.Get()) p->Init(this);
  for (auto* p : std::initializer_list<engine::Component*>{partInfoPanel.Get(), setUpPanel.Get(), levelUpPanel.Get(), starsUpPanel.Get()})
    if (p) p->GetGameObject()->SetActive(false);
  Bind(engine::Ref<engine::Button>(setUpBtn ? setUpBtn->GetGameObject()->GetComponent<engine::Button>() : nullptr), &CarUpgrade::ClickSetUp);
  Bind(engine::Ref<engine::Button>(levelUpBtn ? levelUpBtn->GetGameObject()->GetComponent<engine::Button>() : nullptr), &CarUpgrade::ClickLevelUp);
  Bind(engine::Ref<engine::Button>(starsUpBtn ? starsUpBtn->GetGameObject()->GetComponent<engine::Button>() : nullptr), &CarUpgrade::ClickStarsUp);
  Bind(engine::Ref<engine::Button>(quickStartGO ? quickStartGO->GetComponent<engine::Button>() : nullptr), &CarUpgrade::QuickStartClick);
  // A car not owned reaches the loot search for its shards through the shard progress's button.
  Bind(engine::Ref<engine::Button>(FindWidget<engine::Button>(*this, paths_["findShardsBtn"])), &CarUpgrade::ClickStarsUp);
}

void CarUpgrade::Bind(const engine::Ref<engine::Button>& button, void (CarUpgrade::*method)()) {
  auto* b = button.Get();
  if (!b) return;
  engine::Ref<CarUpgrade> self(this);
  Bound bound{button, engine::Action<>([self, method] {
                if (auto* u = self.Get()) (u->*method)();
              })};
  b->onClick.Add(bound.handler);
  bound_.push_back(std::move(bound));
}

void CarUpgrade::OnDestroy() {
  for (auto& b : bound_)
    if (auto* button = b.button.Get()) button->onClick.Remove(b.handler);
  bound_.clear();
}

bool CarUpgrade::IsCarOpened() const { return carInfo && carInfo->stars > 0; }
bool CarUpgrade::IsViewLock() const { return workspaceView && workspaceView->IsViewLock(); }

bool CarUpgrade::IsSetUp() const {
  return carInfo && std::none_of(carInfo->arrLoots.begin(), carInfo->arrLoots.end(), [](int32_t f) { return f == 0; });
}

void CarUpgrade::Open(CarInfo* car) {
  carInfo = car;
  if (!car) return;
  const bool owned = IsCarOpened();
  for (auto& o : ownedOnly_)
    if (auto* g = o.Get()) g->SetActive(owned);
  for (auto* s : stars_) s->GetGameObject()->SetActive(owned);
  if (auto* g = quickStartGO.Get()) g->SetActive(owned);
  if (auto* f = findShards.Get()) f->GetGameObject()->SetActive(!owned);
  if (auto* t = shardsCount.Get()) t->GetGameObject()->SetActive(owned && car->stars < car->MaxStars());
  // The name is the car's own, not a localisation key.
  if (auto* t = carName.Get()) t->SetText(car->carNameUser);
  UpdateData(true);
  Analytics::Send(owned ? std::string("workspace_open") : "workspace_lockcar_" + std::to_string(car->Id()));
}

void CarUpgrade::UpdateData(bool isOnOpen) {
  CarInfo* car = carInfo;
  if (!car) return;
  const bool owned = IsCarOpened();
  if (auto* g = starsGO.Get()) g->SetActive(owned);
  if (!owned) {
    if (auto* f = findShards.Get()) f->UpdateData(*car);
    return;
  }
  if (auto* t = level.Get()) t->SetText(std::to_string(car->Level()));
  if (auto* t = set.Get()) t->SetText(std::to_string(car->Set() + 1));
  if (auto* t = races.Get()) t->SetText(std::to_string(car->races));
  if (auto* p = powerAnimation.Get()) p->SetValue(car->Power(), !isOnOpen);
  if (auto* p = parts.Get()) p->UpdateParts(isOnOpen);

  // Set-up: possible when every part is built, or when the missing ones can all be built now.
  int setStatus = SetUp::IsAvailable(*car) ? 1 : 0;
  std::string setTitle = std::to_string(car->Set() + 1);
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
  const int starStatus = belowMax ? (starUp ? 1 : 0) : 2;
  if (auto* b = starsUpBtn.Get()) b->UpStatus(starStatus);
  if (auto* r = starsUpRedAlert.Get()) r->Set(starUp ? 1 : 0);

  const int d = starStatus == 1 ? Menu::StarsUp::CountAvailableUpStars(*car, 0) : 0;
  for (size_t i = 0; i < stars_.size(); ++i) {
    const int idx = static_cast<int>(i);
    const bool shown = idx < car->MaxStars();
    stars_[i]->GetGameObject()->SetActive(shown);
    if (!shown) continue;
    const Star::StarStatus status = idx < car->stars                    ? Star::StarStatus::Crafted
                                    : (d > 0 && idx < car->stars + d) ? Star::StarStatus::Candidate
                                                                      : Star::StarStatus::Empty;
    stars_[i]->SetStarStatus(status, isOnOpen, idx);
  }
  if (auto* t = shardsCount.Get()) {
    t->GetGameObject()->SetActive(belowMax);
    t->SetText(std::to_string(car->Shards()) + "/" + std::to_string(Menu::StarsUp::GetShardsToUpNextStar(*car)));
  }
}

void CarUpgrade::Close() {
  for (auto* p : std::initializer_list<UpgradePanelBase*>{partInfoPanel.Get(), setUpPanel.Get(), levelUpPanel.Get(), starsUpPanel.Get()})
    if (p) p->Close();
}

void CarUpgrade::ClickLevelUp() {
  if (IsViewLock() || !IsCarOpened()) return;
  if (auto* p = levelUpPanel.Get()) p->Open(carInfo);
}

void CarUpgrade::ClickSetUp() {
  if (IsViewLock() || !IsCarOpened() || carInfo->Set() >= SetUp::kLastSet) return;
  if (auto* p = setUpPanel.Get()) p->Open(carInfo);
}

void CarUpgrade::ClickStarsUp() {
  if (IsViewLock() || !carInfo) return;
  if (IsCarOpened() && carInfo->stars >= carInfo->MaxStars()) return;  // status 2: not clickable
  if (IsCarOpened() && starsUpBtn && starsUpBtn->Status() == 1) {
    if (auto* p = starsUpPanel.Get()) p->Open(carInfo);
    return;
  }
  const int need = IsCarOpened() ? Menu::StarsUp::GetShardsToUpNextStar(*carInfo) : Menu::StarsUp::GetShardsToOpenCar(*carInfo);
  SearchLootOpen(Menu::ResType::Shard, carInfo->Id(), need);
}

void CarUpgrade::ClickOnPart(int slot, const std::string& name) {
  if (IsViewLock() || !IsCarOpened()) return;
  if (auto* core = GameCore::Instance()) core->NextStepTutorial(TutorialBase::TutorType::Radudera, 3, -1);
  if (auto* p = partInfoPanel.Get()) p->Open(slot, name, carInfo);
}

void CarUpgrade::QuickStartClick() {
  if (auto* v = workspaceView.Get()) v->OpenCompaignWindow();
}

void CarUpgrade::SetVisualCar(bool visible) {
  if (auto* v = workspaceView.Get())
    if (auto* s = v->CarScene()) s->SetEnableCar(visible);
}

void CarUpgrade::ImpulsOnCar() {
  if (auto* v = workspaceView.Get()) v->ImpulseToCar();
}

void CarUpgrade::SearchLootOpen(Menu::ResType type, int id, int count) {
  auto* v = workspaceView.Get();
  if (!v || !carInfo) return;
  const Menu::LootElement element{type, id, count};
  OpenInfoPtr info =
      engine::Hook<IWorkspaceLinks>::Get().SearchLootOpenInfo(element, carInfo->Id(), carInfo->Set(), selectedPartIndex);
  v->OpenSearchResWindow(info);
}

}  // namespace Menu::Workspace
