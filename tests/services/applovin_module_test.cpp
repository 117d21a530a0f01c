/*
 * Runs the ad module against a simulated mediation SDK and checks which result each load or show
 * callback gets, how many requests reach the SDK and on which thread the answers arrive. A request
 * goes from the module to the SDK, whose answer is queued for the main thread and delivered when
 * the dispatcher runs its pending work. Make builds a new SDK and module, and Pump moves time and
 * answers along; without Pump a request that needs the SDK stays unanswered. The last tests cover
 * the substitute module and the result constants.
 */
#include "services/applovin_module.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/log.hpp"
#include "services/ads_mock.hpp"
#include "services/main_thread_dispatcher.hpp"
#include "support/services_fixture.hpp"

using Tarsk::AdsEnum;
using Tarsk::AdsEventArgs;
using Tarsk::ApplovinModule;
using Tarsk::MainThreadDispatcher;

namespace {

// Every result a callback got, and the thread it came on.
struct Results {
  struct Got {
    std::string who;
    AdsEventArgs args;
    std::thread::id thread;
  };
  // The callback keeps a pointer to this object, so Results must outlive whatever module or SDK
  // still holds it.
  Tarsk::AdsCallback Make(std::string who) {
    return [this, who](const AdsEventArgs& a) { got.push_back({who, a, std::this_thread::get_id()}); };
  }
  std::vector<std::string> Who() const {
    std::vector<std::string> out;
    for (const auto& g : got) out.push_back(g.who);
    return out;
  }
  std::vector<Got> got;
};

// The message is compared as well, because failures can share both flags and differ only in their
// text.
bool Same(const AdsEventArgs& a, const AdsEventArgs& b) {
  return a.isSuccess == b.isSuccess && a.isSkip == b.isSkip && a.message == b.message;
}

class ApplovinModuleTest : public ::testing::Test {
 protected:
  ApplovinModuleTest() {
    engine::Log::SetConsoleEcho(false);
    engine::Log::SetFilter(engine::LogType::Log);
    engine::Log::ClearRecent();
    // The dispatcher is static and shared by all tests in the process. It is cleared first, and
    // then the thread running the test is declared the main thread.
    MainThreadDispatcher::Reset();
    MainThreadDispatcher::SetMainThread();
  }
  ~ApplovinModuleTest() override {
    // The module and the SDK go before the members they call back into, such as the results.
    module.reset();
    sdk.reset();
    MainThreadDispatcher::Reset();
  }

  // Each call replaces the SDK and the module, so the call log, the retry counters and the loaded
  // ads start afresh. The results gathered so far stay; loops that count them per round have to
  // clear them.
  void Make(engine::sdk::AdMediationConfig config = test::QuickAdSdk(),
            Tarsk::AdsConfig ids = test::TestAdIds(), bool autoReload = true) {
    sdk = std::make_shared<engine::sdk::AdMediationSdk>(config);
    module = std::make_shared<ApplovinModule>(sdk);
    module->Init(ids, true, autoReload, [this](bool ok) {
      initResults.push_back(ok);
      initThreads.push_back(std::this_thread::get_id());
    });
  }
  // Lets the SDK answer and the answers reach the main thread, several rounds deep.
  void Pump(int rounds = 3, float seconds = 0.0f) {
    // An answer can cause a new request, as a retry or a reload does, and that one needs a round
    // of its own. Only the first round passes time, so Pump(3, 1.0f) advances one second in total,
    // not three.
    for (int i = 0; i < rounds; ++i) {
      sdk->Tick(i == 0 ? seconds : 0.0f);
      sdk->WaitIdle();
      MainThreadDispatcher::RunPending();
    }
  }
  void MakeReady(AdsEnum type) {
    module->Load(type, nullptr);
    Pump();
    // A failed ASSERT leaves only this helper and not the calling test, which then goes on with an
    // ad that is not ready.
    ASSERT_TRUE(module->IsLoaded(type));
  }

  std::shared_ptr<engine::sdk::AdMediationSdk> sdk;
  std::shared_ptr<ApplovinModule> module;
  std::vector<bool> initResults;
  std::vector<std::thread::id> initThreads;
  Results results;
};

TEST_F(ApplovinModuleTest, InitialisesOnTheSdkEventGivesConsentAndTrimsTheIds) {
  Tarsk::AdsConfig ids = test::TestAdIds();
  ids.ios = {"  sdk-key\t", " inter-unit ", "banner-unit  ", "\nreward-unit"};
  // Both platforms get the same ids, so the test does not depend on which one the module picks.
  ids.android = ids.ios;
  Make(test::QuickAdSdk(), ids);
  EXPECT_FALSE(module->isInit());
  // This load comes between Init and the SDK's answer. It must fail rather than wait, so it still
  // gives exactly one result after the pump.
  module->Load(AdsEnum::INTERSTITIAL, results.Make("before"));
  Pump();
  ASSERT_TRUE(module->isInit());
  EXPECT_EQ(initResults, std::vector<bool>{true});
  EXPECT_EQ(initThreads.at(0), std::this_thread::get_id());
  EXPECT_TRUE(sdk->HasUserConsent());
  EXPECT_EQ(module->GetInfo(AdsEnum::INTERSTITIAL), "inter-unit");
  EXPECT_EQ(module->GetInfo(AdsEnum::BANNER_TOP), "banner-unit");
  EXPECT_EQ(module->GetInfo(AdsEnum::REWARD), "reward-unit");
  EXPECT_EQ(sdk->callLog().CallsNamed("SetSdkKey").at(0).args.at(0), "sdk-key");
  ASSERT_EQ(results.got.size(), 1u);
  EXPECT_TRUE(Same(results.got[0].args, AdsEventArgs::FAIL)) << "a load before the SDK is up fails";
}

TEST_F(ApplovinModuleTest, WithoutAnSdkKeyNothingStartsAndEveryRequestFails) {
  Tarsk::AdsConfig ids = test::TestAdIds();
  // Spaces alone count as no key, because the ids are trimmed before use.
  ids.ios.appID = "   ";
  ids.android.appID = "   ";
  Make(test::QuickAdSdk(), ids);
  Pump();
  EXPECT_FALSE(module->isInit());
  EXPECT_TRUE(initResults.empty()) << "the completion is never called";
  EXPECT_EQ(sdk->callLog().Count("InitializeSdk"), 0u);
  for (AdsEnum t : {AdsEnum::BANNER_BOTTOM, AdsEnum::INTERSTITIAL, AdsEnum::REWARD}) {
    module->Load(t, results.Make("load"));
    module->Show(t, results.Make("show"));
    EXPECT_FALSE(module->IsLoaded(t));
  }
  // Three formats with one load and one show each make six results, and no further pump is needed
  // to get them.
  ASSERT_EQ(results.got.size(), 6u);
  for (const auto& g : results.got) EXPECT_TRUE(Same(g.args, AdsEventArgs::FAIL));
}

TEST_F(ApplovinModuleTest, AMissingAdUnitIdGivesFailNoIdForItsFormat) {
  struct Case {
    AdsEnum type;
    // A pointer to the id field lets each case blank just one id and leave the others valid. Both
    // banner positions share a single id.
    std::string Tarsk::AdsPlatformConfig::*field;
  };
  const Case cases[] = {{AdsEnum::BANNER_TOP, &Tarsk::AdsPlatformConfig::bannerID},
                        {AdsEnum::BANNER_BOTTOM, &Tarsk::AdsPlatformConfig::bannerID},
                        {AdsEnum::INTERSTITIAL, &Tarsk::AdsPlatformConfig::interstitialID},
                        {AdsEnum::REWARD, &Tarsk::AdsPlatformConfig::rewardID}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Tarsk::AdsConfig ids = test::TestAdIds();
    ids.ios.*c.field = "";
    ids.android.*c.field = "";
    Make(test::QuickAdSdk(), ids);
    Pump();
    // Results from the previous round are still there, since Make does not clear them.
    results.got.clear();
    module->Load(c.type, results.Make("load"));
    Pump();
    ASSERT_EQ(results.got.size(), 1u);
    EXPECT_TRUE(Same(results.got[0].args, AdsEventArgs::FAIL_NO_ID));
  }
}

TEST_F(ApplovinModuleTest, BannersAreCreatedAtTheirPositionAndAlwaysReportDone) {
  Make();
  Pump();
  module->Load(AdsEnum::BANNER_TOP, results.Make("top"));
  module->Load(AdsEnum::BANNER_BOTTOM, results.Make("bottom"));
  module->Show(AdsEnum::BANNER_BOTTOM, results.Make("show"));
  Pump();
  const auto creates = sdk->callLog().CallsNamed("CreateBanner");
  ASSERT_EQ(creates.size(), 2u) << "every banner load creates it again";
  EXPECT_EQ(creates[0].args.at(1),
            std::string(engine::sdk::ToString(engine::sdk::BannerPosition::TopCenter)));
  EXPECT_EQ(creates[1].args.at(1),
            std::string(engine::sdk::ToString(engine::sdk::BannerPosition::BottomCenter)));
  ASSERT_EQ(results.Who(), (std::vector<std::string>{"top", "bottom", "show"}));
  for (const auto& g : results.got) EXPECT_TRUE(Same(g.args, AdsEventArgs::DONE));
  EXPECT_TRUE(module->IsLoaded(AdsEnum::BANNER_TOP));
  // Both loads use the same ad unit, so after two creations the SDK still holds one banner, which
  // is shown and hidden.
  ASSERT_EQ(sdk->Banners().size(), 1u);
  EXPECT_TRUE(sdk->Banners()[0].visible);
  module->Hide(AdsEnum::BANNER_BOTTOM);
  EXPECT_FALSE(sdk->Banners()[0].visible);
}

TEST_F(ApplovinModuleTest, ASecondLoadWhileOneIsInFlightTakesOverItsResult) {
  for (AdsEnum type : {AdsEnum::INTERSTITIAL, AdsEnum::REWARD}) {
    SCOPED_TRACE(static_cast<int>(type));
    auto config = test::QuickAdSdk();
    // One second of latency keeps the first request under way while the second load arrives.
    config.loadLatencySeconds = 1.0f;
    Make(config);
    Pump();
    results.got.clear();
    module->Load(type, results.Make("first"));
    module->Load(type, results.Make("second"));
    Pump(3, 1.0f);
    // The first callback gets no answer at all, so a caller that loads again gives up the earlier
    // one.
    EXPECT_EQ(results.Who(), std::vector<std::string>{"second"});
    EXPECT_TRUE(Same(results.got.at(0).args, AdsEventArgs::DONE));
    const char* call = type == AdsEnum::REWARD ? "LoadRewardedAd" : "LoadInterstitial";
    EXPECT_EQ(sdk->callLog().Count(call), 1u) << "only one request reaches the SDK";
  }
}

TEST_F(ApplovinModuleTest, LoadingAReadyAdAnswersDoneForAnInterstitialAndNothingForARewardedAd) {
  Make();
  Pump();
  MakeReady(AdsEnum::INTERSTITIAL);
  MakeReady(AdsEnum::REWARD);
  module->Load(AdsEnum::INTERSTITIAL, results.Make("inter"));
  module->Load(AdsEnum::REWARD, results.Make("reward"));
  Pump();
  // The rewarded callback is dropped silently, so a caller must check IsLoaded instead of waiting
  // for an answer.
  ASSERT_EQ(results.Who(), std::vector<std::string>{"inter"});
  EXPECT_TRUE(Same(results.got[0].args, AdsEventArgs::DONE));
}

TEST_F(ApplovinModuleTest, FailedLoadsAreRetriedAtOnceAtMostThreeTimesInARun) {
  for (AdsEnum type : {AdsEnum::INTERSTITIAL, AdsEnum::REWARD}) {
    SCOPED_TRACE(static_cast<int>(type));
    auto config = test::QuickAdSdk();
    // With a fill rate of 0 each load fails, so the retries run until their budget is used up.
    config.fillRate = 0.0f;
    Make(config);
    Pump();
    const char* call = type == AdsEnum::REWARD ? "LoadRewardedAd" : "LoadInterstitial";
    module->Load(type, results.Make("first"));
    // Each retry needs another round; ten leave room for more than the four attempts expected, so
    // an extra retry would show up.
    Pump(10);
    EXPECT_EQ(sdk->callLog().Count(call), 4u) << "the request and three retries";
    const int spent = type == AdsEnum::REWARD ? module->loadRewardCount() : module->loadFullAdCount();
    EXPECT_EQ(spent, 3);
    // The budget is spent for the run: a later failure is not retried by the module.
    module->Load(type, nullptr);
    Pump(10);
    // Four requests from before plus this one make five; a renewed budget would give eight.
    EXPECT_EQ(sdk->callLog().Count(call), 5u);
  }
  // One result for each format: the four failed attempts behind a load reach its callback as a
  // single FAIL.
  ASSERT_EQ(results.got.size(), 2u);
  for (const auto& g : results.got) EXPECT_TRUE(Same(g.args, AdsEventArgs::FAIL));
}

TEST_F(ApplovinModuleTest, AClosedInterstitialReportsDoneAndTheNextOneIsRequestedAtOnce) {
  for (bool autoReload : {true, false}) {
    SCOPED_TRACE(autoReload);
    Make(test::QuickAdSdk(), test::TestAdIds(), autoReload);
    Pump();
    MakeReady(AdsEnum::INTERSTITIAL);
    // Not strictly the load's doing, as MakeReady passes no callback; this removes the show result
    // of the previous round.
    results.got.clear();
    module->Show(AdsEnum::INTERSTITIAL, results.Make("show"));
    Pump();
    EXPECT_TRUE(results.got.empty()) << "no result while the ad is on screen";
    sdk->CloseShownAd();
    Pump();
    ASSERT_EQ(results.Who(), std::vector<std::string>{"show"});
    EXPECT_TRUE(Same(results.got[0].args, AdsEventArgs::DONE));
    // The first load comes from MakeReady. The second is the module's own after the close, and it
    // is missing when automatic reloading is off.
    EXPECT_EQ(sdk->callLog().Count("LoadInterstitial"), autoReload ? 2u : 1u);
    EXPECT_EQ(module->IsLoaded(AdsEnum::INTERSTITIAL), autoReload);
  }
}

TEST_F(ApplovinModuleTest, ShowingWhatIsNotReadyFails) {
  Make();
  Pump();
  module->Show(AdsEnum::INTERSTITIAL, results.Make("inter"));
  module->Show(AdsEnum::REWARD, results.Make("reward"));
  Pump();
  ASSERT_EQ(results.Who(), (std::vector<std::string>{"inter", "reward"}));
  // The two formats answer differently here: an interstitial gives the plain failure, a rewarded
  // ad the one that says it was not loaded.
  EXPECT_TRUE(Same(results.got[0].args, AdsEventArgs::FAIL));
  EXPECT_TRUE(Same(results.got[1].args, AdsEventArgs::FAIL_NOT_LOADED));
}

TEST_F(ApplovinModuleTest, AFailedDisplayGivesFailAndReloads) {
  auto config = test::QuickAdSdk();
  // Loading still works with this setting; only the display fails, so the ads can be made ready
  // first.
  config.showFailureRate = 1.0f;
  Make(config);
  Pump();
  MakeReady(AdsEnum::INTERSTITIAL);
  MakeReady(AdsEnum::REWARD);
  module->Show(AdsEnum::INTERSTITIAL, results.Make("inter"));
  module->Show(AdsEnum::REWARD, results.Make("reward"));
  Pump();
  ASSERT_EQ(results.got.size(), 2u);
  for (const auto& g : results.got) EXPECT_TRUE(Same(g.args, AdsEventArgs::FAIL));
  // One load made the ad ready and the second followed the failed display, so a display error does
  // not leave the module without a next ad.
  EXPECT_EQ(sdk->callLog().Count("LoadInterstitial"), 2u);
}

TEST_F(ApplovinModuleTest, ARewardedAdPaysOnlyWhenWatchedAndAClosedOneKeepsItsCallbackUntilTheNextShow) {
  auto config = test::QuickAdSdk();
  config.rewardedSeconds = 15.0f;
  Make(config);
  Pump();
  MakeReady(AdsEnum::REWARD);
  module->Show(AdsEnum::REWARD, results.Make("closed early"));
  // Five of the fifteen seconds pass, so the ad is closed before the reward is due.
  Pump(3, 5.0f);
  sdk->CloseShownAd();
  Pump();
  EXPECT_TRUE(results.got.empty()) << "closed before the reward: no result at all";
  ASSERT_TRUE(module->IsLoaded(AdsEnum::REWARD)) << "closing reloads";

  module->Show(AdsEnum::REWARD, results.Make("watched"));
  Pump();
  sdk->CompleteShownAd();
  Pump();
  // Only "watched" is answered: the second show replaced the callback left over from the ad that
  // was closed early, so the reward is not paid twice.
  ASSERT_EQ(results.Who(), std::vector<std::string>{"watched"});
  EXPECT_TRUE(Same(results.got[0].args, AdsEventArgs::DONE_NO_SKIP));
}

TEST_F(ApplovinModuleTest, EveryResultReachesItsCallbackOnTheMainThread) {
  auto config = test::QuickAdSdk();
  config.loadLatencySeconds = 0.5f;
  Make(config);
  Pump();
  module->Load(AdsEnum::INTERSTITIAL, results.Make("load inter"));
  module->Load(AdsEnum::REWARD, results.Make("load reward"));
  Pump(3, 0.5f);
  module->Show(AdsEnum::INTERSTITIAL, results.Make("show inter"));
  Pump();
  // The interstitial is finished before the rewarded ad is shown, so the two do not meet on
  // screen.
  sdk->CompleteShownAd();
  Pump();
  module->Show(AdsEnum::REWARD, results.Make("show reward"));
  Pump();
  sdk->CompleteShownAd();
  Pump();
  ASSERT_EQ(results.got.size(), 4u);
  for (const auto& g : results.got) {
    EXPECT_EQ(g.thread, std::this_thread::get_id()) << g.who;
    // The SDK has a worker thread of its own. Comparing with it as well shows that the answer was
    // handed over and not delivered where the SDK works.
    EXPECT_NE(g.thread, sdk->WorkerThreadId()) << g.who;
  }
}

TEST(AdsMockTest, ShowsAlwaysPayAndLoadsFollowTheTestFlag) {
  MainThreadDispatcher::Reset();
  MainThreadDispatcher::SetMainThread();
  for (bool loaded : {true, false}) {
    Tarsk::AdsMock mock(loaded);
    std::vector<AdsEventArgs> got;
    for (AdsEnum t : {AdsEnum::BANNER_TOP, AdsEnum::BANNER_BOTTOM, AdsEnum::INTERSTITIAL, AdsEnum::REWARD}) {
      EXPECT_EQ(mock.IsLoaded(t), loaded);
      // The dispatcher is not run in this test, so the substitute has to answer within the call
      // itself.
      mock.Load(t, [&](const AdsEventArgs& a) { got.push_back(a); });
      mock.Show(t, [&](const AdsEventArgs& a) { got.push_back(a); });
    }
    // Four types with a load and a show each give eight results. Even positions hold loads, which
    // follow the flag, and odd ones hold shows, which pay even when nothing counts as loaded.
    ASSERT_EQ(got.size(), 8u);
    for (std::size_t i = 0; i < got.size(); i += 2) {
      EXPECT_TRUE(Same(got[i], loaded ? AdsEventArgs::DONE : AdsEventArgs::FAIL));
      EXPECT_TRUE(Same(got[i + 1], AdsEventArgs::DONE_NO_SKIP));
    }
    EXPECT_EQ(mock.GetInfo(AdsEnum::REWARD), "AdsMock");
    EXPECT_FLOAT_EQ(mock.GetBannerHeight(), 50.0f);
  }
  MainThreadDispatcher::Reset();
}

TEST(AdsEventArgsTest, OnlyDoneNoSkipEarnsAReward) {
  const AdsEventArgs* all[] = {&AdsEventArgs::FAIL, &AdsEventArgs::FAIL_NO_ID, &AdsEventArgs::FAIL_NOT_LOADED,
                               &AdsEventArgs::DONE, &AdsEventArgs::DONE_SKIP,  &AdsEventArgs::DONE_NO_SKIP};
  int rewarding = 0;
  // A reward needs success and no skip together. Each constant that meets both adds 1, so a second
  // paying constant would make the sum 2.
  for (const AdsEventArgs* a : all) rewarding += a->isSuccess && !a->isSkip;
  EXPECT_EQ(rewarding, 1);
  EXPECT_TRUE(AdsEventArgs::DONE_NO_SKIP.isSuccess && !AdsEventArgs::DONE_NO_SKIP.isSkip);
  EXPECT_TRUE(AdsEventArgs(true, "x").isSkip) << "the two-argument form counts as skipped";
}

}  // namespace
