/*
 * Owns the static tables and the data models and answers lookups by model type, reward kind or
 * server key. Init runs once: it loads the tables, registers the models, sorts out which of them
 * handle rewards or static tables, and only then initialises each model. The lookup lists hold
 * borrowed pointers to models that the registry owns. Features in higher layers plug in through
 * the registration function and the hooks, so this code needs no knowledge of them.
 */
#include "data/DataManager.h"

#include <cstdlib>

#include "core/Logger.h"
#include "data/AvatarImagesDatabase.h"
#include "data/CampaignTables.h"
#include "data/CarTables.h"
#include "data/DataAnalyticServer.h"
#include "data/DataPlayerInit.h"
#include "data/DataSaves.h"
#include "data/DataUserData.h"
#include "data/IngredientDatabase.h"
#include "data/LookupTables.h"
#include "data/ShopEventTables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/core/Statics.h"
#include "engine/core/TypeName.h"
#include "engine/core/StateReport.h"
#include "engine/core/Json.h"

engine::Ref<DataManager> DataManager::instance;

namespace {
// The holder is built on first use, so installing a registration does not depend on the order in
// which static objects are initialised.
DataManager::ModelRegistration& Registration() {
  static DataManager::ModelRegistration r;
  return r;
}

}  // namespace

// The header only forward-declares the table types, and unique_ptr must see a complete type to
// delete it. Constructor and destructor are therefore defined here, below the table headers.
DataManager::DataManager() = default;
DataManager::~DataManager() = default;

void DataManager::Awake() {
  // The first object to wake becomes the instance and a later one does not displace it; Init, by
  // contrast, takes the place unconditionally.
  if (!instance) instance = this;
}

void DataManager::OnDestroy() {
  // Only the object that installed the report removes it, which is what reporting_ records.
  if (reporting_) engine::StateReport::Remove("staticTables");
  reporting_ = false;
  // Destroying an object that is not the current instance must leave the reference alone.
  if (instance == this) instance.Reset();
}

// An empty function is allowed and makes the next first-time Init fall back to its short list of
// core models.
void DataManager::SetModelRegistration(ModelRegistration registration) { Registration() = std::move(registration); }

bool INewCarCheck::CheckNewCar() {
  Logger::Log("New-car check asked for; no menu root in this build");
  return false;
}

bool DataManager::CheckNewCar() { return engine::Hook<INewCarCheck>::Get().CheckNewCar(); }

// Works in two phases: the server-fed tables are created and given their built-in rows, then the
// tables authored with the package are created and loaded.
void DataManager::LoadTables() {
  carStaticDatabase = std::make_unique<CarStaticDatabase>();
  carLevelUpPriceDatabase = std::make_unique<CarPriceDatabase>();
  carSetUpPriceDatabase = std::make_unique<CarSetUpDatabase>();
  carStarsUpPriceDatabase = std::make_unique<CarStarsPriceDatabase>();
  carCraftPartsDatabase = std::make_unique<CarCraftPartsDatabase>();
  carParameterFormulaDatabase = std::make_unique<Database::CarParameterFormulasDatabase>();
  skinsDatabase = std::make_unique<SkinsDatabase>();
  userUpDatabase = std::make_unique<UserUpDatabase>();
  energyBuyPriceDatabase = std::make_unique<EnergyBuyPriceDatabase>();
  compainsRewardDatabase = std::make_unique<CompaignRewardsDatabase>();
  compainsLootOnceDatabase = std::make_unique<CompaignLootOnceDatabase>();
  compaignGiftPassDatabase = std::make_unique<CompaignGiftPassDatabase>();
  compainsPriceTriesDatabase = std::make_unique<CompaignPriceTriesResetDatabase>();
  compainsReqDatabase = std::make_unique<CompaignReqDatabase>();
  compainsLevelsStatDatabase = std::make_unique<CompaignLevelsStatDatabase>();
  quests7WeekDatabase = std::make_unique<Quests7WeekDatabase>();
  eventLootDatabase = std::make_unique<Menu::Static::EventsRewardsDatabase>();
  tournamentDatabase = std::make_unique<Menu::Static::TournamentDatabase>();
  achievementsDatabase = std::make_unique<Menu::Static::AchievementsDatabase>();
  shopStaticDatabase = std::make_unique<Menu::Static::ShopStaticDatabase>();
  shareInviteLootDatabase = std::make_unique<Database::ShareInviteLootDatabase>();
  marathoneDatabase = std::make_unique<Database::MarathoneDatabase>();
  // Like an authored asset, a server-fed table carries its built-in rows from the start; the
  // sync replaces them for the tables the server announces.
  for (DB* t : StaticTables()) {
    // StaticTables skips fields that are still null, so a server-fed table created after this loop
    // would miss both calls.
    t->LoadOriginalDB();
    t->Init();
  }

  partsParameterDatabase = std::make_unique<PartsParameterDatabase>();
  carSoundDatabase = std::make_unique<CarSaundDatabase>();
  carTypeIconsDatabase = std::make_unique<CarTypeIconsDatabase>();
  fastStarsUpPricesDatabase = std::make_unique<FastStarsUpPricesDatabase>();
  mapDatabase = std::make_unique<MapDatabase>();
  mapsDatabase = std::make_unique<MapsDatabase>();
  eventDatabase = std::make_unique<Menu::Static::EventsDatabase>();
  textQuestsDatabase = std::make_unique<TextQuestsDatabase>();
  resourceDatabase = std::make_unique<ResourceDatabase>();
  resIngrDatabase = std::make_unique<IngredientDatabase>();
  tirColorsDatabase = std::make_unique<IngredientTirDatabase>();
  resPartsDatabaseIcon = std::make_unique<GraphicsResourceDatabase>("PartIcons");
  resIngrDatabaseIcon = std::make_unique<GraphicsResourceDatabase>("IngredientIcons");
  resEventDatabaseIcon = std::make_unique<GraphicsResourceDatabase>("EventIcons");
  resRankIngrDatabaseIcon = std::make_unique<GraphicsResourceDatabase>("IngredientTierIcons");
  resCountryDatabaseIcon = std::make_unique<Menu::Static::CountryIconDatabase>();
  partsParameterDatabase->Load();
  carSoundDatabase->Load();
  carTypeIconsDatabase->Load();
  fastStarsUpPricesDatabase->Load();
  mapDatabase->Load();
  mapsDatabase->Load();
  eventDatabase->Load();
  textQuestsDatabase->Load();
  resourceDatabase->Load();
  resIngrDatabase->Load();
  tirColorsDatabase->Load();
  for (auto* icons : {resPartsDatabaseIcon.get(), resIngrDatabaseIcon.get(), resEventDatabaseIcon.get(),
                      resRankIngrDatabaseIcon.get()})
    icons->Load();
  // Both icon sets are loaded by this point. They are passed as raw pointers and stay owned by
  // this object.
  resIngrDatabase->SetIconSets(resIngrDatabaseIcon.get(), resRankIngrDatabaseIcon.get());
  resCountryDatabaseIcon->Load();
  avatarImagesDatabase = std::make_unique<AvatarImagesDatabase>();
  avatarImagesDatabase->Load();
}

// A new server-fed table has to be listed here as well as created in LoadTables; otherwise it gets
// no built-in rows and does not appear in the state report.
std::vector<DB*> DataManager::StaticTables() const {
  std::vector<DB*> out = {carStaticDatabase.get(),        carLevelUpPriceDatabase.get(),  carSetUpPriceDatabase.get(),
                          carStarsUpPriceDatabase.get(),  carCraftPartsDatabase.get(),    carParameterFormulaDatabase.get(),
                          skinsDatabase.get(),            userUpDatabase.get(),           energyBuyPriceDatabase.get(),
                          compainsRewardDatabase.get(),   compainsLootOnceDatabase.get(), compaignGiftPassDatabase.get(),
                          compainsPriceTriesDatabase.get(), compainsReqDatabase.get(),    compainsLevelsStatDatabase.get(),
                          quests7WeekDatabase.get(),      eventLootDatabase.get(),        tournamentDatabase.get(),
                          achievementsDatabase.get(),     shopStaticDatabase.get(),       shareInviteLootDatabase.get(),
                          marathoneDatabase.get()};
  // Before LoadTables has run the fields are null. Dropping them lets callers use each pointer
  // without a check.
  std::erase(out, nullptr);
  return out;
}

void DataManager::Init() {
  instance = this;
  if (initialized_) return;
  // Set before the work starts, so a nested call to Init during registration returns at once
  // instead of loading everything again.
  initialized_ = true;

  // The tables come first so that models can already reach them while they are registered and
  // initialised.
  LoadTables();
  if (Registration()) {
    Registration()(*this);
  } else {
    // A bare registry (tests of the login and the settings): only the core's own requests.
    Register(std::make_unique<DataPlayerInit>(), "DataPlayerInit");
    Register(std::make_unique<DataUserData>(), "DataUserData");
    Register(std::make_unique<DataMain>(), "DataMain");
    Register(std::make_unique<DataAnalyticServer>(), "DataAnalyticServer");
    Register(std::make_unique<DataSaves>(), "DataSaves");
  }

  // Both handler lists are filled once, from the models present now. A model registered after this
  // can be found by type but is not offered rewards or static tables.
  for (auto& e : models_)
    if (auto* r = dynamic_cast<IDataRewardApply*>(e.model.get())) dataRewardAppliesModels.push_back(r);
  for (auto& e : models_)
    if (auto* s = dynamic_cast<IDataStaticSettings*>(e.model.get())) dataStaticModels.push_back(s);
  // Runs last, so that a model's Init can look up any other registered model, whatever its
  // position in the order.
  for (auto& e : models_) e.model->Init();

  // What the tables hold, for the runner's state report.
  engine::Ref<DataManager> self(this);
  // The callback can outlive this object, so it holds a Ref and answers with an empty JSON object
  // when that yields null.
  engine::StateReport::Set("staticTables", [self]() {
    engine::Json j = engine::Json::object();
    if (auto* dm = self.Get())
      for (DB* t : dm->StaticTables()) j[t->Name()] = {{"version", t->Version()}, {"stored", t->IsPresentDataInCach()}};
    return j;
  });
  reporting_ = true;
}

// Handlers are asked in registration order, so when two claim the same kind the earlier one gets
// it. Claiming a kind can also just reserve it, as DataEnergy does with Diesel.
IDataRewardApply* DataManager::GetRewardApply(Menu::ResType type) const {
  for (auto* r : dataRewardAppliesModels)
    if (r->IsAddThing(type)) return r;
  return nullptr;
}

IDataStaticSettings* DataManager::GetStaticSettingsModel(const std::string& serverKey) const {
  for (auto* s : dataStaticModels)
    if (s->GetVersionServerKey() == serverKey) return s;
  return nullptr;
}

std::vector<std::string> DataManager::ModelNames() const {
  std::vector<std::string> names;
  for (auto& e : models_) names.push_back(e.name);
  return names;
}

// The pointers are borrowed: the models belong to the registry and die with it.
std::vector<IData*> DataManager::Models() const {
  std::vector<IData*> out;
  for (auto& e : models_) out.push_back(e.model.get());
  return out;
}

// The name comes from typeid, which some compilers give in mangled form, hence the demangling for
// the log.
void DataManager::MissingModel(const char* typeName) {
  Logger::LogWarning("can't find ", engine::Demangle(typeName), " in DataModels");
}

// Register has taken ownership of the rejected model, so it is destroyed when that call returns,
// and the caller gets the first one.
void DataManager::DuplicateModel(const char* name) {
  Logger::LogError("Model ", name, " is registered twice; the first one stays");
}

void IAchievementHandler::Reached(int32_t achievementId) {
  Logger::Log("Achievement ", achievementId, " reached (no achievement feature in this build)");
}

void DataManager::AchievementReached(int32_t achievementId) { engine::Hook<IAchievementHandler>::Get().Reached(achievementId); }

namespace {
// Back to the start state (tests run every reset before each case).
[[maybe_unused]] const bool kStaticsReset = engine::Statics::OnReset([] {
  // Without this, a registration installed by one test would still decide which models the next
  // test gets.
  DataManager::SetModelRegistration(nullptr);
});
}  // namespace
