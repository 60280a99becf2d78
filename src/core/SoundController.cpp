/*
 * Turns requests for a menu effect into one-shots on an audio source. Configure reads the source
 * paths and the clip list, Awake publishes the instance and resolves the two sources, and Start
 * applies the saved mute states, which needs the sources resolved first. A static request looks
 * for an installed player, then for the live controller, and otherwise ends in a log line.
 */
#include "core/SoundController.h"

#include <array>

#include "core/GameSettings.h"
#include "core/Logger.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Statics.h"
#include "engine/io/JsonAccess.h"

namespace Menu {

engine::Ref<SoundController> SoundController::instance;

namespace {
// Held in a function-local static, so it is built on first use and needs no order among the static
// initialisers.
std::shared_ptr<ISoundPlayer>& Player() {
  static std::shared_ptr<ISoundPlayer> p;
  return p;
}
}  // namespace

std::string_view ToString(SoundClipType type) {
  // Indexed by the enum's number, so the order must follow the enum: ClickButton is 9 and sits at
  // index 9. ReadSoundList gets the same names through ToString.
  static constexpr std::array<std::string_view, kSoundClipTypeCount> names = {
      "GoldGet",    "GoldSpend",   "SilverGet",   "SilverSpend", "CurrencySpend", "EnergyGet",  "OpenNewCar",
      "WinRace",    "LooseRace",   "ClickButton", "UpLevelUser", "UpLevelCar",    "PopupStatsUp", "OpenBanner",
      "TextPrint",  "OpenChest1",  "OpenChest2",  "CarPunch",    "UpStarsCar",    "UpCarSet",   "UpCarDetail",
      "StartRace",  "BuildZoom",   "GiftProgressReward", "Slize", "CarStars",     "AdsTimerReady"};
  // A negative value becomes a huge size_t, so the one comparison below rejects it as well as a
  // value past the end.
  auto i = static_cast<size_t>(type);
  return i < names.size() ? names[i] : std::string_view("Unknown");
}

void SoundController::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "Menu::SoundController");
  widgets_.Read(v);
  soundClips = Sound::ReadSoundList<SoundClipType>(r.Find("soundClips"), "Menu::SoundController",
                                                   kSoundClipTypeCount, &ToString);
}

// Both sources are the controller's own unless the template names others (also beside it).
const WidgetTable SoundController::kWidgets{
    "Menu::SoundController",
    {
        {"audioSourceMusic", &SoundController::audioSourceMusic, ".", WidgetFlags::Relative | WidgetFlags::Required},
        {"audioSourceSounds", &SoundController::audioSourceSounds, ".", WidgetFlags::Relative | WidgetFlags::Required},
    }};

void SoundController::Awake() {
  instance = this;
  widgets_.Resolve(*this);
}

void SoundController::Start() {
  SetSoundFromSaves();
  SetMusicFromSaves();
}

void SoundController::OnDestroy() {
  // Only the controller that is published clears the reference; if another has woken since, that
  // one stays reachable.
  if (instance.Get() == this) instance.Reset();
}

bool SoundController::IsMusicOn() { return GameSettings::gameSettingSaves.IsMusicOn(); }
bool SoundController::IsSoundOn() { return GameSettings::gameSettingSaves.IsSoundOn(); }

void SoundController::SetSoundFromSaves() {
  if (auto* s = audioSourceSounds.Get()) s->SetMute(!IsSoundOn());
}

void SoundController::SetMusicFromSaves() {
  if (auto* s = audioSourceMusic.Get()) s->SetMute(!IsMusicOn());
}

void SoundController::Play(SoundClipType type) {
  auto* source = audioSourceSounds.Get();
  if (!source) return;
  for (auto& entry : soundClips) {
    if (entry.clipType != type) continue;
    // An entry of the type without clips ends the walk: the entries after it stay silent.
    if (entry.clips.empty()) break;
    // The loop goes on after a hit, so two filled entries of one type sound together.
    source->PlayOneShot(Sound::PickClip(entry.clips, random_));
  }
}

void SoundController::PlaySingle(SoundClipType type) {
  // An installed player wins even while a controller exists.
  if (auto& p = Player()) {
    p->PlaySingle(type);
    return;
  }
  if (auto* c = getInstance()) {
    c->Play(type);
    return;
  }
  Logger::Log("Sound ", ToString(type), " not played: no menu sound controller");
}

void SoundController::SetPlayer(std::shared_ptr<ISoundPlayer> player) { Player() = std::move(player); }

}  // namespace Menu

namespace {
[[maybe_unused]] const bool kStaticsReset = engine::Statics::OnReset([] { Menu::SoundController::SetPlayer(nullptr); });
}  // namespace
