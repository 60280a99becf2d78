#pragma once
// A running engine with the game's components registered and every start-up singleton reset:
// a manual clock, an empty device store, the dummy publisher clients and a scripted server.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/StartupBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"

class CSVReader;

namespace testsupport {

/// A server side that records what start-up asks and answers when the test says so.
class FakeStartupBackend : public IStartupBackend {
 public:
  void ReinitGame() override { ++reinits; }
  void PlayerInit(const std::vector<std::string>& values,
                  std::function<void(const PlayerInitResult&)> callback) override {
    playerInitValues.push_back(values);
    playerInitCallback = std::move(callback);
  }
  void LoadUserData(std::function<void(bool)> callback) override {
    ++userDataRequests;
    userDataCallback = std::move(callback);
  }
  bool IsStaticAndUserDataLoaded() override { return dataLoaded; }
  int InterPeriod() override { return interPeriod; }
  std::string AccountId() override { return accountId; }
  void OpenNewVersionMessage(std::function<void()> openStore) override {
    ++newVersionMessages;
    storeButton = std::move(openStore);
  }
  /// As if a server-error message were on screen: its button becomes restartButton.
  bool OfferRestartOnServerError(std::function<void()> restart) override {
    ++restartOffers;
    restartButton = std::move(restart);
    return true;
  }

  /// Answers the pending login.
  void AnswerPlayerInit(PlayerInitResult r = {}) {
    auto cb = std::move(playerInitCallback);
    playerInitCallback = nullptr;
    if (cb) cb(r);
  }
  /// Answers the pending user-data request and marks data and tables as in.
  void AnswerUserData(bool loaded = true) {
    dataLoaded = loaded;
    auto cb = std::move(userDataCallback);
    userDataCallback = nullptr;
    if (cb) cb(loaded);
  }

  int reinits = 0, userDataRequests = 0, newVersionMessages = 0, restartOffers = 0, interPeriod = 90;
  bool dataLoaded = false;
  std::string accountId = "777";
  std::vector<std::vector<std::string>> playerInitValues;
  std::function<void(const PlayerInitResult&)> playerInitCallback;
  std::function<void(bool)> userDataCallback;
  std::function<void()> storeButton, restartButton;
};

class StartupFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Loads scene 0 (the loader) and runs one frame so that its first-frame step has run.
  void BootLoader();
  /// Every analytics key reported so far through the current chain (queued, not yet sent),
  /// plus those of chains that were destroyed.
  std::vector<std::string> Events() const;
  bool HasEvent(const std::string& key) const;
  bool HasEventWithPrefix(const std::string& prefix) const;
  /// Runs frames until the predicate holds (at most 600).
  bool Until(const std::function<bool()>& pred, int maxFrames = 600);

  std::unique_ptr<engine::Runtime> runtime;
  std::shared_ptr<engine::ManualClock> clock;
  std::shared_ptr<FakeStartupBackend> backend;
  std::vector<std::string> openedUrls;
};

/// Resets every static that start-up code keeps (tests that use no runtime call it too).
void ResetGameStatics();
/// Reads the package's localisation tables into a reader on a new object of the current
/// runtime, as the game core does; returns the reader (null when the tables cannot be read).
CSVReader* LoadPackageLocalisation();

}  // namespace testsupport
