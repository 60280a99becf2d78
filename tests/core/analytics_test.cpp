// The analytics chain and its once-a-second server batches.
#include "core/Analytics.h"

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/core/Runtime.h"
#include "support/core/StartupFixture.h"

namespace {

// Declared early because the uploader holds a pointer to the fixture, while the fixture in turn
// holds the uploader.
class AnalyticsTest;

/// The server link of the test: ready when the test says so, keeping every batch.
struct FakeUploader : IAnalyticsUploader {
  AnalyticsTest* test = nullptr;
  bool IsReady() override;
  void Upload(const std::string& batch) override;
};

class AnalyticsTest : public ::testing::Test {
  friend struct FakeUploader;

 protected:
  // The order matters: old static state is cleared first, then the clock and the uploader are put
  // in place, and only then is the analytics component created and initialised, so it starts with
  // the test's versions of both.
  void SetUp() override {
    testsupport::ResetGameStatics();
    clock = std::make_shared<engine::ManualClock>(1700000000123, 0);
    engine::Clock::Set(clock);
    uploader = std::make_shared<FakeUploader>();
    uploader->test = this;
    engine::Hook<IAnalyticsUploader>::Install(uploader);
    runtime = std::make_unique<engine::Runtime>();
    analytics = engine::GameObject::Create("Core")->AddComponent<Menu::Analytics>();
    analytics->Init();
  }
  // The runtime and its objects go first, while the test clock is still installed; the clock and
  // the static state are cleared after them.
  void TearDown() override {
    runtime.reset();
    engine::Clock::Set(nullptr);
    testsupport::ResetGameStatics();
  }
  std::unique_ptr<engine::Runtime> runtime;
  std::shared_ptr<engine::ManualClock> clock;
  std::shared_ptr<FakeUploader> uploader;
  Menu::Analytics* analytics = nullptr;
  // Read by the uploader each time it is asked, so a test can switch the server on or off between
  // frames.
  bool ready = true;
  std::vector<std::string> batches;
};

// These two bodies come after the fixture because they use its members and need the complete type.
bool FakeUploader::IsReady() { return test->ready; }
void FakeUploader::Upload(const std::string& batch) { test->batches.push_back(batch); }

TEST_F(AnalyticsTest, EventsOfOneSecondGoOutInOneBatchInOrder) {
  runtime->RunFrames(70);  // past the first send: nothing queued, nothing sent
  EXPECT_TRUE(batches.empty());
  Menu::Analytics::Send("first");
  // Moves the wall clock from ...123 to ...128 ms. The two stamps in the batch differ by these 5
  // ms, so the time is taken when an event is queued and not when it is sent.
  clock->Advance(5);
  // The static Send and the chain's KeyEvent end up in the same queue, in call order.
  analytics->Event()->KeyEvent("second");
  runtime->RunFrames(61);
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(
      batches[0],
      "[{\"EventID\":\"first\",\"TimeStamp\":1700000000123},{\"EventID\":\"second\",\"TimeStamp\":1700000000128}]");
  runtime->RunFrames(180);  // quiet seconds make no request
  EXPECT_EQ(batches.size(), 1u);
}

TEST_F(AnalyticsTest, EventsWaitForTheServerAndGoInTheFirstBatchAfterLogin) {
  ready = false;
  Menu::Analytics::Send("loader1_darvinit");
  Menu::Analytics::Send("loader3_androidlogin");
  // Five seconds cover several send times. The events must stay queued through all of them.
  runtime->RunFrames(300);
  EXPECT_TRUE(batches.empty());
  EXPECT_FALSE(analytics->Server()->isServerUrlAccess);
  ready = true;
  runtime->RunFrames(61);
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_NE(batches[0].find("loader1_darvinit"), std::string::npos);
  EXPECT_NE(batches[0].find("loader3_androidlogin"), std::string::npos);
  EXPECT_TRUE(analytics->Server()->isServerUrlAccess);
}

TEST_F(AnalyticsTest, AfterDestroyEventsAreQueuedButNeverSent) {
  // Fetched before Destroy, so the server part can still be examined afterwards.
  auto server = analytics->Server();
  analytics->Event()->Destroy();
  EXPECT_TRUE(server->IsStopped());
  analytics->Event()->KeyEvent("late");
  runtime->RunFrames(180);
  EXPECT_TRUE(batches.empty());
  EXPECT_EQ(server->Logs().size(), 1u);
}

TEST_F(AnalyticsTest, QueueIsBoundedWhileTheServerIsUnreachable) {
  ready = false;
  // Ten events more than the queue holds. The oldest are dropped first, so e0 to e9 are gone, e10
  // is at the front and the drop count is 10.
  for (size_t i = 0; i < ServerAnalytic::kMaxQueued + 10; ++i) Menu::Analytics::Send("e" + std::to_string(i));
  auto& logs = analytics->Server()->Logs();
  EXPECT_EQ(logs.size(), ServerAnalytic::kMaxQueued);
  EXPECT_EQ(logs.front().EventID, "e10");
  EXPECT_EQ(analytics->Server()->Dropped(), 10u);
}

// A repeated Init keeps the existing chain. A second component gets no chain of its own, and the
// first remains the instance.
TEST_F(AnalyticsTest, TheChainIsBuiltOncePerGameCore) {
  auto* head = analytics->Event();
  analytics->Init();
  EXPECT_EQ(analytics->Event(), head);
  auto* second = engine::GameObject::Create("Other")->AddComponent<Menu::Analytics>();
  second->Init();
  EXPECT_EQ(second->Event(), nullptr);
  EXPECT_EQ(Menu::Analytics::Instance(), analytics);
}

}  // namespace
