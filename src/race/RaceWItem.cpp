#include "race/RaceWItem.h"

#include "core/Logger.h"
#include "core/Timer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "race/RaceText.h"

namespace Gameplay {

namespace {
template <class T>
T* Part(const engine::Component& owner, const std::string& path) {
  auto* t = path.empty() ? nullptr : owner.GetTransform().Find(path);
  return t ? t->GetGameObject()->GetComponent<T>() : nullptr;
}
void Show(engine::Component* c, bool on) {
  if (c) c->GetGameObject()->SetActive(on);
}
}  // namespace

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
    for (const auto& c : *colours)
      if (auto colour = engine::json::AsColour(c)) settings_.stageColors.push_back(*colour);
  }
}

void RaceWItem::Awake() {
  nameTx = Part<engine::Text>(*this, settings_.nameTx);
  pointsAndTimeTx = Part<engine::Text>(*this, settings_.pointsAndTimeTx);
  countryTx = Part<engine::Text>(*this, settings_.countryTx);
  pointsAndTimeContainer = Part<engine::RectTransform>(*this, settings_.pointsAndTimeContainer);
  powerIcon = Part<engine::Image>(*this, settings_.powerIcon);
  timeIcon = Part<engine::Image>(*this, settings_.timeIcon);
  avaIcon = Part<engine::Image>(*this, settings_.avaIcon);
  flagIcon = Part<engine::Image>(*this, settings_.flagIcon);
  userBg = Part<engine::Image>(*this, settings_.userBg);
}

std::string RaceWItem::TruncateUserName(const std::string& name) { return RaceText::TruncateUserName(name); }

void RaceWItem::InitElement(const CarStatus& status, bool) {
  carStatus = status;
  userNameCach = status.nikName;
  if (nameTx) nameTx->SetText(engine::Text::EscapeMarkup(TruncateUserName(status.nikName)));
  Show(userBg.Get(), false);
  Show(powerIcon.Get(), false);
  Show(timeIcon.Get(), false);
  if (countryTx) countryTx->SetText(engine::Text::EscapeMarkup(status.countryId));
  if (flagIcon) flagIcon->SetSprite(status.flagIcon);
  if (avaIcon) avaIcon->SetSprite(status.avaIcon);
}

void RaceWItem::SetUser(bool isScale) {
  Show(userBg.Get(), true);
  const float s = isScale ? 1.08f : 1.f;
  GetTransform().SetLocalScale({s, s});
}

void RaceWItem::SetNameColor(int i) {
  if (!nameTx) return;
  if (i < 0 || i >= static_cast<int>(settings_.stageColors.size())) {
    Logger::LogWarning("The racer row has no name colour ", i);
    return;
  }
  nameTx->SetColor(settings_.stageColors[static_cast<size_t>(i)]);
}

void RaceWItem::SetPower(int power) {
  if (pointsAndTimeContainer) pointsAndTimeContainer->SetAnchoredPosition({0, 0});
  if (pointsAndTimeTx) pointsAndTimeTx->SetText(std::to_string(power));
  Show(powerIcon.Get(), true);
}

void RaceWItem::SetTimeFinish(int ms) {
  if (pointsAndTimeContainer) pointsAndTimeContainer->SetAnchoredPosition({26, 0});
  if (pointsAndTimeTx) pointsAndTimeTx->SetText(Timer::GetTimerFormatMS(ms));
  Show(timeIcon.Get(), true);
}

void RaceWItem::SetStage(int place) {
  if (nameTx) nameTx->SetText(engine::Text::EscapeMarkup(TruncateUserName(std::to_string(place) + " - " + userNameCach)));
}

std::string RaceWItem::NameText() const { return nameTx ? nameTx->GetText() : std::string(); }
std::string RaceWItem::ValueText() const { return pointsAndTimeTx ? pointsAndTimeTx->GetText() : std::string(); }

}  // namespace Gameplay
