/*
 * Turns game events into ad requests. The ad service's ready event loads and shows the bottom
 * banner and starts a routine that keeps asking for full-screen ads, while the end of a level or
 * of a card collection asks for a timed interstitial.
 */
#include "services/ads_controller.hpp"

#include "data/game.hpp"
#include "framework/event_controller.hpp"
#include "services/services_controller.hpp"

namespace Tarsk {

void AdsController::OnEventRaise(std::string_view gameEvent, const EventParam&) {
  ServicesController* services = Controllers::Get<ServicesController>();
  // Without the services the event is dropped, and at a level's end no new-game event is raised
  // from here.
  if (!services) return;
  if (gameEvent == EventList::Service::INIT_AD_DONE) {
    if (auto ads = services->Ads()) {
      ads->Load(AdsEnum::BANNER_BOTTOM, nullptr);
      ads->Show(AdsEnum::BANNER_BOTTOM, nullptr);
    }
    StartRoutine(LoadLoop());
  } else if (gameEvent == EventList::GamePlay::END_LEVEL_ADS) {
    services->ShowFullAdsWithTime(
        Game()->timeDelayFullAds,
        [] {
          // The next level follows whether or not an ad was shown.
          const Tarsk::Game* game = BaseController::Game();
          // A missing game counts as not being in the arena, so the ordinary new game follows.
          EventController::RaiseEvent(game && game->IsInArena() ? EventList::GamePlay::NEW_GAME_AFTER_ARENA
                                                                : EventList::GamePlay::NEW_GAME);
        },
        nullptr);
  } else if (gameEvent == EventList::GamePlay::HYBRID_COLLECT_CARD_DONE) {
    services->ShowFullAdsWithTime(Game()->timeDelayFullAds, nullptr, nullptr);
  }
}

// Looks up the services and the ad service again on each pass, so it copes with either being
// absent for a while.
engine::Routine AdsController::LoadLoop() {
  for (;;) {
    if (ServicesController* services = Controllers::Get<ServicesController>()) {
      if (auto ads = services->Ads()) {
        ads->Load(AdsEnum::INTERSTITIAL, nullptr);
        ads->Load(AdsEnum::REWARD, nullptr);
      }
    }
    // Stands outside the checks so that a pass without services also waits; otherwise the loop
    // would spin without yielding.
    co_await engine::WaitRealtime{kLoadLoopSeconds};
  }
}

}  // namespace Tarsk
