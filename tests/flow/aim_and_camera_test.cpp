/*
 * Plays aimed turns in a GameHarness and checks where a shot goes, how its strength falls with
 * distance, and when the zoom and the camera change. A test builds its harness, usually brings the
 * ally to the point of firing with StartTurn, then lets a ScriptedAimer play the turn or holds and
 * lifts the finger itself. Game time moves as the test steps the harness, so values to compare
 * against, such as hit points or camera poses, have to be read before the step that changes them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "battle/aim_sniper.hpp"
#include "battle/power_bar.hpp"
#include "data/config/game_config.hpp"
#include "framework/base_controller.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "harness/game_harness.hpp"
#include "harness/screen_controls.hpp"
#include "harness/scripted_aimer.hpp"
#include "platform/anim/box_collider.hpp"
#include "platform/core/game_object.hpp"
#include "ui/ui_group.hpp"

using harness::GameHarness;
using harness::ScriptedAimer;
using GP = Tarsk::EventList::GamePlay;

namespace {

class AimTest : public ::testing::Test {
 protected:
  // The tap has to wait for the new-game camera event, and the aim has to wait until the ally may
  // fire. Both waits are bounded at ten seconds, so a stuck start fails the test instead of
  // hanging it.
  void StartTurn(GameHarness& h) {
    ASSERT_TRUE(h.StepUntil([&] { return h.Count(GP::CAMERA_NEW_GAME) >= 1; }, 10.0f));
    h.screen().TapToPlay();
    ASSERT_TRUE(h.StepUntil([&] { return h.ally() && h.ally()->IsCanFire(); }, 10.0f));
  }
  // Presses to aim and waits for the aim to start, finger still down.
  void BeginAim(GameHarness& h) {
    // The finger stays down when this returns, so a test that needs the shot has to call Release
    // itself. The frame stepped after the start event lets the aim run once before a test reads
    // the zoom.
    h.screen().PressToAim(h.screenCentre());
    ASSERT_TRUE(h.StepUntilEvent(GP::ALLY_SNIPER_START_AIM, 5.0f));
    h.StepFrame();
  }
};

TEST_F(AimTest, AReleaseOverTheWaterMissesWithASplashBeforeTheEnemy) {
  GameHarness h;
  StartTurn(h);
  ScriptedAimer water(h, glm::vec2(0.0f, -45.0f));
  ASSERT_TRUE(water.PlayTurn());
  const Tarsk::AimSniper* aim = h.group().aimSniper.Get();
  const Tarsk::Ship* enemy = h.group().enemy.Get();
  const Tarsk::Cannon* cannon = h.ally()->cannon.Get();
  EXPECT_TRUE(cannon->isMissShot);
  EXPECT_EQ(h.game().powerBarValue, 0.0f);
  // This guards the checks below: the expected height of 0 is the water line, not the reticle's
  // own height, so it means something only when the reticle ended at or below it.
  ASSERT_LE(aim->transform()->position().y, 0.0f) << "the reticle went under the water line";
  EXPECT_NEAR(cannon->targetPos.x, aim->transform()->position().x, 1e-3f);
  EXPECT_NEAR(cannon->targetPos.y, 0.0f, 1e-3f);
  // The splash keeps the reticle's x but falls 70 units short of the enemy in z. An enemy at z 150
  // would give a splash at z 80.
  EXPECT_NEAR(cannon->targetPos.z, enemy->transform()->position().z - 70.0f, 1e-3f);
  // Read after the release and compared once the enemy shoots, by which time the ally's shot has
  // had its turn to land. Unchanged hit points together with the MISS text show that it was
  // counted as a miss.
  const int hp = enemy->hitPoint->hp;
  ASSERT_TRUE(h.StepUntilEvent(GP::ENEMY_SHIP_SHOOT, 15.0f));
  EXPECT_EQ(enemy->hitPoint->hp, hp);
  EXPECT_EQ(enemy->hitPoint->textDamageTaken->text, "MISS");
}

TEST_F(AimTest, AMuzzleInsideItsOwnHullStillHitsTheMarker) {
  GameHarness h;
  StartTurn(h);
  Tarsk::Ship* ally = h.ally();
  const Tarsk::Cannon* cannon = ally->cannon.Get();
  ASSERT_TRUE(cannon && cannon->bullet);
  // The hull's box grows around the muzzle, two units past it on every side, and a part of
  // the ship's own stands in the line of fire one to three units out.
  engine::Transform* self = ally->transform();
  auto* hull = ally->gameObject()->GetComponent<engine::BoxCollider>();
  ASSERT_NE(hull, nullptr);
  const engine::Vector3 muzzle = cannon->bullet->position();
  // The collider's centre and size are in the hull's local space, so the world values are
  // converted. With a scale of 0.5, a size of 4 / 0.5 = 8 local units covers 4 world units, which
  // is 2 on either side of the muzzle.
  hull->center = self->InverseTransformPoint(muzzle);
  hull->size = engine::Vector3(4.0f) / self->lossyScale();
  Tarsk::Ship* enemy = h.group().enemy.Get();
  const engine::Vector3 ahead = glm::normalize(enemy->transform()->position() - muzzle);
  engine::GameObject* part = h.backend().engine().scene().CreateGameObject("Ship - gunboat_01 bow", self);
  // The part takes the ship's own layer, so a layer mask cannot tell it from the hull. Its world
  // position is set after parenting, which keeps it in front of the muzzle whatever the ship's
  // pose.
  part->set_layer(ally->gameObject()->layer());
  part->transform()->set_position(muzzle + ahead * 2.0f);
  part->AddComponent<engine::BoxCollider>()->size = engine::Vector3(2.0f) / part->transform()->lossyScale();
  const int hp = enemy->hitPoint->hp;

  ScriptedAimer aimer(h, 0.0f);
  ASSERT_TRUE(aimer.PlayTurn());
  EXPECT_FALSE(cannon->isMissShot) << "the ray passed its own hull";
  EXPECT_NEAR(aimer.lastStrength(), 1.0f, 0.05f) << "released on the marker";
  // Game over is accepted as well as lost hit points, so the wait also ends if this shot finishes
  // the level.
  ASSERT_TRUE(h.StepUntil([&] { return enemy->hitPoint->hp < hp || h.game().isGameOver; }, 15.0f));
  EXPECT_NE(enemy->hitPoint->textDamageTaken->text, "MISS");
}

TEST_F(AimTest, TheGunnersShotHidesThePowerBar) {
  GameHarness h;
  StartTurn(h);
  Tarsk::PowerBar* bar = Tarsk::BaseController::UI()->powerBar.Get();
  ASSERT_NE(bar, nullptr);
  // The bar is switched on by hand so that finding it off at the end proves the shot hid it, and
  // not that it was off from the start.
  bar->gameObject()->SetActive(true);
  ScriptedAimer aimer(h, 0.0f);
  ASSERT_TRUE(aimer.PlayTurn());
  ASSERT_TRUE(h.StepUntil([&] { return h.ally()->bulletsInFlight() > 0; }, 5.0f)) << "the gunner fired";
  EXPECT_FALSE(bar->gameObject()->activeSelf());
}

TEST_F(AimTest, WithoutAFreezeTheShotGoesOnTheNextUpdateAfterTheRelease) {
  for (float freeze : {0.0f, 0.5f}) {
    GameHarness::Options o;
    // The lambda is stored in the options and run later by the harness, so it captures the freeze
    // by value. Setting it before the start has it in place for the first turn.
    o.beforeStart = [freeze](GameHarness& g) { g.game().aimShootFreezeTime = freeze; };
    GameHarness h(o);
    StartTurn(h);
    BeginAim(h);
    h.Release();
    h.StepFrame();  // the frame that sees the finger lift
    // The clock is read after the frame that handles the release. Without a freeze the end event
    // is then due exactly one frame later; with 0.5 s it may fall on a neighbouring frame, hence
    // the tolerance of one and a half frames.
    const double released = h.now();
    EXPECT_EQ(h.Count(GP::ALLY_SNIPER_END_AIM), 0) << "freeze " << freeze;
    ASSERT_TRUE(h.StepUntilEvent(GP::ALLY_SNIPER_END_AIM, 2.0f));
    const double frame = h.backend().frameSeconds();
    if (freeze == 0.0f)
      EXPECT_NEAR(h.now() - released, frame, 1e-6) << "the very next update";
    else
      EXPECT_NEAR(h.now() - released, freeze, frame * 1.5) << "after the freeze";
  }
}

TEST_F(AimTest, ABossForgivesTwoThirdsOfTheDistanceToAMarker) {
  GameHarness h;
  Tarsk::AimSniper* aim = h.group().aimSniper.Get();
  // Fixing the scale at 5 makes the results depend on the distance alone: the strength is
  // exp(-distance / 25 * 5), with the ratio held to at most 1.
  aim->damageDistScale = 5.0f;
  const engine::Vector3 marker{0.0f, 5.0f, 150.0f};
  const engine::Vector3 near{10.0f, 5.0f, 150.0f};
  h.player().levelGame = 2;
  EXPECT_FLOAT_EQ(aim->CalculateDamageScale(marker, marker, 25.0f), 1.0f);
  // Ten units off gives a ratio of 0.4 and exp(-2), about 0.135. Forty units off would give 1.6,
  // which is cut to 1, so the strength stops falling at exp(-5), about 0.0067.
  EXPECT_NEAR(aim->CalculateDamageScale(near, marker, 25.0f), std::exp(-10.0f / 25.0f * 5.0f), 1e-5f);
  EXPECT_NEAR(aim->CalculateDamageScale({40.0f, 5.0f, 150.0f}, marker, 25.0f), std::exp(-5.0f), 1e-5f)
      << "clamped";
  h.game().isHaveBoss = true;
  h.player().levelGame = 5;
  // With a boss the distance counts as 10 * 0.33 = 3.3 units, so the same point gives exp(-0.66),
  // about 0.52 instead of 0.135.
  EXPECT_NEAR(aim->CalculateDamageScale(near, marker, 25.0f), std::exp(-10.0f * 0.33f / 25.0f * 5.0f), 1e-5f);
}

TEST_F(AimTest, BothZoomsFollowTheEnemysDistance) {
  GameHarness h;
  StartTurn(h);
  Tarsk::Ship* enemy = h.group().enemy.Get();
  const engine::Vector3 allyAt = h.ally()->transform()->position();
  // The enemy has to stand still, or its wandering would change the distance that the expected
  // zooms are worked out for.
  enemy->StopRandomMove();
  enemy->transform()->set_position(allyAt + engine::Vector3(0.0f, 0.0f, 154.4f));
  // Both base angles are read before aiming starts. At 154.4 units the main camera halves its
  // angle and the target camera widens by half, so a base of 60 would become 30 and 90.
  const float mainBase = h.group().mainCamera->fieldOfView;
  const float targetBase = h.group().cameraSniperTarget->fieldOfView;
  BeginAim(h);
  EXPECT_NEAR(h.group().mainCamera->component->fieldOfView, mainBase * 0.5f, 0.05f);
  EXPECT_NEAR(h.group().cameraSniperTarget->component->fieldOfView, targetBase * 1.5f, 0.05f);
}

TEST_F(AimTest, TheReadyViewTakesTheTurnsTimeOrOneAndAHalfSeconds) {
  GameHarness h;
  ASSERT_TRUE(h.StepUntil([&] { return h.Count(GP::CAMERA_NEW_GAME) >= 1; }, 10.0f));
  const float cameraMove = Tarsk::BaseController::Config()->designTweenScale.cameraMove;
  struct Case {
    bool withTime;
    float seconds;
  };
  for (const Case& c : {Case{false, 1.5f}, Case{true, 0.5f}}) {
    // The harness keeps counting across both cases, so the wait asks for one more ready event than
    // there were before this turn was raised.
    const int ready = h.Count(GP::READY_ALLY_AIM);
    const double start = h.now();
    if (c.withTime)
      Tarsk::EventController::RaiseEvent(GP::START_NEW_TURN, Tarsk::EventParam(nullptr, c.seconds));
    else
      Tarsk::EventController::RaiseEvent(GP::START_NEW_TURN);
    ASSERT_TRUE(h.StepUntilEvent(GP::READY_ALLY_AIM, 5.0f, ready + 1));
    // The configured camera scale multiplies the time, given or default. A scale of 0.8 would turn
    // the default 1.5 s into 1.2 s.
    EXPECT_NEAR(h.now() - start, c.seconds * cameraMove, 0.04) << (c.withTime ? "given" : "default");
    EXPECT_EQ(h.group().mainCamera->transform()->parent(), h.ally()->cannonCameraObj.Get())
        << "riding on the view";
  }
}

// The ally's shot lands on the enemy and the camera keeps still on the hit for 0.6 s (the
// planks, the sparks and the damage in view), then turns to the enemy-fire view and stands
// there when its 1.5 s are up, as it would without the pause.
TEST_F(AimTest, TheCameraStaysOnTheLandedShotBeforeItTurnsToTheEnemies) {
  GameHarness h;
  StartTurn(h);
  ScriptedAimer aimer(h, 0.0f);
  ASSERT_TRUE(aimer.PlayTurn());
  const int enemyHp = h.group().enemy->hitPoint->hp;
  ASSERT_TRUE(h.StepUntilEvent(GP::CAMERA_ENEMY_SHIP, 10.0f));
  EXPECT_LT(h.group().enemy->hitPoint->hp, enemyHp) << "the shot hit";
  const engine::Transform* cam = h.group().mainCamera->transform();
  const engine::Vector3 landed = cam->position();
  const engine::Vector3 looking = cam->forward();
  // The samples are taken at 0.55 s, 0.85 s and 1.55 s after the camera event: just inside the 0.6
  // s pause, during the turn, and just after the 1.5 s are up. Longer steps would blur these
  // limits.
  h.StepSeconds(0.55f);
  EXPECT_LT(glm::length(cam->position() - landed), 1e-3f) << "still on the hit";
  EXPECT_LT(glm::length(cam->forward() - looking), 1e-3f);
  h.StepSeconds(0.3f);
  EXPECT_GT(glm::length(cam->position() - landed), 0.5f) << "turning to the enemies";
  h.StepSeconds(0.7f);
  const engine::Transform* view = h.ally()->waitEnemyCameraObj.Get();
  EXPECT_LT(glm::length(cam->position() - view->position()), 0.05f) << "at the enemy-fire view by 1.5 s";
  EXPECT_LT(glm::length(cam->forward() - view->forward()), 1e-3f);
}

}  // namespace
