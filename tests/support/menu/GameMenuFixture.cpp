/*
 * Sets up the game's data layer on top of the transport fixture, then loads the real menu scene
 * when a test asks for it. SetUp publishes the catalogue, installs the models, creates the
 * DataManager and logs in. A test normally calls SetProfile next and LoadMenu after it, so that
 * the menu wakes with a profile in place. Sent and openedUrls then show what the menu asked of the
 * network and the platform.
 */
#include "support/menu/GameMenuFixture.h"

#include "app/GameBoot.h"
#include "data/DataUserData.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "net/WebRequest.h"
#include "support/core/StartupFixture.h"

namespace menutest {

void GameMenuFixture::SetUp() {
  TransportFixture::SetUp();
  RegisterGameComponents();
  // LoadMenu loads by index, so "Menu" has to stay at position 1.
  rt->Scenes().SetBuildList({"Loader", "Menu", "Race"});
  // A failed assertion leaves SetUp here, so dm stays null and the test body does not run.
  ASSERT_TRUE(catalogue.Load());
  CarDatabase::SetCurrent(&catalogue);
  InstallGameDataModels(&catalogue);
  engine::GameObject* core = engine::GameObject::Create("Core");
  // These objects have to outlive the scene change in LoadMenu; otherwise the data manager,
  // network and overlay would go with the old scene.
  engine::GameObject::DontDestroyOnLoad(core);
  engine::GameObject::DontDestroyOnLoad(net->GetGameObject());
  engine::GameObject::DontDestroyOnLoad(overlay->GetGameObject());
  dm = core->AddComponent<DataManager>();
  dm->Init();
  LogIn();
  // Records the address and reports success, so no browser opens.
  engine::Application::SetUrlOpener([this](const std::string& u) {
    openedUrls.push_back(u);
    return true;
  });
}

void GameMenuFixture::TearDown() {
  // The opener captures this fixture and the database points at its member, so both are cleared
  // before the fixture goes away.
  engine::Application::SetUrlOpener(nullptr);
  DataManager::SetModelRegistration(nullptr);
  CarDatabase::SetCurrent(nullptr);
  TransportFixture::TearDown();
}

void GameMenuFixture::SetProfile(int level, const std::string& nickname, const std::string& country, int showUpdate,
                                 int showInviteFriend) {
  // Only the arguments vary; the other values are fixed so that tests can rely on them. The data
  // goes straight into the user data model without a request, and dm must already exist.
  engine::Json main = {{"Myself",
                        {{"Aid", 42},
                         {"Nickname", nickname},
                         {"Level", level},
                         {"AvatarID", 1},
                         {"Power", 321},
                         {"Country", country},
                         {"InviteCode", "R42"}}},
                       {"AvailableAvatars", engine::Json::array({1})},
                       {"Options",
                        {{"BenzinRestoreSeconds", 300},
                         {"CampaignHeroicMaxTries", 3},
                         {"ServerDT", 1700000000},
                         {"ShowInviteFriend", showInviteFriend},
                         {"ShowUpdate", showUpdate},
                         {"MaxFriends", 50},
                         {"AutoRaceGoldPrice", 5},
                         {"AutoRaceVideoHoursShift", 1},
                         {"ShowI", 3},
                         {"InterP", 90}}}};
  dm->GetDataModel<DataUserData>()->ParseMyselfData(main);
}

void GameMenuFixture::LoadMenu(Localizer::Lang language) {
  rt->Scenes().LoadSceneImmediate(1);
  // A failed assertion returns from LoadMenu only, and the calling test goes on with ui possibly
  // null. The texts are loaded before the language is chosen.
  ASSERT_NE(testsupport::LoadPackageLocalisation(), nullptr);
  Localizer::ChangeLanguage(language);
  ui = Menu::UIManager::Instance();
  ASSERT_NE(ui, nullptr);
  Frames(2);
}

int GameMenuFixture::Sent(const std::string& path) const {
  int n = 0;
  // Counts requests whose UrlPath equals path exactly, over everything sent since the web client
  // began recording.
  for (auto& r : web->sent)
    if (UrlPath(r->url) == path) ++n;
  return n;
}

}  // namespace menutest
