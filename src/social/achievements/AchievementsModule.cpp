/*
 * Connects the achievements feature to the game: its components and models, the "Achievements"
 * progress section, the handler for achievements reported as reached, and a state report. A
 * reached id goes first into the progress model, then to a notification, and last to the lobby's
 * badges. The handler keeps no state of its own and looks up the model and the UI on each call.
 */
#include "social/achievements/AchievementsModule.h"

#include "core/GameFeatures.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "data/DataManager.h"
#include "data/FeatureModels.h"
#include "engine/core/Hook.h"
#include "social/DataAchievements.h"
#include "social/achievements/AchievementView.h"
#include "social/widgets/WidgetParts.h"
#include "ui/UIManager.h"

namespace {
// An answer's "Ach" list: the achievement's progress goes to its maximum, a toast names it and
// the lobby's badges follow. An id the table does not know changes nothing and shows nothing.
class AchievementToasts : public IAchievementHandler {
 public:
  void Reached(int32_t achievementId) override {
    auto* model = Menu::Achievement::Progress();
    if (!model) {
      Logger::LogError("Achievement ", achievementId, " reached, but there is no progress model");
      return;
    }
    // Recorded before the UI is looked up, so an achievement reached outside the menu still counts
    // and only its toast is lost.
    if (!model->SetReached(achievementId)) {
      Logger::LogWarning("Achievement ", achievementId, " reached is not in the achievements table; no toast");
      return;
    }
    // The row is used below without a null test. That relies on SetReached having returned false
    // for ids outside the table, so keep the two in step.
    const auto* row = Menu::Achievement::AchievementRow(achievementId);
    auto* ui = Menu::UIManager::Instance();
    if (!ui) {
      Logger::Log("Achievement ", achievementId, " reached outside the menu; recorded without a toast");
      return;
    }
    ui->ShowNotification(::NotifyType::Achievement, Localizer::GetTextLocalize(row->KeyLocal));
    // Called for its effect on the badges; the returned value is not used.
    if (auto* lobby = ui->GetViewController(Menu::ViewType::Lobby)) lobby->GetRedAlert();
  }
};

}  // namespace

void RegisterAchievementsFeature(GameFeatures& f) {
  f.Component<Menu::Achievement::AchievementView>("Menu::Achievement::AchievementView");
  f.Component<Menu::Achievement::AchievementTab>("Menu::Achievement::AchievementTab");
  f.Component<Menu::Achievement::AchievementItem>("Menu::Achievement::AchievementItem");
  f.Component<Menu::Achievement::TopUsersTab>("Menu::Achievement::TopUsersTab");
  f.Component<Menu::Achievement::PlayerTopItem>("Menu::Achievement::PlayerTopItem");
  f.Model<Menu::Achievement::DataAchievements>("Menu::Achievement::DataAchievements");
  f.Model<Menu::Achievement::DataAchievementResults>("Menu::Achievement::DataAchievementResults");
  f.Model<Menu::Achievement::DataAchievementGet>("Menu::Achievement::DataAchievementGet");
  f.AddSection("Achievements", [](const engine::Json& progress) {
    // The model is looked up when a section arrives, not at registration, and without one the
    // section is ignored.
    if (auto* model = Menu::Achievement::Progress()) model->ParseAchievements(progress);
  });
  // data ← social: the achievements an answer reports reached.
  f.Hook([] { engine::Hook<IAchievementHandler>::Install(std::make_shared<AchievementToasts>()); });
  // The achievements screen while it is open.
  f.Report("achievements", [] {
    auto* view = Menu::Social::OpenView<Menu::Achievement::AchievementView>(Menu::ViewType::Achievement);
    // Reports a JSON null while the screen is not open.
    return view ? view->StateJson() : engine::Json(nullptr);
  });
}
