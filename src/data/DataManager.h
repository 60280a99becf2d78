#pragma once
// The registry of every data model (one per type, for the whole run), of the reward handlers and
// of the static-table loaders.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "data/DataBase.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class DB;
class CarPriceDatabase;
class CarSetUpDatabase;
class CarStarsPriceDatabase;
class CarStaticDatabase;
class CarCraftPartsDatabase;
class PartsParameterDatabase;
class CarSaundDatabase;
class CarTypeIconsDatabase;
class SkinsDatabase;
class UserUpDatabase;
class MapDatabase;
class CompaignRewardsDatabase;
class CompaignLootOnceDatabase;
class CompaignGiftPassDatabase;
class CompaignPriceTriesResetDatabase;
class CompaignReqDatabase;
class CompaignLevelsStatDatabase;
class TextQuestsDatabase;
class Quests7WeekDatabase;
class ResourceDatabase;
class EnergyBuyPriceDatabase;
class MapsDatabase;
class IngredientDatabase;
class IngredientTirDatabase;
class GraphicsResourceDatabase;
class FastStarsUpPricesDatabase;
class AvatarImagesDatabase;
class BotDatabase;
class HelperWindowsDatabase;
namespace Menu::Static {
class EventsDatabase;
class EventsRewardsDatabase;
class TournamentDatabase;
class AchievementsDatabase;
class ShopStaticDatabase;
class CountryIconDatabase;
}  // namespace Menu::Static
namespace Database {
class ShareInviteLootDatabase;
class CarParameterFormulasDatabase;
class MarathoneDatabase;
}  // namespace Database

/// The menu root's check for cars that have become unlockable, which the garage and the reward
/// models ask for (engine::Hook<INewCarCheck>, installed by the menu root's feature).
class INewCarCheck {
 public:
  virtual ~INewCarCheck() = default;
  /// True when a new-car popup was queued.
  virtual bool CheckNewCar();
};

/// How an achievement that an answer reports as reached is shown and recorded
/// (engine::Hook<IAchievementHandler>, installed by the achievement feature).
class IAchievementHandler {
 public:
  virtual ~IAchievementHandler() = default;
  virtual void Reached(int32_t achievementId);
};

class DataManager : public engine::Component {
 public:
  DataManager();
  ~DataManager() override;

  static DataManager* Instance() { return instance.Get(); }

  /// Loads the tables, creates and registers every model (through the registration the game
  /// installs; without one, only the login models), then Init on each in registration order.
  void Init();

  /// How the game's models are created and registered, in the game's order (the composition
  /// root installs it, since the models live in the layers above this one).
  using ModelRegistration = std::function<void(DataManager&)>;
  static void SetModelRegistration(ModelRegistration registration);

  /// The menu root's check for cars that have become unlockable (through INewCarCheck).
  static bool CheckNewCar();

  // --- the tables, for the whole run (server-fed ones start with their built-in rows)
  std::unique_ptr<CarStaticDatabase> carStaticDatabase;
  std::unique_ptr<CarPriceDatabase> carLevelUpPriceDatabase;
  std::unique_ptr<CarSetUpDatabase> carSetUpPriceDatabase;
  std::unique_ptr<CarStarsPriceDatabase> carStarsUpPriceDatabase;
  std::unique_ptr<CarCraftPartsDatabase> carCraftPartsDatabase;
  std::unique_ptr<Database::CarParameterFormulasDatabase> carParameterFormulaDatabase;
  std::unique_ptr<SkinsDatabase> skinsDatabase;
  std::unique_ptr<UserUpDatabase> userUpDatabase;
  std::unique_ptr<EnergyBuyPriceDatabase> energyBuyPriceDatabase;
  std::unique_ptr<CompaignRewardsDatabase> compainsRewardDatabase;
  std::unique_ptr<CompaignLootOnceDatabase> compainsLootOnceDatabase;
  std::unique_ptr<CompaignGiftPassDatabase> compaignGiftPassDatabase;
  std::unique_ptr<CompaignPriceTriesResetDatabase> compainsPriceTriesDatabase;
  std::unique_ptr<CompaignReqDatabase> compainsReqDatabase;
  std::unique_ptr<CompaignLevelsStatDatabase> compainsLevelsStatDatabase;
  std::unique_ptr<Quests7WeekDatabase> quests7WeekDatabase;
  std::unique_ptr<Menu::Static::EventsRewardsDatabase> eventLootDatabase;
  std::unique_ptr<Menu::Static::TournamentDatabase> tournamentDatabase;
  std::unique_ptr<Menu::Static::AchievementsDatabase> achievementsDatabase;
  std::unique_ptr<Menu::Static::ShopStaticDatabase> shopStaticDatabase;
  std::unique_ptr<Database::ShareInviteLootDatabase> shareInviteLootDatabase;
  std::unique_ptr<Database::MarathoneDatabase> marathoneDatabase;
  // authored with the package
  std::unique_ptr<PartsParameterDatabase> partsParameterDatabase;
  std::unique_ptr<CarSaundDatabase> carSoundDatabase;
  std::unique_ptr<CarTypeIconsDatabase> carTypeIconsDatabase;
  std::unique_ptr<FastStarsUpPricesDatabase> fastStarsUpPricesDatabase;
  std::unique_ptr<MapDatabase> mapDatabase;
  std::unique_ptr<MapsDatabase> mapsDatabase;
  std::unique_ptr<Menu::Static::EventsDatabase> eventDatabase;
  std::unique_ptr<TextQuestsDatabase> textQuestsDatabase;
  std::unique_ptr<ResourceDatabase> resourceDatabase;
  std::unique_ptr<IngredientDatabase> resIngrDatabase;
  std::unique_ptr<IngredientTirDatabase> tirColorsDatabase;
  std::unique_ptr<GraphicsResourceDatabase> resPartsDatabaseIcon, resIngrDatabaseIcon, resEventDatabaseIcon,
      resRankIngrDatabaseIcon;
  std::unique_ptr<Menu::Static::CountryIconDatabase> resCountryDatabaseIcon;
  std::unique_ptr<AvatarImagesDatabase> avatarImagesDatabase;
  std::unique_ptr<BotDatabase> botDatabase;
  std::unique_ptr<HelperWindowsDatabase> helperDatabase;

  /// Every server-fed table, in field order.
  std::vector<DB*> StaticTables() const;

  /// The registered model of type T; null and a warning when there is none.
  template <class T>
  T* GetDataModel() const {
    for (auto& e : mapDataModels)
      if (e.type == std::type_index(typeid(T))) return static_cast<T*>(e.model.get());
    MissingModel(typeid(T).name());
    return nullptr;
  }
  /// The first reward handler that claims the kind, or null.
  IDataRewardApply* GetRewardApply(Menu::ResType type) const;
  /// The first static-table loader with this server key (exact match), or null.
  IDataStaticSettings* GetStaticSettingsModel(const std::string& serverKey) const;

  /// The static-table loaders in registration order.
  const std::vector<IDataStaticSettings*>& StaticModels() const { return dataStaticModels; }
  /// Every model in registration order.
  std::vector<IData*> Models() const;
  /// Every model's registry name in registration order.
  std::vector<std::string> ModelNames() const;
  size_t ModelCount() const { return mapDataModels.size(); }

  /// Adds a model of type T (one per type; a second registration is ignored with a log line).
  template <class T>
  T* Register(std::unique_ptr<T> model, const char* name) {
    for (auto& e : mapDataModels)
      if (e.type == std::type_index(typeid(T))) {
        DuplicateModel(name);
        return static_cast<T*>(e.model.get());
      }
    T* raw = model.get();
    mapDataModels.push_back({std::type_index(typeid(T)), name, std::move(model)});
    return raw;
  }

  /// An achievement that an answer reports as reached is shown and recorded (through
  /// IAchievementHandler).
  static void AchievementReached(int32_t achievementId);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  struct Entry {
    std::type_index type;
    const char* name;
    std::unique_ptr<IData> model;
  };
  void LoadTables();
  static void MissingModel(const char* typeName);
  static void DuplicateModel(const char* name);

  /// Every model by its type, one entry per type, in registration order.
  std::vector<Entry> mapDataModels;
  std::vector<IDataRewardApply*> dataRewardAppliesModels;
  std::vector<IDataStaticSettings*> dataStaticModels;
  bool initialized_ = false;
  bool reporting_ = false;
  static engine::Ref<DataManager> instance;
};

/// The running game's model of type T, or null before start-up has built the registry.
template <class T>
T* DataModel() {
  auto* dm = DataManager::Instance();
  return dm ? dm->GetDataModel<T>() : nullptr;
}
