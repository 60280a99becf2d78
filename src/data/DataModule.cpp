/*
 * Joins the data layer to the game. RegisterDataFeature declares the components, the models and
 * the handlers of the user-data sections, and installs three adapters through which the core
 * reaches this layer without depending on it. The adapters have no fields and look up what they
 * need on each call, so they can be installed before the registry exists.
 */
#include "data/DataModule.h"

#include "core/AnalyticBase.h"
#include "core/GameCore.h"
#include "core/GameSettings.h"
#include "core/Logger.h"
#include "data/CarTables.h"
#include "data/DataAnalyticServer.h"
#include "data/DataEnergy.h"
#include "data/DataIngredients.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "data/DataPing.h"
#include "data/DataPlayerInit.h"
#include "data/DataSaves.h"
#include "data/DataUserData.h"
#include "data/FeatureModels.h"
#include "data/StaticLoaders.h"
#include "engine/core/Hook.h"
#include "net/RequestController.h"

namespace {

// core ← data: the registry of data models lives on the game core's object, next to the
// analytics and the localisation.
class CoreDataRegistry : public IGameCoreData {
 public:
  void InitDataManager(GameCore& core) override {
    auto* g = core.GetGameObject();
    auto* dm = g->GetComponent<DataManager>();
    // DataManager is also declared as a component below, so an existing one is reused and a second
    // registry is avoided.
    if (!dm) dm = g->AddComponent<DataManager>();
    // Repeating this is harmless to the models, because Init returns early once it has run.
    dm->Init();  // creates the models in the game's order
  }
};

// core ← data: the player's settings record goes to the server through its model, and the car
// formulas come from their static table.
class ServerSettingsStore : public IGameSettingsStore {
 public:
  void SaveRecord(const std::string& json) override { DataSaves::SaveRecord(json); }
  // Answers null while the registry or its table does not exist. A formula that is found belongs
  // to the table, so the caller must not delete it.
  const Database::CarFormulasInfo* FindFormula(int32_t id) override {
    auto* dm = DataManager::Instance();
    return dm && dm->carParameterFormulaDatabase ? dm->carParameterFormulaDatabase->Find(id) : nullptr;
  }
};

// core ← net, data: the analytics batches reach the server through the transport and their model.
class ServerAnalyticsUploader : public IAnalyticsUploader {
 public:
  // Needs the transport, a non-empty analytics host prefix and the registry. It does not check for
  // the model itself, which is why Upload does.
  bool IsReady() override {
    auto* rc = RequestController::Instance();
    return rc && !rc->HostPrefixAnalitic().empty() && DataManager::Instance();
  }
  void Upload(const std::string& batch) override {
    auto* dm = DataManager::Instance();
    auto* model = dm ? dm->GetDataModel<DataAnalyticServer>() : nullptr;
    // The whole batch travels as a single request argument, and no callback is passed, so the
    // uploader does not learn the outcome.
    if (model) model->LoadData(nullptr, {batch});
    else Logger::LogError("No analytics model; a batch of events is lost");
  }
};

}  // namespace

void RegisterDataFeature(GameFeatures& f) {
  f.Component<RequestController>("RequestController");
  f.Component<DataManager>("DataManager");

  // The registry initialises models in registration order and lets the earlier of two rival reward
  // handlers win, so the sequence of these calls matters. The strings serve only for listings and
  // log lines; lookup goes by type.
  f.Model<DataPlayerInit>("DataPlayerInit");
  f.Model<DataUserData>("DataUserData");
  f.Model<DataMoney>("DataMoney");
  f.Model<DataEnergy>("DataEnergy");
  f.Model<DataMain>("DataMain");
  f.Model<DataAnalyticServer>("DataAnalyticServer");
  f.Model<DataSaves>("DataSaves");
  f.Model<DataIngredients>("DataIngredients");
  f.Model<DataPing>("DataPing");
  f.Model<DataRewardConfirm>("DataRewardConfirm");
  // the static-table loaders
  f.Model<Menu::Static::DataCompaignLootOnceSettings>("Menu::Static::DataCompaignLootOnceSettings");
  f.Model<DataCompaignGiftPassSettings>("DataCompaignGiftPassSettings");
  f.Model<DataCompaignPriceTriesResetSettings>("DataCompaignPriceTriesResetSettings");
  f.Model<Menu::SearchIngr::DataCompaignRewardSettings>("Menu::SearchIngr::DataCompaignRewardSettings");
  f.Model<Menu::SearchIngr::DataCompainReqSettings>("Menu::SearchIngr::DataCompainReqSettings");
  f.Model<Menu::Static::DataCompainLevelStatSettings>("Menu::Static::DataCompainLevelStatSettings");
  f.Model<DataCarStaticSettings>("DataCarStaticSettings");
  f.Model<DataLevelUpPriceSettings>("DataLevelUpPriceSettings");
  f.Model<DataSetUpPriceSettings>("DataSetUpPriceSettings");
  f.Model<DataStarsUpPriceSettings>("DataStarsUpPriceSettings");
  f.Model<DataCraftPartSettings>("DataCraftPartSettings");
  f.Model<DataEventStaticSettings>("DataEventStaticSettings");
  f.Model<DataTournamentSettings>("DataTournamentSettings");
  f.Model<DataAchievementSettings>("DataAchievementSettings");
  f.Model<DataUserUpSettings>("DataUserUpSettings");
  f.Model<DataChestSettings>("DataChestSettings");
  f.Model<Menu::Static::DataShopSettings>("Menu::Static::DataShopSettings");
  f.Model<DataShareInviteLootSettings>("DataShareInviteLootSettings");
  f.Model<DataCarParameterFormulaSettings>("DataCarParameterFormulaSettings");
  f.Model<DataMarathonSettings>("DataMarathonSettings");
  f.Model<Menu::Static::DataQuest7WeekSettings>("Menu::Static::DataQuest7WeekSettings");
  f.Model<Menu::Static::DataSkinsSettings>("Menu::Static::DataSkinsSettings");

  // The names are keys of the user data, and the models look for the same keys when they parse.
  f.Section<DataMoney>("Resources");
  f.Section<DataEnergy>("Energy");
  // Ingredients need their own handler because the start-up section must reach the overload with
  // isOnInit true, which clears old counts and skips the comparison with the server.
  f.AddSection("Ingredients", [](const engine::Json& argument) {
    // Looked up when the section arrives, since the registry need not exist yet when this handler
    // is added.
    auto* dm = DataManager::Instance();
    if (auto* m = dm ? dm->GetDataModel<DataIngredients>() : nullptr) m->ParseJson(argument, true);
  });

  f.Hook([] {
    engine::Hook<IGameCoreData>::Install(std::make_shared<CoreDataRegistry>());
    engine::Hook<IGameSettingsStore>::Install(std::make_shared<ServerSettingsStore>());
    engine::Hook<IAnalyticsUploader>::Install(std::make_shared<ServerAnalyticsUploader>());
  });
}
