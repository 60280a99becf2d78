// The player's profile side on the shipped menu scene: the gift-code answers and popup, the
// settings screen's switches and nickname field, the avatar chooser's order and locks, the rate
// popup's marks, and a login's settings record against one still waiting to be sent.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "data/DataPlayerInit.h"
#include "data/DataSaves.h"
#include "data/DataUserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Application.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "net/WebRequest.h"
#include "social/DataProfile.h"
#include "social/settings/AvatarsPopup.h"
#include "social/settings/InviteRatePopups.h"
#include "social/settings/LanguagePopup.h"
#include "social/settings/NameGiftPopups.h"
#include "social/settings/SettingsView.h"
#include "support/menu/GameMenuFixture.h"
#include "ui/NotificationCanv.h"

namespace {

using engine::Json;
using testnet::FakeWebClient;
using testnet::Reply;

// Answers requests from a map keyed by path, looked up when the request arrives. A test changes an
// entry before the step that sends the request; a path without an entry gets "{}", and a null
// entry leaves the request open until the test completes it.
class ProfileTest : public menutest::GameMenuFixture {
 protected:
  void SetUp() override {
    GameMenuFixture::SetUp();
    // The pending save belongs to DataSaves and not to the fixture, so it outlives a test. It is
    // dropped here and again in TearDown; otherwise a save left waiting by one test could be sent
    // in the next or win over its login record.
    DataSaves::ResetPending();
    // The rate test expects this key to be missing after a low mark, so a value from an earlier
    // run must not remain.
    engine::Prefs::DeleteKey(Menu::RateGame::PopupRateGame::kGameRatedKey);
    SetProfile(5, "Ann", "PL");
    // Has to agree with the profile set above: the settings screen asks for the main block again
    // when it opens, and this answer then takes over the nickname, avatar and unlocked avatars.
    answers["/userdata/main"] = MainAnswer("Ann", 1, Json::array({1}));
    web->responder = [this](const WebRequest& r) {
      const std::string path = UrlPath(r.url);
      auto it = answers.find(path);
      if (it == answers.end()) return Reply::Ok("{}");
      if (it->second.is_null()) return Reply::Never();
      return Reply::Ok(it->second.dump());
    };
    LoadMenu();
    me = dm->GetDataModel<DataUserData>()->Myself();
  }
  void TearDown() override {
    DataSaves::ResetPending();
    GameMenuFixture::TearDown();
  }
  template <class T>
  T* Open(Menu::ViewType type) {
    ui->OpenWindow(type, nullptr, nullptr);
    Frames(10);
    auto* v = dynamic_cast<T*>(ui->GetViewController(type));
    // EXPECT is used because the ASSERT macros return without a value and do not compile in a
    // function that returns a pointer. A window of another type gives null here after the failure
    // is recorded.
    EXPECT_TRUE(v && v->IsOpened());
    return v;
  }
  void Press(engine::Component* view, const std::string& path) {
    auto* t = view->GetTransform().Find(path);
    auto* b = t ? t->GetGameObject()->GetComponent<engine::Button>() : nullptr;
    // A failed ASSERT leaves this helper only; the calling test goes on, with the path in the
    // message to show which button was not found.
    ASSERT_NE(b, nullptr) << path;
    // Presses the button component directly and sends no pointer input, so it does not act out a
    // tap on the screen. The test of the name field's editing uses real pointer events for that
    // reason.
    b->Press();
    Frames(3);
  }
  std::string SentPaths() const {
    std::string out;
    // Joins the paths in the order they were sent, for the message of a failed count.
    for (auto& r : web->sent) out += UrlPath(r->url) + " ";
    return out;
  }
  const WebRequest* Last(const std::string& path) const {
    // Searches from the newest request back, so a repeated path gives its latest request; null
    // means that none was sent.
    for (auto it = web->sent.rbegin(); it != web->sent.rend(); ++it)
      if (UrlPath((*it)->url) == path) return it->get();
    return nullptr;
  }

  /// The main block as the server sends it (the settings screen reloads it on opening).
  static Json MainAnswer(const std::string& nickname, int avatar, const Json& available, int showInvite = 1) {
    // The parameters are the parts that tests vary; the rest is a fixed, complete block, so that a
    // reload changes nothing a test did not ask for.
    return Json{{"Main",
                 {{"Myself",
                   {{"Aid", 42},
                    {"Nickname", nickname},
                    {"Level", 5},
                    {"AvatarID", avatar},
                    {"Power", 321},
                    {"Country", "PL"},
                    {"InviteCode", "R42"}}},
                  {"AvailableAvatars", available},
                  {"PrivacyPolicy", "https://racing.example/privacy"},
                  {"Terms", "https://racing.example/terms"},
                  {"Y", "https://video.racing.example/"},
                  {"I", "https://pictures.racing.example/"},
                  {"W", "https://racing.example/"},
                  {"Options",
                   {{"BenzinRestoreSeconds", 300},
                    {"CampaignHeroicMaxTries", 3},
                    {"ServerDT", 1700000000},
                    {"ShowInviteFriend", showInvite},
                    {"ShowUpdate", 0},
                    {"MaxFriends", 50},
                    {"AutoRaceGoldPrice", 5},
                    {"AutoRaceVideoHoursShift", 1},
                    {"ShowI", 3},
                    {"InterP", 90}}}}}};
  }

  /// Answers by path; a null answer never comes.
  std::map<std::string, Json> answers;
  Menu::User::User* me = nullptr;
};

// Feeds answers straight into the model. The reward and the error are judged apart: loot is
// granted even beside Error 3, while error 0 remains only where the loot is null and the answer
// says 0. Malformed loot with Error 0 is not taken as accepted.
TEST_F(ProfileTest, GiftCodeAnswersGrantWhatCameAndOnlyAnErrorlessEmptyAnswerMeansAccepted) {
  auto* model = dm->GetDataModel<DataGiftCode>();
  auto* money = dm->GetDataModel<DataMoney>();
  struct Case {
    const char* answer;
    bool reward;
    bool accepted;  // error 0
    int goldAdded;
  } cases[] = {
      {R"({"Loot":[{"ID":3,"SubID":0,"Count":7}],"Error":3})", true, false, 7},  // the reward counts
      {R"({"Loot":null,"Error":0})", false, true, 0},                            // accepted: reload
      {R"({"Loot":null,"Error":1})", false, false, 0},
      {R"({"error":"Token expired"})", false, false, 0},  // the server's error object
      {R"({"Loot":null,"Error":{"Code":5}})", false, false, 0},
      {R"({"Loot":"none","Error":0})", false, false, 0},
      {R"({"Loot":[{"ID":3,"SubID":0,"Count":2}]})", true, false, 2},  // a reward without an error still shows
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // Read anew for each case, since the gold adds up: 7 from the first row is still there when
    // the last one adds 2.
    const int gold = money->Gold();
    model->ParseJson(Json::parse(c.answer));
    // The same model serves every case, so each parse also has to clear what the one before left:
    // the second answer must not still show the first one's loot. Null and empty loot both count
    // as no reward.
    EXPECT_EQ(model->loot != nullptr && !model->loot->GetAvailableRes().empty(), c.reward);
    EXPECT_EQ(model->error == 0, c.accepted);
    EXPECT_EQ(money->Gold(), gold + c.goldAdded);
  }
}

TEST_F(ProfileTest, GiftCodePopupShowsARewardAndRefusesAnInvalidCodeThroughTheInfoPopup) {
  auto* popup = Open<PopupGiftcode>(Menu::ViewType::PopupGiftCode);
  auto* field = popup->GetTransform().Find("Panel/CodeStage/Code")->GetGameObject()->GetComponent<engine::InputField>();
  auto* ok = popup->GetTransform().Find("Panel/CodeStage/OkButton")->GetGameObject();
  EXPECT_FALSE(ok->ActiveSelf()) << "an empty field shows the disabled face";
  // The button follows the field's text, so the code has to be set before the press below can find
  // an active button.
  field->SetText("WELCOME");
  EXPECT_TRUE(ok->ActiveSelf());

  // Set before the press, because the responder looks the answer up when the request goes out.
  answers["/giftcode"] = Json::parse(R"({"Loot":[{"ID":3,"SubID":0,"Count":50}],"Error":0})");
  Press(popup, "Panel/CodeStage/OkButton");
  EXPECT_EQ(FakeWebClient::Field(*Last("/giftcode"), "Code"), "WELCOME");
  EXPECT_TRUE(popup->IsGiftStage());
  Press(popup, "Panel/GiftStage/GetButton");
  EXPECT_FALSE(popup->IsGiftStage());
  EXPECT_EQ(field->GetText(), "") << "back to an empty field for another code";

  // No loot and a nonzero error is the refusal: this popup closes and the info popup takes over,
  // instead of the code stage showing again.
  answers["/giftcode"] = Json::parse(R"({"Loot":null,"Error":1})");
  field->SetText("NOPE");
  Press(popup, "Panel/CodeStage/OkButton");
  Frames(20);
  EXPECT_FALSE(popup->IsOpened());
  auto* info = ui->GetViewController(Menu::ViewType::PopupInfo);
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->IsOpened());
  // The message's panel has its own button, which closes it.
  auto* infoOk = info->GetTransform().Find("Panel/OkButton");
  ASSERT_NE(infoOk, nullptr);
  EXPECT_TRUE(infoOk->GetGameObject()->ActiveInHierarchy());
  Frames(30);
  Press(info, "Panel/OkButton");
  Frames(30);
  EXPECT_FALSE(info->IsOpened());
}

TEST_F(ProfileTest, SoundOffAndOnAgainSendsTheRecordOnceOnCloseWithSoundOn) {
  // The settings are static and keep what an earlier test left, so the switch needs a known start
  // for off and then on to end at on.
  GameSettings::gameSettingSaves.isSoundOn = true;
  auto* settings = Open<SettingsView>(Menu::ViewType::Settings);
  // The check on closing is made against this count, so saves sent before the screen opened do not
  // matter.
  const int before = Sent("/auth/setextra");
  Press(settings, "Content/Options/Sound/Switch");
  EXPECT_FALSE(settings->SoundButton()->IsOn());
  EXPECT_FALSE(GameSettings::gameSettingSaves.IsSoundOn());
  Press(settings, "Content/Options/Sound/Switch");
  EXPECT_TRUE(settings->SoundButton()->IsOn());
  Frames(5);
  EXPECT_EQ(Sent("/auth/setextra"), before) << "nothing is sent while the screen is open";
  Press(settings, "Content/CloseButton");
  Frames(10);
  EXPECT_FALSE(settings->IsOpened());
  // Two presses lead to one request: the switch changes the settings at once, and closing the
  // screen sends the result a single time.
  ASSERT_EQ(Sent("/auth/setextra"), before + 1) << SentPaths();
  // The form field holds the record as JSON text, so it is parsed a second time here; the value
  // sent is the final one, not the off state in between.
  const Json record = Json::parse(FakeWebClient::Field(*Last("/auth/setextra"), "Extra"));
  EXPECT_EQ(record["isSoundOn"], true);
}

TEST_F(ProfileTest, NicknameFieldSendsOnlyANewNameAndUnlocksOnceAnswered) {
  auto* settings = Open<SettingsView>(Menu::ViewType::Settings);
  auto* field = settings->NickName();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->GetText(), "Ann");
  // An empty text and the unchanged name are both dropped without a request, and the field is put
  // back to the profile's name.
  for (const char* edit : {"", "Ann"}) {
    SCOPED_TRACE(std::string("edit '") + edit + "'");
    field->SetText(edit);
    settings->OnChangeName();
    Frames(3);
    EXPECT_EQ(Sent("/auth/change"), 0);
    EXPECT_EQ(field->GetText(), "Ann") << "the current nickname shows again";
  }

  struct Case {
    const char* answer;
    const char* nickname;
  } cases[] = {
      {R"({"User":{"n":"Bea"}})", "Bea"},
      {R"({"error":"Nickname taken"})", "Bea"},  // the server's refusal: the profile keeps its name
  };
  int sent = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    answers["/auth/change"] = Json::parse(c.answer);
    // The typed name differs from the one in the answer on purpose. The first pass sends "Bea0"
    // and is answered "Bea", so the profile must take the server's name; the second sends "Bea1",
    // is refused, and the field returns to "Bea".
    field->SetText("Bea" + std::to_string(sent));
    settings->OnChangeName();
    Frames(5);
    EXPECT_EQ(Sent("/auth/change"), ++sent);
    // sent was already raised by the check above, so the name typed in this pass carries sent - 1.
    EXPECT_EQ(FakeWebClient::Field(*Last("/auth/change"), "Nickname"), "Bea" + std::to_string(sent - 1));
    EXPECT_FALSE(settings->IsViewLock()) << "the screen never stays locked";
    EXPECT_EQ(me->NickName(), c.nickname);
    EXPECT_EQ(field->GetText(), c.nickname);
  }
  // An answer without the stored name is as good as lost: the same request goes again (same
  // RequestID), and the screen waits for the server's kept answer.
  answers["/auth/change"] = Json::parse(R"({"User":{}})");
  field->SetText("Cy");
  settings->OnChangeName();
  Frames(5);
  EXPECT_EQ(Sent("/auth/change"), ++sent);
  // Kept to compare with the repeat: the same RequestID is what lets the server see one change of
  // name asked twice, not two changes.
  const std::string requestId = FakeWebClient::Field(*Last("/auth/change"), "RequestID");
  EXPECT_TRUE(settings->IsViewLock());
  // Swapped in while the screen still waits, so that the repeated request finds a complete answer.
  // The 90 frames below leave time for the repeat to go out.
  answers["/auth/change"] = Json::parse(R"({"User":{"n":"Cy"}})");
  Frames(90);
  EXPECT_EQ(Sent("/auth/change"), ++sent);
  EXPECT_EQ(FakeWebClient::Field(*Last("/auth/change"), "RequestID"), requestId);
  EXPECT_FALSE(settings->IsViewLock());
  EXPECT_EQ(me->NickName(), "Cy");
}

// As a player taps: letters typed into the settings screen's field, then the change-name
// button. The press ends the field's editing, which sends only its own text; the popup opens
// once that answer is in, takes the keyboard, and what is typed there stays out of the screen
// below.
TEST_F(ProfileTest, ATapOnChangeNameEndsTheFieldsEditSendsItsTextAndOpensThePopupAfterTheAnswer) {
  answers["/auth/change"] = Json(nullptr);  // held until the test answers it
  auto* settings = Open<SettingsView>(Menu::ViewType::Settings);
  auto* field = settings->NickName();
  ASSERT_NE(field, nullptr);
  // Sends a real press and release at the middle of the element, so that focus moves as it does
  // for a player. An empty path taps the component itself.
  auto tap = [&](engine::Component* on, const std::string& path) {
    auto* t = path.empty() ? &on->GetTransform() : on->GetTransform().Find(path);
    auto* r = t ? t->GetGameObject()->GetComponent<engine::RectTransform>() : nullptr;
    ASSERT_NE(r, nullptr) << path;
    engine::Input::PointerDown(7, r->ScreenCenter());
    // The release uses the same pointer id and place as the press, so that the two make one tap.
    engine::Input::PointerUp(7, r->ScreenCenter());
    Frames(3);
  };
  auto type = [&](const std::string& text) {
    engine::Input::TypeText(text);
    Frames(2);
  };
  tap(field, "");
  type("Bé");
  ASSERT_TRUE(field->IsFocused());
  // Typing goes in after the existing name, and the accented letter, which takes two bytes in
  // UTF-8, arrives whole.
  EXPECT_EQ(field->GetText(), "AnnBé");

  tap(settings, "Content/Profile/ChangeNameButton");
  EXPECT_FALSE(field->IsFocused());
  // The one request comes from the end of the editing, not from the button: the button's popup is
  // held back until the answer.
  ASSERT_EQ(Sent("/auth/change"), 1);
  EXPECT_EQ(FakeWebClient::Field(*Last("/auth/change"), "Nickname"), "AnnBé");
  auto* popup = ui->GetViewController(Menu::ViewType::PopupChangeName);
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->IsOpened()) << "the screen waits for the name it sent";

  for (auto& r : web->sent)
    if (UrlPath(r->url) == "/auth/change") r->CompleteWith(200, R"({"User":{"n":"AnnBé_042"}})");
  Frames(10);
  ASSERT_TRUE(popup->IsOpened()) << "the tap that ended the editing still opens the popup";
  auto* popupField = popup->GetTransform().Find("Panel/NickName")->GetGameObject()->GetComponent<engine::InputField>();
  ASSERT_NE(popupField, nullptr);
  EXPECT_TRUE(popupField->IsFocused());
  EXPECT_EQ(popupField->GetText(), "AnnBé_042");
  type("Z");
  // Both fields exist at this point, so the letter shows which one has the keyboard: the popup's
  // text grows and the one below does not.
  EXPECT_EQ(popupField->GetText(), "AnnBé_042Z");
  EXPECT_EQ(field->GetText(), "AnnBé_042") << "the screen below keeps the stored name";
  EXPECT_EQ(Sent("/auth/change"), 1);
}

TEST_F(ProfileTest, AvatarChooserPutsUnlockedAvatarsFirstAndSendsOnlyAChange) {
  // The server names 3 before 1 on purpose; the chooser must still show 1 before 3, so its order
  // cannot come from this list.
  answers["/userdata/main"] = MainAnswer("Ann", 1, Json::array({3, 1}));
  auto* settings = Open<SettingsView>(Menu::ViewType::Settings);
  Press(settings, "Content/Profile/AvatarButton");
  auto* chooser = settings->Avatars();
  ASSERT_TRUE(chooser->IsOpen());
  const auto& items = chooser->Items();
  // The checks below index into the list, and there must be locked avatars after the two unlocked
  // ones for the order to mean something.
  ASSERT_GE(items.size(), 6u);
  // Unlocked first, each group in catalogue order.
  EXPECT_EQ(items[0]->CarId(), 1);
  EXPECT_EQ(items[1]->CarId(), 3);
  EXPECT_FALSE(items[0]->IsLocked());
  EXPECT_FALSE(items[1]->IsLocked());
  EXPECT_EQ(items[2]->CarId(), 2);
  for (size_t i = 2; i < items.size(); ++i) EXPECT_TRUE(items[i]->IsLocked()) << items[i]->CarId();
  // The order of the items and their places in the scene are checked apart, since sorting the list
  // alone would not move anything on the screen.
  EXPECT_EQ(items[1]->GetTransform().GetSiblingIndex(), 1);
  EXPECT_TRUE(items[0]->IsBorderShown()) << "the player's avatar is selected";

  items[2]->OnClick();  // locked: nothing
  EXPECT_EQ(chooser->SelectedCarId(), 1);
  EXPECT_FALSE(items[2]->IsBorderShown());
  // The locked click left the selection at the player's own avatar, so confirming closes the
  // chooser without a request.
  Press(chooser, "ChoseButton");
  EXPECT_EQ(Sent("/auth/change"), 0) << "the same avatar sends nothing";
  EXPECT_FALSE(chooser->IsOpen());

  Press(settings, "Content/Profile/AvatarButton");
  // The profile takes the avatar from this answer, so it has to name the one chosen below.
  answers["/auth/change"] = Json::parse(R"({"User":{"avid":3}})");
  items[1]->OnClick();
  EXPECT_TRUE(items[1]->IsBorderShown());
  EXPECT_FALSE(items[0]->IsBorderShown());
  Press(chooser, "ChoseButton");
  Frames(5);
  ASSERT_EQ(Sent("/auth/change"), 1);
  EXPECT_EQ(FakeWebClient::Field(*Last("/auth/change"), "AvatarID"), "3");
  EXPECT_EQ(me->AvatarID(), 3);
  EXPECT_FALSE(chooser->IsOpen());
  EXPECT_FALSE(settings->IsViewLock());

  // The server made car 2 available: the next opening unlocks it and moves it up.
  answers["/userdata/main"] = MainAnswer("Ann", 3, Json::array({3, 1, 2}));
  ui->CloseWindow(Menu::ViewType::Settings, false);
  Frames(10);
  Open<SettingsView>(Menu::ViewType::Settings);
  EXPECT_FALSE(items[2]->IsLocked());
  EXPECT_EQ(items[2]->GetTransform().GetSiblingIndex(), 2);
}

TEST_F(ProfileTest, InviteButtonFollowsTheServerOption) {
  for (int option : {0, 1}) {
    SCOPED_TRACE(option);
    // The option is given both to the profile and to the answer below: the screen reloads the main
    // block on opening, so a differing answer would replace the value set here.
    SetProfile(5, "Ann", "PL", 0, option);
    answers["/userdata/main"] = MainAnswer("Ann", 1, Json::array({1}), option);
    auto* settings = Open<SettingsView>(Menu::ViewType::Settings);
    auto* invite = settings->GetTransform().Find("Content/Buttons/InviteButton")->GetGameObject();
    EXPECT_EQ(invite->GetComponent<engine::Button>()->Interactable(), option == 1);
    ui->CloseWindow(Menu::ViewType::Settings, false);
    Frames(10);
  }
}

TEST_F(ProfileTest, RateMarksBelowFourCloseAndFourOrMoreLeadToTheStore) {
  // The store link checked at the end is built from this identifier.
  engine::Application::SetIdentifier("com.example.racing");
  struct Case {
    int mark;
    // Also tells whether the rated key is written. The low mark has to run first: the key stays
    // once a high mark has written it, and the check for its absence would then fail.
    bool stage2;
  } cases[] = {{3, false}, {5, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mark);
    auto* popup = Open<Menu::RateGame::PopupRateGame>(Menu::ViewType::PopupRateGame);
    EXPECT_EQ(popup->Mark(), -1) << "every opening starts with no star";
    Press(popup, "Panel/Stars/Star" + std::to_string(c.mark));
    for (int i = 1; i <= 5; ++i) {
      auto* star = popup->GetTransform().Find("Panel/Stars/Star" + std::to_string(i));
      // A star lights every star up to its own number: mark 3 fills 1 to 3 and leaves 4 and 5
      // empty.
      EXPECT_EQ(star->GetGameObject()->GetComponent<Menu::RateGame::RateStar>()->IsFilled(), i <= c.mark) << i;
    }
    Press(popup, "Panel/Stage1/ConfirmButton");
    Frames(10);
    EXPECT_EQ(popup->IsOpened(), c.stage2);
    EXPECT_EQ(engine::Prefs::HasKey(Menu::RateGame::PopupRateGame::kGameRatedKey), c.stage2);
    if (!c.stage2) continue;
    EXPECT_TRUE(popup->IsStage2());
    // The mark has already been confirmed at this stage, so a further click on a star must change
    // neither the mark nor the stage.
    popup->ClickOnRateStar(2);
    EXPECT_EQ(popup->Mark(), 5) << "the stars hold on the store stage";
    int closes = 0;
    // Other views may report their closing through the same event, so the counter adds 1 for this
    // popup's type and 0 for the rest.
    engine::Action<Menu::ViewType> counter([&](Menu::ViewType t) { closes += t == Menu::ViewType::PopupRateGame; });
    ui->actionViewClose.Subscribe(counter);
    Press(popup, "Panel/Stage2/StoreButton");
    Frames(20);
    // The subscriber refers to the local counter, so it has to leave the event before this pass of
    // the loop ends.
    ui->actionViewClose.Unsubscribe(counter);
    EXPECT_FALSE(popup->IsOpened());
    EXPECT_EQ(closes, 1) << "one view-closed event, also after the closing animation";
    ASSERT_FALSE(openedUrls.empty());
    EXPECT_EQ(openedUrls.back(), "market://details?id=com.example.racing");
  }
}

TEST_F(ProfileTest, LanguagePopupSelectsTheSavedLanguageAndAsksOnlyForAnotherOne) {
  // Non stands for no saved language; the popup then preselects English but does not save it.
  GameSettings::gameSettingSaves.language = Localizer::Lang::Non;
  auto* settings = Open<SettingsView>(Menu::ViewType::Settings);
  Press(settings, "Content/Options/Language/LanguageButton");
  auto* popup = settings->Languages();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsOpen());
  EXPECT_EQ(popup->SelectedLang(), Localizer::Lang::EN) << "nothing saved: English";

  GameSettings::gameSettingSaves.language = Localizer::Lang::PL;
  // Opening the popup again makes it read the saved language anew, without the settings screen
  // having to reopen.
  popup->Open({});
  EXPECT_EQ(popup->SelectedLang(), Localizer::Lang::PL);
  const int saves = Sent("/auth/setextra");
  Press(popup, "ConfirmButton");
  EXPECT_FALSE(popup->IsOpen()) << "the saved language closes without a question";
  EXPECT_FALSE(popup->IsYNShown());
  EXPECT_EQ(Sent("/auth/setextra"), saves);

  popup->Open({});
  // Choosing a row only moves the selection. The confirm button compares it with the saved
  // language, here DE against PL, and asks; No leaves PL in the settings.
  popup->SelectLanguageClick(Localizer::Lang::DE);
  Press(popup, "ConfirmButton");
  EXPECT_TRUE(popup->IsYNShown());
  Press(popup, "YN/NoButton");
  EXPECT_FALSE(popup->IsYNShown());
  EXPECT_EQ(GameSettings::gameSettingSaves.Language(), Localizer::Lang::PL);
}

TEST_F(ProfileTest, OverlayLanguagePopupSavesTheLanguageAndClosesOnlyOnceApplied) {
  int closes = 0;
  overlay->OpenLanguagePopup([&] { ++closes; });
  Frames(2);
  // The overlay creates this popup from a prefab, and the name carries the suffix given to such
  // copies.
  auto* popup = engine::GameObject::Find("OverlayLanguagePopup(Clone)");
  ASSERT_NE(popup, nullptr);
  auto* chooser = popup->GetComponentInChildren<Menu::Settings::LanguagePopup>(true);
  ASSERT_NE(chooser, nullptr);
  // Here the popup has no screen of its own to go back to, so a plain close is ignored until a
  // language has been applied.
  chooser->Close();
  EXPECT_TRUE(chooser->IsOpen()) << "nothing applied yet";
  chooser->SelectLanguageClick(Localizer::Lang::FR);
  chooser->OpenYNPopup();
  const int saves = Sent("/auth/setextra");
  // Accepting does the whole chain: it stores the language, sends the settings once, closes the
  // chooser and calls the callback given to the overlay.
  Press(chooser, "YN/AcceptButton");
  Frames(5);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(chooser->IsOpen());
  EXPECT_EQ(GameSettings::gameSettingSaves.Language(), Localizer::Lang::FR);
  EXPECT_EQ(Sent("/auth/setextra"), saves + 1);
  EXPECT_EQ(rt->Scenes().ActiveScene().Name(), "Menu") << "no restart without the settings screen";
}

TEST_F(ProfileTest, ALoginsSettingsRecordGivesWayToOneWaitingToBeSent) {
  auto* init = dm->GetDataModel<DataPlayerInit>();
  const Json login = {{"aid", 42},
                      {"t", "tok"},
                      {"s", "s1"},
                      {"ms", "m1"},
                      {"ds", "d1"},
                      {"es", "e1"},
                      {"extra", R"({"language":1,"isGameRateReady":false,"isHardTutorialComplete":true,)"
                                R"("isHardStoryComplete":true,"isSoundOn":true,"isMusicOn":true})"}};
  // The unanswered request keeps the save pending through the first login below; an ordinary
  // answer could finish it and the record would no longer be waiting.
  answers["/auth/setextra"] = nullptr;  // the save is under way when the login answers
  // Changing the language starts a save by itself, which the next check confirms before the login
  // is parsed.
  GameSettings::gameSettingSaves.SetLanguage(Localizer::Lang::PL);
  ASSERT_TRUE(DataSaves::IsSavePending());
  init->ParseJson(login);
  EXPECT_EQ(GameSettings::gameSettingSaves.Language(), Localizer::Lang::PL) << "the waiting record wins";

  // Drops the waiting record and parses the very same login again. The pending save is the one
  // difference between the two halves, and the record's language 1 now takes effect as English.
  DataSaves::ResetPending();
  init->ParseJson(login);
  EXPECT_EQ(GameSettings::gameSettingSaves.Language(), Localizer::Lang::EN) << "with nothing waiting, the server's";
}

// A chooser in front of the settings takes the back key as its own close does (the language
// chooser's question as its No); the settings screen, which has only its X, stays open.
TEST_F(ProfileTest, TheBackKeyClosesTheChooserInFrontOfTheSettings) {
  // Two choosers and a question are opened below and DE is even selected, so the language is
  // compared with this value at the end to show that backing out applies nothing.
  const Localizer::Lang saved = GameSettings::gameSettingSaves.Language();
  auto* settings = Open<SettingsView>(Menu::ViewType::Settings);
  auto* avatars = settings->Avatars();
  auto* languages = settings->Languages();
  ASSERT_TRUE(avatars && languages);
  auto* content = settings->GetTransform().Find("Content")->GetGameObject();
  // The key is held for one frame and then released, so that each call counts as a separate press.
  auto pressBack = [&] {
    engine::Input::Press(engine::KeyCode::Escape);
    Frames(1);
    engine::Input::Release(engine::KeyCode::Escape);
    Frames(2);
  };
  struct Case {
    const char* name;
    std::function<void()> open;
    // Tells the loop whether something is still open after the case's own steps, and so whether a
    // back press is due to close it.
    std::function<bool()> inFront;
  } cases[] = {
      {"avatars", [&] { Press(settings, "Content/Profile/AvatarButton"); }, [&] { return avatars->IsOpen(); }},
      {"avatars by the X",
       [&] {
         Press(settings, "Content/Profile/AvatarButton");
         // This case closes the chooser by its own button, so the loop skips its first back press.
         // The next one shows that the closed chooser has left nothing behind that would still
         // take the key.
         Press(avatars, "CloseButton");
       },
       [&] { return avatars->IsOpen(); }},
      {"languages", [&] { Press(settings, "Content/Options/Language/LanguageButton"); },
       [&] { return languages->IsOpen(); }},
      {"the language question",
       [&] {
         Press(settings, "Content/Options/Language/LanguageButton");
         languages->SelectLanguageClick(Localizer::Lang::DE);
         Press(languages, "ConfirmButton");
         ASSERT_TRUE(languages->IsYNShown());
         // The question and the chooser need one press each: this one goes to the question as its
         // No, and the loop's press then closes the chooser.
         pressBack();
         EXPECT_FALSE(languages->IsYNShown()) << "the question goes first";
         EXPECT_TRUE(languages->IsOpen());
       },
       [&] { return languages->IsOpen(); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.open();
    if (c.inFront()) pressBack();
    EXPECT_FALSE(c.inFront());
    // The content under a chooser must be showing again, whichever way the chooser was closed.
    EXPECT_TRUE(content->ActiveSelf());
    EXPECT_TRUE(settings->IsOpened());
    // With nothing in front, this press reaches the settings screen itself, which must ignore it.
    pressBack();
    EXPECT_TRUE(settings->IsOpened()) << "no back item: the screen stays";
  }
  EXPECT_EQ(GameSettings::gameSettingSaves.Language(), saved) << "no language was applied";
  EXPECT_EQ(Sent("/auth/change"), 0);
}

}  // namespace
