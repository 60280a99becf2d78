/*
 * Turns a racer's status into the texts, pictures and icons of one row. InitElement comes first:
 * it stores the racer and resets the row, after which SetUser, SetNameColor and either SetPower or
 * SetTimeFinish add what the particular window needs. The methods bind the parts themselves, so a
 * row can be filled while its window is still hidden. FillLineUp runs this sequence for a whole
 * leaderboard.
 */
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

// An authored colour list replaces the old one; without an array the old one stays. An unreadable
// entry becomes white instead of being dropped, which keeps later indices in place: with a bad
// second entry, the third colour is still index 2.
void RaceWItem::Configure(const engine::Json& v) {
  engine::json::Reader r(v, "RaceWItem");
  widgets_.Read(v);
  if (const auto* colours = r.Find("stageColors"); colours && colours->is_array()) {
    settings_.stageColors.clear();
    for (const auto& c : *colours) {
      auto colour = engine::json::AsColour(c);
      if (!colour) Logger::LogWarning("RaceWItem: a name colour is not a colour; white is used");
      settings_.stageColors.push_back(colour.value_or(engine::Color::White()));
    }
  }
}

const Menu::WidgetTable RaceWItem::kWidgets{"RaceWItem",
                                            {
                                                {"nameTx", &RaceWItem::nameTx, "Name"},
                                                {"pointsAndTimeTx", &RaceWItem::pointsAndTimeTx, "Value/Text"},
                                                {"countryTx", &RaceWItem::countryTx, "Country"},
                                                {"pointsAndTimeContainer", &RaceWItem::pointsAndTimeContainer, "Value"},
                                                {"powerIcon", &RaceWItem::powerIcon, "Value/PowerIcon"},
                                                {"timeIcon", &RaceWItem::timeIcon, "Value/TimeIcon"},
                                                {"avaIcon", &RaceWItem::avaIcon, "Avatar"},
                                                {"flagIcon", &RaceWItem::flagIcon, "Flag"},
                                                {"userBg", &RaceWItem::userBg, "UserBg"},
                                            }};

namespace {
// A part that is absent from the row's layout is passed over.
void Show(const engine::Ref<engine::GameObject>& part, bool on) {
  if (auto* g = part.Get()) g->SetActive(on);
}
}  // namespace

std::string RaceWItem::TruncateUserName(const std::string& name) { return RaceText::TruncateUserName(name); }

// Hides the background and both icons left from an earlier use, so it must run before SetUser,
// SetPower and SetTimeFinish, which show them. Names are shortened before escaping, so the cut
// cannot fall inside an escape.
void RaceWItem::InitElement(const CarStatus& status, bool isAnimate) {
  carStatus = status;
  // The full nickname is kept, since SetStage builds its text from it and not from the shortened
  // one on screen.
  userNameCach = status.nikName;
  Bind();
  // Names and countries come from other players: shown as written, never as mark-up.
  if (auto* t = nameTx.Get()) t->SetText(engine::Text::EscapeMarkup(TruncateUserName(status.nikName)));
  Show(userBg, false);
  Show(powerIcon, false);
  Show(timeIcon, false);
  if (auto* t = countryTx.Get()) t->SetText(engine::Text::EscapeMarkup(status.countryId));
  if (auto* img = flagIcon.Get()) img->SetSprite(status.flagIcon);
  if (auto* img = avaIcon.Get()) img->SetSprite(status.avaIcon);
  if (auto* anim = actionController.Get()) anim->SetEnabled(isAnimate);
}

void RaceWItem::SetUser(bool isScale) {
  Bind();
  Show(userBg, true);
  // The scale is set outright, not multiplied, so repeated calls do not enlarge the row further
  // and false brings it back to 1.
  const float s = isScale ? 1.08f : 1.f;
  GetTransform().SetLocalScale({s, s});
}

void RaceWItem::SetNameColor(int i) {
  Bind();
  auto* name = nameTx.Get();
  if (!name) return;
  // With four colours, 0 to 3 pass; another index leaves the name's colour as it was. The negative
  // test comes before the cast to an unsigned index.
  if (i < 0 || i >= static_cast<int>(settings_.stageColors.size())) {
    Logger::LogWarning("The racer row has no name colour ", i, " (", settings_.stageColors.size(), " authored)");
    return;
  }
  name->SetColor(settings_.stageColors[static_cast<size_t>(i)]);
}

void RaceWItem::SetPower(int power) {
  Bind();
  // Undoes the 26-unit shift that SetTimeFinish gives the same container, in case the row showed a
  // time before.
  if (auto* rt = pointsAndTimeContainer.Get()) rt->SetAnchoredPosition({0, 0});
  if (auto* t = pointsAndTimeTx.Get()) t->SetText(std::to_string(power));
  Show(powerIcon, true);
}

void RaceWItem::SetTimeFinish(int ms) {
  Bind();
  if (auto* rt = pointsAndTimeContainer.Get()) rt->SetAnchoredPosition({26, 0});
  if (auto* t = pointsAndTimeTx.Get()) t->SetText(Timer::GetTimerFormatMS(ms));
  Show(timeIcon, true);
}

// Place and nickname are shortened together, so the place uses up part of the length: "2 - " takes
// 4 of the 17 characters. Place 2 and "ann_42" give "2 - ann". Calling it again replaces the
// place, because the stored nickname has none.
void RaceWItem::SetStage(int place) {
  Bind();
  if (auto* t = nameTx.Get())
    t->SetText(engine::Text::EscapeMarkup(TruncateUserName(std::to_string(place) + " - " + userNameCach)));
}

std::string RaceWItem::NameText() const {
  Bind();
  auto* t = nameTx.Get();
  return t ? t->GetText() : std::string();
}

std::string RaceWItem::ValueText() const {
  Bind();
  auto* t = pointsAndTimeTx.Get();
  return t ? t->GetText() : std::string();
}

void HideRows(const std::vector<engine::Ref<RaceWItem>>& rows) {
  for (auto& r : rows)
    if (r) r->GetGameObject()->SetActive(false);
}

// Row 0 is kept for the player wherever the board lists them: rival, player, rival go to rows 1, 0
// and 2. On a board without a player, row 0 is not touched.
void FillLineUp(const std::vector<engine::Ref<RaceWItem>>& rows, const CarsLiderboard& board, std::optional<int> power) {
  size_t next = 1;
  for (const auto& [id, status] : board) {
    const size_t index = status.isUser ? 0 : next++;
    RaceWItem* row = index < rows.size() ? rows[index].Get() : nullptr;
    if (!row) {
      Logger::LogWarning("The window has no row ", index, " for racer ", status.nikName);
      // Goes on instead of stopping, because the player may come later in the board and still has
      // row 0.
      continue;
    }
    // InitElement goes first, as it would hide the background and power icon that the next calls
    // show.
    row->InitElement(status, true);
    if (status.isUser) row->SetUser(false);
    row->SetNameColor(status.isUser ? 0 : 3);
    row->SetPower(power.value_or(status.power));
    row->GetGameObject()->SetActive(true);
  }
}

}  // namespace Gameplay
