/*
 * Shows one car's values on sliders and part toggles, lets them be changed, and sends the result
 * through a data model. Awake finds the widgets and subscribes to the sliders, Open picks the car
 * and fills the widgets from the database, and Save collects them again. Edits live in the widgets
 * alone until Save. Code that moves a slider does so without notifying, so no handler runs in turn
 * and the code refreshes the label itself.
 */
#include "ui/dev/DebugSaveCar.h"

#include <cmath>

#include "core/Logger.h"
#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "garage/CarDatabase.h"
#include "garage/dev/DataDebugSaveCar.h"

namespace {

// The cast drops the fraction, so 4.9 shows as "4"; an empty text reference is skipped.
void Label(const engine::Ref<engine::Text>& t, float v) {
  if (auto* l = t.Get()) l->SetText(std::to_string(static_cast<int>(v)));
}

}  // namespace

// The panel's parts may sit beside the component.
const Menu::WidgetTable DebugSaveCar::kWidgets{
    "DebugSaveCar",
    {
        {"panel", &DebugSaveCar::panel, "", Menu::WidgetFlags::Relative},
        {"togglesParts", &DebugSaveCar::togglesParts, "", Menu::WidgetFlags::Relative | Menu::WidgetFlags::IfPresent},
        {"sliderAll", &DebugSaveCar::sliderAll, "", Menu::WidgetFlags::Relative},
        {"sliderLevel", &DebugSaveCar::sliderLevel, "", Menu::WidgetFlags::Relative},
        {"sliderStars", &DebugSaveCar::sliderStars, "", Menu::WidgetFlags::Relative},
        {"sliderSet", &DebugSaveCar::sliderSet, "", Menu::WidgetFlags::Relative},
        {"txtAll", &DebugSaveCar::txtAll, "", Menu::WidgetFlags::Relative},
        {"txtLevel", &DebugSaveCar::txtLevel, "", Menu::WidgetFlags::Relative},
        {"txtStars", &DebugSaveCar::txtStars, "", Menu::WidgetFlags::Relative},
        {"txtSet", &DebugSaveCar::txtSet, "", Menu::WidgetFlags::Relative},
        Menu::OnClick("openButton", &DebugSaveCar::OpenForGarageCar, "", Menu::WidgetFlags::Relative),
        Menu::OnClick("closeButton", &DebugSaveCar::Close, "", Menu::WidgetFlags::Relative),
        Menu::OnClick("saveButton", &DebugSaveCar::Save, "", Menu::WidgetFlags::Relative),
        Menu::OnClick("levelDown", &DebugSaveCar::LevelButtunsChange, "", -1).With(Menu::WidgetFlags::Relative),
        Menu::OnClick("levelUp", &DebugSaveCar::LevelButtunsChange, "", 1).With(Menu::WidgetFlags::Relative),
    }};

void DebugSaveCar::Configure(const engine::Json& v) { widgets_.Read(v); }

// Resolve has to run first: the slider references read just below are filled by it.
void DebugSaveCar::Awake() {
  widgets_.Resolve(*this);
  // The handlers hold a reference instead of this, so a slider that fires after the component is
  // gone finds nothing to call.
  engine::Ref<DebugSaveCar> self(this);
  using Handler = void (DebugSaveCar::*)();
  const std::pair<engine::Slider*, Handler> onChange[] = {{sliderAll.Get(), &DebugSaveCar::OnAllChange},
                                                          {sliderLevel.Get(), &DebugSaveCar::OnLevelChange},
                                                          {sliderStars.Get(), &DebugSaveCar::OnStarsChange},
                                                          {sliderSet.Get(), &DebugSaveCar::OnSetChange}};
  for (auto [slider, h] : onChange) {
    if (!slider) continue;
    // The new value passed in is ignored, since each handler reads its slider directly.
    engine::Action<float> a([self, h](float) {
      if (auto* o = self.Get()) (o->*h)();
    });
    slider->onValueChanged.Add(a);
    // Kept as a pair so that OnDestroy can hand the same action back to the same slider.
    sliderHandlers_.emplace_back(engine::Ref<engine::Slider>(slider), a);
  }
}

// A slider may be destroyed before the panel, so each reference is checked before its handler is
// removed.
void DebugSaveCar::OnDestroy() {
  for (auto& [s, a] : sliderHandlers_)
    if (auto* slider = s.Get()) slider->onValueChanged.Remove(a);
}

// Empty references are left out, so callers need no null checks. The order of the result matters:
// PartMask turns a toggle's position into its bit.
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
  // 0 stands for "nothing chosen yet", which lets the first car in as the fallback. With unowned
  // cars 3 and 4 followed by owned car 5, id becomes 3, stays 3, then becomes 5 and the loop ends.
  int id = 0;
  if (db)
    for (auto& car : db->carInfos)
      if (car.stars > 0 || !id) {
        id = car.Id();
        if (car.stars > 0) break;
      }
  Open(id);
}

// The panel is shown before the car is looked up, so it opens even when the id is unknown.
void DebugSaveCar::Open(int id) {
  idCar = id;
  if (auto* p = panel.Get()) p->SetActive(true);
  if (auto* s = sliderAll.Get()) {
    // Set silently, as a notification would run OnAllChange and spread the remembered value over
    // the other sliders.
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
  // An unknown id leaves the toggles and the three sliders as they were.
  if (!car) {
    Logger::LogWarning("The developer car panel has no car ", idCar);
    return;
  }
  const auto toggles = Toggles();
  // Toggles beyond the car's slots are switched off instead of reading past the array.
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

// The buttons pass -1 or 1. The label takes the value back from the slider, so it shows what the
// slider accepted.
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

// At 50, a slider with a maximum of 80 goes to 40, and three of six toggles turn on.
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
  // Rounds down in whole toggles: with six of them, 99 gives 594 / 100 = 5, so the last one needs
  // the full 100.
  const int on = static_cast<int>(std::floor(overall * static_cast<float>(toggles.size()))) / 100;
  for (size_t i = 0; i < toggles.size(); ++i) toggles[i]->SetIsOnWithoutNotify(static_cast<int>(i) < on);
}

// With the first and third toggles on, the mask is 1 + 4 = 5.
int DebugSaveCar::PartMask() const {
  int mask = 0;
  const auto toggles = Toggles();
  for (size_t i = 0; i < toggles.size(); ++i)
    if (toggles[i]->IsOn()) mask |= 1 << i;
  return mask;
}

void DebugSaveCar::Save() {
  const int mask = PartMask();
  // Stored ahead of the model check, so the slider position is remembered even when nothing can be
  // sent.
  if (auto* s = sliderAll.Get()) engine::Prefs::SetInt(kSaveKey, static_cast<int>(s->Value()));
  auto* dm = DataManager::Instance();
  auto* model = dm ? dm->GetDataModel<DataDebugSaveCar>() : nullptr;
  if (!model) {
    Logger::LogError("No developer car model; nothing is sent");
    return;
  }
  // A slider that was not found is sent as 0.
  auto value = [](const engine::Ref<engine::Slider>& s) { return s.Get() ? s.Get()->Value() : 0.f; };
  engine::Ref<DebugSaveCar> self(this);
  // The answer's data is not looked at: the panel closes whenever the callback runs, provided it
  // still exists by then.
  model->LoadData(DataCallback([self](IData*) {
                    if (auto* p = self.Get()) p->Close();
                  }),
                  {idCar, value(sliderLevel), value(sliderStars), value(sliderSet), mask});
}
