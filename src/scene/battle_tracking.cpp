/*
 * Connects the battle flow to analytics in two directions. A callback held by the game controller
 * turns each level milestone into a pushed event, and a source object registered with the tracking
 * events answers with the ally's turn count and both ships' hit points, read from the battle group
 * at the moment of the call. One install call sets up both.
 */
#include "scene/battle_tracking.hpp"

#include "battle/game_controller.hpp"
#include "battle/game_play_group.hpp"
#include "framework/base_controller.hpp"
#include "services/tracking_event/lost.hpp"
#include "services/tracking_event/play_level.hpp"
#include "services/tracking_event/play_level_first_time.hpp"
#include "services/tracking_event/tracking_event_sources.hpp"
#include "services/tracking_event/win.hpp"

namespace skarrow::scene {

namespace {

// The function-local static keeps the registered pointer valid until program exit, whoever the
// owner is.
BattleTracking& Source() {
  static BattleTracking source;
  return source;
}

// A missing ship, a ship without hit points and a ship at zero all read as 0.
int Hp(const Tarsk::Ship* ship) { return ship && ship->hitPoint ? ship->hitPoint->hp : 0; }

}  // namespace

void BattleTracking::Install(Tarsk::ServicesController* services, engine::Object* owner) {
  Tarsk::TrackingEvent::TrackingEventSources::SetGamePlay(&Source(), owner);
  engine::Ref<Tarsk::ServicesController> ref(services);
  using Milestone = Tarsk::GameController::LevelMilestone;
  // Assignment replaces an earlier handler. The reference is checked on every call because the
  // handler can outlive the services.
  Tarsk::GameController::Tracking() = [ref](Milestone milestone) {
    Tarsk::ServicesController* s = ref.Get();
    if (!s) return;
    switch (milestone) {
      case Milestone::PlayLevel:
        s->PushEvent(Tarsk::TrackingEvent::PlayLevel{});
        break;
      case Milestone::PlayLevelFirstTime:
        s->PushEvent(Tarsk::TrackingEvent::PlayLevelFirstTime{});
        break;
      case Milestone::Win:
        s->PushEvent(Tarsk::TrackingEvent::Win{});
        break;
      case Milestone::Lost:
        s->PushEvent(Tarsk::TrackingEvent::Lost{});
        break;
    }
  };
}

int BattleTracking::AllyFireTurnCount() {
  const Tarsk::GamePlayGroup* group = Tarsk::BaseController::GamePlay();
  const Tarsk::Ship* ally = group ? group->ally.Get() : nullptr;
  return ally ? ally->fireTurnCount : 0;
}

int BattleTracking::AllyCurrentHp() {
  const Tarsk::GamePlayGroup* group = Tarsk::BaseController::GamePlay();
  return Hp(group ? group->ally.Get() : nullptr);
}

int BattleTracking::EnemyCurrentHp() {
  const Tarsk::GamePlayGroup* group = Tarsk::BaseController::GamePlay();
  return Hp(group ? group->enemy.Get() : nullptr);
}

}  // namespace skarrow::scene
