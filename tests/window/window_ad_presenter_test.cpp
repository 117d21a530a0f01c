/*
 * Drives engine::WindowAdPresenter with pointer events and checks which ones it takes from the
 * game and what they do to the ad. The fixture joins a real AdMediationSdk to the presenter: taps
 * go into the presenter, and the results are read back from the SDK as its showing state and its
 * click events. The SDK works on a thread of its own, so the tests call Settle after a request
 * before they look at its effect. Positions have y growing upwards from the bottom edge.
 */
#include "platform/render/window_ad_presenter.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "platform/core/screen.hpp"

namespace {

using engine::SdlBackend;
using engine::WindowAdPresenter;
using namespace engine::sdk;
using Kind = SdlBackend::PointerKind;

// An SDK that answers at once, with the window's presenter on it, on a 540x960 screen.
class WindowAdPresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::Set(540, 960);
    AdMediationConfig config;
    // With no latency, a Settle of zero seconds is enough to finish the start-up or a load.
    config.initLatencySeconds = 0.0f;
    config.loadLatencySeconds = 0.0f;
    config.interstitialSeconds = 5.0f;
    sdk = std::make_shared<AdMediationSdk>(config);
    presenter = std::make_shared<WindowAdPresenter>(sdk);
    sdk->SetPresenter(presenter);
    // Runs on the SDK's worker while the test thread reads the totals, hence the atomic counters.
    sdk->Subscribe([this](const AdEvent& e) {
      if (e.type == AdEventType::Clicked) ++(e.format == AdFormat::Banner ? bannerClicks : adClicks);
    });
    sdk->SetSdkKey("key");
    sdk->InitializeSdk();
    Settle(0.0f);
  }
  // Moves the SDK's clock on, then waits for its worker. The order matters: waiting first would
  // leave work started by the tick still running when the test checks.
  void Settle(float seconds) {
    sdk->Tick(seconds);
    sdk->WaitIdle();
  }
  void ShowInterstitial() {
    // Load and show are each settled before the next check, so a test that calls this starts with
    // the ad on screen.
    sdk->LoadInterstitial("inter");
    Settle(0.0f);
    ASSERT_TRUE(sdk->IsInterstitialReady("inter"));
    sdk->ShowInterstitial("inter");
    Settle(0.0f);
    ASSERT_TRUE(sdk->IsFullScreenAdShowing());
  }
  // The press and the release must both be taken, or both be left to the game.
  void Tap(glm::vec2 down, glm::vec2 up, bool expectTaken = true) {
    EXPECT_EQ(presenter->HandlePointer(Kind::Down, down), expectTaken);
    EXPECT_EQ(presenter->HandlePointer(Kind::Up, up), expectTaken);
  }
  static glm::vec2 Centre(const WindowAdPresenter::Box& b) { return {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2}; }
  // Clicks reach the game as events on the SDK's worker.
  int Clicks(AdFormat format) {
    // Delivers clicks still on their way, so a count of 1 is final and not just early.
    Settle(0.0f);
    return format == AdFormat::Banner ? bannerClicks.load() : adClicks.load();
  }

  // Before the SDK, so they outlive its last deliveries.
  std::atomic<int> adClicks{0}, bannerClicks{0};
  std::shared_ptr<AdMediationSdk> sdk;
  std::shared_ptr<WindowAdPresenter> presenter;
};

TEST_F(WindowAdPresenterTest, TheCloseButtonClosesTheAdAndTheGameSeesNoneOfIt) {
  ShowInterstitial();
  const glm::vec2 close = Centre(WindowAdPresenter::CloseButton({540, 960}));
  EXPECT_GT(close.y, 800.0f) << "top-right corner";
  EXPECT_GT(close.x, 440.0f);
  // Far from the button, yet taken: a full-screen ad keeps even plain movement from the game.
  EXPECT_TRUE(presenter->HandlePointer(Kind::Move, {100, 100}));
  Tap(close, close);
  EXPECT_FALSE(sdk->IsFullScreenAdShowing());
  // Gone: taps belong to the game again.
  EXPECT_FALSE(presenter->HandlePointer(Kind::Down, close));
}

TEST_F(WindowAdPresenterTest, ATapOnTheAdIsAClickAndASlideOffTheButtonIsNothing) {
  ShowInterstitial();
  const glm::vec2 close = Centre(WindowAdPresenter::CloseButton({540, 960}));
  // The finger drifts by 2 and 10 pixels between press and release, and it still counts as one
  // click.
  Tap({270, 400}, {272, 410});
  EXPECT_TRUE(sdk->IsFullScreenAdShowing());
  EXPECT_EQ(Clicks(AdFormat::Interstitial), 1);
  // Pressed on the close button, let go elsewhere: like a button, nothing happens.
  Tap(close, {270, 400});
  EXPECT_TRUE(sdk->IsFullScreenAdShowing());
  EXPECT_EQ(Clicks(AdFormat::Interstitial), 1);
}

TEST_F(WindowAdPresenterTest, AVisibleBannerTakesTheTapsOnItOnly) {
  sdk->CreateBanner("banner", BannerPosition::BottomCenter);
  Settle(0.0f);
  // Loaded but not shown: not on screen.
  Tap({270, 10}, {270, 10}, false);
  sdk->ShowBanner("banner");
  Settle(0.0f);
  // The box is worked out from the banner's height as the SDK reports it, not from a fixed number.
  const auto box =
      WindowAdPresenter::BannerBox(BannerPosition::BottomCenter, sdk->BannerHeightPixels(), {540, 960});
  EXPECT_EQ(box.y0, 0.0f);
  EXPECT_GT(box.y1, 10.0f);
  Tap({270, 10}, {270, 12});
  EXPECT_EQ(Clicks(AdFormat::Banner), 1);
  Tap({270, 500}, {270, 500}, false);
  EXPECT_EQ(Clicks(AdFormat::Banner), 1);
}

TEST(WindowAdPresenterBoxTest, ATopBannerSitsOnTheTopEdgeAndNeverOutgrowsTheScreen) {
  const auto top = WindowAdPresenter::BannerBox(BannerPosition::TopCenter, 50.0f, {540, 960});
  EXPECT_EQ(top.y1, 960.0f);
  // 960 less the banner's 50 pixels.
  EXPECT_EQ(top.y0, 910.0f);
  // A height of 5000 is cut to the screen's 960.
  const auto huge = WindowAdPresenter::BannerBox(BannerPosition::BottomCenter, 5000.0f, {540, 960});
  EXPECT_EQ(huge.y1, 960.0f);
}

TEST_F(WindowAdPresenterTest, WhileTheBotPlaysAWatchedAdClosesItselfAndOtherwiseWaitsForTheClose) {
  bool botPlays = false;
  // The flag is captured by reference, so setting it later changes the answer without another call
  // to SetClosesItself.
  presenter->SetClosesItself([&botPlays] { return botPlays; });
  ShowInterstitial();
  Settle(6.0f);  // past the 5 s countdown
  EXPECT_TRUE(sdk->IsFullScreenAdShowing()) << "a player closes it";
  botPlays = true;
  // One short frame is enough, because the countdown ran out during the six seconds before.
  Settle(0.016f);
  EXPECT_FALSE(sdk->IsFullScreenAdShowing()) << "the bot carries on once the countdown has run out";

  // Never before its countdown ends.
  ShowInterstitial();
  // The second ad counts from zero: it is still up after 3 s, and the next 2.5 s bring it to 5.5,
  // past the 5 s limit. Time carried over from the first ad would have closed it already.
  Settle(3.0f);
  EXPECT_TRUE(sdk->IsFullScreenAdShowing());
  Settle(2.5f);
  EXPECT_FALSE(sdk->IsFullScreenAdShowing());
}

}  // namespace
