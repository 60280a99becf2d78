#pragma once
// The server data models: each turns its caller's arguments into form parameters, sends its
// request, parses the answer into its fields and calls its caller back with itself.
#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "net/Parametr.h"
#include "data/ResType.h"
#include "engine/core/Action.h"
#include "engine/core/JsonFwd.h"
#include "net/RequestController.h"

namespace Menu {
struct LootElement;
}

class IData;

/// Receives the model once its answer has been parsed.
using DataCallback = engine::Action<IData*>;
/// The arguments of a LoadData call (each model reads its own).
using DataArgs = std::vector<std::any>;

class IData {
 public:
  virtual ~IData() = default;
  /// One-time set-up after every model exists.
  virtual void Init() = 0;
  /// Sends the model's request; the callback gets the model when the answer has been parsed.
  virtual void LoadData(DataCallback callback, const DataArgs& args = {}) = 0;
  /// Whether the last answer was usable.
  virtual bool IsSuccess() const = 0;
  /// Whether the model's data is present locally.
  virtual bool IsPresentData() const = 0;
};

/// A model that applies reward elements locally.
class IDataRewardApply {
 public:
  virtual ~IDataRewardApply() = default;
  virtual bool IsAddThing(Menu::ResType type) const = 0;
  virtual void AddThing(const Menu::LootElement& element) = 0;
};

class DB;

/// A loader that keeps one static table current; the key is the table's name in the
/// server's version list.
class IDataStaticSettings {
 public:
  virtual ~IDataStaticSettings() = default;
  /// The version of the rows the table holds.
  virtual int32_t GetVersionDB() const = 0;
  virtual std::string GetVersionServerKey() const = 0;
  /// The table the loader fills (null when the registry has none).
  virtual DB* GetDatabase() const = 0;
};

class DataBase : public IData {
 public:
  /// One change event; the handlers get the new value.
  struct OverEvent {
    std::unique_ptr<engine::Event<int>> action;
  };

  bool IsSuccess() const override { return isSuccess; }
  virtual RequestController::Request GetRequestType() const = 0;
  void Init() override {}
  /// Queues the model's request with parametrsLoadData; the callback is bound to this request.
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  /// Parses the answer text and hands it to ParseJson; anything but a JSON object is logged and
  /// counts as an unsuccessful answer (the caller is still called back).
  virtual void LoadDataReicve(const std::string& text, DataCallback callback);
  /// The common tail every model's ParseJson calls last: the achievements reached ("Ach"), then
  /// the caller's callback of the request being answered (none for a section of another answer).
  virtual void ParseJson(const engine::Json& json);
  bool IsPresentData() const override { return false; }

  /// Adds or removes a handler of a kind's change event; nothing for a kind the model does not
  /// report.
  void SubscribeOnChange(Menu::ResType type, const engine::Action<int>& callback);
  void UnsubscribeOnChange(Menu::ResType type, const engine::Action<int>& callback);

  /// The form parameters of the next request.
  const std::vector<Parametr>& ParametrsLoadData() const { return parametrsLoadData; }

 protected:
  /// Expires when the model is destroyed: callbacks that capture the model (a plain object, so
  /// no engine::Ref reaches it) check it before they touch it.
  std::weak_ptr<char> LifeToken() const { return lifeToken_; }
  /// Registers a kind this model reports (in Init).
  void RegisterEvent(Menu::ResType type);
  /// Raises a kind's change event with the new value.
  void RaiseChange(Menu::ResType type, int value);
  bool isSuccess = false;
  std::vector<Parametr> parametrsLoadData;
  /// The callback of the answer being parsed; empty outside LoadDataReicve.
  DataCallback callbackLoadData;

 private:
  std::vector<std::pair<Menu::ResType, OverEvent>> mapEvents;
  // Answers that arrive after the model is gone are dropped.
  std::shared_ptr<char> alive_ = std::make_shared<char>(0);
  std::weak_ptr<char> lifeToken_ = alive_;
};
