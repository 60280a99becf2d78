#include "race/windows/RaceWItem.h"

#include "core/Logger.h"
#include "core/Timer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "race/hud/RaceText.h"

namespace Gameplay {

void RaceWItem::Configure(const engine::Json& v) {
  engine::json::Reader r(v, "RaceWItem");
  r.Read("nameTx", settings_.nameTx)
      .Read("pointsAndTimeTx", settings_.pointsAndTimeTx)
      .Read("countryTx", settings_.countryTx)
      .Read("pointsAndTimeContainer", settings_.pointsAndTimeContainer)
      .Read("powerIcon", settings_.powerIcon)
      .Read("timeIcon", settings_.timeIcon)
      .Read("avaIcon", settings_.avaIcon)
      .Read("flagIcon", settings_.flagIcon)
      .Read("userBg", settings_.userBg);
  if (const auto* colours = r.Find("stageColors"); colours && colours->is_array()) {
    settings_.stageColors.clear();
    for (const auto& c : *colours) {
      auto colour = engine::json::AsColour(c);
      if (!colour) Logger::LogWarning("RaceWItem: a name colour is not a colour; white is used");
      settings_.stageColors.push_back(colour.value_or(engine::Color::White()));
    }
  }
}

// Parts are looked up when used: a row inside a window that has never been shown has not woken.
template <class T>
T* RaceWItem::Part(const std::string& path) const {
  auto* t = path.empty() ? nullptr : GetTransform().Find(path);
  return t ? t->GetGameObject()->GetComponent<T>() : nullptr;
}

void RaceWItem::Show(const std::string& path, bool on) const {
  if (auto* t = path.empty() ? nullptr : GetTransform().Find(path)) t->GetGameObject()->SetActive(on);
}

std::string RaceWItem::TruncateUserName(const std::string& name) { return RaceText::TruncateUserName(name); }

void RaceWItem::InitElement(const CarStatus& status, bool isAnimate) {
  carStatus = status;
  userNameCach = status.nikName;
  // Names and countries come from other players: shown as written, never as mark-up.
  if (auto* t = Part<engine::Text>(settings_.nameTx)) t->SetText(engine::Text::EscapeMarkup(TruncateUserName(status.nikName)));
  Show(settings_.userBg, false);
  Show(settings_.powerIcon, false);
  Show(settings_.timeIcon, false);
  if (auto* t = Part<engine::Text>(settings_.countryTx)) t->SetText(engine::Text::EscapeMarkup(status.countryId));
  if (auto* img = Part<engine::Image>(settings_.flagIcon)) img->SetSprite(status.flagIcon);
  if (auto* img = Part<engine::Image>(settings_.avaIcon)) img->SetSprite(status.avaIcon);
  if (auto* anim = actionController.Get()) anim->SetEnabled(isAnimate);
}

void RaceWItem::SetUser(bool isScale) {
  Show(settings_.userBg, true);
  const float s = isScale ? 1.08f : 1.f;
  GetTransform().SetLocalScale({s, s});
}

void RaceWItem::SetNameColor(int i) {
  auto* name = Part<engine::Text>(settings_.nameTx);
  if (!name) return;
  if (i < 0 || i >= static_cast<int>(settings_.stageColors.size())) {
    Logger::LogWarning("The racer row has no name colour ", i, " (", settings_.stageColors.size(), " authored)");
    return;
  }
  name->SetColor(settings_.stageColors[static_cast<size_t>(i)]);
}

void RaceWItem::SetPower(int power) {
  if (auto* rt = Part<engine::RectTransform>(settings_.pointsAndTimeContainer)) rt->SetAnchoredPosition({0, 0});
  if (auto* t = Part<engine::Text>(settings_.pointsAndTimeTx)) t->SetText(std::to_string(power));
  Show(settings_.powerIcon, true);
}

void RaceWItem::SetTimeFinish(int ms) {
  if (auto* rt = Part<engine::RectTransform>(settings_.pointsAndTimeContainer)) rt->SetAnchoredPosition({26, 0});
  if (auto* t = Part<engine::Text>(settings_.pointsAndTimeTx)) t->SetText(Timer::GetTimerFormatMS(ms));
  Show(settings_.timeIcon, true);
}

void RaceWItem::SetStage(int place) {
  if (auto* t = Part<engine::Text>(settings_.nameTx))
    t->SetText(engine::Text::EscapeMarkup(TruncateUserName(std::to_string(place) + " - " + userNameCach)));
}

std::string RaceWItem::NameText() const {
  auto* t = Part<engine::Text>(settings_.nameTx);
  return t ? t->GetText() : std::string();
}

std::string RaceWItem::ValueText() const {
  auto* t = Part<engine::Text>(settings_.pointsAndTimeTx);
  return t ? t->GetText() : std::string();
}

std::vector<engine::Ref<RaceWItem>> FindRows(const engine::Component& owner, const std::vector<std::string>& paths) {
  std::vector<engine::Ref<RaceWItem>> rows;
  for (const auto& p : paths) {
    auto* t = owner.GetTransform().Find(p);
    auto* row = t ? t->GetGameObject()->GetComponent<RaceWItem>() : nullptr;
    if (row) rows.emplace_back(row);
    else Logger::LogError(owner.Name(), ": no racer row at '", p, "'");
  }
  return rows;
}

void HideRows(const std::vector<engine::Ref<RaceWItem>>& rows) {
  for (auto& r : rows)
    if (r) r->GetGameObject()->SetActive(false);
}

void FillLineUp(const std::vector<engine::Ref<RaceWItem>>& rows, const CarsLiderboard& board, std::optional<int> power) {
  size_t next = 1;
  for (const auto& [id, status] : board) {
    const size_t index = status.isUser ? 0 : next++;
    RaceWItem* row = index < rows.size() ? rows[index].Get() : nullptr;
    if (!row) {
      Logger::LogWarning("The window has no row ", index, " for racer ", status.nikName);
      continue;
    }
    row->InitElement(status, true);
    if (status.isUser) row->SetUser(false);
    row->SetNameColor(status.isUser ? 0 : 3);
    row->SetPower(power.value_or(status.power));
    row->GetGameObject()->SetActive(true);
  }
}

}  // namespace Gameplay
