/*
 * Runs the start-up scenes against a hand-driven clock, a fake backend and a recorded URL opener.
 * SetUp resets the statics, installs these substitutes and only then creates the runtime, whose
 * scene list BootLoader uses. Events are read from the live analytics server, joined with those
 * saved from chains that a reload replaced. TearDown drops the runtime and then the statics.
 */
#include "support/core/StartupFixture.h"

#include "app/GameBoot.h"
#include "core/Analytics.h"
#include "core/CSVReader.h"
#include "core/GameConfig.h"
#include "core/GameSettings.h"
#include "core/Localizer.h"
#include "core/SystemLanguage.h"
#include "core/Timer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/core/Json.h"
#include "engine/core/MainThread.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Application.h"
#include "publisher/AdsPlatform.h"
#include "publisher/ExtraClients.h"
#include "publisher/ExtraPlatform.h"

namespace testsupport {

namespace {
// Lives outside the fixture object, so SetUp has to clear it or one test would see the events of
// the one before.
std::vector<std::string> gRetiredEvents;
}

// The reset comes first so that it cannot undo the client factory and language set after it.
void ResetGameStatics() {
  engine::Statics::ResetAll();
  // Start-up tests see the dummy extras client with its fixed answers, on an English device.
  Darv::Extra::Platforms::Platform::SetClientFactory([](Darv::Extra::Platforms::IOnPlatform& p) {
    return std::make_unique<Darv::Extra::Platforms::Dummy::ClientDummy>(p);
  });
  OverrideSystemLanguage(SystemLanguage::English);
}

void StartupFixture::SetUp() {
  ResetGameStatics();
  gRetiredEvents.clear();
  clock = std::make_shared<engine::ManualClock>(1700000000000, 0);
  engine::Clock::Set(clock);
  backend = std::make_shared<FakeStartupBackend>();
  engine::Hook<IStartupBackend>::Install(backend);
  // Records the address and reports success without opening anything. The lambda holds this
  // fixture, so it must not be called after the fixture is gone.
  engine::Application::SetUrlOpener([this](const std::string& u) {
    openedUrls.push_back(u);
    return true;
  });
  GameConfig::Load();
  runtime = std::make_unique<engine::Runtime>();
  RegisterGameComponents();
  // Order matters: BootLoader loads index 0, which is "Loader".
  runtime->Scenes().SetBuildList({"Loader", "Menu", "Race"});
}

void StartupFixture::TearDown() {
  // The runtime goes first, so code run by its destruction still finds the installed services.
  runtime.reset();
  engine::Statics::ResetAll();
}

void StartupFixture::BootLoader() {
  // A reload destroys the old chain: keep what it had queued so tests see every key.
  if (auto* a = Menu::Analytics::Instance(); a && a->Server())
    for (auto& l : a->Server()->Logs()) gRetiredEvents.push_back(l.EventID);
  runtime->Scenes().LoadSceneImmediate(0);
  runtime->RunFrames(1);
}

// Saved keys come before live ones, and repeats are kept: if the first boot logged A and B and the
// second A, the result is A, B, A.
std::vector<std::string> StartupFixture::Events() const {
  std::vector<std::string> out = gRetiredEvents;
  if (auto* a = Menu::Analytics::Instance(); a && a->Server())
    for (auto& l : a->Server()->Logs()) out.push_back(l.EventID);
  return out;
}

bool StartupFixture::HasEvent(const std::string& key) const {
  for (auto& e : Events())
    if (e == key) return true;
  return false;
}

// An empty prefix matches as soon as one event exists.
bool StartupFixture::HasEventWithPrefix(const std::string& prefix) const {
  for (auto& e : Events())
    if (e.rfind(prefix, 0) == 0) return true;
  return false;
}

bool StartupFixture::Until(const std::function<bool()>& pred, int maxFrames) {
  return runtime->RunUntil(pred, maxFrames);
}

// Clearing the localizer before Init makes the final check speak for this load alone; null means
// it failed.
CSVReader* LoadPackageLocalisation() {
  engine::Templates::SetAssetsRoot(RACING_ASSETS_DIR);
  auto* reader = engine::GameObject::Create("Localisation")->AddComponent<CSVReader>();
  reader->Configure(
      engine::Json{{"csvFile_lang", "localization/main.csv"}, {"csvFileStory_lang", "localization/story.csv"}});
  Localizer::Reset();
  reader->Init();
  return Localizer::IsInitialized() ? reader : nullptr;
}

}  // namespace testsupport
