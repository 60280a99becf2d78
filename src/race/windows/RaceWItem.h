#pragma once
// One racer's row in the race windows (preparation, pause, finish, marathon): name, country,
// avatar and flag, and the racer's power or finish time.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/WidgetBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "race/missions/CarStatus.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Gameplay {

class RaceWItem : public engine::Component {
 public:
  /// The name colours by index (the windows use indices 0 to 3).
  struct Settings {
    std::vector<engine::Color> stageColors;
  };
  /// {"nameTx", "pointsAndTimeTx", "countryTx", "pointsAndTimeContainer", "powerIcon", "timeIcon",
  ///  "avaIcon", "flagIcon", "userBg": paths of the row's parts below its object; "stageColors":
  ///  [colour, ...]}
  void Configure(const engine::Json& values) override;
  const Settings& GetSettings() const { return settings_; }

  /// Shows the racer: its nickname, country, flag and avatar; the player's background and both
  /// icons hidden. isAnimate: whether the row plays its appearance animation.
  void InitElement(const CarStatus& status, bool isAnimate);
  /// The player's row: its background shows; isScale makes the row 1.08 times as large.
  void SetUser(bool isScale);
  void SetNameColor(int colorStage);
  void SetPower(int power);
  /// milliseconds
  void SetTimeFinish(int milliseconds);
  /// The name becomes the place, " - " and the nickname.
  void SetStage(int place);
  /// The part of a racer name before its first "_", then at most 17 characters.
  static std::string TruncateUserName(const std::string& name);

  /// The racer shown (none until the row is filled).
  const std::optional<CarStatus>& GetCarStatus() const { return carStatus; }
  const std::string& FullName() const { return userNameCach; }
  std::string NameText() const;
  std::string ValueText() const;

  /// The row's appearance animation (none until the widgets' animation controller exists).
  engine::Ref<engine::Component> actionController;

 private:
  /// Finds the parts on first use: a row inside a window that has never been shown has not woken,
  /// and the const readers may be first. The references it fills are mutable.
  void Bind() const { widgets_.ResolveOnce(const_cast<RaceWItem&>(*this)); }

  Settings settings_;
  mutable engine::Ref<engine::Text> nameTx, pointsAndTimeTx, countryTx;
  mutable engine::Ref<engine::RectTransform> pointsAndTimeContainer;
  mutable engine::Ref<engine::GameObject> powerIcon, timeIcon, userBg;
  mutable engine::Ref<engine::Image> avaIcon, flagIcon;
  static const Menu::WidgetTable kWidgets;
  mutable Menu::WidgetBinding widgets_{kWidgets};
  std::optional<CarStatus> carStatus;
  std::string userNameCach;
};

void HideRows(const std::vector<engine::Ref<RaceWItem>>& rows);

/// The line-up of the preparation and pause windows: the player's status in row 0 (name colour
/// 0), every rival in the next row from row 1 in the leaderboard's order (name colour 3), each
/// with its power (or power, when given); rows beyond the racers stay as they are, racers beyond
/// the rows are left out.
void FillLineUp(const std::vector<engine::Ref<RaceWItem>>& rows, const CarsLiderboard& board,
                std::optional<int> power);

}  // namespace Gameplay
