// The developer builds' tools: the car editor's request and answer (slot i is bit i), its panel,
// and the race and playback launchers' hand-off records.
#include <gtest/gtest.h>

#include "app/GameBoot.h"
#include "car/CarSettingsUpgrade.h"
#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Templates.h"
#include "engine/io/Prefs.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/Selectable.h"
#include "garage/CarDatabase.h"
#include "garage/CarSetting.h"
#include "garage/dev/DataDebugSaveCar.h"
#include "race/dev/DevRaceLaunchers.h"
#include "race/missions/CrossSceneData.h"
#include "support/core/StartupFixture.h"
#include "ui/dev/DebugSaveCar.h"

namespace {

using engine::Json;

// Drives the developer builds' car editor and race launchers over a freshly loaded car catalogue
// and checks what each leaves behind. The tests share car, a pointer to the catalogue's first
// entry: the model writes an answer into that entry, the panel shows the entry as toggles and
// sliders, and the launchers turn a recorded opponent into a race record. The current catalogue
// and the cross-scene record are global, so setting up and clearing them brackets each test.
class DeveloperToolsTest : public testsupport::StartupFixture {
 protected:
  // The base fixture starts first, and the catalogue must load before its first entry is taken,
  // because front() of an empty list is undefined. A failed load ends SetUp at the ASSERT, and
  // gtest then skips the test body.
  void SetUp() override {
    StartupFixture::SetUp();
    RegisterGameComponents();
    ASSERT_TRUE(catalogue.Load());
    CarDatabase::SetCurrent(&catalogue);
    // This points into the catalogue's own storage, so a test sees what a model wrote without
    // looking the car up again. Rebuilding carInfos would leave the pointer dangling.
    car = &catalogue.carInfos.front();
  }
  // The global pointer is cleared while the catalogue still exists, since the catalogue is a
  // member and dies with the fixture. The cross-scene record goes too, or a launched race would
  // reach the next test.
  void TearDown() override {
    CarDatabase::SetCurrent(nullptr);
    CrossSceneData::DeleteCrossGameplayData();
    StartupFixture::TearDown();
  }
  CarDatabase catalogue;
  CarInfo* car = nullptr;
};

// The cases run in sequence on one car, so an answer has to clear slots as well as set them: mask
// 0 follows mask 5 and must turn slots 0 and 2 off again.
TEST_F(DeveloperToolsTest, TheAnswersSlotMaskSetsSlotIForBitI) {
  DataDebugSaveCar model(&catalogue);
  struct Case {
    int mask;
    // Mask 5 is binary 101, so slots 0 and 2 are on. In 64 + 2 the bit for 64 is bit 6, which has
    // no slot among six, and only slot 1 is set.
    std::array<int32_t, 6> slots;
  } cases[] = {{5, {1, 0, 1, 0, 0, 0}},
               {0, {0, 0, 0, 0, 0, 0}},
               {63, {1, 1, 1, 1, 1, 1}},
               {32, {0, 0, 0, 0, 0, 1}},
               {64 + 2, {0, 1, 0, 0, 0, 0}}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.mask);
    model.ParseJson(Json{{"Car", {{"ID", car->Id()}, {"SlotMask", c.mask}, {"Level", 7}, {"Stars", 2}, {"Set", 3}}}});
    EXPECT_TRUE(model.IsSuccess());
    EXPECT_EQ(car->arrLoots, c.slots);
    EXPECT_EQ(car->Level(), 7);
    EXPECT_EQ(car->stars, 2);
    EXPECT_EQ(car->Set(), 3);
  }
  // Any number of slots decodes the same way.
  std::array<int32_t, 9> nine{};
  // The length of the array sets how many bits are read. The mask is 256 + 4 + 1, which turns on
  // slots 8, 2 and 0.
  DataDebugSaveCar::DecodeSlotMask(0b100000101, nine);
  EXPECT_EQ(nine, (std::array<int32_t, 9>{1, 0, 1, 0, 0, 0, 0, 0, 1}));
}

// The parts list is emptied first, so the three parts found afterwards can only come from the
// answer's three bonuses. The two later answers must turn IsSuccess to false.
TEST_F(DeveloperToolsTest, BonusesCreateTheirPartsAndAnUnknownCarChangesNothing) {
  DataDebugSaveCar model(&catalogue);
  car->listPartsData.clear();
  model.ParseJson(Json{{"Car", {{"ID", car->Id()}, {"SlotMask", 1}, {"Bonus", {250, 500, 1000}}, {"Level", 1}}}});
  ASSERT_EQ(car->listPartsData.size(), 3u);
  // Bonuses arrive in thousandths: 500 becomes 0.5.
  EXPECT_FLOAT_EQ(car->listPartsData[1].partBonusValue, 0.5f);
  const auto before = car->arrLoots;
  // Mask 63 would turn on all six slots, so a write to the wrong car would show against the copy
  // taken before.
  model.ParseJson(Json{{"Car", {{"ID", 99999}, {"SlotMask", 63}}}});
  EXPECT_FALSE(model.IsSuccess());
  EXPECT_EQ(car->arrLoots, before);
  model.ParseJson(Json{{"NoCar", 1}});
  EXPECT_FALSE(model.IsSuccess());
}

// The form is copied into a vector of pairs so that the comparison covers order as well as values.
// Whole-number arguments are sent as they are, while float arguments keep one decimal: 12.f is
// sent as "12.0".
TEST_F(DeveloperToolsTest, TheRequestSendsTheCarsNewStateInOrder) {
  DataDebugSaveCar model(&catalogue);
  model.LoadData(nullptr, {3, 12.f, 4.f, 2.f, 5});
  std::vector<std::pair<std::string, std::string>> form;
  for (auto& p : model.ParametrsLoadData()) form.emplace_back(p.Key, p.Value);
  EXPECT_EQ(form,
            (std::vector<std::pair<std::string, std::string>>{
                {"CarID", "3"}, {"CarLevel", "12.0"}, {"CarStars", "4.0"}, {"CarSetLevel", "2.0"}, {"LootMask", "5"}}));
  EXPECT_EQ(model.GetRequestType(), RequestController::Request::DebugSaveCarStats);
}

TEST_F(DeveloperToolsTest, ThePanelsOverallSliderAndPartMask) {
  auto* root = engine::Templates::Instantiate("dev/DebugSaveCar");
  ASSERT_NE(root, nullptr);
  runtime->RunFrames(1);
  auto* panel = root->GetComponent<DebugSaveCar>();
  // The saved overall value must come back without running the overall rule on the toggles. Under
  // that rule 40 percent of six toggles would turn on the first two, mask 3, while the car's slots
  // 1 and 5 give 2 + 32.
  engine::Prefs::SetInt(DebugSaveCar::kSaveKey, 40);
  car->arrLoots = {0, 1, 0, 0, 0, 1};
  panel->Open(car->Id());
  EXPECT_TRUE(panel->IsOpen());
  EXPECT_EQ(panel->SliderAll()->Value(), 40.f) << "the last overall value comes back";
  EXPECT_EQ(panel->PartMask(), 2 + 32) << "the toggles show the car's slots";
  EXPECT_EQ(panel->SliderLevel()->Value(), static_cast<float>(car->Level()));

  // The number of toggles is rounded down: 33 percent of 6 is 1.98, which turns on one. The level
  // slider is rounded to the nearest step instead. Going from 100 to 0 also shows that toggles are
  // switched off.
  struct Case {
    float overall;
    int toggles;  // the first ones turned on
  } cases[] = {{50, 3}, {100, 6}, {0, 0}, {33, 1}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.overall);
    panel->SliderAll()->SetValue(c.overall);  // the slider's event runs OnAllChange
    const auto toggles = panel->Toggles();
    ASSERT_EQ(toggles.size(), 6u);
    for (size_t i = 0; i < toggles.size(); ++i) EXPECT_EQ(toggles[i]->IsOn(), static_cast<int>(i) < c.toggles) << i;
    EXPECT_FLOAT_EQ(panel->SliderLevel()->Value(), std::round(panel->SliderLevel()->MaxValue() * c.overall / 100.f));
  }
  // Toggles 0 and 2 make mask 5.
  const auto toggles = panel->Toggles();
  // Each toggle is set explicitly, because the last case left the first one on.
  for (size_t i = 0; i < toggles.size(); ++i) toggles[i]->SetIsOn(i == 0 || i == 2);
  EXPECT_EQ(panel->PartMask(), 5);
  // The level buttons step the level slider.
  const float level = panel->SliderLevel()->Value();
  // Two steps up and one down leave a net step of one. The slider starts from the 33 percent of
  // the last case, as a start at its maximum would clamp the steps and spoil the count.
  engine::FindByPath("DebugSaveCar(Clone)/Panel/LevelUp")->GetComponent<engine::Button>()->onClick.Invoke();
  engine::FindByPath("DebugSaveCar(Clone)/Panel/LevelUp")->GetComponent<engine::Button>()->onClick.Invoke();
  engine::FindByPath("DebugSaveCar(Clone)/Panel/LevelDown")->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_EQ(panel->SliderLevel()->Value(), level + 1);
  panel->Close();
  EXPECT_FALSE(panel->IsOpen());
}

// The launcher is built inactive so that BuildRecord can be examined entry by entry before the
// component launches a race by itself. Car 0 of the record is the player's, car 1 the recorded
// opponent.
TEST_F(DeveloperToolsTest, TheRaceLauncherBuildsARaceAgainstItsRecordedOpponent) {
  auto* g = engine::Templates::Build(
      Json{{"name", "Launcher"},
           {"active", false},
           {"components",
            {{{"type", "Racing::Menu"},
              {"maps",
               {{{"nameMap", "Map_Other"}, {"carSetting", "Car_Hill01"}, {"botRecordZip", "dev/OpponentHills.json.gz"}},
                {{"nameMap", "Map_Hills_01"}, {"carSetting", "Car_Sand01"}}}}}}}});
  auto* launcher = g->GetComponent<Racing::Menu>();
  ASSERT_EQ(launcher->maps.size(), 2u);

  auto record = launcher->BuildRecord(0);
  ASSERT_TRUE(record);
  RaceInfo& info = record->GetRaceInfo();
  EXPECT_EQ(info.mapName, "Map_Hills_01") << "the recording's map wins over the entry's";
  ASSERT_EQ(info.carsSettings.size(), 2u);
  ASSERT_TRUE(info.carsSettings[0] && info.carsSettings[1]);
  EXPECT_EQ(info.carsSettings[0]->Name(), "Car_Hill01");
  EXPECT_TRUE(info.carSettingsUpgrades[0]->isUser);
  EXPECT_EQ(info.carSettingsUpgrades[0]->levelOrder, 0);
  EXPECT_EQ(info.carSettingsUpgrades[0]->name, "ZaboUser_123");
  EXPECT_FALSE(info.carSettingsUpgrades[1]->isUser);
  EXPECT_EQ(info.carSettingsUpgrades[1]->levelOrder, 1);
  EXPECT_EQ(info.carSettingsUpgrades[1]->name, "BotUser");
  EXPECT_EQ(info.carSettingsUpgrades[1]->finishBotTime, 0);
  EXPECT_GT(info.carSettingsUpgrades[1]->botRout.carBehaviur->size(), 100u);
  EXPECT_EQ(record->GetGameplayModeType(), Menu::GameplayModType::Compaign);
  EXPECT_EQ(record->GetRaceFinish().carID, 5);

  // Without an opponent the player's car races alone on the entry's map.
  auto alone = launcher->BuildRecord(1);
  EXPECT_EQ(alone->GetRaceInfo().mapName, "Map_Hills_01");
  EXPECT_EQ(alone->GetRaceInfo().carsSettings.size(), 1u);
  // The launcher has two entries, so index 2 is past the end and gives an empty record pointer.
  EXPECT_FALSE(launcher->BuildRecord(2));

  // At creation it launches the first entry: the record waits for the race scene.
  g->SetActive(true);
  runtime->RunFrames(1);
  EXPECT_TRUE(Racing::Menu::isInitGame);
  ASSERT_TRUE(CrossSceneData::GetCrossGameplayData());
  EXPECT_EQ(CrossSceneData::GetCrossGameplayData()->GetRaceInfo().carsSettings.size(), 2u);
}

// One playback object serves the good name first and the bad ones after it, so a failed build must
// not keep the cars or the map of the earlier one. The record itself still exists and can be read.
TEST_F(DeveloperToolsTest, ThePlaybackLauncherReplaysOneTrackWithoutAPlayerCar) {
  Racing::MenuBotsPlayback playback;
  playback.botRecordBytes = "dev/OpponentHills.json.gz";
  auto record = playback.BuildRecord();
  EXPECT_EQ(record->GetGameplayModeType(), Menu::GameplayModType::BotPlayback);
  ASSERT_EQ(record->GetRaceInfo().carsSettings.size(), 1u);
  EXPECT_FALSE(record->GetRaceInfo().carSettingsUpgrades[0]->isUser);
  EXPECT_EQ(record->GetRaceInfo().mapName, "Map_Hills_01");
  // A missing or broken asset leaves an empty race.
  for (const char* bad : {"", "dev/none.json.gz", "scenes/build.json"}) {
    playback.botRecordBytes = bad;
    auto empty = playback.BuildRecord();
    EXPECT_TRUE(empty->GetRaceInfo().carsSettings.empty()) << bad;
    EXPECT_TRUE(empty->GetRaceInfo().mapName.empty()) << bad;
  }
}

}  // namespace
