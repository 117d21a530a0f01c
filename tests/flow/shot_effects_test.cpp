// What a shot shows: a splash where it misses, and a hit that throws off more the more it
// takes from the hull.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "battle/ship.hpp"
#include "framework/event_list.hpp"
#include "harness/game_harness.hpp"
#include "harness/scripted_aimer.hpp"
#include "platform/anim/particle_effect.hpp"
#include "platform/core/game_object.hpp"

using harness::GameHarness;
using harness::ScriptedAimer;
using GP = Tarsk::EventList::GamePlay;

namespace {

// The most live particles any shown copy of the effect named `name` had, by the ship it
// plays on, while `frames` frames pass.
std::map<const Tarsk::Ship*, int> MostParticles(GameHarness& h, const char* name, int frames) {
  std::map<const Tarsk::Ship*, int> most;
  for (int i = 0; i < frames; ++i) {
    h.StepFrame();
    std::vector<engine::ParticleEffect*> effects;
    h.backend().scene().FindObjectsOfType(effects, false);
    for (const engine::ParticleEffect* fx : effects) {
      if (fx->gameObject()->name().rfind(name, 0) != 0) continue;
      const Tarsk::Ship* ship = fx->gameObject()->GetComponentInParent<Tarsk::Ship>();
      most[ship] = std::max(most[ship], fx->particleCount());
    }
  }
  return most;
}

}  // namespace

TEST(ShotEffects, AMissThrowsUpTheSeaAndNoPlanks) {
  GameHarness h;
  ASSERT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME, 10.0f));
  h.Tap(h.screenCentre());
  ScriptedAimer water(h, glm::vec2(0.0f, -45.0f));
  ASSERT_TRUE(water.PlayTurn());
  ASSERT_TRUE(h.StepUntilEvent(GP::ALLY_SHIP_SHOOT, 10.0f));
  const Tarsk::Ship* enemy = h.group().enemy.Get();
  const auto splashes = MostParticles(h, "MissSplash", 240);
  const auto debris = MostParticles(h, "Debris", 1);
  ASSERT_TRUE(splashes.count(enemy)) << "a splash beside the enemy";
  EXPECT_GT(splashes.at(enemy), 30);
  EXPECT_FALSE(debris.count(enemy)) << "a miss breaks nothing";
}

TEST(ShotEffects, AHitThrowsOffPlanksInProportionToTheDamage) {
  GameHarness h;
  ASSERT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME, 10.0f));
  h.Tap(h.screenCentre());
  ScriptedAimer aimer(h, 0.0f);
  ASSERT_TRUE(aimer.PlayTurn());
  ASSERT_TRUE(h.StepUntilEvent(GP::ALLY_SHIP_SHOOT, 10.0f));
  const Tarsk::Ship* enemy = h.group().enemy.Get();
  const Tarsk::Ship* ally = h.ally();
  const int enemyHp = enemy->hitPoint->hp;
  const int allyHp = ally->hitPoint->hp;
  // The ally's shot, then the enemy's answer.
  const auto debris = MostParticles(h, "Debris", 600);
  const float enemyShare = static_cast<float>(enemyHp - enemy->hitPoint->hp) / enemy->hitPoint->maxHP;
  const float allyShare = static_cast<float>(allyHp - ally->hitPoint->hp) / ally->hitPoint->maxHP;
  ASSERT_GT(enemyShare, 0.0f) << "the shot hit";
  ASSERT_TRUE(debris.count(enemy)) << "planks off the enemy";
  // 3 + 56 x the share, at most two more: a hit of a quarter of the hull throws off 17 to 19.
  EXPECT_GE(debris.at(enemy), 3 + static_cast<int>(std::lround(56.0f * enemyShare)) - 1);
  EXPECT_LE(debris.at(enemy), 5 + static_cast<int>(std::lround(56.0f * enemyShare)));
  if (allyShare > 0.0f && allyShare < enemyShare) {
    ASSERT_TRUE(debris.count(ally));
    EXPECT_LT(debris.at(ally), debris.at(enemy)) << "the smaller hit throws off less";
  }
}
