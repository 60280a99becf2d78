#include "modes/quests/QuestsModule.h"

#include "core/GameFeatures.h"
#include "data/DataManager.h"
#include "data/FeatureModels.h"
#include "engine/core/Json.h"
#include "modes/DataQuest7Week.h"
#include "modes/DataTextQuest.h"
#include "modes/quests/Quest7Week.h"
#include "modes/quests/TextQuestView.h"
#include "ui/ViewReport.h"

namespace {
engine::Json QuestsReport() {
  auto* dm = DataManager::Instance();
  auto* quests = dm ? dm->GetDataModel<DataTextQuest>() : nullptr;
  if (!quests) return nullptr;
  engine::Json list = engine::Json::array();
  for (const auto& q : quests->tQuests)
    list.push_back({{"id", q->id}, {"progress", q->Progress()}, {"max", q->progressMax}, {"finished", q->isFinish}});
  return {{"resetTime", quests->endQuestsTime}, {"list", list}};
}

}  // namespace

void RegisterQuestsFeature(GameFeatures& f) {
  f.Model<DataTextQuest>("DataTextQuest");
  f.Model<DataTextQuestComplete>("DataTextQuestComplete");
  f.Model<DataTextQuestProgress>("DataTextQuestProgress");
  f.Section<DataTextQuest>("Quests");
  // the quests screen and the seven-day quest
  f.Component<Menu::TextQuest::TextQuestView>("Menu::TextQuest::TextQuestView");
  f.Component<Menu::TextQuest::TextQuests>("Menu::TextQuest::TextQuests");
  f.Component<Menu::TextQuest::TextQuestItem>("Menu::TextQuest::TextQuestItem");
  f.Component<Menu::TextQuest::PropertyTQuestItem>("Menu::TextQuest::PropertyTQuestItem");
  f.Component<Menu::TextQuest::Quest7Week>("Menu::TextQuest::Quest7Week");
  f.Component<Menu::TextQuest::Quest7WeekItem>("Menu::TextQuest::Quest7WeekItem");
  f.Model<DataQuest7Week>("DataQuest7Week");
  f.Model<DataQuest7WeekTake>("DataQuest7WeekTake");
  f.Section<DataQuest7Week>("WeekQuest");
  // Today's quests: the reset time and each quest's progress, target and state.
  f.Report("quests", &QuestsReport);
  // The quests screen: its rows in display order, the info panel, the countdown and the week.
  f.Report("questsScreen", &Menu::ViewReport<Menu::TextQuest::TextQuestView, Menu::ViewType::TextQuest>);
}
