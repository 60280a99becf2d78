// The menu's sound player: the shipped menu scene plays every effect type from the package's
// clips and carries the music; the play rule over several entries of one type; the settings
// record's switches.
#include <gtest/gtest.h>

#include "core/GameSettings.h"
#include "core/SoundController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "support/core/StartupFixture.h"

namespace {

using Menu::SoundClipType;
using Menu::SoundController;

// Checks which sounds start, and on which source, when the game asks for an effect. Requests go
// through the static PlaySingle to the current SoundController, or to a player set with SetPlayer,
// and the tests read the result from the voice count of the effects source. Two tests use the
// controller of the menu scene; the third builds its own from JSON to pin down the play rule. The
// sound and music flags are static settings, so TearDown restores them.
class SoundControllerTest : public testsupport::StartupFixture {
 protected:
  void TearDown() override {
    GameSettings::gameSettingSaves.isSoundOn = true;
    GameSettings::gameSettingSaves.isMusicOn = true;
    StartupFixture::TearDown();
  }
  // Two frames run after the load so that the scene's components have started. The result can be
  // null, which is why the callers assert it first.
  SoundController* ShippedMenu() {
    runtime->Scenes().LoadSceneImmediate(1);
    runtime->RunFrames(2, 1.0 / 60);
    return SoundController::getInstance();
  }
};

TEST_F(SoundControllerTest, TheMenuPlaysEveryEffectTypeFromThePackageAndItsMusic) {
  SoundController* sound = ShippedMenu();
  ASSERT_NE(sound, nullptr);
  ASSERT_NE(sound->AudioSourceSounds(), nullptr);
  ASSERT_NE(sound->AudioSourceMusic(), nullptr);
  EXPECT_TRUE(sound->AudioSourceMusic()->IsPlaying()) << "the menu music starts with the scene";
  EXPECT_TRUE(sound->AudioSourceMusic()->Loop());
  for (int t = 0; t < Menu::kSoundClipTypeCount; ++t) {
    const auto type = static_cast<SoundClipType>(t);
    // The count is read afresh for each type, because voices from the earlier plays may still be
    // sounding.
    const int before = sound->AudioSourceSounds()->ActiveVoiceCount();
    SoundController::PlaySingle(type);
    EXPECT_EQ(sound->AudioSourceSounds()->ActiveVoiceCount(), before + 1) << Menu::ToString(type) << " has a clip";
  }
}

TEST_F(SoundControllerTest, TheSettingsSwitchesMuteEffectsAndMusicApart) {
  // Set before the scene loads, because the test wants the flag picked up at the controller's
  // start and not by a later call.
  GameSettings::gameSettingSaves.isSoundOn = false;
  SoundController* sound = ShippedMenu();
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->AudioSourceSounds()->Mute()) << "applied when the scene starts";
  EXPECT_FALSE(sound->AudioSourceMusic()->Mute());

  GameSettings::gameSettingSaves.isSoundOn = true;
  GameSettings::gameSettingSaves.isMusicOn = false;
  // The flags now change while the scene is running, and these two calls carry them to the
  // sources.
  sound->SetSoundFromSaves();
  sound->SetMusicFromSaves();
  EXPECT_FALSE(sound->AudioSourceSounds()->Mute());
  EXPECT_TRUE(sound->AudioSourceMusic()->Mute());
  EXPECT_TRUE(SoundController::IsSoundOn());
  EXPECT_FALSE(SoundController::IsMusicOn());
}

TEST_F(SoundControllerTest, EveryEntryOfATypePlaysUpToOneWithoutClips) {
  auto* g = engine::GameObject::Create("Sound");
  g->AddComponent<engine::AudioSource>();
  auto* sound = g->AddComponent<SoundController>();
  // A clip type may be given by name or by number. Of the six entries only e, with its unknown
  // type, is dropped; f stays in the list but ends up without clips.
  sound->Configure(engine::Json::parse(R"({
    "soundClips": [
      {"nameEditor": "a", "clipType": "GoldGet", "clips": ["menu/coin_get", "menu/silver_get"]},
      {"nameEditor": "b", "clipType": 0, "clips": ["menu/click"]},
      {"nameEditor": "c", "clipType": "GoldGet", "clips": []},
      {"nameEditor": "d", "clipType": "GoldGet", "clips": ["menu/click"]},
      {"nameEditor": "e", "clipType": "NoSuchType", "clips": ["menu/click"]},
      {"nameEditor": "f", "clipType": "SilverSpend", "clips": ["menu/no_such_clip"]}
    ]})"));
  runtime->RunFrames(1, 1.0 / 60);
  ASSERT_EQ(SoundController::getInstance(), sound);
  ASSERT_EQ(sound->SoundClips().size(), 5u) << "the entry of an unknown type is left out";
  engine::AudioSource* source = sound->AudioSourceSounds();
  ASSERT_NE(source, nullptr);

  // Entry a adds one voice although it lists two clips, and b adds another. Entry c has no clips
  // and ends the walk, so d is not reached and the count stops at 2.
  SoundController::PlaySingle(SoundClipType::GoldGet);
  EXPECT_EQ(source->ActiveVoiceCount(), 2) << "two entries before the empty one";
  SoundController::PlaySingle(SoundClipType::SilverGet);
  EXPECT_EQ(source->ActiveVoiceCount(), 2) << "a type without entries plays nothing";
  SoundController::PlaySingle(SoundClipType::SilverSpend);
  EXPECT_EQ(source->ActiveVoiceCount(), 2) << "a missing clip is left out, so its entry has none";

  // A player installed in its place takes the requests; the controller plays nothing.
  struct Recorder : Menu::ISoundPlayer {
    std::vector<SoundClipType> played;
    void PlaySingle(SoundClipType t) override { played.push_back(t); }
  };
  auto recorder = std::make_shared<Recorder>();
  SoundController::SetPlayer(recorder);
  SoundController::PlaySingle(SoundClipType::GoldGet);
  EXPECT_EQ(recorder->played, std::vector<SoundClipType>{SoundClipType::GoldGet});
  EXPECT_EQ(source->ActiveVoiceCount(), 2);
  // Takes the recorder out again, since the player is set for the whole class and would otherwise
  // receive the last request below as well as those of later tests.
  SoundController::SetPlayer(nullptr);

  // Destroying the object must also clear the static instance, so that a request made afterwards
  // finds no controller instead of a dead one.
  engine::GameObject::DestroyImmediate(g);
  EXPECT_EQ(SoundController::getInstance(), nullptr);
  SoundController::PlaySingle(SoundClipType::GoldGet);  // only logged
}

}  // namespace
