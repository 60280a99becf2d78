#include "ui/dev/DebugSaveCar.h"

#include <cmath>

#include "core/Logger.h"
#include "core/WidgetFind.h"
#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/io/Prefs.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "garage/CarDatabase.h"
#include "garage/dev/DataDebugSaveCar.h"

namespace {

void Label(const engine::Ref<engine::Text>& t, float v) {
  if (auto* l = t.Get()) l->SetText(std::to_string(static_cast<int>(v)));
}

}  // namespace

void DebugSaveCar::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "DebugSaveCar");
  r.Read("panel", panelPath_).Read("togglesParts", togglePaths_);
  static const char* const sliders[] = {"sliderAll", "sliderLevel", "sliderStars", "sliderSet"};
  static const char* const texts[] = {"txtAll", "txtLevel", "txtStars", "txtSet"};
  for (int i = 0; i < 4; ++i) r.Read(sliders[i], sliderPaths_[i]).Read(texts[i], textPaths_[i]);
  buttonPaths_.clear();
  for (const char* key : {"openButton", "closeButton", "saveButton", "levelDown", "levelUp"}) {
    std::string path;
    r.Read(key, path);
    if (!path.empty()) buttonPaths_.emplace_back(key, path);
  }
}

void DebugSaveCar::Awake() {
  auto find = [&](const std::string& path) { return path.empty() ? nullptr : engine::FindRelative(*GetGameObject(), path); };
  panel = find(panelPath_);
  for (auto& p : togglePaths_)
    if (auto* g = find(p); g && g->GetComponent<engine::Toggle>()) togglesParts.emplace_back(g->GetComponent<engine::Toggle>());
  engine::Ref<engine::Slider>* sliders[] = {&sliderAll, &sliderLevel, &sliderStars, &sliderSet};
  engine::Ref<engine::Text>* texts[] = {&txtAll, &txtLevel, &txtStars, &txtSet};
  using Handler = void (DebugSaveCar::*)();
  const Handler onChange[] = {&DebugSaveCar::OnAllChange, &DebugSaveCar::OnLevelChange, &DebugSaveCar::OnStarsChange,
                              &DebugSaveCar::OnSetChange};
  for (int i = 0; i < 4; ++i) {
    auto* gs = find(sliderPaths_[i]);
    auto* gt = find(textPaths_[i]);
    *sliders[i] = gs ? gs->GetComponent<engine::Slider>() : nullptr;
    *texts[i] = gt ? gt->GetComponent<engine::Text>() : nullptr;
    if (auto* s = sliders[i]->Get()) {
      Handler h = onChange[i];
      engine::Action<float> a([this, h](float) { (this->*h)(); });
      s->onValueChanged.Add(a);
      sliderHandlers_.emplace_back(engine::Ref<engine::Slider>(s), a);
    }
  }
  for (auto& [key, path] : buttonPaths_) {
    auto* g = find(path);
    auto* b = g ? g->GetComponent<engine::Button>() : nullptr;
    if (!b) {
      Logger::LogError("The developer car panel has no ", key, " at ", path);
      continue;
    }
    engine::Action<> a;
    if (key == "openButton") a = engine::Action<>::Bind(this, &DebugSaveCar::OpenForGarageCar);
    else if (key == "closeButton") a = engine::Action<>::Bind(this, &DebugSaveCar::Close);
    else if (key == "saveButton") a = engine::Action<>::Bind(this, &DebugSaveCar::Save);
    else if (key == "levelDown") a = engine::Action<>([this] { LevelButtunsChange(-1); });
    else a = engine::Action<>([this] { LevelButtunsChange(1); });
    b->onClick.Add(a);
    buttons_.emplace_back(engine::Ref<engine::Component>(b), a);
  }
}

void DebugSaveCar::OnDestroy() {
  for (auto& [b, a] : buttons_)
    if (auto* button = dynamic_cast<engine::Button*>(b.Get())) button->onClick.Remove(a);
  for (auto& [s, a] : sliderHandlers_)
    if (auto* slider = s.Get()) slider->onValueChanged.Remove(a);
}

std::vector<engine::Toggle*> DebugSaveCar::Toggles() const {
  std::vector<engine::Toggle*> out;
  for (auto& t : togglesParts)
    if (auto* p = t.Get()) out.push_back(p);
  return out;
}

bool DebugSaveCar::IsOpen() const {
  auto* p = panel.Get();
  return p && p->ActiveSelf();
}

void DebugSaveCar::OpenForGarageCar() {
  // The garage's own car selection is not in the game yet: the panel edits the first car the
  // player owns, else the catalogue's first car.
  auto* db = CarDatabase::Current();
  int id = 0;
  if (db)
    for (auto& car : db->carInfos)
      if (car.stars > 0 || !id) {
        id = car.Id();
        if (car.stars > 0) break;
      }
  Open(id);
}

void DebugSaveCar::Open(int id) {
  idCar = id;
  if (auto* p = panel.Get()) p->SetActive(true);
  if (auto* s = sliderAll.Get()) {
    s->SetValueWithoutNotify(static_cast<float>(engine::Prefs::GetInt(kSaveKey, 0)));
    Label(txtAll, s->Value());
  }
  UpdateDataCar();
}

void DebugSaveCar::Close() {
  if (auto* p = panel.Get()) p->SetActive(false);
}

void DebugSaveCar::UpdateDataCar() {
  auto* db = CarDatabase::Current();
  CarInfo* car = db ? db->GetCarInfoAtId(idCar) : nullptr;
  if (!car) {
    Logger::LogWarning("The developer car panel has no car ", idCar);
    return;
  }
  const auto toggles = Toggles();
  for (size_t i = 0; i < toggles.size(); ++i)
    toggles[i]->SetIsOnWithoutNotify(i < car->arrLoots.size() && car->arrLoots[i] != 0);
  auto set = [](const engine::Ref<engine::Slider>& s, const engine::Ref<engine::Text>& t, int v) {
    if (auto* slider = s.Get()) {
      slider->SetValueWithoutNotify(static_cast<float>(v));
      Label(t, slider->Value());
    }
  };
  set(sliderLevel, txtLevel, car->Level());
  set(sliderStars, txtStars, car->stars);
  set(sliderSet, txtSet, car->Set());
}

void DebugSaveCar::LevelButtunsChange(int dir) {
  if (auto* s = sliderLevel.Get()) {
    s->SetValueWithoutNotify(s->Value() + static_cast<float>(dir));
    Label(txtLevel, s->Value());
  }
}

void DebugSaveCar::OnLevelChange() {
  if (auto* s = sliderLevel.Get()) Label(txtLevel, s->Value());
}
void DebugSaveCar::OnStarsChange() {
  if (auto* s = sliderStars.Get()) Label(txtStars, s->Value());
}
void DebugSaveCar::OnSetChange() {
  if (auto* s = sliderSet.Get()) Label(txtSet, s->Value());
}

void DebugSaveCar::OnAllChange() {
  auto* all = sliderAll.Get();
  if (!all) return;
  const float overall = all->Value();
  Label(txtAll, overall);
  auto share = [&](const engine::Ref<engine::Slider>& s, const engine::Ref<engine::Text>& t) {
    if (auto* slider = s.Get()) {
      slider->SetValueWithoutNotify(slider->MaxValue() * overall / 100.f);
      Label(t, slider->Value());
    }
  };
  share(sliderLevel, txtLevel);
  share(sliderStars, txtStars);
  share(sliderSet, txtSet);
  const auto toggles = Toggles();
  const int on = static_cast<int>(std::floor(overall * static_cast<float>(toggles.size()))) / 100;
  for (size_t i = 0; i < toggles.size(); ++i) toggles[i]->SetIsOnWithoutNotify(static_cast<int>(i) < on);
}

int DebugSaveCar::PartMask() const {
  int mask = 0;
  const auto toggles = Toggles();
  for (size_t i = 0; i < toggles.size(); ++i)
    if (toggles[i]->IsOn()) mask |= 1 << i;
  return mask;
}

void DebugSaveCar::Save() {
  const int mask = PartMask();
  if (auto* s = sliderAll.Get()) engine::Prefs::SetInt(kSaveKey, static_cast<int>(s->Value()));
  auto* dm = DataManager::Instance();
  auto* model = dm ? dm->GetDataModel<DataDebugSaveCar>() : nullptr;
  if (!model) {
    Logger::LogError("No developer car model; nothing is sent");
    return;
  }
  auto value = [](const engine::Ref<engine::Slider>& s) { return s.Get() ? s.Get()->Value() : 0.f; };
  engine::Ref<DebugSaveCar> self(this);
  model->LoadData(DataCallback([self](IData*) {
                    if (auto* p = self.Get()) p->Close();
                  }),
                  {idCar, value(sliderLevel), value(sliderStars), value(sliderSet), mask});
}
