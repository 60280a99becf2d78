// Automatic races over the game's own registry and the shipped menu scene: the slot model and
// what its answers leave, the four requests' fields and success, the screen's slot states on the
// virtual clock and their sort, the lobby badge, choosing a car, taking a reward, and the two
// speed-up buttons (the video through the ads kit with a report from another thread, gold with
// its confirmation, the offer popup when short, and the countdown to midnight without uses).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/Localizer.h"
#include "core/Timer.h"
#include "data/DataMoney.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "garage/screens/SelectCarView.h"
#include "modes/DataAutoRace.h"
#include "modes/DataTextQuest.h"
#include "modes/autorace/AutoRaceView.h"
#include "net/WebRequest.h"
#include "publisher/AdsClientDummy.h"
#include "publisher/AdsNotifiers.h"
#include "publisher/AdsPlatform.h"
#include "publisher/DarvAds.h"
#include "support/io/LogCapture.h"
#include "support/menu/GameMenuFixture.h"
#include "ui/SharedPopupInfos.h"
#include "ui/TopPanel.h"
#include "ui/UIManager.h"

namespace {

using engine::Json;
using Menu::AutoRace::AutoRaceItem;
using Menu::AutoRace::AutoRaceItemState;
using Menu::AutoRace::AutoRaceView;
using testnet::FakeWebClient;
using testnet::Reply;
using State = AutoRaceItemState;

// The slot classes of the shipped screen, in slot order.
constexpr int kRam = 0, kSnow = 1, kSwamp = 2;

struct Slot {
  int slot, car;
  int64_t start, finish;  // as the server sends them
};

Json Answer(const std::vector<Slot>& slots, int adv = 4, int gold = 2) {
  Json data = Json::array();
  for (const auto& s : slots)
    data.push_back({{"SlotID", s.slot},
                    {"CarID", s.car},
                    {"Start", s.start},
                    {"Finish", s.finish},
                    {"Loot", {{{"ID", 2}, {"SubID", 0}, {"Count", 400}}}},
                    {"IsReceived", 0}});
  return {{"AdvTriesLeft", adv}, {"GoldTriesLeft", gold}, {"Data", data}};
}

// An ads client whose video readiness the test sets; a shown video is reported by the test.
class FakeAdsClient : public Darv::Ads::Platforms::Dummy::ClientDummy {
 public:
  using ClientDummy::ClientDummy;
  static inline bool ready = false;
  static inline int shows = 0;
  bool RewardIsReady() override { return ready; }
  void RewardShow(bool, const std::string&, const std::string&) override { ++shows; }
};

class AutoRaceTest : public menutest::GameMenuFixture {
 protected:
  void SetUp() override {
    GameMenuFixture::SetUp();
    model = dm->GetDataModel<DataAutoRace>();
    ASSERT_NE(model, nullptr);
    web->responder = [this](const WebRequest& r) {
      const std::string path = UrlPath(r.url);
      auto it = answers.find(path);
      const std::string body = it == answers.end() ? "{}" : it->second.dump();
      // The lobby's other requests are answered too, so that none holds the queue.
      return path.find("_gzip") != std::string::npos ? Reply::Gz(body) : Reply::Ok(body);
    };
  }
  void TearDown() override {
    FakeAdsClient::ready = false;
    FakeAdsClient::shows = 0;
    GameMenuFixture::TearDown();
  }
  int64_t Now() const { return Timer::ServerTimeNow(); }
  /// The clock moves on and the once-a-second tick comes (the menu scene alone has no timer).
  void Pass(int64_t ms) {
    clock->Advance(ms);
    Timer::onTick.Invoke();
    Frames(2);
  }
  void Load(int level = 12) {
    SetProfile(level, "Tester", "DE");
    LoadMenu();
    view = dynamic_cast<AutoRaceView*>(ui->GetViewController(Menu::ViewType::AutoRace));
    ASSERT_NE(view, nullptr);
  }
  void Open() {
    // As the lobby's button opens it: in the lobby's place.
    ui->CloseWindow(Menu::ViewType::Lobby, false);
    ui->OpenWindow(Menu::ViewType::AutoRace, nullptr,
                   std::make_shared<ParentView>(nullptr, Menu::ViewType::Lobby, nullptr));
    Frames(3);
  }
  void StartAds() {
    Darv::Ads::Platforms::Platform::SetClientFactory(
        [](Darv::Ads::Platforms::IOnPlatform& p, const Darv::Ads::Platforms::InitArgs&) {
          return std::make_unique<FakeAdsClient>(p);
        });
    ASSERT_TRUE(DarvAds::Init());
    DarvAds::launching(Darv::Ads::dg_OnStarting([] {}));
    Frames(2);
  }
  AutoRaceItem* Item(int slot) const {
    for (auto& i : view->Items())
      if (i && i->SlotId() == slot) return i.Get();
    return nullptr;
  }
  std::vector<int> Order() const {
    std::vector<int> ids;
    for (auto& i : view->Items()) ids.push_back(i->SlotId());
    return ids;
  }
  bool Active(AutoRaceItem* item, const char* path) const {
    auto* t = item->GetTransform().Find(path);
    return t && t->GetGameObject()->ActiveInHierarchy();
  }
  std::string Text(AutoRaceItem* item, const char* path) const {
    auto* t = item->GetTransform().Find(path);
    auto* text = t ? t->GetGameObject()->GetComponent<engine::Text>() : nullptr;
    return text ? text->GetText() : "<none>";
  }
  void Press(AutoRaceItem* item, const char* path) {
    auto* t = item->GetTransform().Find(path);
    auto* b = t ? t->GetGameObject()->GetComponent<engine::Button>() : nullptr;
    ASSERT_NE(b, nullptr) << path;
    b->Press();
    Frames(3);
  }
  /// The last request sent to a path, or null.
  std::shared_ptr<WebRequest> Last(const std::string& path) const {
    for (auto it = web->sent.rbegin(); it != web->sent.rend(); ++it)
      if (UrlPath((*it)->url) == path) return *it;
    return nullptr;
  }
  /// Sets which classes the player has a car of (stars above 0).
  void OwnClasses(std::initializer_list<Menu::CarType> classes) {
    for (auto& car : catalogue.carInfos)
      car.stars = std::find(classes.begin(), classes.end(), car.carType) != classes.end() ? 1 : 0;
  }

  DataAutoRace* model = nullptr;
  AutoRaceView* view = nullptr;
  std::map<std::string, Json> answers;
};

// ---------------------------------------------------------------- the model

TEST_F(AutoRaceTest, TheModelStoresTheCountersAndShiftedTimesAndKeepsItselfOnErrorsAndBadData) {
  EXPECT_EQ(model->advTriesLeft, 5) << "before any answer";
  EXPECT_EQ(model->goldTriesLeft, 3);
  EXPECT_TRUE(model->itemsData.empty());
  EXPECT_FALSE(model->LatestEndTime());

  model->ParseJson(Answer({{1, 7, 1000, 2000}, {0, 1, 1500, 2500}}, 2, 1));
  ASSERT_EQ(model->itemsData.size(), 2u);
  EXPECT_EQ(model->itemsData[0].slotId, 1) << "the server's order";
  EXPECT_EQ(model->itemsData[0].carId, 7);
  EXPECT_EQ(model->itemsData[0].startTime, 990);
  EXPECT_EQ(model->itemsData[0].endTime, 1995);
  EXPECT_EQ(model->itemsData[0].loot->GetAvailableRes().size(), 1u);
  EXPECT_EQ(model->advTriesLeft, 2);
  EXPECT_EQ(model->goldTriesLeft, 1);
  EXPECT_EQ(model->LatestEndTime(), 2495);
  ASSERT_NE(model->FindSlot(0), nullptr);
  EXPECT_EQ(model->FindSlot(0)->carId, 1);
  EXPECT_EQ(model->FindSlot(2), nullptr);

  testio::GameLogCapture log;
  const Json unchanged[] = {
      Json{{"error", "no"}, {"AdvTriesLeft", 0}, {"GoldTriesLeft", 0}, {"Data", nullptr}},
      Json::array(),
      Json("text"),
  };
  for (const auto& bad : unchanged) {
    model->ParseJson(bad);
    EXPECT_EQ(model->itemsData.size(), 2u) << bad.dump();
    EXPECT_EQ(model->advTriesLeft, 2) << bad.dump();
  }
  // "Data" null (as a new player's section has it) empties the slots; the counters are stored.
  model->ParseJson(Json{{"AdvTriesLeft", 5}, {"GoldTriesLeft", 3}, {"Data", nullptr}});
  EXPECT_TRUE(model->itemsData.empty());
  EXPECT_EQ(model->advTriesLeft, 5);
  // A slot entry that is not an object is skipped, the others kept.
  Json mixed = Answer({{2, 6, 10, 20}});
  mixed["Data"].push_back(42);
  model->ParseJson(mixed);
  ASSERT_EQ(model->itemsData.size(), 1u);
  EXPECT_EQ(model->itemsData[0].slotId, 2);
  model->RemoveSlot(2);
  EXPECT_TRUE(model->itemsData.empty());
}

TEST_F(AutoRaceTest, RequestsSendTheirFieldAndReportSuccessByTheErrorKey) {
  struct Case {
    const char* path;
    const char* field;
    IData* request;
    Json answer;
    bool success;   // IsSuccess after the answer (the set-car answer never sets it)
    bool replaces;  // the answer replaces the slots
  };
  auto* setCar = dm->GetDataModel<DataAutoRaceSetCar>();
  auto* take = dm->GetDataModel<DataAutoRaceGetReward>();
  auto* video = dm->GetDataModel<DataAutoRaceSpeedUpAds>();
  auto* gold = dm->GetDataModel<DataAutoRaceSpeedUpGold>();
  ASSERT_TRUE(setCar && take && video && gold);
  const Json replaced = Answer({{0, 1, 100, 200}}, 1, 1);
  const Json refused = {{"error", "not allowed"}};
  const Case cases[] = {
      {"/autorace/setcar", "CarID", setCar, replaced, false, true},
      {"/autorace/setcar", "CarID", setCar, refused, false, false},
      {"/autorace/getreward", "SlotID", take, Json::object(), true, false},
      {"/autorace/getreward", "SlotID", take, refused, false, false},
      {"/autorace/ffvideo", "SlotID", video, replaced, true, true},
      {"/autorace/ffvideo", "SlotID", video, refused, false, false},
      {"/autorace/ffgold", "SlotID", gold, replaced, true, true},
      {"/autorace/ffgold", "SlotID", gold, refused, false, false},
  };
  for (const auto& c : cases) {
    model->ParseJson(Answer({{1, 2, 10, 20}, {2, 6, 10, 20}}, 5, 3));
    answers[c.path] = c.answer;
    int called = 0;
    c.request->LoadData(DataCallback([&](IData* d) {
                          ++called;
                          EXPECT_EQ(d, c.request);
                        }),
                        {7});
    RunFor(0.3);
    auto sent = Last(c.path);
    ASSERT_NE(sent, nullptr) << c.path;
    EXPECT_EQ(FakeWebClient::Field(*sent, c.field), "7") << c.path;
    EXPECT_EQ(called, 1) << c.path << " " << c.answer.dump();
    EXPECT_EQ(c.request->IsSuccess(), c.success) << c.path << " " << c.answer.dump();
    EXPECT_EQ(model->itemsData.size(), c.replaces ? 1u : 2u) << c.path << " " << c.answer.dump();
    EXPECT_EQ(model->advTriesLeft, c.replaces ? 1 : 5) << c.path;
  }
}

// ---------------------------------------------------------------- the screen

TEST_F(AutoRaceTest, SlotsSortFinishedRacingInLineEmptyAndFollowTheClockWhileOpen) {
  OwnClasses({Menu::CarType::Ram, Menu::CarType::Snow, Menu::CarType::Swamp});
  Load();
  const int64_t now = Now();
  // Slot 1 racing for 30 s more (the client shows the finish 5 s early), slot 2 finished, slot 0 empty.
  model->ParseJson(Answer({{kSnow, 2, now - 100, now + 35}, {kSwamp, 6, now - 200, now - 10}}));
  Open();
  EXPECT_EQ(Order(), (std::vector<int>{kSwamp, kSnow, kRam}));
  EXPECT_EQ(Item(kSwamp)->State(), State::RewardReady);
  EXPECT_EQ(Item(kSnow)->State(), State::InRace);
  EXPECT_EQ(Item(kRam)->State(), State::WaitCarChoose);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Item(Order()[i])->GetTransform().GetSiblingIndex(), i) << "place " << i;
  EXPECT_EQ(Item(kRam)->GetGameObject()->Name(), "Slot0");

  // Each state's parts.
  struct Parts {
    int slot;
    bool fade, inLine, reward, inRace, timer, car, empty, video, gold;
  } parts[] = {
      {kSwamp, true, false, true, false, false, true, false, false, false},
      {kSnow, true, false, false, true, true, true, false, true, true},
      {kRam, false, false, false, false, false, false, true, false, false},
  };
  for (const auto& p : parts) {
    auto* item = Item(p.slot);
    EXPECT_EQ(Active(item, "Fade"), p.fade) << p.slot;
    EXPECT_EQ(Active(item, "InLine"), p.inLine) << p.slot;
    EXPECT_EQ(Active(item, "Reward"), p.reward) << p.slot;
    EXPECT_EQ(Active(item, "InRace"), p.inRace) << p.slot;
    EXPECT_EQ(Active(item, "Timer"), p.timer) << p.slot;
    EXPECT_EQ(Active(item, "Car"), p.car) << p.slot;
    EXPECT_EQ(Active(item, "EmptyCar"), p.empty) << p.slot;
    EXPECT_EQ(Active(item, "AdsSpeedUp"), p.video) << p.slot;
    EXPECT_EQ(Active(item, "GoldSpeedUp"), p.gold) << p.slot;
  }
  EXPECT_EQ(Text(Item(kSnow), "Timer/Text"), Timer::GetTimerFormat(30));
  EXPECT_EQ(Text(Item(kSnow), "TopBg/Title"), Localizer::GetTextLocalize("ar_race_snow"));
  EXPECT_TRUE(Active(Item(kRam), "EmptyCar/FadedRam"));
  EXPECT_FALSE(Active(Item(kRam), "EmptyCar/FadedSnow"));
  // The class colours of the template.
  auto* outline = Item(kSnow)->GetTransform().Find("Outline")->GetGameObject()->GetComponent<engine::Image>();
  EXPECT_NEAR(outline->GetColor().b, 0xF5 / 255.0, 0.01);

  // The countdown ticks each second and the finish passes while the screen is open.
  Pass(10'000);
  EXPECT_EQ(Text(Item(kSnow), "Timer/Text"), Timer::GetTimerFormat(20));
  Pass(20'000);
  EXPECT_EQ(Item(kSnow)->State(), State::RewardReady);
  EXPECT_FALSE(Active(Item(kSnow), "AdsSpeedUp")) << "a finished slot hides both speed-ups";
  // It stays finished, also when the clock would say otherwise.
  Pass(-100'000);
  EXPECT_EQ(Item(kSnow)->State(), State::RewardReady);

  // A car in line, then racing once its start has come.
  clock->Advance(100'000);
  model->ParseJson(Answer({{kRam, 1, Now() + 15, Now() + 100}}));
  view->UpdateItems();
  EXPECT_EQ(Item(kRam)->State(), State::InLine);
  EXPECT_TRUE(Active(Item(kRam), "InLine"));
  EXPECT_EQ(Order(), (std::vector<int>{kRam, kSnow, kSwamp}));
  Pass(6'000);
  EXPECT_EQ(Item(kRam)->State(), State::InRace);
}

TEST_F(AutoRaceTest, AnEmptySlotOffersTheChoiceOnlyForAClassThePlayerOwnsAndAnUnknownCarIsNotPictured) {
  OwnClasses({Menu::CarType::Ram});
  Load();
  testio::GameLogCapture log;
  model->ParseJson(Answer({{kSwamp, 999, Now() - 10, Now() + 500}}));
  Open();
  EXPECT_TRUE(Active(Item(kRam), "EmptyCar/ChooseButton"));
  EXPECT_FALSE(Active(Item(kSnow), "EmptyCar/ChooseButton"));
  EXPECT_TRUE(Active(Item(kSnow), "EmptyCar"));
  // Car 999 is in no catalogue: the slot races without a picture, and says why.
  EXPECT_EQ(Item(kSwamp)->State(), State::InRace);
  EXPECT_EQ(Item(kSwamp)->GetTransform().Find("Car")->GetGameObject()->GetComponent<engine::Image>()->Sprite(), "");
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"999", "catalogue"}), 1);
  // The slot without a button says what it needs, in the player's language.
  EXPECT_TRUE(Active(Item(kRam), "EmptyCar/Label"));
  EXPECT_FALSE(Active(Item(kRam), "EmptyCar/NeedCar"));
  EXPECT_FALSE(Active(Item(kSnow), "EmptyCar/Label"));
  EXPECT_TRUE(Active(Item(kSnow), "EmptyCar/NeedCar"));
  EXPECT_EQ(Text(Item(kSnow), "EmptyCar/NeedCar"), Localizer::GetTextLocalize("ar_need_snow"));
  EXPECT_NE(Text(Item(kSnow), "EmptyCar/NeedCar"), "ar_need_snow");
  // A car of the class bought meanwhile: the slot offers the choice when the screen redraws.
  OwnClasses({Menu::CarType::Ram, Menu::CarType::Snow});
  view->UpdateItems();
  EXPECT_TRUE(Active(Item(kSnow), "EmptyCar/ChooseButton"));
  EXPECT_FALSE(Active(Item(kSnow), "EmptyCar/NeedCar"));
}

TEST_F(AutoRaceTest, TheBadgeCountsEmptySlotsOfOpenClassesAndFinishedRaces) {
  Load();
  const int64_t now = Now();
  struct Case {
    int level;
    std::vector<Menu::CarType> owned;
    std::vector<Slot> slots;
    int badge;
  } cases[] = {
      {6, {Menu::CarType::Ram}, {}, 0},                             // below the opening level
      {6, {Menu::CarType::Ram}, {{0, 1, now - 100, now - 50}}, 0},  // even with a finished race
      {7, {Menu::CarType::Ram}, {}, 1},                             // three empty, no Swamp, no Snow
      {7, {Menu::CarType::Ram, Menu::CarType::Snow}, {}, 2},        // Snow owned
      {7, {Menu::CarType::Ram, Menu::CarType::Snow, Menu::CarType::Swamp}, {}, 3},
      {7, {Menu::CarType::Ram}, {{0, 1, now - 100, now + 500}}, 0},  // two empty, both classes missing
      {7, {Menu::CarType::Ram}, {{0, 1, now - 100, now - 50}}, 1},   // one finished
      {7,
       {Menu::CarType::Ram, Menu::CarType::Snow, Menu::CarType::Swamp},
       {{0, 1, now - 100, now - 50}, {1, 2, now - 100, now - 50}, {2, 6, now - 100, now + 500}},
       2},  // full: only the finished count
  };
  for (const auto& c : cases) {
    SetProfile(c.level, "Tester", "DE");
    OwnClasses({});
    for (auto& car : catalogue.carInfos)
      if (std::find(c.owned.begin(), c.owned.end(), car.carType) != c.owned.end()) car.stars = 1;
    model->ParseJson(Answer(c.slots));
    EXPECT_EQ(view->GetRedAlert(), c.badge) << "level " << c.level << ", " << c.slots.size() << " slots";
  }
}

TEST_F(AutoRaceTest, ChoosingACarSendsItRaisesTheQuestAndRedrawsFromWhateverTheAnswerLeft) {
  OwnClasses({Menu::CarType::Ram});
  Load();
  dm->GetDataModel<DataTextQuest>()->ParseJson(
      Json{{"Quests",
            {{"ResetTime", Now() + 3600},
             {"QuestData",
              {{{"ID", 10}, {"IsFinished", false}, {"PartsAll", 5}, {"PartsCompleted", 0}, {"Loot", nullptr}}}}}}});
  Open();
  Press(Item(kRam), "EmptyCar/ChooseButton");
  EXPECT_TRUE(view->IsViewLock());
  auto* select = dynamic_cast<Menu::SelectCar::SelectCarView*>(ui->GetViewController(Menu::ViewType::SelectCar));
  ASSERT_NE(select, nullptr);
  ASSERT_TRUE(select->IsOpened());
  // The chooser, drawn by its stands' camera, takes the screen's place rather than lying under it.
  EXPECT_FALSE(view->IsOpened());
  EXPECT_EQ(ui->FrontView(), select);
  auto info = std::dynamic_pointer_cast<Menu::SelectCar::SCOpenInfo>(select->GetParamAvailable());
  ASSERT_TRUE(info && info->selectCar);
  EXPECT_EQ(info->selectCar->carType, Menu::CarType::Ram);
  EXPECT_EQ(info->SCPM, nullptr);

  // The server's answer places the car; the quest counts it.
  answers["/autorace/setcar"] = Answer({{kRam, 1, Now() + 30, Now() + 3630}});
  info->selectCar->selectCarCallback(1);
  ui->CloseWindow(Menu::ViewType::SelectCar, true);
  // Back on the screen, which waits locked for the car's answer.
  EXPECT_TRUE(view->IsOpened());
  EXPECT_TRUE(view->IsViewLock());
  RunFor(0.5);
  auto sent = Last("/autorace/setcar");
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(FakeWebClient::Field(*sent, "CarID"), "1");
  EXPECT_EQ(Item(kRam)->State(), State::InLine);
  EXPECT_FALSE(view->IsViewLock());
  auto progress = Last("/quest/complete");
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(FakeWebClient::Field(*progress, "QuestID"), "10");
  EXPECT_EQ(FakeWebClient::Field(*progress, "Progress"), "1");

  // A refusal leaves the slots, and the quest still counts.
  answers["/autorace/setcar"] = Json{{"error", "slot busy"}};
  Item(kRam)->SetCar(1);
  RunFor(0.5);
  EXPECT_EQ(Item(kRam)->State(), State::InLine);
  EXPECT_EQ(FakeWebClient::Field(*Last("/quest/complete"), "Progress"), "2");

  // Backing out of the select-car screen, by its Back or by the back key, gives this screen back,
  // taking taps.
  model->itemsData.clear();
  view->UpdateItems();
  auto carsSent = [&] {
    return std::count_if(web->sent.begin(), web->sent.end(),
                         [](const auto& r) { return UrlPath(r->url) == "/autorace/setcar"; });
  };
  const auto sentBefore = carsSent();
  for (bool key : {false, true}) {
    SCOPED_TRACE(key ? "the back key" : "the chooser's Back");
    Press(Item(kRam), "EmptyCar/ChooseButton");
    ASSERT_TRUE(select->IsOpened());
    ASSERT_TRUE(view->IsViewLock());
    if (key) {
      engine::Input::Press(engine::KeyCode::Escape);
      Frames(1);
      engine::Input::Release(engine::KeyCode::Escape);
      Frames(2);
    } else {
      auto* back = select->TopLeftPanel() ? select->TopLeftPanel()->BackItem() : nullptr;
      ASSERT_NE(back, nullptr);
      auto* button = back->GetGameObject()->GetComponent<engine::Button>();
      ASSERT_NE(button, nullptr);
      button->Press();
      Frames(3);
    }
    EXPECT_FALSE(select->IsOpened());
    EXPECT_TRUE(view->IsOpened());
    EXPECT_FALSE(view->IsViewLock());
  }
  EXPECT_EQ(carsSent(), sentBefore) << "backing out sends no car";
}

TEST_F(AutoRaceTest, TakingTheRewardOpensTheChestAndFreesTheSlotAndARefusalKeepsIt) {
  Load();
  model->ParseJson(Answer({{kSnow, 2, Now() - 100, Now() - 6}}));
  Open();
  ASSERT_EQ(Item(kSnow)->State(), State::RewardReady);

  answers["/autorace/getreward"] = Json{{"error", "not over"}};
  Press(Item(kSnow), "Reward/TakeButton");
  RunFor(0.3);
  EXPECT_EQ(FakeWebClient::Field(*Last("/autorace/getreward"), "SlotID"), std::to_string(kSnow));
  EXPECT_EQ(Item(kSnow)->State(), State::RewardReady);
  EXPECT_FALSE(view->IsViewLock());
  EXPECT_EQ(model->itemsData.size(), 1u);

  answers["/autorace/getreward"] = Json{{"Loot", Json::array()}};
  Press(Item(kSnow), "Reward/TakeButton");
  RunFor(0.3);
  auto* chest = ui->GetViewController(Menu::ViewType::PopupChestOpen);
  ASSERT_TRUE(chest && chest->IsOpened());
  auto chestInfo = std::dynamic_pointer_cast<PopupChestOpenInfo>(chest->GetParamAvailable());
  ASSERT_TRUE(chestInfo && chestInfo->loot);
  EXPECT_EQ(chestInfo->loot->GetAvailableRes().size(), 1u) << "the slot's reward";
  EXPECT_TRUE(model->itemsData.empty());
  EXPECT_EQ(Item(kSnow)->State(), State::WaitCarChoose);
  EXPECT_EQ(Order(), (std::vector<int>{kRam, kSnow, kSwamp})) << "three empty slots, by slot id";
}

TEST_F(AutoRaceTest, TheVideoButtonWaitsForAVideoAndAFinishedVideoFinishesTheRaceAndPausesEveryVideoButton) {
  StartAds();
  OwnClasses({Menu::CarType::Ram, Menu::CarType::Snow, Menu::CarType::Swamp});
  Load();
  model->ParseJson(Answer({{kRam, 1, Now() - 10, Now() + 900}, {kSnow, 2, Now() - 10, Now() + 900}}, 4, 3));
  Open();
  auto* ram = Item(kRam);
  ASSERT_EQ(ram->State(), State::InRace);
  // No video ready: the loading mark, not the button.
  RunFor(0.5);
  EXPECT_TRUE(Active(ram, "AdsSpeedUp/WaitAds"));
  EXPECT_FALSE(Active(ram, "AdsSpeedUp/Button"));
  FakeAdsClient::ready = true;
  RunFor(0.3);
  EXPECT_TRUE(Active(ram, "AdsSpeedUp/Button"));
  EXPECT_FALSE(Active(ram, "AdsSpeedUp/WaitAds"));
  EXPECT_EQ(Text(ram, "AdsSpeedUp/Button/Count"), "(4)");

  // A video closed early: no request, the view unlocked, the wait for the next video again.
  Press(ram, "AdsSpeedUp/Button");
  EXPECT_TRUE(view->IsViewLock());
  EXPECT_EQ(FakeAdsClient::shows, 1);
  FakeAdsClient::ready = false;
  auto reports = Darv::Ads::Notifiers::NotifierReward::get()->Client();
  std::thread([reports] { reports->OnClosed(3, 0); }).join();
  RunFor(0.3);
  EXPECT_EQ(Last("/autorace/ffvideo"), nullptr);
  EXPECT_FALSE(view->IsViewLock());
  EXPECT_TRUE(ram->AdsButton()->IsWaitingForVideo());
  EXPECT_FALSE(Active(ram, "AdsSpeedUp/Button"));

  // A video watched to its end, reported from the plugin's thread: the race finishes.
  FakeAdsClient::ready = true;
  RunFor(0.3);
  answers["/autorace/ffvideo"] = Answer({{kRam, 1, Now() - 10, Now()}, {kSnow, 2, Now() - 10, Now() + 900}}, 3, 3);
  Press(ram, "AdsSpeedUp/Button");
  std::thread([reports] { reports->OnRewarded(3, 0, true, "AutoRace", "SpeedUp"); }).join();
  RunFor(0.5);
  auto sent = Last("/autorace/ffvideo");
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(FakeWebClient::Field(*sent, "SlotID"), std::to_string(kRam));
  EXPECT_EQ(ram->State(), State::RewardReady);
  EXPECT_FALSE(view->IsViewLock());
  EXPECT_EQ(model->nextTimeAdsAvailable, Now() + 60);
  // The other racing slot's video button waits out the pause with a countdown.
  auto* snow = Item(kSnow);
  Pass(1'000);
  EXPECT_FALSE(Active(snow, "AdsSpeedUp/Button"));
  EXPECT_TRUE(Active(snow, "AdsSpeedUp/Wait"));
  EXPECT_EQ(Text(snow, "AdsSpeedUp/Wait/Timer"), Timer::GetTimerFormat(59));
  // After it, shown again once a video is ready.
  FakeAdsClient::ready = false;
  Pass(60'000);
  EXPECT_FALSE(Active(snow, "AdsSpeedUp/Wait"));
  EXPECT_FALSE(Active(snow, "AdsSpeedUp/Button"));
  FakeAdsClient::ready = true;
  RunFor(0.3);
  EXPECT_TRUE(Active(snow, "AdsSpeedUp/Button"));
}

TEST_F(AutoRaceTest, WithoutUsesLeftBothButtonsCountDownToMidnight) {
  StartAds();
  FakeAdsClient::ready = true;
  Load();
  model->ParseJson(Answer({{kRam, 1, Now() - 10, Now() + 9000}}, 0, 0));
  Open();
  Pass(0);
  auto* ram = Item(kRam);
  const int64_t left = Menu::AutoRace::NextDayStart(Now()) - Now();
  EXPECT_EQ(Menu::AutoRace::NextDayStart(86400 * 3 + 5), 86400 * 4);
  EXPECT_EQ(Menu::AutoRace::NextDayStart(86400 * 3), 86400 * 4);
  for (const char* part : {"AdsSpeedUp", "GoldSpeedUp"}) {
    const std::string p = part;
    EXPECT_FALSE(Active(ram, (p + "/Button").c_str())) << part;
    EXPECT_TRUE(Active(ram, (p + "/Wait").c_str())) << part;
    EXPECT_EQ(Text(ram, (p + "/Wait/Timer").c_str()), Timer::GetTimerFormat(static_cast<int32_t>(left))) << part;
  }
  EXPECT_EQ(ram->GoldButton()->NextTimeAvailable(), Menu::AutoRace::NextDayStart(Now()));
}

TEST_F(AutoRaceTest, GoldAsksFirstOpensTheOfferWhenShortAndGivesTheGoldBackOnARefusal) {
  Load();
  auto* money = dm->GetDataModel<DataMoney>();
  model->ParseJson(Answer({{kRam, 1, Now() - 10, Now() + 900}}, 5, 3));
  Open();
  auto* ram = Item(kRam);
  ASSERT_TRUE(Active(ram, "GoldSpeedUp/Button"));
  EXPECT_EQ(Text(ram, "GoldSpeedUp/Button/Count"), "(3)");
  EXPECT_EQ(Text(ram, "GoldSpeedUp/Button/Price"), "5") << "the options' price";

  // Short of gold: the offer popup for the price, nothing sent; its close unlocks.
  money->SetGold(4);
  Press(ram, "GoldSpeedUp/Button");
  auto* offer = ui->GetViewController(Menu::ViewType::PopupShopBigBunner);
  ASSERT_TRUE(offer && offer->IsOpened());
  auto offerInfo = std::dynamic_pointer_cast<Menu::Shop::ShopBigBunnerOpenInfo>(offer->GetParamAvailable());
  ASSERT_NE(offerInfo, nullptr);
  EXPECT_EQ(offerInfo->resType, Menu::ResType::Gold);
  EXPECT_EQ(offerInfo->count, 5);
  EXPECT_EQ(offerInfo->eventLog, "autoRace_speedUpBuyGold");
  EXPECT_TRUE(view->IsViewLock());
  ui->CloseWindow(Menu::ViewType::PopupShopBigBunner, false);
  Frames(3);
  if (offerInfo->onCloseCallback && view->IsViewLock()) offerInfo->onCloseCallback();
  EXPECT_FALSE(view->IsViewLock());
  EXPECT_EQ(Last("/autorace/ffgold"), nullptr);

  // Enough gold: the confirmation; no keeps everything.
  money->SetGold(20);
  Press(ram, "GoldSpeedUp/Button");
  auto* confirm = ui->GetViewController(Menu::ViewType::PopupConfirmation);
  ASSERT_TRUE(confirm && confirm->IsOpened());
  auto question = std::dynamic_pointer_cast<ConfirmationOI>(confirm->GetParamAvailable());
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->questionKey, "cnf_autorace");
  question->onNoClick();
  EXPECT_FALSE(view->IsViewLock());
  EXPECT_EQ(money->Gold(), 20);

  // Yes: sent, the gold lowered at once; a refusal reads the currencies again and unlocks.
  answers["/autorace/ffgold"] = Json{{"error", "no"}};
  answers["/userdata/resources"] =
      Json{{"Resources", {{"Silver", 100}, {"Gold", 20}, {"Powder", 0}, {"MarathonPoints", 0}, {"XPCurrent", 0}}}};
  Press(ram, "GoldSpeedUp/Button");
  question = std::dynamic_pointer_cast<ConfirmationOI>(confirm->GetParamAvailable());
  question->onYesClick();
  EXPECT_EQ(money->Gold(), 15);
  RunFor(0.5);
  EXPECT_EQ(FakeWebClient::Field(*Last("/autorace/ffgold"), "SlotID"), std::to_string(kRam));
  EXPECT_NE(Last("/userdata/resources"), nullptr) << "the currencies are read again";
  EXPECT_EQ(money->Gold(), 20) << "the gold lowered at the confirmation is back";
  EXPECT_FALSE(view->IsViewLock());
  EXPECT_EQ(ram->State(), State::InRace);

  // Accepted: the race is over, one use less.
  answers["/autorace/ffgold"] = Answer({{kRam, 1, Now() - 10, Now()}}, 5, 2);
  Press(ram, "GoldSpeedUp/Button");
  question = std::dynamic_pointer_cast<ConfirmationOI>(confirm->GetParamAvailable());
  question->onYesClick();
  RunFor(0.5);
  EXPECT_EQ(ram->State(), State::RewardReady);
  EXPECT_EQ(model->goldTriesLeft, 2);
  EXPECT_EQ(money->Gold(), 15);
  EXPECT_FALSE(view->IsViewLock());
}

}  // namespace
