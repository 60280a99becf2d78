#pragma once
// The data layer's hooks answered by the test's own functions.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "data/DataManager.h"
#include "data/DataPing.h"
#include "engine/core/Hook.h"

namespace testsupport {

/// The new-car check runs check (null: the defaults again).
inline void FakeNewCarCheck(std::function<bool()> check) {
  struct Fake : INewCarCheck {
    std::function<bool()> check;
    bool CheckNewCar() override { return check(); }
  };
  if (!check) return engine::Hook<INewCarCheck>::Install(nullptr);
  auto f = std::make_shared<Fake>();
  f->check = std::move(check);
  engine::Hook<INewCarCheck>::Install(std::move(f));
}

/// Each reached achievement goes to reached (null: the defaults again).
inline void FakeAchievementHandler(std::function<void(int32_t)> reached) {
  struct Fake : IAchievementHandler {
    std::function<void(int32_t)> reached;
    void Reached(int32_t id) override { reached(id); }
  };
  if (!reached) return engine::Hook<IAchievementHandler>::Install(nullptr);
  auto f = std::make_shared<Fake>();
  f->reached = std::move(reached);
  engine::Hook<IAchievementHandler>::Install(std::move(f));
}

/// The ping's news, counted or handed on as the test says (an empty function keeps the default).
struct FakePingNews : IPingNews {
  std::function<void(const engine::Json&)> mail;
  std::function<void()> refresh;
  void Mail(const engine::Json& letters) override {
    if (mail) mail(letters);
    else IPingNews::Mail(letters);
  }
  void RefreshRedAlerts() override {
    if (refresh) refresh();
  }
};

}  // namespace testsupport
