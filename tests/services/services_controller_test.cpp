/*
 * Drives the whole services controller over a simulated ad SDK: start-up events, the saved service
 * record, interstitials with their cool-down, rewarded ads with their fallbacks, and event
 * counting. A test builds the game, lets frames and seconds pass, then asks for ads and checks
 * which callbacks ran, what the SDK shows and what was pushed to analytics. Building the game
 * again within a test stands for the next run of the same installation, as the stored preferences
 * are kept. Settings that decide what gets bound, such as the configuration, environment and data
 * folder, must be in place before the build.
 */
#include "services/services_controller.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/secure_preference_data_module.hpp"
#include "data/security_preferences.hpp"
#include "framework/event_list.hpp"
#include "framework/utils/json_text_module.hpp"
#include "platform/core/time.hpp"
#include "services/ads_mock.hpp"
#include "services/applovin_module.hpp"
#include "support/services_fixture.hpp"

using Tarsk::AdsEnum;
using Tarsk::ServiceData;
using Tarsk::ServicesController;
using Service = Tarsk::EventList;

namespace {

// Counts the callbacks it hands out and the threads they ran on.
struct Outcome {
  // A test hands these callbacks to the services and reads the counters afterwards. Each callback
  // points back into this object, so it must stay in place until the last one can have run.
  int closed = 0, canShow = 0, cantShow = 0, skipped = 0;
  std::vector<std::thread::id> threads;
  ServicesController::Action Close() { return Count(closed); }
  ServicesController::Action CanShow() { return Count(canShow); }
  ServicesController::Action CantShow() { return Count(cantShow); }
  ServicesController::Action Skip() { return Count(skipped); }

 private:
  ServicesController::Action Count(int& n) {
    // n is a reference parameter, so capturing it by reference binds to the counter member itself
    // and stays valid after Count returns.
    return [this, &n] {
      ++n;
      threads.push_back(std::this_thread::get_id());
    };
  }
};

class ServicesControllerTest : public test::ServicesTest {
 protected:
  // Gives false both for a hidden banner and for one the SDK does not have yet.
  bool BannerVisible() {
    for (const auto& b : sdk->Banners())
      if (b.adUnitId == "banner-unit") return b.visible;
    return false;
  }
  // Reads through a new secure module, so a test sees what was really saved and not the live
  // record in memory. The result is null when nothing has been saved.
  std::shared_ptr<ServiceData> StoredServiceData() {
    Tarsk::SecurePreferenceDataModule secure(std::make_shared<Tarsk::JsonTextModule>());
    return secure.GetObject<ServiceData>(ServicesController::SERVICE_DATA_KEY, nullptr);
  }
  // The services up and every ad format loaded.
  void StartDevice(Tarsk::ServicesConfig config = DeviceConfig()) {
    BuildGame(std::move(config));
    Settle();
  }
};

// --- Start-up ---

TEST_F(ServicesControllerTest, InitEventsWaitForStartAndComeInOrderFromTheServicesLaterOnesAtOnce) {
  BuildGame(DeviceConfig());
  ASSERT_TRUE(services->IsInitAwakeDone());
  // These two are raised by hand before the first frame and the ad SDK adds the third, which fixes
  // the order the queue must keep.
  services->RaiseInitEvent(Service::Service::INIT_DONE);
  services->RaiseInitEvent(Service::Service::LOGIN_DONE);
  // The ad SDK finishes before the first frame.
  sdk->Tick(0.0f);
  sdk->WaitIdle();
  Tarsk::MainThreadDispatcher::RunPending();
  EXPECT_TRUE(recorder->heard.empty()) << "nothing reaches the bus before start";
  ASSERT_EQ(services->queuedInitEvents().size(), 3u);

  backend->StepFrame();
  // The server clock's first refresh comes in the same frame; it is no start-up event.
  std::erase_if(recorder->heard,
                [](const auto& h) { return h.name == Service::Service::UPDATE_TIME_SERVER; });
  const std::vector<std::string> expected{std::string(Service::Service::INIT_DONE),
                                          std::string(Service::Service::LOGIN_DONE),
                                          std::string(Service::Service::INIT_AD_DONE)};
  // The analytics SDKs answer on their own threads and may be in the same frame, after these.
  const std::vector<std::string> names = recorder->Names();
  // This has to stop the test on a short list, because begin() + 3 below would otherwise run past
  // the end.
  ASSERT_GE(names.size(), expected.size());
  ASSERT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3), expected);
  for (const auto& h : recorder->heard) EXPECT_EQ(h.sender, services) << h.name;
  EXPECT_TRUE(services->queuedInitEvents().empty());

  recorder->heard.clear();
  // Once started, the services no longer queue: the event is heard without another frame.
  services->RaiseInitEvent(Service::Service::LOGIN_DONE);
  ASSERT_EQ(recorder->Names(), std::vector<std::string>{std::string(Service::Service::LOGIN_DONE)});
  EXPECT_EQ(recorder->heard[0].sender, services);
}

TEST_F(ServicesControllerTest, TheOneSecondTickRunsInRealTimeWhateverTheTimeScale) {
  // A scale of 0 freezes scaled time, so ticks in that round can only come from real time.
  for (float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    BuildGame(DeviceConfig());
    engine::Time::set_timeScale(scale);
    backend->StepSeconds(0.85f);
    EXPECT_EQ(recorder->CountOf(Service::Service::COUNT_ONE_SEC), 0) << "the first tick comes after a second";
    // This makes 2.85 seconds in total, so the ticks at 1 and 2 seconds have passed and the third
    // is still to come.
    backend->StepSeconds(2.0f);
    EXPECT_EQ(recorder->CountOf(Service::Service::COUNT_ONE_SEC), 2);
    for (const auto& h : recorder->heard) {
      if (h.name == Service::Service::COUNT_ONE_SEC) {
        EXPECT_EQ(h.sender, services);
      }
    }
    // The scale is static, so it is put back before the next round builds its game.
    engine::Time::set_timeScale(1.0f);
  }
}

TEST_F(ServicesControllerTest, BindingHappensOnceOnFirstUseAndTheRecordIsShared) {
  BuildGame(DeviceConfig());
  auto secure = services->DataSecure();
  EXPECT_EQ(services->DataSecure(), secure);
  EXPECT_EQ(services->DataRemote(), services->DataNormal()) << "the remote store is the plain one";
  // The pool hands out the very object the controller uses, so a change made through either is
  // seen by both.
  EXPECT_EQ(Tarsk::Pool::Get<ServiceData>(), services->serviceData());
  EXPECT_NE(dynamic_cast<Tarsk::ApplovinModule*>(services->Ads().get()), nullptr)
      << "a device binds the real module";
}

TEST_F(ServicesControllerTest, TheFirstRunOfAnInstallationIsTheOnlyNewInstall) {
  BuildGame(DeviceConfig());
  EXPECT_TRUE(services->IsNewInstall());
  BuildGame(DeviceConfig());
  EXPECT_FALSE(services->IsNewInstall());
}

TEST_F(ServicesControllerTest, TheRecordIsSavedOnPauseAndQuitNotOnResume) {
  BuildGame(DeviceConfig());
  // The change lives only in memory at first; the resume below must leave the store without a
  // record.
  services->serviceData()->isNoAdsReward = true;
  services->BehaviourPauseApp(false);
  EXPECT_EQ(StoredServiceData(), nullptr);
  services->BehaviourPauseApp(true);
  ASSERT_NE(StoredServiceData(), nullptr);
  EXPECT_TRUE(StoredServiceData()->isNoAdsReward);
  // Another field is changed after the pause save, so the comparison below passes only if quitting
  // saves again.
  services->serviceData()->timeCheckType = Tarsk::TimeCheckType::Mix;
  services->BehaviourQuitApp();
  EXPECT_EQ(*StoredServiceData(), *services->serviceData());

  BuildGame(DeviceConfig());
  EXPECT_TRUE(services->serviceData()->isNoAdsReward) << "read back at binding";
  EXPECT_EQ(services->serviceData()->timeCheckType, Tarsk::TimeCheckType::Mix);
}

TEST_F(ServicesControllerTest, AnUnreadableRecordIsKeptAsideAndTheDefaultsAreUsed) {
  namespace fs = std::filesystem;
  // mkdtemp writes the generated name over the X characters, so this must be a writable array and
  // not a pointer to a literal.
  char pattern[] = "/tmp/skarrow-service-data-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path folder = pattern;
  engine::Application::set_dataFolder(folder);
  const std::string damaged = "not a stored record";
  // The text goes straight into the store under the key's stored form, past the secure module,
  // which would have written a readable record. It must be there before the build, as the record
  // is read at binding.
  store->SetString(Tarsk::SecurityPreferences::StoredKey(ServicesController::SERVICE_DATA_KEY), damaged);

  BuildGame(DeviceConfig());
  EXPECT_EQ(*services->serviceData(), ServiceData{}) << "the defaults";
  std::vector<fs::path> kept;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().rfind("ServiceData.unreadable-", 0) == 0)
      kept.push_back(entry.path());
  ASSERT_EQ(kept.size(), 1u);
  std::ifstream in(kept[0], std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged) << "byte for byte";
  EXPECT_TRUE(
      engine::Log::RecentContains("it was kept as " + kept[0].string() + " and the defaults are used"));

  // The data folder is static and must stop pointing at the temporary folder before that is
  // deleted. Passing an error code keeps a failed clean-up from throwing.
  engine::Application::set_dataFolder({});
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

// --- Interstitials ---

TEST_F(ServicesControllerTest, TheFirstInterstitialIsNotHeldBackThenTheCoolDownHoldsTheNext) {
  StartDevice();
  ASSERT_TRUE(services->IsCanShowFullAds());
  // A negative time means no interstitial has been shown yet, and then the cool-down holds nothing
  // back.
  EXPECT_LT(services->GetLastFullAdsTime(), 0.0f);
  EXPECT_TRUE(services->IsCanShowFullAdsWithTime(30.0f));

  Outcome first;
  EXPECT_TRUE(services->ShowFullAdsWithTime(30.0f, first.Close(), first.CanShow()));
  EXPECT_TRUE(sdk->IsFullScreenAdShowing());
  // The close callback belongs to the end of the ad, so a caller that continues its level there
  // waits while the ad is on screen.
  EXPECT_EQ(first.closed, 0) << "the level waits for the ad";
  WatchShownAd();
  EXPECT_EQ(first.closed, 1);
  EXPECT_EQ(first.canShow, 1);
  EXPECT_EQ(Analytics()->CountOf("show_full_ad"), 1);
  const float shownAt = services->GetLastFullAdsTime();
  EXPECT_GE(shownAt, 0.0f);
  ASSERT_TRUE(services->IsCanShowFullAds()) << "the next one was loaded after the close";

  Outcome held;
  // The next ad is loaded, so only the cool-down can be the reason for this refusal.
  EXPECT_FALSE(services->IsCanShowFullAdsWithTime(30.0f));
  EXPECT_FALSE(services->ShowFullAdsWithTime(30.0f, held.Close(), held.CanShow()));
  EXPECT_EQ(held.closed, 1) << "the close callback runs at once";
  EXPECT_EQ(held.canShow, 0);
  EXPECT_FALSE(sdk->IsFullScreenAdShowing());

  Seconds(28.0f);
  EXPECT_FALSE(services->IsCanShowFullAdsWithTime(30.0f));
  // 28 seconds were still too few; with 2.5 more, 30.5 have passed since the ad and the 30 second
  // limit is over.
  Seconds(2.5f);
  EXPECT_TRUE(services->IsCanShowFullAdsWithTime(30.0f));
  Outcome later;
  EXPECT_TRUE(services->ShowFullAdsWithTime(30.0f, later.Close(), later.CanShow()));
  EXPECT_TRUE(sdk->IsFullScreenAdShowing());
  // The third ad is still on screen here, so the stored time must be exactly the one from the
  // first ad.
  EXPECT_EQ(services->GetLastFullAdsTime(), shownAt) << "the time moves only once the ad has been shown";
}

TEST_F(ServicesControllerTest, AnInterstitialThatCannotShowEndsInCantShowAndCloseWithoutCoolDown) {
  Tarsk::ServicesConfig config = DeviceConfig();
  // Both platforms are changed, so the result does not depend on which one the test runs as.
  config.ApplovinConfig.ios.interstitialID = "";
  config.ApplovinConfig.android.interstitialID = "";
  StartDevice(config);
  Outcome o;
  services->ShowFullAds(o.Close(), o.CanShow(), o.CantShow());
  Settle();
  // A caller gets both callbacks: one tells that the ad could not show, the other lets the game go
  // on. Neither the cool-down nor the analytics count may react, as nothing was seen.
  EXPECT_EQ(o.cantShow, 1);
  EXPECT_EQ(o.closed, 1);
  EXPECT_EQ(o.canShow, 0);
  EXPECT_LT(services->GetLastFullAdsTime(), 0.0f);
  EXPECT_EQ(Analytics()->CountOf("show_full_ad"), 0);
}

TEST_F(ServicesControllerTest, NoAdsStopsInterstitialsAndBannerShowsButNotTheReadyBannerAfterARestart) {
  StartDevice();
  ASSERT_TRUE(BannerVisible()) << "the ad controller shows the banner once ads are ready";
  services->ActiveNoAds(true);
  EXPECT_FALSE(BannerVisible());
  // Switching ads off saves the record at once, without waiting for a pause or quit.
  ASSERT_NE(StoredServiceData(), nullptr);
  EXPECT_TRUE(StoredServiceData()->isNoAds);

  Outcome o;
  EXPECT_FALSE(services->ShowFullAdsWithTime(30.0f, o.Close(), o.CanShow()));
  // The close callback still runs, so a level waiting for it is not stuck when ads are off.
  EXPECT_EQ(o.closed, 1);
  EXPECT_FALSE(sdk->IsFullScreenAdShowing());
  EXPECT_LT(services->GetLastFullAdsTime(), 0.0f);
  EXPECT_TRUE(Analytics()->events.empty()) << "nothing is pushed";

  services->SetActiveBanner(AdsEnum::BANNER_BOTTOM, true);
  EXPECT_FALSE(BannerVisible()) << "a show request is ignored";
  // The count is taken after the ignored show request, so the difference of one belongs to the
  // hide request alone.
  const auto hides = sdk->callLog().Count("HideBanner");
  services->SetActiveBanner(AdsEnum::BANNER_TOP, false);
  EXPECT_EQ(sdk->callLog().Count("HideBanner"), hides + 1) << "a hide request is carried out";

  // The next run reads the no-ads flag back, yet the ad controller's own banner show when ads
  // become ready does not go through the check that ignores show requests.
  BuildGame(DeviceConfig());
  EXPECT_TRUE(services->serviceData()->isNoAds);
  Settle();
  EXPECT_TRUE(BannerVisible()) << "the banner shown when ads become ready is not affected";

  services->ActiveNoAds(false);
  EXPECT_FALSE(services->serviceData()->isNoAds);
  EXPECT_TRUE(BannerVisible());
}

TEST_F(ServicesControllerTest, TheConfigurationNoAdsSwitchClosesAtOnceAndGrantsRewards) {
  Tarsk::ServicesConfig config = DeviceConfig();
  config.IsNoAds = true;
  StartDevice(config);
  Outcome o;
  EXPECT_FALSE(services->ShowFullAdsWithTime(30.0f, o.Close(), o.CanShow()));
  services->ShowFullAds(o.Close(), o.CanShow(), o.CantShow());
  // The first argument is the reward callback, so the third count in closed stands for a granted
  // reward.
  services->ShowRewardAds(o.Close(), o.Skip(), true);
  EXPECT_EQ(o.closed, 3);
  // None of these counters can go below zero, so a sum of 0 proves that each one is 0.
  EXPECT_EQ(o.canShow + o.cantShow + o.skipped, 0);
  EXPECT_FALSE(sdk->IsFullScreenAdShowing());
  // The filter has to be opened before IsConfigNoAds is called, since that call writes the line
  // looked for below.
  engine::Log::SetFilter(engine::LogType::Log);  // a device drops ordinary lines
  EXPECT_TRUE(services->IsConfigNoAds());
  EXPECT_TRUE(engine::Log::RecentContains("config:{"));
}

// --- Rewarded ads ---

TEST_F(ServicesControllerTest, AWatchedRewardedAdGrantsTheRewardAndMayResetTheInterstitialCoolDown) {
  // With reset on, the reward starts the interstitial cool-down as if an interstitial had been
  // shown; with reset off, an interstitial is allowed right away. The second round also fails if
  // the cool-down of the first carries over into the new game.
  for (bool reset : {true, false}) {
    SCOPED_TRACE(reset);
    StartDevice();
    ASSERT_TRUE(services->IsRewardLoaded());
    Outcome o;
    services->ShowRewardAds(o.Close(), o.Skip(), reset);
    EXPECT_TRUE(sdk->IsFullScreenAdShowing());
    WatchShownAd();
    EXPECT_EQ(o.closed, 1);
    EXPECT_EQ(o.skipped, 0);
    EXPECT_EQ(Analytics()->CountOf("show_reward_ad"), 1);
    EXPECT_EQ(services->IsCanShowFullAdsWithTime(30.0f), !reset);
    Seconds(29.0f);
    EXPECT_EQ(services->IsCanShowFullAdsWithTime(30.0f), !reset);
    // 29 plus 1.5 seconds is past the limit of 30, so both rounds end with the interstitial
    // allowed.
    Seconds(1.5f);
    EXPECT_TRUE(services->IsCanShowFullAdsWithTime(30.0f));
  }
}

TEST_F(ServicesControllerTest, ARewardedAdClosedBeforeItsRewardGivesNeitherRewardNorSkip) {
  StartDevice();
  Outcome o;
  services->ShowRewardAds(o.Close(), o.Skip(), true);
  // The ad is closed after two seconds, before the simulated SDK has given its reward.
  Seconds(2.0f);
  sdk->CloseShownAd();
  Settle();
  // Leaves time for a late callback, so that the zero counts mean none came at all.
  Seconds(5.0f);
  EXPECT_EQ(o.closed + o.skipped, 0);
  EXPECT_EQ(Analytics()->CountOf("show_reward_ad"), 0);
  // The cool-down reset was asked for, but it takes effect only together with a granted reward.
  EXPECT_LT(services->GetLastFullAdsTime(), 0.0f);
}

TEST_F(ServicesControllerTest, WithoutALoadedRewardedAdTheFallbacksDecide) {
  // For a request with no rewarded ad loaded, closed counts granted rewards and skipped counts
  // refusals. The no-ads reward grants without showing anything. Otherwise a loaded interstitial
  // can stand in if the fallback is on, and its viewing earns the reward; in the remaining cases
  // the skip callback runs. Each row ends in exactly one of the two callbacks.
  struct Case {
    const char* what;
    bool fallback;
    bool interstitialId;
    bool noAdsReward;
    int closed, skipped;
    bool shows;
  };
  const Case cases[] = {
      {"no fallback: skipped", false, true, false, 0, 1, false},
      {"fallback to a loaded interstitial: rewarded once shown", true, true, false, 1, 0, true},
      {"fallback without an interstitial: skipped", true, false, false, 0, 1, false},
      {"no-ads reward: granted at once", false, true, true, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tarsk::ServicesConfig config = DeviceConfig();
    for (auto* p : {&config.ApplovinConfig.ios, &config.ApplovinConfig.android}) {
      p->rewardID = "";
      if (!c.interstitialId) p->interstitialID = "";
    }
    StartDevice(config);
    // Both flags are written in each round, after the build has read the record, so no row depends
    // on values left by the one before.
    services->serviceData()->isInterFallbackForReward = c.fallback;
    services->serviceData()->isNoAdsReward = c.noAdsReward;
    ASSERT_FALSE(services->IsRewardLoaded());
    Outcome o;
    services->ShowRewardAds(o.Close(), o.Skip(), false);
    EXPECT_EQ(sdk->IsFullScreenAdShowing(), c.shows);
    // Only the fallback row has an ad on screen to watch; the others were decided within the call.
    if (c.shows) WatchShownAd();
    Settle();
    EXPECT_EQ(o.closed, c.closed);
    EXPECT_EQ(o.skipped, c.skipped);
  }
}

TEST_F(ServicesControllerTest, TheFiftiethInterstitialAndFifteenthRewardedAdArePushedOnce) {
  StartDevice();
  // The counters start two short of the milestones. Three interstitials bring the count to 49, 50
  // and 51, and three rewarded ads to 14, 15 and 16, so each milestone is passed and must be
  // pushed only when it is hit exactly.
  services->DataNormal()->SetInt("EventCount.show_full_ad", 48);
  services->DataNormal()->SetInt("EventCount.show_reward_ad", 13);
  for (int i = 0; i < 3; ++i) {
    // Null callbacks are allowed; the counting must work without them.
    services->ShowFullAds(nullptr, nullptr, nullptr);
    WatchShownAd();
    services->ShowRewardAds(nullptr, nullptr, false);
    WatchShownAd();
  }
  EXPECT_EQ(Analytics()->CountOf("show_full_ad"), 3);
  EXPECT_EQ(Analytics()->CountOf("inter_50"), 1);
  EXPECT_EQ(Analytics()->CountOf("reward_15"), 1);
  EXPECT_EQ(services->eventCount()->GetCount("inter_50"), 1) << "the milestone push is counted too";
  EXPECT_EQ(services->eventCount()->GetCount("reward_15"), 1);
  EXPECT_EQ(services->eventCount()->GetCount("show_full_ad"), 51);
}

// --- Threads ---

TEST_F(ServicesControllerTest, EverythingTheGameSeesFromTheSdkArrivesOnTheMainThread) {
  auto sdkConfig = test::QuickAdSdk();
  // The delays keep the SDK's answers away from the build itself. Start and load take 0.3 + 0.7 =
  // 1 second one after the other, so the 2 seconds below cover both.
  sdkConfig.initLatencySeconds = 0.3f;
  sdkConfig.loadLatencySeconds = 0.7f;
  BuildGame(DeviceConfig(), sdkConfig);
  Seconds(2.0f);
  ASSERT_EQ(recorder->CountOf(Service::Service::INIT_AD_DONE), 1);
  // The social and analytics SDKs answer on their own threads too.
  ASSERT_EQ(recorder->CountOf(Service::Service::FACEBOOK_LOADED), 1);
  ASSERT_EQ(recorder->CountOf(Service::Service::FIREBASE_LOADED), 1);
  Outcome o;
  ASSERT_TRUE(services->IsCanShowFullAds());
  services->ShowFullAds(o.Close(), o.CanShow(), o.CantShow());
  ASSERT_TRUE(sdk->IsFullScreenAdShowing());
  WatchShownAd();
  EXPECT_EQ(o.cantShow, 0);
  Seconds(1.0f);
  services->ShowRewardAds(o.Close(), o.Skip(), false);
  WatchShownAd();
  EXPECT_EQ(o.closed, 2);
  EXPECT_EQ(o.canShow, 1);
  // Two close calls and one can-show call make three entries, so the loop below checks a thread
  // for each callback that ran.
  ASSERT_EQ(o.threads.size(), 3u);
  const auto mainId = std::this_thread::get_id();
  for (auto id : o.threads) EXPECT_EQ(id, mainId);
  ASSERT_FALSE(recorder->heard.empty());
  for (const auto& h : recorder->heard) EXPECT_EQ(h.thread, mainId) << h.name;
}

// --- Development environment ---

TEST_F(ServicesControllerTest, DevelopmentGrantsRewardsAtOnceAndNeverShowsInterstitials) {
  // The environment decides at binding which ad module is used, so it is set before the game is
  // built.
  engine::Application::set_environment(engine::Environment::Development);
  Tarsk::ServicesConfig config = DeviceConfig();
  config.IsEditorAdsLoaded = true;
  StartDevice(config);
  auto* mock = dynamic_cast<Tarsk::AdsMock*>(services->Ads().get());
  ASSERT_NE(mock, nullptr);
  EXPECT_TRUE(mock->isTestLoaded());
  Outcome o;
  services->ShowRewardAds(o.Close(), o.Skip(), true);
  EXPECT_EQ(o.closed, 1);
  // The call reports true although no ad is shown: here the result does not prove a viewing, and
  // the can-show callback, the cool-down and analytics stay untouched.
  EXPECT_TRUE(services->ShowFullAdsWithTime(30.0f, o.Close(), o.CanShow()));
  EXPECT_EQ(o.closed, 2) << "the close callback still runs";
  EXPECT_EQ(o.canShow, 0);
  EXPECT_TRUE(Analytics()->events.empty());
  EXPECT_LT(services->GetLastFullAdsTime(), 0.0f);
  EXPECT_EQ(sdk->callLog().Count("InitializeSdk"), 0u) << "the SDK is not used";

  // The mock grants rewards even while it reports none loaded; the loaded flag is a separate value
  // that is set by hand.
  EXPECT_FALSE(services->IsRewardLoaded());
  services->set_IsRewardLoaded(true);
  EXPECT_TRUE(services->IsRewardLoaded());
}

// --- Analytics ---

TEST_F(ServicesControllerTest, EveryPushCarriesItsCountAndTheTwoRetentionCounters) {
  BuildGame(DeviceConfig());
  services->PushEvent("level_start", 2.5f, nullptr);
  // The caller's map is shared with the back end, which is why the snapshot taken at push time is
  // compared below and not the map itself.
  auto params = std::make_shared<Tarsk::AnalyticParams>();
  (*params)["level"] = 7;
  services->PushEvent("level_start", 1.0f, params);
  services->PushEvent("other", 1.0f, nullptr);

  const auto& events = Analytics()->events;
  ASSERT_EQ(events.size(), 3u);
  const Tarsk::AnalyticParams expectFirst{{"count", 1}, {"Dx", 1}, {"Dy", 1}};
  EXPECT_EQ(events[0].paramsAtPush, expectFirst) << "a null map gets exactly the three keys";
  EXPECT_FLOAT_EQ(events[0].value, 2.5f);
  const Tarsk::AnalyticParams expectSecond{{"count", 2}, {"Dx", 1}, {"Dy", 1}, {"level", 7}};
  EXPECT_EQ(events[1].paramsAtPush, expectSecond);
  // This compares the pointers, so a copy with equal contents would fail.
  EXPECT_EQ(events[1].params, params) << "the back end gets the caller's map object";
  // A different name starts at 1 although level_start already stands at 2.
  EXPECT_EQ(std::get<int>(events[2].paramsAtPush.at("count")), 1) << "counted per event name";
  EXPECT_EQ(store->GetInt("EventCount.level_start", 0), 2) << "counts are kept in the plain store";

  services->eventCount()->ResetCount("level_start");
  EXPECT_EQ(services->eventCount()->GetCount("level_start"), 0);

  services->SetUserProperty("AB_Version", "b");
  // The event is handed straight to the controller. The game was built without settling, so no
  // start-up answer has flushed the cache yet and the count below is exactly 1.
  services->OnEventRaise(Service::Service::FACEBOOK_LOADED, {});
  ASSERT_EQ(Analytics()->userProperties.size(), 1u);
  EXPECT_EQ(Analytics()->userProperties[0].property, "b");
  EXPECT_EQ(Analytics()->pushCachedCount, 1);
  EXPECT_EQ(Analytics()->initCount, 1);
}

}  // namespace

namespace {

TEST_F(ServicesControllerTest, TheAnalyticsSdkReadyFlushesTheCacheButNoRemoteConfigEverArrives) {
  StartDevice();
  recorder->heard.clear();
  // Settling has already flushed the cache for the SDKs that came up, so the check below compares
  // with this number and not with zero.
  const int flushesAtStart = Analytics()->pushCachedCount;
  Tarsk::EventController::RaiseEvent(Service::Service::FIREBASE_LOADED);
  // Gives a remote configuration event time to appear before its absence is checked.
  Seconds(2.0f);
  EXPECT_EQ(Analytics()->pushCachedCount, flushesAtStart + 1);
  EXPECT_EQ(recorder->CountOf(Service::Service::REMOTE_CONFIG_LOADED), 0);
}

}  // namespace
