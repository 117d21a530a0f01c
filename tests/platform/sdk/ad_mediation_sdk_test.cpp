/*
 * Drives the simulated ad SDK through initialisation, loading, showing, banners and event delivery
 * in virtual time, which moves only when a test ticks it. A test builds an SDK from InstantConfig,
 * changes the settings it is about, makes the game's calls and compares what the listeners heard.
 * Requests made before initialisation fail, so StartSdk comes first wherever that is not the
 * subject. Presenter callbacks run on the ticking thread but events arrive on the SDK's worker
 * thread, so a check on events needs Settle or WaitIdle before it.
 */
#include "platform/sdk/ad_mediation_sdk.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/log.hpp"
#include "platform/sdk/headless_ad_presenter.hpp"
#include "sdk_test_support.hpp"

using namespace engine::sdk;
using sdk_test::AdEventRecorder;
using sdk_test::Settle;
using Type = AdEventType;

namespace {

// Instant everything unless a test says otherwise, so a Settle() shows each step's result.
AdMediationConfig InstantConfig() {
  AdMediationConfig c;
  c.initLatencySeconds = 0.0f;
  c.loadLatencySeconds = 0.0f;
  // Zero means a banner without fill does not ask again, not that it asks at once; the banner
  // retry test below sees a single failure in 25 s.
  c.bannerRetrySeconds = 0.0f;
  return c;
}

// Needs an SDK configured to succeed. A failed ASSERT_TRUE leaves only this function and not the
// calling test, which then goes on with an SDK that is not up.
void StartSdk(AdMediationSdk& sdk) {
  sdk.SetSdkKey("sdk-key");
  sdk.InitializeSdk();
  Settle(sdk, sdk.config().initLatencySeconds);
  ASSERT_TRUE(sdk.IsInitialized());
}

// Load, IsReady and Show let one test body cover both full-screen formats. Whatever is not
// Rewarded is treated as an interstitial, so Banner must not be passed in.
void Load(AdMediationSdk& sdk, AdFormat format, const std::string& unit) {
  if (format == AdFormat::Rewarded)
    sdk.LoadRewardedAd(unit);
  else
    sdk.LoadInterstitial(unit);
}
bool IsReady(AdMediationSdk& sdk, AdFormat format, const std::string& unit) {
  return format == AdFormat::Rewarded ? sdk.IsRewardedAdReady(unit) : sdk.IsInterstitialReady(unit);
}
void Show(AdMediationSdk& sdk, AdFormat format, const std::string& unit) {
  if (format == AdFormat::Rewarded)
    sdk.ShowRewardedAd(unit);
  else
    sdk.ShowInterstitial(unit);
}

// Does nothing by itself; remembers what it was told, and on which thread.
class ManualPresenter : public AdPresenter {
 public:
  void OnAdShown(AdMediationSdk& sdk) override {
    std::lock_guard lock(mutex);
    // Asks the SDK from inside its own callback, so OnAdShown has to be called with the ad already
    // registered and with no lock held that this query needs.
    shown.push_back(sdk.ShownFullScreenAd());
    threads.push_back(std::this_thread::get_id());
  }
  void OnAdTick(AdMediationSdk& sdk, float seconds) override {
    std::lock_guard lock(mutex);
    ticks.push_back(seconds);
    threads.push_back(std::this_thread::get_id());
  }
  void OnAdGone(AdMediationSdk& sdk) override {
    std::lock_guard lock(mutex);
    ++gone;
    threads.push_back(std::this_thread::get_id());
  }
  std::mutex mutex;
  // Kept as an optional, so a test can tell a callback that found no ad from one that found the
  // wrong ad.
  std::vector<std::optional<ShownAdInfo>> shown;
  std::vector<float> ticks;
  int gone = 0;
  std::vector<std::thread::id> threads;
};

class AdMediationSdkTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetConsoleEcho(false); }
};

// --- Initialisation ---

TEST_F(AdMediationSdkTest, InitialisationEndsAsConfiguredWithTheConsentStateOfTheRegion) {
  struct Case {
    const char* what;
    InitOutcome outcome;
    std::string key;
    ConsentDialogState region;
    // False for NoAnswer alone: a failed initialisation still sends its event, with success set to
    // false.
    bool expectEvent;
    bool expectSuccess;
    ConsentDialogState expectState;
  };
  const Case cases[] = {
      {"success, consent does not apply", InitOutcome::Success, "key", ConsentDialogState::DoesNotApply, true,
       true, ConsentDialogState::DoesNotApply},
      {"success, consent applies", InitOutcome::Success, "key", ConsentDialogState::Applies, true, true,
       ConsentDialogState::Applies},
      {"success, region unknown", InitOutcome::Success, "key", ConsentDialogState::Unknown, true, true,
       ConsentDialogState::Unknown},
      {"failure", InitOutcome::Failure, "key", ConsentDialogState::Applies, true, false,
       ConsentDialogState::Unknown},
      {"no SDK key fails", InitOutcome::Success, "", ConsentDialogState::DoesNotApply, true, false,
       ConsentDialogState::Unknown},
      {"no answer", InitOutcome::NoAnswer, "key", ConsentDialogState::DoesNotApply, false, false,
       ConsentDialogState::Unknown},
  };
  for (const Case& c : cases) {
    AdMediationConfig config = InstantConfig();
    config.initOutcome = c.outcome;
    config.consentDialogState = c.region;
    AdMediationSdk sdk(config);
    AdEventRecorder events(sdk);
    sdk.SetSdkKey(c.key);
    sdk.InitializeSdk();
    // Long enough to show that a missing answer is not just a late one. The time is virtual, so
    // the test does not wait for it.
    Settle(sdk, 1000.0f);
    EXPECT_EQ(sdk.IsInitialized(), c.expectSuccess) << c.what;
    const auto got = events.Events();
    if (!c.expectEvent) {
      EXPECT_TRUE(got.empty()) << c.what << ": " << events.Describe();
      continue;
    }
    ASSERT_EQ(got.size(), 1u) << c.what << ": " << events.Describe();
    EXPECT_EQ(got[0].type, Type::SdkInitialized) << c.what;
    EXPECT_EQ(got[0].configuration.isSuccessfullyInitialized, c.expectSuccess) << c.what;
    // The region is reported on success only. The failure case is configured with Applies, yet its
    // event must say Unknown.
    EXPECT_EQ(got[0].configuration.consentDialogState, c.expectState) << c.what;
  }
}

TEST_F(AdMediationSdkTest, InitialisationTakesItsLatencyInVirtualTime) {
  AdMediationConfig config = InstantConfig();
  config.initLatencySeconds = 0.5f;
  AdMediationSdk sdk(config);
  AdEventRecorder events(sdk);
  sdk.SetSdkKey("key");
  sdk.InitializeSdk();
  Settle(sdk, 0.4f);
  EXPECT_FALSE(sdk.IsInitialized());
  EXPECT_TRUE(events.Events().empty());
  // 0.4 and 0.1 together just reach the 0.5 s latency, and reaching it is enough: the answer is
  // due on that tick and not on the one after.
  Settle(sdk, 0.1f);
  EXPECT_TRUE(sdk.IsInitialized());
  EXPECT_EQ(events.Types(), std::vector<Type>{Type::SdkInitialized});
}

TEST_F(AdMediationSdkTest, InitialisingTwiceAnswersOnceAndAskingAgainLaterAnswersAgain) {
  AdMediationConfig config = InstantConfig();
  config.initLatencySeconds = 1.0f;
  AdMediationSdk sdk(config);
  AdEventRecorder first(sdk);
  sdk.SetSdkKey("key");
  sdk.InitializeSdk();
  sdk.InitializeSdk();  // while initialising
  Settle(sdk, 1.0f);
  EXPECT_EQ(first.Types(), std::vector<Type>{Type::SdkInitialized});

  // A second module that starts the SDK after it is up still hears it is initialised.
  AdEventRecorder late(sdk);
  // The SDK is already up, so this starts nothing over; it only sends the answer again.
  sdk.InitializeSdk();
  Settle(sdk);
  ASSERT_EQ(late.Types(), std::vector<Type>{Type::SdkInitialized});
  EXPECT_TRUE(late.Events()[0].configuration.isSuccessfullyInitialized);
  // The repeated answer goes to all subscribers and not just to the newcomer, so the first
  // recorder now holds two.
  EXPECT_EQ(first.Types().size(), 2u);
}

TEST_F(AdMediationSdkTest, BeforeInitialisationEveryRequestFailsAsNotInitialised) {
  AdMediationSdk sdk(InstantConfig());
  AdEventRecorder events(sdk);
  sdk.LoadInterstitial("inter");
  sdk.LoadRewardedAd("reward");
  sdk.CreateBanner("banner", BannerPosition::BottomCenter);
  sdk.ShowInterstitial("inter");
  sdk.ShowRewardedAd("reward");
  Settle(sdk);
  const auto got = events.Events();
  ASSERT_EQ(got.size(), 5u) << events.Describe();
  // Answers come in the order of the calls. A banner has no show event of its own here, so its
  // failed creation is reported as a failed load, like the two loads before it.
  const Type expectedTypes[] = {Type::LoadFailed, Type::LoadFailed, Type::LoadFailed, Type::DisplayFailed,
                                Type::DisplayFailed};
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].type, expectedTypes[i]) << i;
    EXPECT_EQ(got[i].errorCode, AdError::kNotInitialized) << i;
  }
  EXPECT_FALSE(sdk.IsInterstitialReady("inter"));
  // The refused CreateBanner must not leave a banner behind that would start loading later.
  EXPECT_TRUE(sdk.Banners().empty());
  EXPECT_FALSE(sdk.IsFullScreenAdShowing());
}

TEST_F(AdMediationSdkTest, TheConsentFlagIsKeptAsSet) {
  AdMediationSdk sdk(InstantConfig());
  EXPECT_FALSE(sdk.HasUserConsent());
  sdk.SetHasUserConsent(true);
  EXPECT_TRUE(sdk.HasUserConsent());
  sdk.SetHasUserConsent(false);
  EXPECT_FALSE(sdk.HasUserConsent());
  // Arguments are logged as text, so the two flags read "true" and "false", in the order they were
  // set.
  EXPECT_EQ(sdk.callLog().CallsNamed("SetHasUserConsent"),
            (std::vector<SdkCall>{{"SetHasUserConsent", {"true"}}, {"SetHasUserConsent", {"false"}}}));
}

// --- Loading ---

TEST_F(AdMediationSdkTest, AnEmptyAdUnitIdFailsAsInvalidForEveryFormat) {
  AdMediationSdk sdk(InstantConfig());
  StartSdk(sdk);
  // Attached after StartSdk so that SdkInitialized is not among the events counted below.
  AdEventRecorder events(sdk);
  sdk.LoadInterstitial("");
  sdk.LoadRewardedAd("");
  sdk.CreateBanner("", BannerPosition::TopCenter);
  Settle(sdk);
  const auto got = events.Events();
  ASSERT_EQ(got.size(), 3u) << events.Describe();
  const AdFormat formats[] = {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(got[i].type, Type::LoadFailed);
    EXPECT_EQ(got[i].format, formats[i]);
    EXPECT_EQ(got[i].errorCode, AdError::kInvalidAdUnit);
  }
  EXPECT_TRUE(sdk.Banners().empty());
}

TEST_F(AdMediationSdkTest, FillRateZeroNeverFillsAndOneAlwaysFills) {
  struct Case {
    AdFormat format;
    float fillRate;
  };
  const Case cases[] = {{AdFormat::Interstitial, 0.0f},
                        {AdFormat::Interstitial, 1.0f},
                        {AdFormat::Rewarded, 0.0f},
                        {AdFormat::Rewarded, 1.0f}};
  for (const Case& c : cases) {
    AdMediationConfig config = InstantConfig();
    config.fillRate = c.fillRate;
    config.interstitialSeconds = config.rewardedSeconds = 0.0f;
    AdMediationSdk sdk(config);
    StartSdk(sdk);
    AdEventRecorder events(sdk);
    // The table holds only 0 and 1, so any threshold between them tells the two apart.
    const bool fills = c.fillRate > 0.5f;
    for (int i = 0; i < 50; ++i) {
      Load(sdk, c.format, "unit");
      Settle(sdk);
      ASSERT_EQ(IsReady(sdk, c.format, "unit"), fills) << ToString(c.format) << " load " << i;
      // The recorder keeps the events of earlier rounds too, so the answer to this load is the
      // last one. That holds because Settle has already delivered it.
      const auto last = events.Events().back();
      ASSERT_EQ(last.type, fills ? Type::Loaded : Type::LoadFailed);
      ASSERT_EQ(last.format, c.format);
      ASSERT_EQ(last.errorCode, fills ? AdError::kNone : AdError::kNoFill);
      if (fills) {  // use it up so the next load is a real one
        Show(sdk, c.format, "unit");
        sdk.CompleteShownAd();
        Settle(sdk);
      }
    }
  }
}

// Which of `loads` loads of `unit` filled, using each filled ad so the next load is real.
// With `noise` set, another unit is loaded and shown between them.
std::vector<bool> FillPattern(std::uint32_t seed, const std::string& unit, int loads, bool noise) {
  AdMediationConfig config = InstantConfig();
  config.seed = seed;
  // Half the loads fill, which gives the seed the greatest say: two different streams of 200 draws
  // practically never agree.
  config.fillRate = 0.5f;
  config.showFailureRate = 0.0f;
  config.interstitialSeconds = 0.0f;
  AdMediationSdk sdk(config);
  StartSdk(sdk);
  std::vector<bool> filled;
  for (int i = 0; i < loads; ++i) {
    if (noise) {
      sdk.LoadInterstitial("other");
      // This rewarded ad is never shown, so once it has filled, later loads of it are ignored and
      // draw nothing more. The "other" unit is used up each time it fills and so keeps drawing to
      // the end.
      sdk.LoadRewardedAd(unit);  // same id, other format: its own stream too
      Settle(sdk);
      // If "other" did not fill, this only fails to display and leaves the screen free for the
      // unit under test.
      sdk.ShowInterstitial("other");
      sdk.CompleteShownAd();
    }
    sdk.LoadInterstitial(unit);
    Settle(sdk);
    // Read after Settle, since with zero latency the load is still answered by a tick and not by
    // the call itself.
    filled.push_back(sdk.IsInterstitialReady(unit));
    if (filled.back()) {
      sdk.ShowInterstitial(unit);
      sdk.CompleteShownAd();
      Settle(sdk);
    }
  }
  return filled;
}

TEST_F(AdMediationSdkTest, APartialFillRepeatsUnderItsSeedWhateverElseIsAsked) {
  const auto a = FillPattern(7, "inter", 200, false);
  EXPECT_EQ(FillPattern(7, "inter", 200, false), a) << "same seed, same outcomes";
  EXPECT_EQ(FillPattern(7, "inter", 200, true), a) << "other units' draws do not shift this unit's";
  EXPECT_NE(FillPattern(8, "inter", 200, false), a) << "another seed gives other outcomes";
  EXPECT_NE(FillPattern(7, "inter-b", 200, false), a) << "another unit has its own stream";
  const auto fills = std::count(a.begin(), a.end(), true);
  // About 100 fills are expected of 200 loads, with a standard deviation near 7, so the limits of
  // 60 and 140 lie more than five deviations out. The seed is fixed, so the count is the same on
  // each run.
  EXPECT_GT(fills, 60);
  EXPECT_LT(fills, 140);
}

TEST_F(AdMediationSdkTest, LoadLatencyIsHonouredInVirtualTime) {
  for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
    AdMediationConfig config = InstantConfig();
    config.loadLatencySeconds = 2.0f;
    AdMediationSdk sdk(config);
    StartSdk(sdk);
    AdEventRecorder events(sdk);
    Load(sdk, format, "unit");
    // Nineteen steps of 0.1 s make 1.9 s, just short of the 2 s latency; the twentieth reaches it.
    for (int i = 0; i < 19; ++i) Settle(sdk, 0.1f);
    EXPECT_FALSE(IsReady(sdk, format, "unit")) << ToString(format);
    EXPECT_TRUE(events.Events().empty()) << events.Describe();
    // Tick alone and not Settle: readiness changes within the tick itself, while the Loaded event
    // still has to pass through the worker thread. WaitIdle below waits for that part.
    sdk.Tick(0.1f);
    EXPECT_TRUE(IsReady(sdk, format, "unit")) << "ready as of the tick that reached the latency";
    sdk.WaitIdle();
    EXPECT_EQ(events.Types(), std::vector<Type>{Type::Loaded}) << ToString(format);
  }
}

TEST_F(AdMediationSdkTest, ALoadInFlightOrAReadyAdIgnoresFurtherLoads) {
  AdMediationConfig config = InstantConfig();
  config.loadLatencySeconds = 1.0f;
  AdMediationSdk sdk(config);
  StartSdk(sdk);
  AdEventRecorder events(sdk);
  sdk.LoadInterstitial("inter");
  Settle(sdk, 0.5f);
  // The first load is due at 1.0 s. Had this call restarted it, the ad would come at 1.5 s and the
  // next check would find no event.
  sdk.LoadInterstitial("inter");  // in flight: no second load, and the first keeps its time
  Settle(sdk, 0.5f);
  EXPECT_EQ(events.Types(), std::vector<Type>{Type::Loaded});
  sdk.LoadInterstitial("inter");  // ready
  // Five more seconds leave room for an unwanted second Loaded to show up.
  Settle(sdk, 5.0f);
  EXPECT_EQ(events.Types(), std::vector<Type>{Type::Loaded});
  EXPECT_TRUE(sdk.IsInterstitialReady("inter"));
  EXPECT_FALSE(sdk.IsRewardedAdReady("inter")) << "the formats keep separate ads";
}

// --- Showing ---

TEST_F(AdMediationSdkTest, ShowingWhatCannotBeShownFailsToDisplayWithTheReason) {
  struct Case {
    const char* what;
    float showFailureRate;
    bool loadFirst;
    bool otherAdOnScreen;
    int expectCode;
    // Whether the refused show leaves the loaded ad in place. A show turned away because another
    // ad is up keeps it for later, while a failed display uses it up.
    bool expectStillReady;
  };
  const Case cases[] = {
      {"not loaded", 0.0f, false, false, AdError::kNotReady, false},
      {"every show fails", 1.0f, true, false, AdError::kDisplayFailed, false},
      {"another ad is on screen", 0.0f, true, true, AdError::kAlreadyShowing, true},
  };
  for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
    for (const Case& c : cases) {
      AdMediationConfig config = InstantConfig();
      config.showFailureRate = c.showFailureRate;
      AdMediationSdk sdk(config);
      StartSdk(sdk);
      if (c.otherAdOnScreen) {
        sdk.LoadInterstitial("on-screen");
        Settle(sdk);
        sdk.ShowInterstitial("on-screen");
      }
      if (c.loadFirst) Load(sdk, format, "unit");
      // Also delivers the on-screen ad's own Displayed event, so the recorder made next hears
      // nothing but the answer to the show under test.
      Settle(sdk);
      AdEventRecorder events(sdk);
      Show(sdk, format, "unit");
      Settle(sdk);
      const auto got = events.Events();
      ASSERT_EQ(got.size(), 1u) << c.what << ": " << events.Describe();
      EXPECT_EQ(got[0].type, Type::DisplayFailed) << c.what;
      EXPECT_EQ(got[0].format, format) << c.what;
      EXPECT_EQ(got[0].errorCode, c.expectCode) << c.what;
      EXPECT_EQ(IsReady(sdk, format, "unit"), c.expectStillReady) << c.what;
      // A refused show must not push out the ad that was already on screen.
      const auto shown = sdk.ShownFullScreenAd();
      EXPECT_EQ(shown.has_value(), c.otherAdOnScreen) << c.what;
      if (shown) {
        EXPECT_EQ(shown->adUnitId, "on-screen") << c.what;
      }
    }
  }
}

TEST_F(AdMediationSdkTest, APartialShowFailureRateRepeatsUnderItsSeed) {
  auto pattern = [](std::uint32_t seed) {
    AdMediationConfig config = InstantConfig();
    config.seed = seed;
    config.showFailureRate = 0.3f;
    AdMediationSdk sdk(config);
    StartSdk(sdk);
    AdEventRecorder events(sdk);
    std::vector<bool> failed;
    for (int i = 0; i < 100; ++i) {
      sdk.LoadRewardedAd("reward");
      Settle(sdk);
      // Drops the load's events, so that the first event afterwards is the answer to the show.
      events.Clear();
      sdk.ShowRewardedAd("reward");
      // After a failed show there is nothing to complete; after a good one this clears the screen
      // for the next round.
      sdk.CompleteShownAd();
      Settle(sdk);
      // Displayed or DisplayFailed comes first; the reward and Hidden of a successful show follow
      // it.
      failed.push_back(events.Types().front() == Type::DisplayFailed);
    }
    return failed;
  };
  const auto a = pattern(3);
  EXPECT_EQ(pattern(3), a);
  EXPECT_NE(pattern(4), a);
  // About 30 failures are expected of 100 shows, with a standard deviation between 4 and 5, so the
  // limits stay wide while still telling a partial rate from none or all.
  const auto failures = std::count(a.begin(), a.end(), true);
  EXPECT_GT(failures, 10);
  EXPECT_LT(failures, 50);
}

TEST_F(AdMediationSdkTest, ARewardComesOnlyWhenTheAdIsWatchedToTheEnd) {
  struct Case {
    const char* what;
    float watchSeconds;  // virtual time the ad stays on screen before `how`
    enum { Complete, Close, Headless } how;
    bool expectReward;
  };
  // Completing counts as watching to the end, however little time has passed. Closing earns the
  // reward only once the full length has run: 14.9 of 15 s is too short and 15.0 is enough.
  const Case cases[] = {
      {"completed at once", 0.0f, Case::Complete, true},
      {"closed the moment it began", 0.0f, Case::Close, false},
      {"closed after 14.9 of 15 s", 14.9f, Case::Close, false},
      {"closed after the full 15 s", 15.0f, Case::Close, true},
      {"closed by the headless player", 15.0f, Case::Headless, true},
  };
  for (const Case& c : cases) {
    AdMediationConfig config = InstantConfig();
    config.rewardedSeconds = 15.0f;
    AdMediationSdk sdk(config);
    // ManualPresenter never ends an ad, so the test decides when it closes. The Headless case
    // keeps the default presenter, which closes the ad by itself after 15 s.
    if (c.how != Case::Headless) sdk.SetPresenter(std::make_shared<ManualPresenter>());
    StartSdk(sdk);
    sdk.LoadRewardedAd("reward");
    Settle(sdk);
    AdEventRecorder events(sdk);
    sdk.ShowRewardedAd("reward");
    if (c.watchSeconds > 0.0f) Settle(sdk, c.watchSeconds);
    if (c.how == Case::Complete) sdk.CompleteShownAd();
    if (c.how == Case::Close) sdk.CloseShownAd();
    Settle(sdk);
    EXPECT_FALSE(sdk.IsFullScreenAdShowing()) << c.what;
    // The order matters as well: the reward is reported before Hidden, so a game acting on the
    // close already knows whether it was earned.
    const std::vector<Type> expected =
        c.expectReward ? std::vector<Type>{Type::Displayed, Type::RewardReceived, Type::Hidden}
                       : std::vector<Type>{Type::Displayed, Type::Hidden};
    EXPECT_EQ(events.Types(), expected) << c.what << ": " << events.Describe();
    EXPECT_FALSE(sdk.IsRewardedAdReady("reward")) << c.what << ": a shown ad is used up";
  }
}

TEST_F(AdMediationSdkTest, AnInterstitialIsHiddenWithoutARewardHoweverItEnds) {
  // Completing and closing must give the same two events here, since only a rewarded ad has
  // something to grant.
  for (bool complete : {true, false}) {
    AdMediationConfig config = InstantConfig();
    AdMediationSdk sdk(config);
    sdk.SetPresenter(std::make_shared<ManualPresenter>());
    StartSdk(sdk);
    sdk.LoadInterstitial("inter");
    Settle(sdk);
    AdEventRecorder events(sdk);
    sdk.ShowInterstitial("inter");
    if (complete)
      sdk.CompleteShownAd();
    else
      sdk.CloseShownAd();
    Settle(sdk);
    EXPECT_EQ(events.Types(), (std::vector<Type>{Type::Displayed, Type::Hidden})) << complete;
  }
}

TEST_F(AdMediationSdkTest, TheHeadlessPresenterClosesOnTheTickTheCountdownRunsOut) {
  AdMediationConfig config = InstantConfig();
  config.interstitialSeconds = 5.0f;
  AdMediationSdk sdk(config);
  StartSdk(sdk);
  sdk.LoadInterstitial("inter");
  Settle(sdk);
  AdEventRecorder events(sdk);
  sdk.ShowInterstitial("inter");
  for (int i = 1; i <= 4; ++i) {
    Settle(sdk, 1.0f);
    auto shown = sdk.ShownFullScreenAd();
    ASSERT_TRUE(shown) << "after " << i << " s";
    EXPECT_EQ(shown->format, AdFormat::Interstitial);
    EXPECT_EQ(shown->adUnitId, "inter");
    EXPECT_FLOAT_EQ(shown->durationSeconds, 5.0f);
    // The countdown falls by the ticked time while the duration stays fixed: after 3 s, 2 of the 5
    // s are left.
    EXPECT_FLOAT_EQ(shown->secondsLeft, 5.0f - i);
  }
  // The fifth second brings the countdown to 0, and the presenter closes the ad within this same
  // tick.
  Settle(sdk, 1.0f);
  EXPECT_FALSE(sdk.IsFullScreenAdShowing());
  // The close happened during a tick, so its Hidden event goes out with the next one.
  Settle(sdk);
  EXPECT_EQ(events.Types(), (std::vector<Type>{Type::Displayed, Type::Hidden}));
}

TEST_F(AdMediationSdkTest, ThePresenterHearsShowTicksAndEndOnTheGamesThread) {
  AdMediationConfig config = InstantConfig();
  config.rewardedSeconds = 3.0f;
  AdMediationSdk sdk(config);
  auto presenter = std::make_shared<ManualPresenter>();
  sdk.SetPresenter(presenter);
  StartSdk(sdk);
  sdk.Tick(0.5f);  // no ad on screen: no presenter tick
  sdk.LoadRewardedAd("reward");
  Settle(sdk);
  sdk.ShowRewardedAd("reward");
  // Plain ticks, because the presenter is called directly on this thread and needs no worker to
  // catch up.
  sdk.Tick(0.25f);
  sdk.Tick(0.5f);
  sdk.CloseShownAd();
  sdk.Tick(1.0f);      // gone: no more presenter ticks
  sdk.CloseShownAd();  // nothing on screen: nothing happens
  sdk.WaitIdle();
  ASSERT_EQ(presenter->shown.size(), 1u);
  ASSERT_TRUE(presenter->shown[0]);
  EXPECT_EQ(presenter->shown[0]->format, AdFormat::Rewarded);
  EXPECT_EQ(presenter->shown[0]->adUnitId, "reward");
  // OnAdShown comes before any time is taken off, so it sees the full 3 s.
  EXPECT_FLOAT_EQ(presenter->shown[0]->secondsLeft, 3.0f);
  // Exact comparison works because the seconds are handed through unchanged, and the last tick of
  // 1.0 is missing because the ad was gone by then.
  EXPECT_EQ(presenter->ticks, (std::vector<float>{0.25f, 0.5f}));
  EXPECT_EQ(presenter->gone, 1);
  for (auto id : presenter->threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(AdMediationSdkTest, APresenterMayEndTheAdFromInsideItsOwnCallbacks) {
  // The window presenter closes from its drawing code; here it does so at once.
  class ClosesAtOnce : public AdPresenter {
   public:
    void OnAdShown(AdMediationSdk& sdk) override {
      // Both calls come back into the SDK while ShowRewardedAd is still running, so the show has
      // to cope with the ad being gone when OnAdShown returns.
      sdk.ClickShownAd();
      sdk.CloseShownAd();
    }
    void OnAdTick(AdMediationSdk& sdk, float) override { ADD_FAILURE() << "no ad should be left to tick"; }
  };
  AdMediationSdk sdk(InstantConfig());
  sdk.SetPresenter(std::make_shared<ClosesAtOnce>());
  StartSdk(sdk);
  sdk.LoadRewardedAd("reward");
  Settle(sdk);
  AdEventRecorder events(sdk);
  sdk.ShowRewardedAd("reward");
  Settle(sdk, 1.0f);
  // Displayed still comes first, though the click and the close were made during the show. There
  // is no reward, as no time had passed.
  EXPECT_EQ(events.Types(), (std::vector<Type>{Type::Displayed, Type::Clicked, Type::Hidden}));
  sdk.SetPresenter(nullptr);  // back to the headless one
  sdk.LoadRewardedAd("reward");
  Settle(sdk);
  sdk.ShowRewardedAd("reward");
  Settle(sdk, sdk.config().rewardedSeconds);
  EXPECT_FALSE(sdk.IsFullScreenAdShowing());
}

// --- Banners ---

TEST_F(AdMediationSdkTest, BannersAreCreatedShownHiddenAndDestroyedAsAsked) {
  AdMediationConfig config = InstantConfig();
  config.loadLatencySeconds = 1.0f;
  AdMediationSdk sdk(config);
  StartSdk(sdk);
  AdEventRecorder events(sdk);
  // Expects exactly one banner. If there is none it returns a default BannerInfo, so the test
  // fails on its checks instead of reading past an empty list.
  auto only = [&sdk]() {
    auto banners = sdk.Banners();
    EXPECT_EQ(banners.size(), 1u);
    return banners.empty() ? BannerInfo{} : banners[0];
  };

  sdk.CreateBanner("banner", BannerPosition::BottomCenter);
  sdk.ShowBanner("banner");
  Settle(sdk);
  auto b = only();
  EXPECT_EQ(b.adUnitId, "banner");
  EXPECT_EQ(b.position, BannerPosition::BottomCenter);
  // Visible and loaded are separate: showing a banner before its ad has arrived is remembered and
  // does not have to be asked again.
  EXPECT_TRUE(b.visible);
  EXPECT_FALSE(b.loaded) << "asked to show before its ad arrived";
  Settle(sdk, 1.0f);
  EXPECT_TRUE(only().loaded);
  EXPECT_EQ(events.Types(), std::vector<Type>{Type::Loaded});
  EXPECT_EQ(events.Events()[0].format, AdFormat::Banner);

  sdk.HideBanner("banner");
  EXPECT_FALSE(only().visible);
  sdk.ShowBanner("banner");
  EXPECT_TRUE(only().visible);

  sdk.CreateBanner("banner", BannerPosition::TopCenter);  // made again: new, hidden, loading
  b = only();
  EXPECT_EQ(b.position, BannerPosition::TopCenter);
  EXPECT_FALSE(b.visible);
  EXPECT_FALSE(b.loaded);

  sdk.DestroyBanner("banner");
  EXPECT_TRUE(sdk.Banners().empty());
  // The second banner would have loaded after 1 s, so 5 s are enough to show that its load died
  // with it.
  Settle(sdk, 5.0f);
  EXPECT_EQ(events.Types(), std::vector<Type>{Type::Loaded}) << "a destroyed banner's load is dropped";
  sdk.ShowBanner("banner");  // gone: only a warning
  sdk.HideBanner("never-made");
  EXPECT_TRUE(sdk.Banners().empty());

  // Calls naming a banner that does not exist are logged too: the log holds what the game asked
  // for and not what had an effect.
  const std::vector<SdkCall> expected{{"CreateBanner", {"banner", "BottomCenter"}},
                                      {"ShowBanner", {"banner"}},
                                      {"HideBanner", {"banner"}},
                                      {"ShowBanner", {"banner"}},
                                      {"CreateBanner", {"banner", "TopCenter"}},
                                      {"DestroyBanner", {"banner"}},
                                      {"ShowBanner", {"banner"}},
                                      {"HideBanner", {"never-made"}}};
  std::vector<SdkCall> bannerCalls;
  // The log also holds the start-up calls, so only those that act on a banner are picked out.
  for (const auto& call : sdk.callLog().Calls())
    if (call.name.find("Banner") != std::string::npos && call.name != "BannerHeightPixels")
      bannerCalls.push_back(call);
  EXPECT_EQ(bannerCalls, expected);
}

TEST_F(AdMediationSdkTest, ABannerMadeAgainHearsOnlyItsOwnLoad) {
  AdMediationConfig config = InstantConfig();
  config.loadLatencySeconds = 1.0f;
  for (bool destroyFirst : {false, true}) {
    AdMediationSdk sdk(config);
    StartSdk(sdk);
    AdEventRecorder events(sdk);
    // The first banner's load is due at 1.0 s. Its replacement is made at 0.5 s and is due at 1.5
    // s, so nothing may be heard at 1.0 s, whether or not the first one was destroyed before.
    sdk.CreateBanner("banner", BannerPosition::BottomCenter);
    Settle(sdk, 0.5f);
    if (destroyFirst) sdk.DestroyBanner("banner");
    sdk.CreateBanner("banner", BannerPosition::BottomCenter);
    Settle(sdk, 0.5f);
    EXPECT_TRUE(events.Events().empty()) << "the first load is void: " << events.Describe();
    EXPECT_FALSE(sdk.Banners().at(0).loaded);
    Settle(sdk, 0.5f);
    EXPECT_EQ(events.Types(), std::vector<Type>{Type::Loaded}) << "destroyed first: " << destroyFirst;
    EXPECT_TRUE(sdk.Banners().at(0).loaded);
    // Would bring to light a first load that had only been put off.
    Settle(sdk, 5.0f);
    EXPECT_EQ(events.Types().size(), 1u);
  }
}

TEST_F(AdMediationSdkTest, BannerHeightFollowsTheScreenDensityAndDeviceKind) {
  struct Case {
    float dpi;
    bool tablet;
    float pixels;
  };
  // The height is 50 units on a phone and 90 on a tablet, each scaled by dpi / 160: a tablet at
  // 480 dpi gives 90 * 3 = 270 pixels.
  const Case cases[] = {
      {160.0f, false, 50.0f}, {320.0f, false, 100.0f}, {480.0f, true, 270.0f}, {160.0f, true, 90.0f}};
  for (const Case& c : cases) {
    AdMediationConfig config = InstantConfig();
    config.screenDpi = c.dpi;
    config.isTablet = c.tablet;
    AdMediationSdk sdk(config);
    EXPECT_EQ(sdk.IsTablet(), c.tablet);
    EXPECT_FLOAT_EQ(sdk.BannerHeightPixels(), c.pixels) << c.dpi << " dpi, tablet " << c.tablet;
  }
}

TEST_F(AdMediationSdkTest, ABannerWithoutFillAsksAgainAfterItsRetryTime) {
  for (float retry : {0.0f, 10.0f}) {
    AdMediationConfig config = InstantConfig();
    config.fillRate = 0.0f;
    config.loadLatencySeconds = 1.0f;
    config.bannerRetrySeconds = retry;
    AdMediationSdk sdk(config);
    StartSdk(sdk);
    AdEventRecorder events(sdk);
    sdk.CreateBanner("banner", BannerPosition::BottomCenter);
    std::vector<double> failedAt;
    for (int i = 0; i < 250; ++i) {  // 25 s in 0.1 s frames
      // A frame in which the number of events grew is one in which a load failed, and the SDK's
      // own clock gives the time.
      const auto before = events.Events().size();
      Settle(sdk, 0.1f);
      if (events.Events().size() > before) failedAt.push_back(sdk.Now());
    }
    for (const auto& e : events.Events()) EXPECT_EQ(e.errorCode, AdError::kNoFill);
    // The retry time runs from the failure and not from the request: a load failing at 1 s is
    // asked again at 11 s and fails at 12 s, then again at 23 s. The next failure, at 34 s, lies
    // beyond the 25 s played.
    const std::vector<double> expected =
        retry > 0.0f ? std::vector<double>{1.0, 12.0, 23.0} : std::vector<double>{1.0};
    ASSERT_EQ(failedAt.size(), expected.size()) << "retry " << retry;
    // 0.1f is not exactly 0.1 and the difference adds up over the frames, so the times are only
    // close to whole seconds.
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(failedAt[i], expected[i], 1e-6) << i;
  }
}

TEST_F(AdMediationSdkTest, ClicksReachTheGameOnlyForWhatThePlayerCanSee) {
  AdMediationSdk sdk(InstantConfig());
  sdk.SetPresenter(std::make_shared<ManualPresenter>());
  StartSdk(sdk);
  sdk.CreateBanner("banner", BannerPosition::BottomCenter);
  Settle(sdk);
  AdEventRecorder events(sdk);
  // The banner's ad has arrived, so being hidden is the only reason for this click to be ignored.
  sdk.ClickBanner("banner");  // loaded but hidden
  sdk.ClickShownAd();         // nothing on screen
  sdk.ClickBanner("unknown");
  Settle(sdk);
  EXPECT_TRUE(events.Events().empty()) << events.Describe();
  sdk.ShowBanner("banner");
  sdk.ClickBanner("banner");
  sdk.LoadInterstitial("inter");
  Settle(sdk);
  sdk.ShowInterstitial("inter");
  sdk.ClickShownAd();
  Settle(sdk);
  const auto got = events.Events();
  // The banner click alone accounts for three events: Clicked, then Expanded and Collapsed as its
  // landing page opens and closes. The interstitial adds Loaded, Displayed and Clicked.
  ASSERT_EQ(got.size(), 6u) << events.Describe();
  EXPECT_EQ(got[0].type, Type::Clicked);
  EXPECT_EQ(got[0].format, AdFormat::Banner);
  EXPECT_EQ(got[1].type, Type::Expanded);
  EXPECT_EQ(got[2].type, Type::Collapsed);
  EXPECT_EQ(got[3].type, Type::Loaded);
  EXPECT_EQ(got[4].type, Type::Displayed);
  EXPECT_EQ(got[5].type, Type::Clicked);
  EXPECT_EQ(got[5].format, AdFormat::Interstitial);
}

TEST_F(AdMediationSdkTest, AClickedBannerCollapsesOnlyWhenItsLandingPageCloses) {
  AdMediationConfig config = InstantConfig();
  config.bannerLandingSeconds = 2.0f;
  AdMediationSdk sdk(config);
  StartSdk(sdk);
  sdk.CreateBanner("banner", BannerPosition::BottomCenter);
  sdk.ShowBanner("banner");
  Settle(sdk);
  AdEventRecorder events(sdk);
  sdk.ClickBanner("banner");
  // 0.1 s short of the 2 s landing time, so the page is open and Collapsed must still be missing.
  sdk.Tick(1.9f);
  sdk.WaitIdle();
  auto got = events.Events();
  ASSERT_EQ(got.size(), 2u) << events.Describe();
  EXPECT_EQ(got[0].type, Type::Clicked);
  EXPECT_EQ(got[1].type, Type::Expanded);
  sdk.Tick(0.1f);
  sdk.WaitIdle();
  // got is a copy taken earlier, so it has to be fetched again to see the new event.
  got = events.Events();
  ASSERT_EQ(got.size(), 3u) << events.Describe();
  EXPECT_EQ(got[2].type, Type::Collapsed);
  EXPECT_EQ(got[2].adUnitId, "banner");
}

// --- Delivery ---

TEST_F(AdMediationSdkTest, EveryEventArrivesOnceOnTheWorkerThread) {
  AdMediationConfig config = InstantConfig();
  config.loadLatencySeconds = 0.3f;
  config.interstitialSeconds = 1.0f;
  config.rewardedSeconds = 2.0f;
  AdMediationSdk sdk(config);
  AdEventRecorder events(sdk);
  sdk.SetSdkKey("key");
  sdk.InitializeSdk();
  Settle(sdk);
  sdk.CreateBanner("banner", BannerPosition::BottomCenter);
  sdk.LoadInterstitial("inter");
  sdk.LoadRewardedAd("reward");
  // One second covers the 0.3 s loads. The two later loops likewise run 1 s longer than the ad
  // they show, so the interstitial is gone before the rewarded ad is asked for; otherwise that
  // show would be refused.
  for (int i = 0; i < 10; ++i) Settle(sdk, 0.1f);
  sdk.ShowInterstitial("inter");
  for (int i = 0; i < 20; ++i) Settle(sdk, 0.1f);
  sdk.ShowRewardedAd("reward");
  for (int i = 0; i < 30; ++i) Settle(sdk, 0.1f);

  // Counted by type and unit and compared as a whole map, so an event too many fails just like one
  // that is missing.
  std::map<std::pair<Type, std::string>, int> counts;
  for (const auto& e : events.Events()) ++counts[{e.type, e.adUnitId}];
  const std::map<std::pair<Type, std::string>, int> expected{
      {{Type::SdkInitialized, ""}, 1},  {{Type::Loaded, "banner"}, 1},         {{Type::Loaded, "inter"}, 1},
      {{Type::Loaded, "reward"}, 1},    {{Type::Displayed, "inter"}, 1},       {{Type::Hidden, "inter"}, 1},
      {{Type::Displayed, "reward"}, 1}, {{Type::RewardReceived, "reward"}, 1}, {{Type::Hidden, "reward"}, 1}};
  EXPECT_EQ(counts, expected) << events.Describe();
  for (auto id : events.Threads()) {
    EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_EQ(id, sdk.WorkerThreadId());
  }
}

TEST_F(AdMediationSdkTest, AListenerRemovedDuringADeliveryIsNotCalledAgain) {
  AdMediationSdk sdk(InstantConfig());
  // Atomic because the worker thread raises them and this thread reads them.
  std::atomic<int> selfCalls{0}, otherCalls{0};
  // Declared ahead of the listeners, which capture them by reference. Both ids are filled in
  // before StartSdk causes the first event, so neither is read too early.
  AdMediationSdk::SubscriptionId self = 0, other = 0;
  self = sdk.Subscribe([&](const AdEvent&) {
    ++selfCalls;
    sdk.Unsubscribe(self);
    sdk.Unsubscribe(other);  // subscribed after this one: must miss this very event
  });
  other = sdk.Subscribe([&](const AdEvent&) { ++otherCalls; });
  StartSdk(sdk);
  sdk.LoadInterstitial("inter");
  Settle(sdk);
  // Two events were sent, SdkInitialized and Loaded. A listener still subscribed after the first
  // would have counted 2.
  EXPECT_EQ(selfCalls.load(), 1);
  EXPECT_EQ(otherCalls.load(), 0);
}

TEST_F(AdMediationSdkTest, AListenerMayCallTheSdkAndReloadAfterAClose) {
  // What the game's ad module does: reload from inside the SDK's own callback.
  AdMediationConfig config = InstantConfig();
  config.loadLatencySeconds = 1.0f;
  // With no length to play, the default presenter closes the ad on the first tick after the show.
  config.interstitialSeconds = 0.0f;
  AdMediationSdk sdk(config);
  auto id = sdk.Subscribe([&sdk](const AdEvent& e) {
    // Runs on the worker thread in the middle of a delivery, so the SDK must not hold a lock
    // across listener calls that its own methods need.
    if (e.type == Type::Hidden) sdk.LoadInterstitial(e.adUnitId);
    if (e.type == Type::Loaded) (void)sdk.IsInterstitialReady(e.adUnitId);
  });
  AdEventRecorder events(sdk);
  StartSdk(sdk);
  sdk.LoadInterstitial("inter");
  Settle(sdk, 1.0f);
  sdk.ShowInterstitial("inter");
  Settle(sdk);  // the headless player closes it: Hidden goes out on the next tick
  Settle(sdk);
  // The reload began only when Hidden was delivered, so its 1 s latency has not passed yet.
  EXPECT_FALSE(sdk.IsInterstitialReady("inter"));
  Settle(sdk, 1.0f);
  EXPECT_TRUE(sdk.IsInterstitialReady("inter"));
  EXPECT_EQ(events.Types(), (std::vector<Type>{Type::SdkInitialized, Type::Loaded, Type::Displayed,
                                               Type::Hidden, Type::Loaded}));
  sdk.Unsubscribe(id);
}

TEST_F(AdMediationSdkTest, DestructionDropsWhatWaitsForTimeAndDeliversWhatWasHandedOver) {
  // Shared with the listener by value, so the list and its mutex stay valid on the worker thread
  // however long the SDK takes to shut down.
  auto heard = std::make_shared<std::vector<Type>>();
  auto mutex = std::make_shared<std::mutex>();
  {
    AdMediationConfig config = InstantConfig();
    config.loadLatencySeconds = 10.0f;
    AdMediationSdk sdk(config);
    sdk.Subscribe([heard, mutex](const AdEvent& e) {
      std::lock_guard lock(*mutex);
      heard->push_back(e.type);
    });
    StartSdk(sdk);
    sdk.LoadInterstitial("inter");  // waits for 10 s that never come
    sdk.CreateBanner("banner", BannerPosition::BottomCenter);
    sdk.LoadRewardedAd("");  // due at once
    // The interstitial is still loading, so this show fails and its event is due at once as well.
    sdk.ShowInterstitial("inter");
    sdk.Tick(0.0f);  // hands the last two over; the sdk goes before they may have run
    // The two that still wait for time are the loads of the interstitial and of the banner; the
    // two failures have already left the queue.
    EXPECT_EQ(sdk.PendingCount(), 2u);
  }
  std::lock_guard lock(*mutex);
  // The SDK is destroyed by now, so this list is final: what was handed to the worker arrived in
  // order, and neither waiting load was reported.
  EXPECT_EQ(*heard, (std::vector<Type>{Type::SdkInitialized, Type::LoadFailed, Type::DisplayFailed}));
}

TEST_F(AdMediationSdkTest, DestructionWithAnAdOnScreenEndsCleanly) {
  AdMediationSdk sdk(InstantConfig());
  StartSdk(sdk);
  sdk.LoadRewardedAd("reward");
  Settle(sdk);
  sdk.ShowRewardedAd("reward");
  // The test ends with the ad still up, so the destructor runs in that state; returning without a
  // crash or a hang is the result wanted.
  EXPECT_TRUE(sdk.IsFullScreenAdShowing());
}

TEST_F(AdMediationSdkTest, TheCallLogHoldsTheGamesCallsWithTheirArguments) {
  AdMediationSdk sdk(InstantConfig());
  sdk.SetSdkKey("the-key");
  sdk.InitializeSdk();
  Settle(sdk);
  sdk.SetHasUserConsent(true);
  sdk.CreateBanner("b", BannerPosition::BottomCenter);
  sdk.LoadInterstitial("i");
  sdk.LoadRewardedAd("r");
  Settle(sdk);
  (void)sdk.IsInterstitialReady("i");
  (void)sdk.IsRewardedAdReady("r");
  sdk.ShowInterstitial("i");
  sdk.CompleteShownAd();  // simulation controls are not the game's calls
  sdk.ShowRewardedAd("r");
  sdk.HideBanner("b");
  (void)sdk.BannerHeightPixels();
  // Readiness questions are logged like other calls although they change nothing, and the whole
  // list is compared, so an extra entry fails too.
  const std::vector<SdkCall> expected{
      {"SetSdkKey", {"the-key"}},      {"InitializeSdk", {}},
      {"SetHasUserConsent", {"true"}}, {"CreateBanner", {"b", "BottomCenter"}},
      {"LoadInterstitial", {"i"}},     {"LoadRewardedAd", {"r"}},
      {"IsInterstitialReady", {"i"}},  {"IsRewardedAdReady", {"r"}},
      {"ShowInterstitial", {"i"}},     {"ShowRewardedAd", {"r"}},
      {"HideBanner", {"b"}},           {"BannerHeightPixels", {}},
  };
  EXPECT_EQ(sdk.callLog().Calls(), expected);
}

TEST_F(AdMediationSdkTest, CallsFromOtherThreadsWhileTheGameTicksStayConsistent) {
  AdMediationConfig config = InstantConfig();
  // Fitted to the 0.02 s frames below: 3 frames make 0.06 s, past the 0.05 s load, and 7 make 0.14
  // s, past the 0.1 s an ad lasts.
  config.loadLatencySeconds = 0.05f;
  config.interstitialSeconds = config.rewardedSeconds = 0.1f;
  config.fillRate = 0.7f;
  // The totals at the end are checked against the log, so it has to hold each load and show of the
  // run.
  config.callLogCapacity = 100000;
  AdMediationSdk sdk(config);
  std::mutex mutex;
  std::map<std::pair<Type, AdFormat>, std::size_t> heard;
  sdk.Subscribe([&](const AdEvent& e) {
    {
      // Held for the count alone and released before Load, so no lock of the test is held while
      // calling into the SDK.
      std::lock_guard lock(mutex);
      ++heard[{e.type, e.format}];
    }
    if (e.type == Type::Hidden) Load(sdk, e.format, e.adUnitId);  // as the game's module reloads
  });
  StartSdk(sdk);
  // The callers keep pace with the game's frames (not with the clock), so each round has
  // time to load and show whatever the machine's speed; within a frame everything races.
  std::mutex frameMutex;
  std::condition_variable frameTicked;
  std::size_t frame = 0;
  auto waitFrames = [&](std::size_t n) {
    std::unique_lock lock(frameMutex);
    // Taken under the lock, so it counts from the frame current at the call. The predicate is
    // checked before sleeping as well as after waking, so frames already past or stray wake-ups do
    // no harm.
    const std::size_t target = frame + n;
    frameTicked.wait(lock, [&] { return frame >= target; });
  };
  constexpr std::size_t kRounds = 100;
  std::atomic<int> running{2};
  auto caller = [&](AdFormat format, std::string unit) {
    for (std::size_t i = 0; i < kRounds; ++i) {
      Load(sdk, format, unit);
      waitFrames(3);  // past the load latency
      // The answer can be out of date by the time of the show, or the other caller's ad may be up.
      // That show then ends in DisplayFailed, which the totals below count too.
      if (IsReady(sdk, format, unit)) Show(sdk, format, unit);
      (void)sdk.ShownFullScreenAd();
      waitFrames(7);  // past the ad's length
    }
    // Last step of a caller: the main loop ticks while this is above zero, and a caller still
    // waiting for frames would hang if the ticks stopped.
    --running;
  };
  std::thread a(caller, AdFormat::Interstitial, "inter");
  std::thread b(caller, AdFormat::Rewarded, "reward");
  while (running.load() > 0) {
    sdk.Tick(0.02f);
    {
      // Changed under the waiters' mutex, so a caller cannot check the old value and then fall
      // asleep past the notification.
      std::lock_guard lock(frameMutex);
      ++frame;
    }
    frameTicked.notify_all();
  }
  a.join();
  b.join();
  // Five more virtual seconds let the last ads close and the reloads they set off finish, so the
  // totals no longer move.
  for (int i = 0; i < 100; ++i) Settle(sdk, 0.05f);
  EXPECT_FALSE(sdk.IsFullScreenAdShowing());

  std::lock_guard lock(mutex);
  const auto& log = sdk.callLog();
  struct Side {
    AdFormat format;
    const char* load;
    const char* show;
  };
  for (const Side& side : {Side{AdFormat::Interstitial, "LoadInterstitial", "ShowInterstitial"},
                           Side{AdFormat::Rewarded, "LoadRewardedAd", "ShowRewardedAd"}}) {
    // operator[] adds a zero entry for an event that never came, so a missing type counts as 0.
    const auto count = [&](Type t) { return heard[{t, side.format}]; };
    // Each caller loads once a round, 100 in all, and the listener loads once more for each
    // Hidden. With 60 closed ads the log would have to hold 160 loads.
    EXPECT_EQ(log.Count(side.load), kRounds + count(Type::Hidden))
        << side.load << ": the callers' plus reloads";
    EXPECT_EQ(log.Count(side.show), count(Type::Displayed) + count(Type::DisplayFailed))
        << side.show << ": each show answered once";
    EXPECT_EQ(count(Type::Displayed), count(Type::Hidden)) << "every ad shown was closed";
    // Keeps the equalities above from passing on a run in which nothing was ever shown.
    EXPECT_GT(count(Type::Displayed), 0u);
  }
  const auto rewards = heard[{Type::RewardReceived, AdFormat::Rewarded}];
  EXPECT_EQ(rewards, (heard[{Type::Hidden, AdFormat::Rewarded}]))
      << "the headless player watches every rewarded ad to the end";
}

}  // namespace
