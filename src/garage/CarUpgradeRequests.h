#pragma once
// The requests that change one car on the server: a level-up, a set-up (and its full form that no
// screen sends), one part build and an equipped skin. The star-up lives in DataStarsUp. Each
// model turns the caller's integer arguments into its form fields and, on an answer with the
// "Car" object, writes the server's values into the catalogue car, the player's money,
// ingredients and power. Any other answer changes nothing and is a failure, of one of two kinds:
// the server's refusal ({"error": text}), or an answer that does not have the shape of one (empty,
// or a key missing or of the wrong type), after which the change may or may not have been made.
// The callback runs either way. An answer naming a car the catalogue lacks applies the player's
// values and skips the car.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "data/DataBase.h"
#include "data/Unconfirmed.h"

class CarDatabase;
class CarInfo;

namespace CarUpgradeAnswer {
/// The catalogue car of the answer's "Car"."ID" (null and a log line when the catalogue lacks it).
CarInfo* FindCar(CarDatabase* database, const engine::Json& car, std::string_view what);
/// Bonus i (thousandths) becomes part entry i's bonus; values past the part list are ignored, or
/// appended as new entries when append is set.
void ApplyBonus(CarInfo& car, const engine::Json& bonusArray, bool append);
/// The player's total power from the answer's top-level "Power", when present.
void ApplyPlayerPower(const engine::Json& json, std::string_view ctx);
/// The player's silver from the answer's top-level "Silver" through the silver setter (which
/// plays the spend or get sound), when present.
void ApplyPlayerSilver(const engine::Json& json, std::string_view ctx);
/// Takes the ingredients of the part of slot (1 to 6) at that set level out of the player's stock;
/// a missing requirement row takes nothing (the table logs it).
void TakePartIngredients(const CarInfo& car, int32_t set, int32_t slot);
}  // namespace CarUpgradeAnswer

/// A model bound to the car catalogue it writes into. Its outcome is Unconfirmed when no answer
/// of the request's shape came (or none yet, from each send on).
class CarUpgradeRequest : public PaidRequest {
 public:
  using Outcome = PaidOutcome;

  explicit CarUpgradeRequest(CarDatabase* database = nullptr)
      : PaidRequest(PaidOutcome::Unconfirmed), database_(database) {}
  void SetDatabase(CarDatabase* database) { database_ = database; }

 protected:
  /// Judges an answer against the request's shape and keeps the outcome; true when accepted.
  bool Judge(const engine::Json& json, std::string_view ctx);
  /// Fills the form fields from args, in order, as decimal text (a missing argument is 0).
  void SetFields(const DataArgs& args, std::initializer_list<const char*> names);
  CarDatabase* database_ = nullptr;
};

/// "/user/car/levelup": args[0] the car id ("CarID"), args[1] the level to reach ("CarLevelTo").
class DataLevelUp : public CarUpgradeRequest {
 public:
  using CarUpgradeRequest::CarUpgradeRequest;
  RequestController::Request GetRequestType() const override { return RequestController::Request::LevelUp; }
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  void ParseJson(const engine::Json& json) override;
};

/// "/user/car/setfullup" from the set-up panel: builds every missing part and raises the set.
class DataSetUp : public CarUpgradeRequest {
 public:
  using CarUpgradeRequest::CarUpgradeRequest;
  RequestController::Request GetRequestType() const override { return RequestController::Request::SetUp; }
  /// args[0]: the car id ("CarID").
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  void ParseJson(const engine::Json& json) override;
  /// The car's slot flags as they were before the set-up; the panel stores them before sending.
  std::array<int32_t, 6> lootCach{1, 1, 1, 1, 1, 1};

 protected:
  /// Silver, car power, the slot mask, bonuses and set; with takeIngredients the parts that were
  /// missing give up their ingredients first. Returns the car (null when the catalogue lacks it).
  CarInfo* ApplyCar(const engine::Json& json, bool takeIngredients, std::string_view ctx);
};

/// The same request without taking ingredients or the player's power; registered, sent by no screen.
class DataSetFullUp : public DataSetUp {
 public:
  using DataSetUp::DataSetUp;
  void ParseJson(const engine::Json& json) override;
};

/// "/user/car/slotfill": args[0] the car id ("CarID"), args[1] the slot 1 to 6 ("Slot").
class DataBuildPart : public CarUpgradeRequest {
 public:
  using CarUpgradeRequest::CarUpgradeRequest;
  struct ResponseData {
    int32_t slotIndexBuild = 0;
    int32_t carId = 0;
    int32_t lootMask = 0;
    int32_t carPower = 0;
    std::vector<int32_t> bonus;
  };
  RequestController::Request GetRequestType() const override { return RequestController::Request::BuildPart; }
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  void ParseJson(const engine::Json& json) override;
  /// Created anew by every LoadData.
  ResponseData data;
};

/// "/user/car/setskin": args[0] the car id ("CarID"), args[1] the skin number ("SkinUqID").
class DataSetSkin : public CarUpgradeRequest {
 public:
  using CarUpgradeRequest::CarUpgradeRequest;
  RequestController::Request GetRequestType() const override { return RequestController::Request::SetSkin; }
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  void ParseJson(const engine::Json& json) override;
};
