/*
 * Carries a pick-up from being touched to being removed. Awake resolves the configured paths, and
 * Execute hides the visual, plays the effect and leaves a routine waiting to destroy the object. A
 * skin first reads its car and skin ids from the object's name and records them, then goes through
 * the same base steps.
 */
#include "track/ItemsOnMap.h"

#include <charconv>
#include <vector>

#include "engine/anim/ParticleEmitter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/io/JsonAccess.h"
#include "track/SkinsCarSave.h"

namespace Gameplay {

namespace {
constexpr std::string_view kCtx = "item on map";

// Searches from the start after each removal, so a match formed by joining the remains goes too.
void EraseAll(std::string& s, std::string_view what) {
  for (size_t at; (at = s.find(what)) != std::string::npos;) s.erase(at, what.size());
}

std::optional<int> WholeNumber(const std::string& s) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be used up: "12" passes, while "12a", an empty text and a number too large
  // for int give none.
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}
}  // namespace

void ItemOnMapBase::Configure(const engine::Json& v) {
  visualPath_ = engine::json::GetString(v, "visualItem", {}, kCtx);
  fxPath_ = engine::json::GetString(v, "fx_take", {}, kCtx);
}

void ItemOnMapBase::Awake() {
  auto find = [&](const std::string& p) -> engine::GameObject* {
    if (p.empty()) return nullptr;
    auto* t = GetTransform().Find(p);
    if (!t) engine::Log::Warning("pick-up ", GetGameObject()->Name(), " has no object ", p);
    return t ? t->GetGameObject() : nullptr;
  };
  visualItem = find(visualPath_);
  if (auto* g = find(fxPath_)) fx_take = g->GetComponent<engine::ParticleEmitter>();
}

void ItemOnMapBase::Execute() {
  if (visualItem) visualItem->SetActive(false);
  // With no effect to wait for, the object can go at once.
  if (!fx_take) {
    engine::GameObject::Destroy(GetGameObject());
    return;
  }
  fx_take->Play(true);
  // A repeated Execute replaces the earlier wait, so only one routine is left to destroy the
  // object.
  StopRoutine(waitFx_);
  waitFx_ =
      StartRoutine([](engine::Ref<ItemOnMapBase> self, engine::Ref<engine::ParticleEmitter> fx) -> engine::Routine {
        while (fx && fx->IsAlive(true)) co_await engine::NextFrame{};
        // The item may have been destroyed while the effect was playing.
        if (self) engine::GameObject::Destroy(self->GetGameObject());
      }(engine::Ref<ItemOnMapBase>(this), fx_take));
}

std::optional<SkinOnMap::SkinRef> SkinOnMap::ParseName(const std::string& name) {
  // "Skin_car3_skin2" splits into "Skin", "car3" and "skin2", which yield car 3 and skin 2; the
  // first word is not checked.
  std::vector<std::string> parts{{}};
  for (char c : name) {
    if (c == '_') parts.emplace_back();
    else parts.back() += c;
  }
  if (parts.size() != 3) return std::nullopt;
  EraseAll(parts[1], "car");
  EraseAll(parts[2], "skin");
  auto car = WholeNumber(parts[1]);
  auto skin = WholeNumber(parts[2]);
  if (!car || !skin) return std::nullopt;
  return SkinRef{*car, *skin};
}

void SkinOnMap::Execute() {
  std::string name = GetGameObject()->Name();
  // Left in place, the suffix would make the skin part "skin2(Clone)", which is no whole number.
  EraseAll(name, "(Clone)");
  GetGameObject()->SetName(name);
  if (auto ref = ParseName(name)) {
    SkinsCarSave& save = SkinsCarSave::GetSave();
    engine::Log::Debug("skins before: ", save.ToJson());
    save.SkinOpen(ref->carId, ref->skinId);
    engine::Log::Debug("skins after: ", save.ToJson());
  } else {
    // The item is still taken; only the record is skipped.
    engine::Log::Warning("item on map has invalid name ", name, "; no skin recorded");
  }
  ItemOnMapBase::Execute();
}

}  // namespace Gameplay
