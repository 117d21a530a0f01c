/*
 * Plays the same level to its first hit under two different engine seeds and expects the same
 * target markers and the same burning spots on the enemy. A third run on another level must differ
 * in at least one of the two. Each run builds its own game, so nothing carries over but the values
 * returned in the plain record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/config/design_config.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "harness/game_harness.hpp"
#include "harness/screen_controls.hpp"
#include "harness/scripted_aimer.hpp"
#include "platform/anim/particle_effect.hpp"
#include "platform/core/game_object.hpp"

using harness::GameHarness;
using harness::ScriptedAimer;
using GP = Tarsk::EventList::GamePlay;

namespace {

struct Draws {
  std::vector<std::string> markers;  // the target points that got a marker, in order
  std::vector<int> burning;          // the enemy's fires lit by the first hit
};

// Level `level` played to the first hit, the engine's own generator seeded with `engineSeed`.
Draws FirstTurn(int level, std::uint32_t engineSeed) {
  GameHarness::Options o;
  o.seed = engineSeed;
  o.configure = [](skarrow::scene::GameContent& c) {
    // Raised in all four designs, so the enemy outlives the hit whichever of them the level takes
    // its numbers from.
    for (Tarsk::DesignConfig* d :
         {&c.config->design, &c.config->design1, &c.config->design2, &c.config->design3})
      d->enemyHitPoint.baseValue = 100000.0f;  // it burns and floats on
  };
  o.beforeStart = [level](GameHarness& h) {
    h.player().levelGame = level;
    // Raised after the level is set, so that listeners find the new number.
    Tarsk::EventController::RaiseEvent(GP::RESET_CONFIG);
  };
  GameHarness h(o);
  Draws d;
  EXPECT_TRUE(h.StepUntil([&] { return h.Count(GP::CAMERA_NEW_GAME) >= 1; }, 10.0f));
  h.screen().TapToPlay();
  ScriptedAimer aimer(h, 0.0f);
  EXPECT_TRUE(aimer.PlayTurn());
  d.markers = aimer.lastMarkers();
  Tarsk::Ship* enemy = h.group().enemy.Get();
  // Entries of the fire list may be null, hence the test before the object is asked.
  const auto lit = [&] {
    for (const auto& f : enemy->burnFx)
      if (f && f->gameObject()->activeSelf()) return true;
    return false;
  };
  EXPECT_TRUE(h.StepUntil(lit, 15.0f)) << "the hit set the enemy on fire";
  // Read in the frame where the wait ended; indices come out ascending, so two runs compare
  // directly.
  for (size_t i = 0; i < enemy->burnFx.size(); ++i)
    if (enemy->burnFx[i] && enemy->burnFx[i]->gameObject()->activeSelf())
      d.burning.push_back(static_cast<int>(i));
  return d;
}

TEST(LevelSeedTest, TheLevelNotTheEngineDecidesMarkersAndFires) {
  const Draws first = FirstTurn(6, 1);
  const Draws again = FirstTurn(6, 77);
  ASSERT_EQ(first.markers.size(), 3u);
  EXPECT_EQ(first.markers, again.markers) << "same level, other engine seed";
  EXPECT_GE(first.burning.size(), 2u);
  EXPECT_EQ(first.burning, again.burning);

  const Draws other = FirstTurn(7, 1);
  // One difference is enough, since two levels may happen to share either draw.
  EXPECT_TRUE(other.markers != first.markers || other.burning != first.burning)
      << "another level draws otherwise";
}

}  // namespace
