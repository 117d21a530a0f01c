#include <gtest/gtest.h>

#include "data/game.hpp"
#include "framework/controllers.hpp"
#include "framework/event_list.hpp"
#include "harness/game_harness.hpp"
#include "harness/screen_controls.hpp"
#include "harness/scripted_aimer.hpp"
#include "platform/sdk/ad_mediation_sdk.hpp"
#include "services/services_controller.hpp"

using harness::GameHarness;
using GP = Tarsk::EventList::GamePlay;

namespace {

engine::sdk::AdMediationSdk& AdNetwork() {
  return *Tarsk::Controllers::Get<Tarsk::ServicesController>()->adMediationSdk;
}

}  // namespace

// After "NEXT" the interstitial shows once its cool-down allows, and the next level follows
// when it closes; within the cool-down the next level follows at once.
TEST(EndLevelAds, TheInterstitialAfterALevelKeepsItsCoolDown) {
  GameHarness::Options options;
  options.deviceServices = true;
  GameHarness h(options);
  harness::ScriptedAimer aimer(h, 0.0f);

  ASSERT_TRUE(aimer.PlayLevel().has_value());
  ASSERT_TRUE(h.StepUntil([&] { return h.screen().CollectGold(); }, 10.0f));
  ASSERT_TRUE(h.StepUntil([&] { return AdNetwork().IsFullScreenAdShowing(); }, 5.0f))
      << "the interstitial shows";
  EXPECT_EQ(AdNetwork().InterstitialsDisplayed(), 1u);
  EXPECT_EQ(h.Count(GP::NEW_GAME), 1) << "the next level waits for the advertisement";
  ASSERT_TRUE(h.StepUntilEvent(GP::NEW_GAME, 30.0f, 2)) << "it closes by itself, then the next level";
  EXPECT_FALSE(AdNetwork().IsFullScreenAdShowing());

  h.game().timeDelayFullAds = 100000.0f;  // a cool-down longer than the next level
  ASSERT_TRUE(aimer.PlayLevel().has_value());
  ASSERT_TRUE(h.StepUntil([&] { return h.screen().CollectGold(); }, 10.0f));
  ASSERT_TRUE(h.StepUntilEvent(GP::NEW_GAME, 2.0f, 3)) << "no advertisement within the cool-down";
  EXPECT_EQ(AdNetwork().InterstitialsDisplayed(), 1u);
}
