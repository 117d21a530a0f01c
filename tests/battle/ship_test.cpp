/*
 * Checks ships in a headless battle: the damage of a shot, where bullets land, volley timing, side
 * cannons, skills, turning, death and skins. MakeBattle creates the ally and the enemies; a test
 * then starts a volley and steps virtual time until a hit point, bullet count or recorded event
 * changes. The timings build on each other: a turret turns for 0.3 s, waits 0.1 s, and then the
 * bullet flies. The end of a turn is read from the recorder, because the event comes only after
 * the last bullet and a delay.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "battle/effects_data.hpp"
#include "battle_fixture.hpp"
#include "framework/event_list.hpp"

using namespace Tarsk;
using battle_test::BattleFixture;
using GP = EventList::GamePlay;

namespace {

// Fixes the enemies' power at 1 and their miss ratio at 0, so that shots are repeatable unless a
// test changes the design values. The ally's weakest hit is set to half its damage, and a full
// power bar makes its shots do all of it.
class ShipTest : public BattleFixture {
 protected:
  void SetUp() override {
    design->enemyMinPower = 1.0f;
    design->enemyMaxPower = 1.0f;
    design->enemyMissRatio = 0.0f;
    design->allyMinDamageRatio = 0.5f;
    game->powerBarValue = 1.0f;
  }
  // Steps until `pred` holds or `limit` seconds pass; returns the virtual time it held at.
  template <class P>
  double StepUntil(P pred, double limit = 10.0) {
    const double end = backend.virtualSeconds() + limit;
    while (!pred() && backend.virtualSeconds() < end) backend.StepFrame();
    return backend.virtualSeconds();
  }
  // Until the volley now being readied has left and every bullet of it has landed.
  void WaitVolley(const Ship* s) {
    StepUntil([&] { return s->bulletsInFlight() > 0; }, 2.0);
    StepUntil([&] { return s->bulletsInFlight() == 0; });
  }
  // The last active damage text wins; if none shows anything, the ship's textDamageTaken is used
  // when it exists. The result is empty when there is nothing to read.
  static std::string DamageText(const Ship* s) {
    std::string shown;
    for (const auto& t : s->hitPoint->damageTexts())
      if (t && t->gameObject()->activeSelf()) shown = t->text;
    if (shown.empty() && s->hitPoint->textDamageTaken) shown = s->hitPoint->textDamageTaken->text;
    return shown;
  }
};

// Damage grows in a straight line from the minimum share at power 0 to the whole at power 1. With
// a share of 0.5, power 0.29 gives 0.5 + 0.5 * 0.29 = 0.645 of 100, or 64.5. Ties go to the even
// number.
TEST_F(ShipTest, ShotDamageFollowsStrengthMissesAndRounding) {
  MakeBattle(1);
  struct Case {
    bool ally;
    int damage;
    float missRatio;
    // With this rule on, an ally's power of 0.29 does nothing while 0.3 already does its normal
    // 65.
    bool redZone;
    bool missShot;
    float power;
    int expected;
  };
  const Case cases[] = {
      {true, 100, 0.0f, false, false, 1.0f, 100}, {true, 100, 0.0f, false, false, 0.0f, 50},
      {true, 100, 0.0f, false, false, 0.29f, 64},  // 64.5 rounds to the even 64
      {true, 100, 0.0f, true, false, 0.29f, 0},   {true, 100, 0.0f, true, false, 0.3f, 65},
      {true, 5, 0.0f, false, false, 0.0f, 2},      // 2.5 -> 2
      {true, 7, 0.0f, false, false, 0.0f, 4},      // 3.5 -> 4
      {true, 100, 0.0f, false, false, 7.0f, 100},  // strength is clamped
      {true, 100, 0.0f, false, true, 1.0f, 0},     // the aimed shot missed
      {false, 100, 1.0f, false, false, 1.0f, 0},   // every enemy roll misses
      {false, 100, 0.0f, true, false, 0.0f, 50},   // the red zone is the ally's rule only
  };
  Cannon* aim = ally->gameObject()->AddComponent<Cannon>();
  for (const Case& c : cases) {
    Ship* s = c.ally ? ally : enemyShips[0];
    // Only ally rows get the aiming cannon, so its miss flag cannot reach an enemy row.
    s->cannon = c.ally ? engine::Ref<Cannon>(aim) : engine::Ref<Cannon>();
    aim->isMissShot = c.missShot;
    s->damage = c.damage;
    design->enemyMissRatio = c.missRatio;
    game->isMissWhenRedZone = c.redZone;
    EXPECT_EQ(s->GetPowerDamage(c.power), c.expected)
        << (c.ally ? "ally" : "enemy") << " damage " << c.damage << " power " << c.power;
  }
}

// Ratios as the tables write them: 0.3 of 35 is 10.5 exactly, a tie that goes to the even 10.
TEST_F(ShipTest, AWeakHitIsTheTablesShareOfTheDamageExactly) {
  MakeBattle(1);
  // As a float 0.3 is slightly too large: widened to double, 35 times it lands just above 10.5 and
  // would round to 11. Expecting 10 holds the calculation to the decimal value.
  design->allyMinDamageRatio = 0.3f;
  struct Case {
    int damage;
    float power;
    int expected;
  };
  const Case cases[] = {
      {35, 0.0f, 10},   // 10.5
      {45, 0.0f, 14},   // 13.5
      {25, 0.0f, 8},    // 7.5
      {35, 1.0f, 35},   // the whole shot
      {35, 0.5f, 23},   // 10.5 + 24.5 / 2 = 22.75
      {90, 0.25f, 43},  // 27 + 63 / 4 = 42.75
  };
  for (const Case& c : cases) {
    ally->damage = c.damage;
    EXPECT_EQ(ally->GetPowerDamage(c.power), c.expected) << "damage " << c.damage << " power " << c.power;
  }
}

// With even odds 400 calls should miss about 200 times with a standard deviation of 10, so the
// bounds lie six deviations away. A single roll kept for the ship would give 0 or 400.
TEST_F(ShipTest, EachEnemyCallRollsItsOwnMiss) {
  MakeBattle(1);
  design->enemyMissRatio = 0.5f;
  int misses = 0;
  for (int i = 0; i < 400; ++i) misses += enemyShips[0]->GetPowerDamage(1.0f) == 0 ? 1 : 0;
  EXPECT_GT(misses, 140);
  EXPECT_LT(misses, 260);
}

// The damage passed in chooses the place: 10 aims at the target, 0 picks a splash beside the ship.
// Random points are drawn 60 times to test their ranges.
TEST_F(ShipTest, BulletsLandOnTheTargetMarkOrSplashWellBeside) {
  MakeBattle(1);
  Ship* enemy = enemyShips[0];
  EXPECT_EQ(enemy->GetBulletTargetPos(10), enemy->bulletTarget->position()) << "an enemy's mark stays put";
  for (int i = 0; i < 60; ++i) {
    const engine::Vector3 hit =
        ally->bulletTarget->parent()->InverseTransformPoint(ally->GetBulletTargetPos(10));
    EXPECT_NEAR(hit.x, 12.0f, 1e-3f);
    EXPECT_GE(hit.y, -1.0f - 1e-3f);
    EXPECT_LE(hit.y, 8.0f + 1e-3f);
    EXPECT_GE(hit.z, -20.0f - 1e-3f);
    EXPECT_LE(hit.z, 20.0f + 1e-3f);

    // A miss keeps x at 0 and y at 3 in the ship's own space and falls 70 to 129 units along
    // negative z.
    const engine::Vector3 miss = enemy->transform()->InverseTransformPoint(enemy->GetBulletTargetPos(0));
    EXPECT_NEAR(miss.x, 0.0f, 1e-3f);
    EXPECT_NEAR(miss.y, 3.0f, 1e-3f);
    const float d = -miss.z;
    EXPECT_NEAR(d, std::round(d), 1e-2f) << "a whole number of units";
    EXPECT_GE(d, 70.0f);
    EXPECT_LE(d, 129.0f);
  }
}

// One hundredth of 10 is 0.1, which would round to nothing, so each of the three bullets is raised
// to 1 and the enemy loses 3. A main damage of 0 stays 0.
TEST_F(ShipTest, SideCannonsNeverDoLessThanOneUnlessTheShotDoesNothing) {
  config->sideCannonConfig.attackDamageRatio = 0.01f;
  config->sideCannonConfig.delayByColumn = 0.1f;
  config->sideCannonConfig.delayByRow = 0.2f;
  struct Case {
    int allyDamage;
    int lost;
  };
  for (const Case& c : {Case{10, 3}, Case{0, 0}}) {
    MakeBattle(1);
    ally->SetDamage(c.allyDamage);
    ally->SetSideCannons(3);
    Ship* enemy = enemyShips[0];
    ally->StartFireSideCannon(1, 1, 0.0f);
    // This relies on the bullets being counted as in flight as soon as StartFireSideCannon
    // returns; otherwise the wait would end at once and countBulletHit could not be 3.
    StepUntil([&] { return ally->bulletsInFlight() == 0; });
    EXPECT_EQ(enemy->hitPoint->hp, 100 - c.lost) << "main damage " << c.allyDamage;
    EXPECT_EQ(ally->countBulletHit, 3);
    // Both lists are emptied so that the next pass starts without enemies and enemyShips[0] is the
    // ship it has just made.
    enemyShips.clear();
    group->listEnemy.clear();
  }
}

// The side cannons' share of a full-strength hit, rounded half to even on the exact decimal.
TEST_F(ShipTest, SideCannonsTakeTheTablesShareOfTheHit) {
  struct Case {
    float ratio;
    int allyDamage;
    int perBullet;
  };
  // The 0.45 row tells decimal from binary: 0.45f is slightly too small, so in double 30 times it
  // falls below 13.5 and would round to 13 instead of 14.
  const Case cases[] = {
      {0.45f, 30, 14},  // 13.5
      {0.35f, 30, 10},  // 10.5
      {0.25f, 22, 6},   // 5.5
      {0.25f, 10, 2},   // 2.5
      {0.7f, 90, 63},   // 63 exactly
      {0.3f, 7, 2},     // 2.1
  };
  for (const Case& c : cases) {
    config->sideCannonConfig.attackDamageRatio = c.ratio;
    // The enemy needs more than the usual 100 hit points, since two bullets of 63 take 126.
    MakeBattle(1, 1000);
    ally->SetDamage(c.allyDamage);
    ally->SetSideCannons(2);
    Ship* enemy = enemyShips[0];
    ally->StartFireSideCannon(1, 1, 0.0f);
    StepUntil([&] { return ally->bulletsInFlight() == 0; });
    EXPECT_EQ(enemy->hitPoint->hp, 1000 - 2 * c.perBullet) << "ratio " << c.ratio << " of " << c.allyDamage;
    enemyShips.clear();
    group->listEnemy.clear();
  }
}

// Firing uses up the loaded skill: isActive drops at once, while bulletsPerTurn stays 2 for this
// volley and returns to 1 for the next. Each bullet does 10, so the enemy goes from 100 to 90, 80
// and finally 70.
TEST_F(ShipTest, ADoubleShotFiresTwoBulletsAndTheNextVolleyOne) {
  game->isTankAttack = false;
  MakeBattle(1);
  Ship* enemy = enemyShips[0];
  ally->skillDoubleShot->SetMaxCanUse(1);
  ally->ActivateDoubleShot();
  EXPECT_TRUE(ally->captainCannon->activeSelf()) << "shown while loaded";
  EXPECT_EQ(ally->skillDoubleShot->curCanUse, 0);

  const double start = backend.virtualSeconds();
  ally->StartFireCannon(1, 1, 0.0f);
  EXPECT_EQ(ally->bulletsPerTurn, 2);
  EXPECT_FALSE(ally->skillDoubleShot->isActive) << "fired now";
  const double first = StepUntil([&] { return enemy->hitPoint->hp < 100; }) - start;
  EXPECT_TRUE(ally->captainCannon->activeSelf()) << "until the closing bullet lands";
  // Falling below 90 marks the second bullet, due 0.3 s after the first, so about 1.7 s after the
  // start.
  const double second = StepUntil([&] { return enemy->hitPoint->hp < 90; }) - start;
  EXPECT_NEAR(first, 0.3 + 0.1 + 1.0, 0.05) << "turn, wait, fly";
  EXPECT_NEAR(second - first, 0.3, 0.05);
  EXPECT_FALSE(ally->captainCannon->activeSelf());

  // The next volley starts only once the turn has been reported complete, so the two volleys do
  // not overlap.
  StepUntil([&] { return recorder->Count(GP::ALLY_SHIP_SHOOT_COMPLETE) > 0; });
  ally->StartFireCannon(1, 1, 0.0f);
  EXPECT_EQ(ally->bulletsPerTurn, 1);
  WaitVolley(ally);
  EXPECT_EQ(enemy->hitPoint->hp, 70);
}

TEST_F(ShipTest, ThreeEnemiesAimTogetherAndFireAFifthOfASecondApart) {
  MakeBattle(3);
  const double start = backend.virtualSeconds();
  for (int i = 1; i <= 3; ++i)
    enemyShips[static_cast<size_t>(i - 1)]->StartFireCannon(i, 3, 0.2f * static_cast<float>(i - 1));
  // By 0.32 s the 0.3 s turn is over for all three, although the third has a delay of 0.4 s: the
  // delay holds back the shot, not the aiming.
  backend.StepSeconds(0.32f);
  for (Ship* e : enemyShips) {
    engine::Transform* turret = e->tankHead->transform();
    engine::Vector3 want = ally->transform()->position() - turret->position();
    want.y = 0.0f;
    // The barrel points along the turret's negative x axis. A dot product of 0.98 allows about 11
    // degrees.
    const engine::Vector3 barrel = turret->rotation() * -engine::axis::kRight;
    // Aimed at a random point of the ally's side, so a few degrees off its centre.
    EXPECT_GT(glm::dot(glm::normalize(want), glm::normalize(barrel)), 0.98f) << e->gameObject()->name();
  }
  std::vector<double> hits;
  for (int expectHp : {90, 80, 70})
    hits.push_back(StepUntil([&] { return ally->hitPoint->hp <= expectHp; }) - start);
  // An enemy's bullet flies for 0.5 s, so the hits come at about 0.9, 1.1 and 1.3 s, and the new
  // turn starts one second after the last.
  EXPECT_NEAR(hits[0], 0.3 + 0.1 + 0.5, 0.05);
  EXPECT_NEAR(hits[1] - hits[0], 0.2, 0.04);
  EXPECT_NEAR(hits[2] - hits[1], 0.2, 0.04);
  EXPECT_EQ(recorder->Count(GP::START_NEW_TURN), 0) << "only after the last bullet and the HP delay";
  StepUntil([&] { return recorder->Count(GP::START_NEW_TURN) > 0; });
  EXPECT_NEAR(recorder->FirstAt(GP::START_NEW_TURN) - start, hits[2] + 1.0, 0.1);
  // Two more seconds give a second START_NEW_TURN time to appear, in case each ship sent its own.
  backend.StepSeconds(2.0f);
  EXPECT_EQ(recorder->Count(GP::START_NEW_TURN), 1);
}

// A shot of 10 would sink the enemy with 5 hit points, so it takes 2 s to land and the camera
// stays free. Against 100 hit points it takes 1 s and the camera follows.
TEST_F(ShipTest, TheKillingBulletFliesLongerAndTheCameraDoesNotRideIt) {
  game->isCameraFollowBullet = true;
  struct Case {
    int enemyHp;
    double flight;
    bool followed;
  };
  for (const Case& c : {Case{5, 2.0, false}, Case{100, 1.0, true}}) {
    MakeBattle(1, c.enemyHp);
    Ship* enemy = enemyShips[0];
    const double start = backend.virtualSeconds();
    ally->StartFireCannon(1, 1, 0.0f);
    // The bullet leaves after 0.4 s and flies for at least 1 s, so at 0.6 s it is in the air in
    // both cases.
    backend.StepSeconds(0.6f);  // in flight
    EXPECT_EQ(camera->positionConstraint->constraintActive, c.followed) << "enemy hp " << c.enemyHp;
    const double landed = StepUntil([&] { return enemy->hitPoint->hp < c.enemyHp; }) - start;
    EXPECT_NEAR(landed, 0.4 + c.flight, 0.05);
    EXPECT_FALSE(camera->positionConstraint->constraintActive) << "let go when it lands";
    enemyShips.clear();
    group->listEnemy.clear();
  }
}

// The main volley and the side cannons make up one turn here. The block absorbs both and is
// cleared when that turn is reported complete, which happens once.
TEST_F(ShipTest, ABlockHoldsThroughTheSideCannonsAndEndsWithTheTurn) {
  MakeBattle(1);
  Ship* enemy = enemyShips[0];
  ally->SetSideCannons(2);
  enemy->skillBlockDamage->SetMaxCanUse(1);
  enemy->skillBlockDamage->Activate();
  ally->StartFireCannon(1, 1, 0.0f);
  WaitVolley(ally);
  EXPECT_EQ(enemy->hitPoint->hp, 100);
  EXPECT_EQ(DamageText(enemy), "BLOCKED");
  // Two seconds are longer than the delay after a volley, so a turn that ended without the side
  // cannons would have shown up by now.
  backend.StepSeconds(2.0f);
  EXPECT_TRUE(enemy->skillBlockDamage->isActive) << "the side cannons still to come";
  EXPECT_EQ(recorder->Count(GP::ALLY_SHIP_SHOOT_COMPLETE), 0);

  ally->StartFireSideCannon(1, 1, 0.0f);
  StepUntil([&] { return ally->bulletsInFlight() == 0; });
  EXPECT_EQ(enemy->hitPoint->hp, 100);
  EXPECT_EQ(DamageText(enemy), "BLOCKED");
  StepUntil([&] { return recorder->Count(GP::ALLY_SHIP_SHOOT_COMPLETE) > 0; });
  EXPECT_FALSE(enemy->skillBlockDamage->isActive);
  EXPECT_EQ(recorder->Count(GP::ALLY_SHIP_SHOOT_COMPLETE), 1);
}

// The enemy reacts while the ally's StartFireCannon runs, before any bullet lands. A hit of 10
// leaves 5 of 15 hit points, so it holds back the first time; the next hit would sink it, so it
// raises the block and loads its double shot.
TEST_F(ShipTest, AnEnemyUnderThreatRaisesItsBlockAndLoadsADoubleShot) {
  MakeBattle(1, 15);
  Ship* enemy = enemyShips[0];
  EnemyPower power;
  power.blockDamageAmount = 1;
  power.doubleShootAmount = 1;
  enemy->SetSkillCount(power);
  ally->StartFireCannon(1, 1, 0.0f);  // 15 hit points against 10 expected: no reaction yet
  EXPECT_FALSE(enemy->skillBlockDamage->isActive);
  WaitVolley(ally);
  EXPECT_EQ(enemy->hitPoint->hp, 5);
  StepUntil([&] { return recorder->Count(GP::ALLY_SHIP_SHOOT_COMPLETE) > 0; });  // the turn is over
  ally->StartFireCannon(1, 1, 0.0f);  // now at a third of its hit points
  EXPECT_TRUE(enemy->skillBlockDamage->isActive);
  EXPECT_EQ(enemy->bulletsPerTurn, 2) << "the double shot waits for its own volley";
  WaitVolley(ally);
  EXPECT_EQ(enemy->hitPoint->hp, 5);
}

// A look takes 1.5 s. The second starts at 0.5 s, restarts that time and drops the first callback,
// so only the second one runs, at 2.0 s.
TEST_F(ShipTest, ALaterLookReplacesTheEarlierOneAndItsCallback) {
  MakeBattle(2);
  int first = 0, second = 0;
  double secondAt = 0.0;
  const double start = backend.virtualSeconds();
  ally->LookAtShip(enemyShips[0], [&] { ++first; });
  backend.StepSeconds(0.5f);
  ally->LookAtShip(enemyShips[1], [&] {
    ++second;
    secondAt = backend.virtualSeconds();
  });
  // Three seconds run past the moment when the first look would have ended, so a callback that
  // survived would be counted.
  backend.StepSeconds(3.0f);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_NEAR(secondAt - start, 0.5 + 1.5, 0.05);
  engine::Vector3 to = enemyShips[1]->transform()->position() - ally->transform()->position();
  to.y = 0.0f;
  EXPECT_GT(glm::dot(glm::normalize(to), ally->transform()->forward()), 0.999f);
}

TEST_F(ShipTest, ADyingEnemyInTankModeReportsAtOnceOtherwiseAfterItsSinking) {
  struct Case {
    bool tank;
    double delay;
  };
  for (const Case& c : {Case{true, 0.0}, Case{false, 1.0}}) {
    game->isTankAttack = c.tank;
    MakeBattle(1, 5);
    Ship* enemy = enemyShips[0];
    // A negative time means the callback has not run yet, since virtual time here does not go
    // below zero.
    double deadAt = -1.0;
    // Set before firing because in tank mode the callback comes with the hit itself, leaving no
    // time to attach it afterwards.
    enemy->onShipDead = [&] { deadAt = backend.virtualSeconds(); };
    ally->StartFireCannon(1, 1, 0.0f);
    const double landed = StepUntil([&] { return enemy->hitPoint->hp == 0; });
    StepUntil([&] { return deadAt >= 0.0; }, 3.0);
    EXPECT_NEAR(deadAt - landed, c.delay, 0.05) << (c.tank ? "tank mode" : "sinking");
    EXPECT_FALSE(enemy->IsCanFire());
    enemy->StartFireCannon(1, 1, 0.0f);
    EXPECT_EQ(enemy->bulletsInFlight(), 0) << "a dead ship fires no more";
    enemyShips.clear();
    group->listEnemy.clear();
  }
}

TEST_F(ShipTest, SkinsCycleByLevel) {
  MakeBattle(0);
  auto* render = ally->gameObject()->AddComponent<engine::MeshRenderer>();
  ally->mainRender = render;
  ally->mainMaterials = {{"a", {1, 0, 0, 1}}, {"b", {0, 1, 0, 1}}, {"c", {0, 0, 1, 1}}};
  // The remainder of a negative number is negative in C++, so the expected index adds 3 and takes
  // it again: level -1 gives 2, the last skin, and level 7 gives 1.
  for (int level : {0, 1, 2, 3, 7, -1}) {
    ally->SetMainRenderMaterial(level);
    EXPECT_EQ(render->material, ally->mainMaterials[static_cast<size_t>(((level % 3) + 3) % 3)]) << level;
  }
}

}  // namespace
