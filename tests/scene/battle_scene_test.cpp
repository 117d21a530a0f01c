/*
 * Boots the game scene in a headless backend and checks the battle objects it provides. The
 * fixture resets global state, loads the configuration, registers and loads the scene, and
 * switches off the controllers that would drive a battle by themselves. The tests then play that
 * part: they prepare the templates, start a level, clone ships, fire and step time by hand. Pool
 * results are the main evidence, since ships, bullets and effects are handed out and must come
 * back.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "battle/game_play_group.hpp"
#include "battle/sound_group.hpp"
#include "data/config/config_loader.hpp"
#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "data/security_preferences.hpp"
#include "framework/controllers.hpp"
#include "framework/event_controller.hpp"
#include "framework/pool.hpp"
#include "platform/anim/physics_world.hpp"
#include "platform/backend/headless_backend.hpp"
#include "platform/core/random.hpp"
#include "platform/log/log.hpp"
#include "platform/pool/pool_manager.hpp"
#include "platform/store/memory_preference_store.hpp"
#include "platform/tween/tweens.hpp"
#include "scene/game_scene.hpp"
#include "scene/models/ship_model.hpp"

using namespace Tarsk;

namespace {

// The real game scene, headless, on an in-memory store and the shipped configuration.
class BattleSceneTest : public ::testing::Test {
 protected:
  BattleSceneTest() {
    engine::Log::SetConsoleEcho(false);
    // A fixed seed makes the random draws repeat from run to run.
    engine::Random::InitState(77);
    // These registries are static and outlive a test, so they are emptied before the new scene
    // fills them.
    EventController::ResetStatics();
    Controllers::Clear();
    Pool::Clear();
    engine::PreferenceStore::SetCurrent(std::make_shared<engine::MemoryPreferenceStore>());
    std::vector<unsigned char> salt(16, 7);
    SecurityPreferences::Initialise(salt, "test key phrase", "test data phrase");
    // The macro must expand to a string literal, as it is joined to the path at compile time.
    auto loaded = ConfigLoader::LoadAll(SKARROW_ASSETS "/config");
    if (!loaded.ok()) ADD_FAILURE() << loaded.error().Text();
    content.config = loaded.value().gameConfig;
    content.servicesConfig = loaded.value().servicesConfig;
    content.audioConfig = loaded.value().audioConfig;
    engine::PhysicsWorld::Install(backend.engine());
    skarrow::scene::RegisterScenes(backend.scene(), content);
    backend.scene().LoadSceneNow(skarrow::scene::kGameSceneIndex);
    // The scene on its own: no battle flow firing back or moving the camera on.
    for (engine::Transform* root : backend.scene().RootList())
      if (root->gameObject()->name() == "EventController")
        for (int i = 0; i < root->childCount(); ++i) {
          engine::GameObject* c = root->GetChild(i)->gameObject();
          // Switched off before the first frame is stepped below, so they get no update in
          // between.
          if (c->name() == "GameController" || c->name() == "CameraController" ||
              c->name() == "SniperController")
            c->SetActive(false);
        }
    backend.StepFrames(2);
    // A constructor cannot use ASSERT, so each test checks this pointer for null before it does
    // anything else.
    group = Pool::Get<GamePlayGroup>();
  }
  // Runs before the members are destroyed, so the registries let go of the scene's objects while
  // the backend still exists.
  ~BattleSceneTest() override {
    EventController::ResetStatics();
    Controllers::Clear();
    Pool::Clear();
  }

  engine::HeadlessBackend backend;
  skarrow::scene::GameContent content;
  GamePlayGroup* group = nullptr;
};

TEST_F(BattleSceneTest, TheSceneHoldsEveryTemplateAndAnchorTheBattleUses) {
  ASSERT_NE(group, nullptr);
  EXPECT_GE(group->listTemplateShips.size(), 20u);
  ASSERT_TRUE(group->mainCamera);
  EXPECT_TRUE(group->normalBoss && group->flyingDutchman && group->coinCollect && group->victoryFX);
  EXPECT_TRUE(group->water && group->waterV1 && group->flatWater && group->levelIsland && group->maps &&
              group->mapMove);
  EXPECT_TRUE(group->cameraSniperTarget && group->cameraSniperInput && group->psRecovery);
  EXPECT_EQ(group->normalBoss->transform()->localScale(), engine::Vector3(2.0f));
  ASSERT_NE(group->GetEnemyShipPosition(), nullptr);
  // The formation for a given number of enemies must have exactly one position per ship.
  for (int count : {2, 3, 4})
    EXPECT_EQ(group->GetEnemyShipPosition()->GetListPositionByShipCount(count).size(),
              static_cast<size_t>(count));
  std::set<std::string> ids;
  bool anyWheels = false;
  // ASSERT stops at an empty entry before it is dereferenced; the EXPECTs after it name the ship
  // that lacks a part.
  for (const auto& t : group->listTemplateShips) {
    ASSERT_TRUE(t);
    const Ship* s = t.Get();
    EXPECT_TRUE(s->hitPoint && s->bulletTemplate && s->bulletTarget && s->tankHead && s->tankBody &&
                s->cannon)
        << s->gameObject()->name();
    EXPECT_TRUE(s->cannonCameraObj && s->waitEnemyCameraObj && s->winCameraObj && s->bulletHitFx &&
                s->waterFlowing)
        << s->gameObject()->name();
    EXPECT_GE(s->burnFx.size(), 3u);
    EXPECT_GE(s->mainMaterials.size(), 3u);
    EXPECT_TRUE(s->isAlly) << "the player's models";
    ids.insert(s->gameObject()->name());
  }
  for (const auto& m : skarrow::scene::models::ShipCatalogue()) anyWheels = anyWheels || !m.wheels.empty();
  // A set drops duplicates, so equal sizes mean that no two templates share a name.
  EXPECT_EQ(ids.size(), group->listTemplateShips.size()) << "every model is its own";
  EXPECT_TRUE(anyWheels) << "a tank-style model";
}

// An ally with side cannons against four enemies: every bullet of a full round lands,
// each goes back to the pool, and nothing is left in the air.
TEST_F(BattleSceneTest, AFullRoundAgainstFourEnemiesLandsEveryBullet) {
  ASSERT_NE(group, nullptr);
  Game* game = Pool::Get<Game>();
  game->powerBarValue = 0.8f;
  // Order matters: templates first, then the level, and only then clones. The second argument of
  // CloneNewShip is the number of ships on that side, 1 for the ally and 4 for the enemies.
  group->InitShipTemplate();
  group->InitNewLevel();
  Ship* ally = group->CloneNewShip(true, 1);
  ASSERT_NE(ally, nullptr);
  std::vector<Ship*> enemies;
  for (int i = 0; i < 4; ++i) enemies.push_back(group->CloneNewShip(false, 4));
  ally->SetDamage(20);
  ally->SetHitPoint(1000);
  ally->SetSideCannons(7);
  for (Ship* e : enemies) {
    ASSERT_NE(e, nullptr);
    e->target = ally;
    e->SetDamage(5);
    e->SetHitPoint(500);
  }
  ally->cannon->targetPos = enemies[0]->bulletTarget->position();
  // After four clones the group's current enemy is still the first one.
  EXPECT_EQ(group->enemy.Get(), enemies[0]);

  auto allLanded = [&] {
    int flying = ally->bulletsInFlight();
    for (Ship* e : enemies) flying += e->bulletsInFlight();
    return flying == 0;
  };
  auto stepRound = [&] {
    // Without this wait the loop below could find nothing in the air before the first bullet has
    // left, and end at once.
    backend.StepSeconds(0.6f);  // turrets turn, bullets leave
    // The cap of 600 frames turns a bullet that never lands into a failure instead of an endless
    // loop.
    for (int i = 0; i < 600 && !allLanded(); ++i) backend.StepFrame();
    EXPECT_TRUE(allLanded());
  };

  ally->StartFireCannon(1, 1, 0.0f);
  stepRound();
  EXPECT_LT(enemies[0]->hitPoint->hp, 500);
  ally->StartFireSideCannon(1, 1, 0.0f);
  stepRound();
  // One hit for each of the seven side cannons. The main cannon fired a round before this, so the
  // count has to start afresh with each round.
  EXPECT_EQ(ally->countBulletHit, 7);
  for (int i = 1; i <= 4; ++i)
    enemies[static_cast<size_t>(i - 1)]->StartFireCannon(i, 4, 0.2f * static_cast<float>(i - 1));
  stepRound();
  EXPECT_EQ(enemies[3]->countBulletHit, enemies[3]->bulletsPerTurn);
  backend.StepSeconds(3.0f);  // hit effects play out and go back

  // Only the ships are still handed out: bullets, muzzle flashes and hit effects went back.
  EXPECT_EQ(engine::PoolManager::Current()->LiveCount(), 5);
  group->ClearOldShips();
  // Gives the cleared ships time to go back before the count is taken.
  backend.StepSeconds(1.0f);
  EXPECT_EQ(engine::PoolManager::Current()->LiveCount(), 0);
}

TEST_F(BattleSceneTest, APooledShipComesBackWholeAfterBlowingApart) {
  ASSERT_NE(group, nullptr);
  group->InitShipTemplate();
  group->InitNewLevel();
  Ship* ally = group->CloneNewShip(true, 1);
  ASSERT_NE(ally, nullptr);
  ally->ExploseHead(ally->transform()->position());
  backend.StepSeconds(1.0f);
  ASSERT_TRUE(ally->exploseMulties);
  EXPECT_TRUE(ally->exploseMulties->isExploded());
  // The whole model is hidden while its pieces fly apart; this is the state that must not survive
  // a trip through the pool.
  EXPECT_FALSE(ally->mainRender->enabled());
  // Starting a level takes the old ship back, so the next clone can be handed the same object.
  group->InitNewLevel();
  Ship* again = group->CloneNewShip(true, 1);
  // ASSERT, because the checks after it would prove nothing on a ship that had never exploded.
  ASSERT_EQ(again, ally) << "the same pooled copy";
  EXPECT_FALSE(again->exploseMulties->isExploded());
  EXPECT_TRUE(again->mainRender->enabled());
}

}  // namespace
