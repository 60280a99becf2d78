#pragma once
// The shipped menu scene over the game's own data models (the composition root's registry, the
// built-in car catalogue and tables) and a live transport whose web client is scripted.
#include <string>

#include "core/Localizer.h"
#include "data/DataManager.h"
#include "engine/core/Json.h"
#include "garage/CarDatabase.h"
#include "support/net/TransportFixture.h"
#include "ui/UIManager.h"

namespace menutest {

class GameMenuFixture : public testnet::TransportFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Fills the player's profile and the server's options as the "Main" section does.
  void SetProfile(int level, const std::string& nickname, const std::string& country, int showUpdate = 0,
                  int showInviteFriend = 1);
  /// Loads the menu scene (its views are set up as it wakes) and runs a few frames; the views
  /// opened afterwards show their texts in the language.
  void LoadMenu(Localizer::Lang language = Localizer::Lang::EN);
  /// Requests sent to a path so far.
  int Sent(const std::string& path) const;
  /// Runs frames of dt seconds.
  void Frames(int n, double dt = 1.0 / 60.0) { rt->RunFrames(n, dt); }

  CarDatabase catalogue;
  DataManager* dm = nullptr;
  Menu::UIManager* ui = nullptr;
  std::vector<std::string> openedUrls;
};

}  // namespace menutest
