/*
 * Raises game events in a fully built game and checks the ads controller by its effects: the
 * events the recorder counted and the calls in the SDK's log. Each test builds the game and lets
 * it settle first, so start-up work is over before anything is measured.
 */
#include "services/ads_controller.hpp"

#include <gtest/gtest.h>

#include <string>

#include "data/game.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "support/services_fixture.hpp"

using Events = Tarsk::EventList;

namespace {

class AdsControllerTest : public test::ServicesTest {};

TEST_F(AdsControllerTest, TheEndOfALevelLeadsToTheNextOneInTheArenaOrOutside) {
  struct Case {
    int arenaShipId;
    std::string_view expected;
    std::string_view notExpected;
  };
  const Case cases[] = {{-1, Events::GamePlay::NEW_GAME, Events::GamePlay::NEW_GAME_AFTER_ARENA},
                        {2, Events::GamePlay::NEW_GAME_AFTER_ARENA, Events::GamePlay::NEW_GAME}};
  // The recorder has to start empty after BuildGame: the first round raises NEW_GAME once, and the
  // second expects none of it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arenaShipId);
    // Nothing closes an ad in this test, so here the follow-up has to come straight from
    // END_LEVEL_ADS.
    engine::Application::set_environment(engine::Environment::Development);
    BuildGame(DeviceConfig());
    Settle();
    Tarsk::Pool::Get<Tarsk::Game>()->arenaShipId = c.arenaShipId;
    Tarsk::EventController::RaiseEvent(Events::GamePlay::END_LEVEL_ADS);
    EXPECT_EQ(recorder->CountOf(c.expected), 1);
    EXPECT_EQ(recorder->CountOf(c.notExpected), 0);
  }
}

TEST_F(AdsControllerTest, TheNextLevelWaitsForTheInterstitialToClose) {
  BuildGame(DeviceConfig());
  Settle();
  Tarsk::EventController::RaiseEvent(Events::GamePlay::END_LEVEL_ADS);
  EXPECT_TRUE(sdk->IsFullScreenAdShowing());
  EXPECT_EQ(recorder->CountOf(Events::GamePlay::NEW_GAME), 0);
  WatchShownAd();
  EXPECT_EQ(recorder->CountOf(Events::GamePlay::NEW_GAME), 1);

  // Within the cool-down the next level follows at once, without an ad.
  Tarsk::EventController::RaiseEvent(Events::GamePlay::END_LEVEL_ADS);
  EXPECT_FALSE(sdk->IsFullScreenAdShowing());
  EXPECT_EQ(recorder->CountOf(Events::GamePlay::NEW_GAME), 2);
  // The cool-down also holds for this second trigger, not just for the end of a level.
  Tarsk::EventController::RaiseEvent(Events::GamePlay::HYBRID_COLLECT_CARD_DONE);
  EXPECT_FALSE(sdk->IsFullScreenAdShowing());
}

TEST_F(AdsControllerTest, ReadyAdsShowTheBannerAndStartALoadLoopEveryThreeSeconds) {
  auto sdkConfig = test::QuickAdSdk();
  sdkConfig.fillRate = 0.0f;  // nothing ever fills, so every loop round asks the SDK again
  BuildGame(DeviceConfig(), sdkConfig);
  Settle(8);
  ASSERT_EQ(recorder->CountOf(Events::Service::INIT_AD_DONE), 1);
  ASSERT_EQ(sdk->callLog().Count("ShowBanner"), 1u);
  // Settling has already caused loads, so only the increase counts. Two rounds of three seconds
  // fit into 6.5, with half a second to spare.
  const auto inter = sdk->callLog().Count("LoadInterstitial");
  const auto reward = sdk->callLog().Count("LoadRewardedAd");
  Seconds(6.5f);
  EXPECT_EQ(sdk->callLog().Count("LoadInterstitial"), inter + 2);
  EXPECT_EQ(sdk->callLog().Count("LoadRewardedAd"), reward + 2);
}

}  // namespace
