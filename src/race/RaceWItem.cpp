/*
 * Fills one racer row of a race window from a CarStatus and lays a whole line-up out over several
 * rows. Widget paths and name colours come in through Configure, and Bind turns the paths into
 * widget references once. InitElement sets a row back to a plain state, after which SetUser,
 * SetNameColor, SetPower, SetTimeFinish and SetStage add to it. The free functions work on lists
 * of rows: FindRows collects them, HideRows switches them off, and FillLineUp fills and shows one
 * for each racer, with row 0 kept for the player.
 */
#include "race/RaceWItem.h"

#include "core/Logger.h"
#include "core/Timer.h"
#include "core/WidgetFind.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "race/RaceText.h"

namespace Gameplay {

namespace {
using Menu::FindWidget;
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
    // A given list replaces the previous colours as a whole. An entry that is not a colour is
    // skipped and the later ones move down: if the second of four fails, the third gets index 1.
    settings_.stageColors.clear();
    for (const auto& c : *colours)
      if (auto colour = engine::json::AsColour(c)) settings_.stageColors.push_back(*colour);
  }
}

void RaceWItem::Awake() { Bind(); }

void RaceWItem::Bind() {
  // It may sit in a window that is authored hidden: the parts are found before the first use
  // rather than when the object first shows.
  if (bound_) return;
  // Set before the lookups, so a widget that was not found is not searched for again. That is why
  // the setters check their widgets before use.
  bound_ = true;
  nameTx = FindWidget<engine::Text>(*this, settings_.nameTx);
  pointsAndTimeTx = FindWidget<engine::Text>(*this, settings_.pointsAndTimeTx);
  countryTx = FindWidget<engine::Text>(*this, settings_.countryTx);
  pointsAndTimeContainer = FindWidget<engine::RectTransform>(*this, settings_.pointsAndTimeContainer);
  powerIcon = FindWidget<engine::Image>(*this, settings_.powerIcon);
  timeIcon = FindWidget<engine::Image>(*this, settings_.timeIcon);
  avaIcon = FindWidget<engine::Image>(*this, settings_.avaIcon);
  flagIcon = FindWidget<engine::Image>(*this, settings_.flagIcon);
  userBg = FindWidget<engine::Image>(*this, settings_.userBg);
}

std::string RaceWItem::TruncateUserName(const std::string& name) { return RaceText::TruncateUserName(name); }

void RaceWItem::InitElement(const CarStatus& status, bool) {
  Bind();
  carStatus = status;
  // The full name is kept because SetStage builds its text from it, not from the shortened text on
  // screen.
  userNameCach = status.nikName;
  // Shortening comes before escaping, so the cut can't fall inside an escape sequence.
  if (nameTx) nameTx->SetText(engine::Text::EscapeMarkup(TruncateUserName(status.nikName)));
  Show(userBg.Get(), false);
  // Both icons go off here since SetPower and SetTimeFinish each switch on only their own. A row
  // that changes from one to the other needs InitElement in between, or both icons show.
  Show(powerIcon.Get(), false);
  Show(timeIcon.Get(), false);
  if (countryTx) countryTx->SetText(engine::Text::EscapeMarkup(status.countryId));
  // Without a flag nothing is shown; without an avatar the template's own picture stays.
  if (flagIcon) {
    flagIcon->SetSprite(status.flagIcon);
    Show(flagIcon.Get(), !status.flagIcon.empty());
  }
  if (avaIcon && !status.avaIcon.empty()) avaIcon->SetSprite(status.avaIcon);
}

void RaceWItem::SetUser(bool isScale) {
  Bind();
  Show(userBg.Get(), true);
  const float s = isScale ? 1.08f : 1.f;
  GetTransform().SetLocalScale({s, s});
}

void RaceWItem::SetNameColor(int i) {
  Bind();
  if (!nameTx) return;
  // An index outside the list leaves the current colour in place and logs a warning.
  if (i < 0 || i >= static_cast<int>(settings_.stageColors.size())) {
    Logger::LogWarning("The racer row has no name colour ", i);
    return;
  }
  nameTx->SetColor(settings_.stageColors[static_cast<size_t>(i)]);
}

void RaceWItem::SetPower(int power) {
  Bind();
  if (pointsAndTimeContainer) pointsAndTimeContainer->SetAnchoredPosition({0, 0});
  if (pointsAndTimeTx) pointsAndTimeTx->SetText(std::to_string(power));
  Show(powerIcon.Get(), true);
}

void RaceWItem::SetTimeFinish(int ms) {
  Bind();
  if (pointsAndTimeContainer) pointsAndTimeContainer->SetAnchoredPosition({26, 0});
  if (pointsAndTimeTx) pointsAndTimeTx->SetText(Timer::GetTimerFormatMS(ms));
  Show(timeIcon.Get(), true);
}

void RaceWItem::SetStage(int place) {
  Bind();
  // The place is part of the string that is shortened, so it uses up some of the name's room.
  // Starting from the stored name keeps repeated calls from stacking places: 3 and then 2 gives "2
  // - name".
  if (nameTx) nameTx->SetText(engine::Text::EscapeMarkup(TruncateUserName(std::to_string(place) + " - " + userNameCach)));
}

// A path without a row is left out, so positions in the result can differ from those in paths:
// with the second of three missing, the third lands at index 1. The first path should be the
// player's row, as FillLineUp uses index 0 for it.
std::vector<engine::Ref<RaceWItem>> FindRows(const engine::Component& owner, const std::vector<std::string>& paths) {
  std::vector<engine::Ref<RaceWItem>> rows;
  for (const auto& p : paths) {
    auto* row = FindWidget<RaceWItem>(owner, p);
    if (row) rows.emplace_back(row);
    else Logger::LogWarning(owner.GetGameObject()->Name(), " has no racer row ", p);
  }
  return rows;
}

void HideRows(const std::vector<engine::Ref<RaceWItem>>& rows) {
  for (const auto& row : rows)
    if (row) row->GetGameObject()->SetActive(false);
}

void FillLineUp(const std::vector<engine::Ref<RaceWItem>>& rows, const CarsLiderboard& board,
                std::optional<int> power) {
  size_t next = 1;
  for (const auto& [id, st] : board) {
    // Opponents take rows 1, 2, ... in board order, wherever the player stands: opponent, player,
    // opponent fill rows 1, 0, 2. A racer without a row still uses up its number. Rows beyond the
    // board are left as they are.
    const size_t index = st.isUser ? 0 : next++;
    RaceWItem* row = index < rows.size() ? rows[index].Get() : nullptr;
    if (!row) {
      Logger::LogWarning("The window has no row ", index, " for ", st.nikName);
      continue;
    }
    row->InitElement(st, true);
    if (st.isUser) row->SetUser(false);
    row->SetNameColor(st.isUser ? 0 : 3);
    // A given power is shown for every racer in place of its own.
    row->SetPower(power.value_or(st.power));
    row->GetGameObject()->SetActive(true);
  }
}

// An empty result can mean either a missing widget or an empty text.
std::string RaceWItem::NameText() const { return nameTx ? nameTx->GetText() : std::string(); }
std::string RaceWItem::ValueText() const { return pointsAndTimeTx ? pointsAndTimeTx->GetText() : std::string(); }

}  // namespace Gameplay
