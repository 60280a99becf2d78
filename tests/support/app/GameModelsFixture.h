#pragma once
// The game's whole registry of data models over a scripted transport: the built-in car
// catalogue and static tables, every model of the composition root, a logged-in player.
#include <gtest/gtest.h>

#include "app/GameBoot.h"
#include "data/DataManager.h"
#include "garage/CarDatabase.h"
#include "support/net/TransportFixture.h"

class GameModelsFixture : public testnet::TransportFixture {
 protected:
  void SetUp() override {
    TransportFixture::SetUp();
    ASSERT_TRUE(catalogue.Load());
    CarDatabase::SetCurrent(&catalogue);
    InstallGameDataModels(&catalogue);
    dm = engine::GameObject::Create("Core")->AddComponent<DataManager>();
    dm->Init();
    LogIn();
  }
  void TearDown() override {
    DataManager::SetModelRegistration(nullptr);
    CarDatabase::SetCurrent(nullptr);
    TransportFixture::TearDown();
  }
  CarDatabase catalogue;
  DataManager* dm = nullptr;
};
