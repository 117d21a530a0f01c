/*
 * Starts the social and analytics set-up modules against simulated SDKs and checks their state,
 * their log lines, and the answer each callback gets and on which thread. A test hands Init a
 * callback from Answers, then Pump moves the SDK's clock on, waits for its worker and runs what
 * was posted to the main thread; an answer made on the worker reaches the callback only in that
 * last step. The dispatcher and the log are shared by the whole process, so the fixture resets
 * both before a test, and tests that loop over cases clear the log for each one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/log.hpp"
#include "platform/sdk/event_analytics_sdk.hpp"
#include "platform/sdk/social_sdk.hpp"
#include "services/main_thread_dispatcher.hpp"
#include "services/set_up_facebook_module.hpp"
#include "services/set_up_firebase_module.hpp"
#include "services/set_up_sdk_mock.hpp"

using Tarsk::MainThreadDispatcher;
using Tarsk::SdkState;

namespace {

// The answers a set-up gave and the threads they came on.
struct Answers {
  // The callback keeps a pointer to this object, so an Answers must outlive every set-up that may
  // still call it. Entry i of got and entry i of threads belong to the same call.
  std::function<void(bool)> Make() {
    return [this](bool ok) {
      got.push_back(ok);
      threads.push_back(std::this_thread::get_id());
    };
  }
  std::vector<bool> got;
  std::vector<std::thread::id> threads;
};

class SetUpSdkTest : public ::testing::Test {
 protected:
  SetUpSdkTest() {
    engine::Log::SetConsoleEcho(false);
    engine::Log::SetFilter(engine::LogType::Log);
    engine::Log::ClearRecent();
    MainThreadDispatcher::Reset();
    // The thread that runs the test becomes the main thread, which is why the tests can compare a
    // callback's thread with their own.
    MainThreadDispatcher::SetMainThread();
  }
  ~SetUpSdkTest() override { MainThreadDispatcher::Reset(); }

  // The order matters: Tick makes due answers start, WaitIdle lets the worker finish posting them,
  // and RunPending then delivers them here. Without the wait, the queue could be drained before
  // the post is in it. With zero seconds it only flushes what is already due.
  template <class Sdk>
  void Pump(Sdk& sdk, float seconds = 0.0f) {
    sdk.Tick(seconds);
    sdk.WaitIdle();
    MainThreadDispatcher::RunPending();
  }
  // Counts errors whose whole text equals the argument; a longer line that merely contains it does
  // not count.
  static int ErrorsWith(std::string_view text) {
    int n = 0;
    for (const auto& line : engine::Log::Recent())
      n += line.type == engine::LogType::Error && line.text == text;
    return n;
  }
};

engine::sdk::SocialSdkConfig Social(bool succeeds, float latency = 0.5f) {
  engine::sdk::SocialSdkConfig c;
  c.initSucceeds = succeeds;
  c.initLatencySeconds = latency;
  return c;
}

TEST_F(SetUpSdkTest, TheSocialSetUpAnswersOnTheMainThreadOnceTheSdkHasAnswered) {
  for (bool succeeds : {true, false}) {
    SCOPED_TRACE(succeeds ? "sdk starts" : "sdk fails");
    engine::Log::ClearRecent();
    auto sdk = std::make_shared<engine::sdk::SocialSdk>(Social(succeeds));
    auto module = std::make_shared<Tarsk::SetUpFacebookModule>(sdk);
    Answers answers;
    module->Init(answers.Make());
    EXPECT_EQ(module->GetState(), SdkState::Initializing);
    // 0.4 s of the 0.5 s latency has passed, so the answer is still 0.1 s away.
    Pump(*sdk, 0.4f);
    EXPECT_TRUE(answers.got.empty()) << "the SDK has not answered yet";

    Pump(*sdk, 0.1f);
    // An assertion that ends the test, because the lines below index the first entry.
    ASSERT_EQ(answers.got, std::vector<bool>{succeeds});
    EXPECT_EQ(answers.threads[0], std::this_thread::get_id());
    EXPECT_NE(answers.threads[0], sdk->WorkerThreadId());
    // A failed start puts this module back to NotInit, while the analytics module ends in
    // FailInit.
    EXPECT_EQ(module->GetState(), succeeds ? SdkState::Initialized : SdkState::NotInit);
    EXPECT_EQ(module->IsReady(), succeeds);
    EXPECT_EQ(sdk->callLog().Count("ActivateApp"), succeeds ? 1u : 0u);
    EXPECT_EQ(engine::Log::RecentContains("Facebook init done"), succeeds);
    EXPECT_EQ(ErrorsWith("Facebook init fail"), succeeds ? 0 : 1);
  }
}

TEST_F(SetUpSdkTest, TheSocialSetUpRefusesASecondInitWhileStartingOrStarted) {
  auto sdk = std::make_shared<engine::sdk::SocialSdk>(Social(true));
  auto module = std::make_shared<Tarsk::SetUpFacebookModule>(sdk);
  Answers first, whileStarting, afterwards;
  module->Init(first.Make());
  // No Pump has run yet, so the first start is still open. A refused Init logs an error and never
  // calls its callback, not even with false.
  module->Init(whileStarting.Make());
  EXPECT_EQ(ErrorsWith("Call Init Facebook while initializing"), 1);
  Pump(*sdk, 0.5f);
  module->Init(afterwards.Make());
  Pump(*sdk);
  EXPECT_EQ(ErrorsWith("Call Init Facebook but initialized"), 1);
  EXPECT_EQ(first.got, std::vector<bool>{true});
  EXPECT_TRUE(whileStarting.got.empty());
  EXPECT_TRUE(afterwards.got.empty());
  EXPECT_EQ(sdk->callLog().Count("Init"), 1u);
}

TEST_F(SetUpSdkTest, ASocialSdkThatIsAlreadyUpIsTakenAsItIs) {
  auto sdk = std::make_shared<engine::sdk::SocialSdk>(Social(true, 0.0f));
  // The SDK is started here without the module; with no latency, a tick of zero seconds is enough
  // to finish it.
  sdk->Init([] {});
  sdk->Tick(0.0f);
  sdk->WaitIdle();
  ASSERT_TRUE(sdk->IsInitialized());

  auto module = std::make_shared<Tarsk::SetUpFacebookModule>(sdk);
  Answers answers;
  module->Init(answers.Make());
  EXPECT_EQ(module->GetState(), SdkState::Initialized);
  // The one Init in the log is the test's own call above. The module skips it but still activates
  // the app.
  EXPECT_EQ(sdk->callLog().Count("Init"), 1u) << "not started twice";
  EXPECT_EQ(sdk->callLog().Count("ActivateApp"), 1u);
  EXPECT_EQ(answers.got, std::vector<bool>{true}) << "on the main thread a post runs at once";
}

TEST_F(SetUpSdkTest, TheAnalyticsSetUpIsReadyOnlyWhenTheDependenciesAreAvailable) {
  using engine::sdk::DependencyStatus;
  for (DependencyStatus status : {DependencyStatus::Available, DependencyStatus::UnavailableMissing,
                                  DependencyStatus::UnavailableUpdateRequired}) {
    const std::string name(engine::sdk::ToString(status));
    SCOPED_TRACE(name);
    engine::Log::ClearRecent();
    engine::sdk::EventAnalyticsConfig config;
    config.dependencyStatus = status;
    config.checkLatencySeconds = 0.2f;
    auto sdk = std::make_shared<engine::sdk::EventAnalyticsSdk>(config);
    auto module = std::make_shared<Tarsk::SetUpFirebaseModule>(sdk);
    Answers answers;
    module->Init(answers.Make());
    EXPECT_EQ(module->GetState(), SdkState::Initializing);
    EXPECT_FALSE(module->IsReady());
    Pump(*sdk, 0.2f);

    const bool ok = status == DependencyStatus::Available;
    ASSERT_EQ(answers.got, std::vector<bool>{ok});
    EXPECT_EQ(answers.threads[0], std::this_thread::get_id());
    // Both unavailable statuses end in FailInit, and the status name is appended to the logged
    // error.
    EXPECT_EQ(module->GetState(), ok ? SdkState::Initialized : SdkState::FailInit);
    EXPECT_EQ(module->IsReady(), ok);
    EXPECT_EQ(ErrorsWith("Could not resolve all Firebase dependencies: " + name), ok ? 0 : 1);
  }
}

TEST_F(SetUpSdkTest, TheAnalyticsSetUpSaysWhyASecondInitIsRefused) {
  struct Case {
    engine::sdk::DependencyStatus status;
    // Chooses the state the second Init meets: false leaves the first start open, true lets it end
    // first, in success or failure according to status.
    bool answerFirst;
    const char* message;
  };
  const Case cases[] = {
      {engine::sdk::DependencyStatus::Available, false, "Call Init Firebase while initializing"},
      {engine::sdk::DependencyStatus::Available, true, "Call Init Firebase but initialized"},
      {engine::sdk::DependencyStatus::UnavailableOther, true,
       "Call Init Firebase but already fail initialized"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    engine::Log::ClearRecent();
    engine::sdk::EventAnalyticsConfig config;
    config.dependencyStatus = c.status;
    auto sdk = std::make_shared<engine::sdk::EventAnalyticsSdk>(config);
    auto module = std::make_shared<Tarsk::SetUpFirebaseModule>(sdk);
    Answers first, second;
    module->Init(first.Make());
    if (c.answerFirst) Pump(*sdk, 1.0f);
    module->Init(second.Make());
    Pump(*sdk, 1.0f);
    EXPECT_EQ(ErrorsWith(c.message), 1);
    EXPECT_EQ(first.got.size(), 1u);
    EXPECT_TRUE(second.got.empty());
    EXPECT_EQ(sdk->callLog().Count("CheckAndFixDependenciesAsync"), 1u);
  }
}

TEST_F(SetUpSdkTest, AnAnswerForAModuleThatIsGoneIsDropped) {
  engine::sdk::EventAnalyticsConfig config;
  auto sdk = std::make_shared<engine::sdk::EventAnalyticsSdk>(config);
  Answers answers;
  {
    // The module dies at the end of this block with its check still unanswered, while the SDK and
    // the answers live on to receive the late result.
    auto module = std::make_shared<Tarsk::SetUpFirebaseModule>(sdk);
    module->Init(answers.Make());
  }
  Pump(*sdk, 1.0f);
  EXPECT_TRUE(answers.got.empty());
}

TEST_F(SetUpSdkTest, TheSubstituteNeverStarts) {
  Tarsk::SetUpSdkMock mock;
  Answers answers;
  mock.Init(answers.Make());
  // The answer comes from within Init itself; nothing is pumped here.
  EXPECT_EQ(answers.got, std::vector<bool>{false});
  EXPECT_EQ(mock.GetState(), SdkState::FailInit);
  EXPECT_FALSE(mock.IsReady());
  mock.Init(nullptr);  // a null callback is skipped
}

}  // namespace
