#include "data/DataBase.h"

#include "core/Logger.h"
#include "data/DataManager.h"
#include "engine/io/JsonAccess.h"
#include "engine/core/Json.h"

void DataBase::LoadData(DataCallback callback, const DataArgs& args) {
  (void)args;
  auto* rc = RequestController::Instance();
  if (!rc) {
    Logger::LogError("No transport; the request of this model is not sent");
    return;
  }
  // Each request keeps its own callback, so a second LoadData before the first answer neither
  // loses nor doubles a callback.
  // The answer may come after the model is gone: the life token is checked before it is touched.
  auto life = lifeToken_;
  rc->SendPOST(GetRequestType(),
               [this, life, callback](const std::string& text) {
                 if (life.expired()) return;
                 LoadDataReicve(text, callback);
               },
               parametrsLoadData);
}

void DataBase::LoadDataReicve(const std::string& text, DataCallback callback) {
  auto doc = engine::json::Parse(text, "server answer");
  callbackLoadData = callback;
  if (!doc || !doc->is_object()) {
    Logger::LogError("Answer is not a JSON object; the model keeps its data: ", text.substr(0, 200));
    isSuccess = false;
    // Still the caller's turn: a caller waiting on this answer must go on.
    DataBase::ParseJson(engine::Json::object());
  } else {
    ParseJson(*doc);
  }
  callbackLoadData = nullptr;
}

void DataBase::ParseJson(const engine::Json& json) {
  if (auto* ach = engine::json::GetArray(json, "Ach", "answer tail")) {
    for (const auto& id : *ach) {
      auto v = engine::json::AsInt64(id);
      if (!v || *v < INT32_MIN || *v > INT32_MAX) {
        Logger::LogWarning("Achievement id is not a whole number: ", id.dump());
        continue;
      }
      DataManager::AchievementReached(static_cast<int32_t>(*v));
    }
  }
  if (callbackLoadData) {
    auto cb = callbackLoadData;
    callbackLoadData = nullptr;  // one answer, one call
    cb(this);
  }
}

void DataBase::RegisterEvent(Menu::ResType type) {
  for (auto& [t, e] : mapEvents)
    if (t == type) return;
  mapEvents.emplace_back(type, OverEvent{});
}

void DataBase::SubscribeOnChange(Menu::ResType type, const engine::Action<int>& callback) {
  for (auto& [t, e] : mapEvents)
    if (t == type) {
      if (!e.action) e.action = std::make_unique<engine::Event<int>>();
      e.action->Add(callback);
      return;
    }
}

void DataBase::UnsubscribeOnChange(Menu::ResType type, const engine::Action<int>& callback) {
  for (auto& [t, e] : mapEvents)
    if (t == type && e.action) {
      e.action->Remove(callback);
      return;
    }
}

void DataBase::RaiseChange(Menu::ResType type, int value) {
  for (auto& [t, e] : mapEvents)
    if (t == type) {
      if (e.action && !e.action->Empty()) e.action->Invoke(value);
      return;
    }
}
