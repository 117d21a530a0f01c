/*
 * Checks how the battle group fills and empties a level: which template a ship is cloned from and
 * where it stands, which enemy is the target, which map is shown, and how won gold is counted up.
 * The tests set flags and levels on the shared game and player data, call the group and read its
 * lists, with ships going back to a pool between levels. The coin tests step virtual time and
 * record the callbacks. CoinBurstTest does the same for EffectCoinClaim, which needs no group.
 */
#include <gtest/gtest.h>

#include <set>

#include "battle/effect_coin_claim.hpp"
#include "battle_fixture.hpp"
#include "platform/core/time.hpp"
#include "platform/pool/pool_manager.hpp"

using namespace Tarsk;
using battle_test::BattleFixture;

namespace {

class GamePlayGroupTest : public BattleFixture {
 protected:
  // Spawn points for 2, 3 and 4 enemies, 100 apart along x at z = 150 + 10 * list.
  void MakeSpawnPoints() {
    auto& scene = backend.scene();
    auto* holder = scene.CreateGameObject("EnemyShipPosition", group->transform());
    holder->AddComponent<EnemyShipPosition>();
    for (int list = 0; list < 3; ++list) {
      auto* points = scene.CreateGameObject("Ships" + std::to_string(list + 2), holder->transform());
      for (int i = 0; i < list + 2; ++i) {
        auto* p = scene.CreateGameObject("P" + std::to_string(i), points->transform());
        // The height of 50 differs from the enemy template's -2, so a ship that took its height
        // from the spawn point would show up in the checks.
        p->transform()->SetPositionAndRotation({100.0f * static_cast<float>(i), 50.0f, 150.0f + 10.0f * list},
                                               engine::Euler(0.0f, 170.0f, 0.0f));
      }
    }
    holder->SetActive(false);  // found among the inactive too
  }
  // Templates as a scene has them: ally and enemy in place, inactive after set-up.
  void MakeTemplates() {
    group->ally = MakeShip("AllyTemplate", true, {0, 0, 0}, 0.0f, 100, 10);
    group->enemy = MakeShip("EnemyTemplate", false, {0, -2, 150}, 180.0f, 100, 10);
    // Both boss templates stand at x = 7, z = 300, away from all the spawn points, so a boss's
    // position tells which of the two placed it.
    group->normalBoss = MakeShip("Boss", false, {7, -3, 300}, 180.0f, 500, 30);
    group->flyingDutchman = MakeShip("Dutchman", false, {7, -3, 300}, 180.0f, 500, 30);
    group->InitShipTemplate();
  }
};

TEST_F(GamePlayGroupTest, EnemiesTakeTheSpawnPointsInOrderAndTheLastOneAgain) {
  MakeSpawnPoints();
  MakeTemplates();
  // Five ships are asked of the four-point list, so the fifth has no point of its own and shares
  // the last one at x = 300. The z of 170 identifies the list: 150 + 10 * 2.
  for (int i = 0; i < 5; ++i) ASSERT_NE(group->CloneNewShip(false, 4), nullptr);
  const float expectX[] = {0.0f, 100.0f, 200.0f, 300.0f, 300.0f};
  for (int i = 0; i < 5; ++i) {
    const engine::Transform* t = group->listEnemy[static_cast<size_t>(i)]->transform();
    EXPECT_NEAR(t->position().x, expectX[i], 1e-3f) << "enemy " << i;
    EXPECT_NEAR(t->position().z, 170.0f, 1e-3f);
    EXPECT_NEAR(t->position().y, -2.0f, 1e-3f) << "keeps its own height";
    EXPECT_NEAR(t->eulerAngles().y, 170.0f, 1e-2f);
  }
  EXPECT_EQ(group->enemy, group->listEnemy[0]);

  // Clearing empties listEnemy, so the next clone is index 0 again. There is no list for a single
  // ship, and the smallest one, at z = 150, serves.
  group->ClearOldShips();
  ASSERT_NE(group->CloneNewShip(false, 1), nullptr);
  EXPECT_NEAR(group->listEnemy[0]->transform()->position().z, 150.0f, 1e-3f)
      << "one ship uses the 2-ship list";
}

TEST_F(GamePlayGroupTest, TheBossStandsWhereItsTemplateStandsAndComesBackAsTheDutchman) {
  MakeSpawnPoints();
  MakeTemplates();
  game->isHaveBoss = true;
  game->isHaveReviveBoss = true;
  player->levelGame = 5;
  Ship* boss = group->CloneNewShip(false, 1);
  ASSERT_NE(boss, nullptr);
  EXPECT_TRUE(boss->isBoss);
  EXPECT_NEAR(boss->transform()->position().x, 7.0f, 1e-3f);
  EXPECT_NEAR(boss->transform()->position().z, 300.0f, 1e-3f);
  EXPECT_EQ(group->GetEnemyTemplateShip(), group->normalBoss.Get());
  game->isBossRevived = true;
  // This getter changes state: handing out the Dutchman clears isBossRevived, so a second call for
  // the same revival no longer sees the mark.
  EXPECT_EQ(group->GetEnemyTemplateShip(), group->flyingDutchman.Get());
  EXPECT_FALSE(game->isBossRevived) << "the revive mark is used up";
}

TEST_F(GamePlayGroupTest, ChoosingTheTargetStopsAtBothEnds) {
  MakeBattle(3);
  group->SetEnemy(2, false);
  // Index 2 is the last of three, so a step forward leaves it there. The three steps back go 1, 0,
  // 0; neither end wraps round.
  group->SelectNextEnemy();
  EXPECT_EQ(group->CurrentEnemyIndex(), 2);
  group->SelectPrevEnemy();
  group->SelectPrevEnemy();
  group->SelectPrevEnemy();
  EXPECT_EQ(group->CurrentEnemyIndex(), 0);
  EXPECT_EQ(ally->target.Get(), enemyShips[0]);
  // The dead ship moves from listEnemy to listEnemyDead and the next living one becomes the enemy.
  // The ally's target must follow within the call, as no frame is stepped before the checks.
  group->OnEnemyDead();
  EXPECT_EQ(group->listEnemy.size(), 2u);
  EXPECT_EQ(group->listEnemyDead.size(), 1u);
  EXPECT_EQ(group->enemy.Get(), enemyShips[1]);
  EXPECT_EQ(ally->target.Get(), enemyShips[1]);
}

TEST_F(GamePlayGroupTest, HpLevelsPastTheTemplatesKeepTheLastShipAndCycleSkins) {
  MakeTemplates();
  for (int i = 0; i < 3; ++i)
    group->listTemplateShips.emplace_back(MakeShip("T" + std::to_string(i), true, {}, 0, 1, 1));
  // These ships join the group after InitShipTemplate has run, so they are switched off by hand.
  for (auto& t : group->listTemplateShips) t->gameObject()->SetActive(false);
  group->listMaterialShips = {{"skinA", {1, 0, 0, 1}}, {"skinB", {0, 1, 0, 1}}};
  game->isAllyHpUpgradeShip = true;
  struct Case {
    int level;
    int templateIndex;
    const char* skin;
  };
  // Levels count from 1 and templates from 0, so level 3 uses the last of the three, index 2. From
  // level 4 on the ship stays and the two skins alternate, beginning with the second: 4 gives
  // skinB, 5 skinA, 6 skinB. Up to level 3 there is no skin to put on, hence null.
  for (const Case& c : {Case{1, 0, nullptr}, Case{3, 2, nullptr}, Case{4, 2, "skinB"}, Case{5, 2, "skinA"},
                        Case{6, 2, "skinB"}}) {
    player->upgradeHP.level = c.level;
    EXPECT_EQ(group->GetAllyTemplateShip(),
              group->listTemplateShips[static_cast<size_t>(c.templateIndex)].Get())
        << "level " << c.level;
    const engine::Material* skin = group->GetAllyMaterialShip();
    if (c.skin) {
      ASSERT_NE(skin, nullptr) << "level " << c.level;
      EXPECT_EQ(skin->name, c.skin) << "level " << c.level;
    } else {
      EXPECT_EQ(skin, nullptr) << "level " << c.level;
    }
  }
  game->isAllyHpUpgradeShip = false;
  EXPECT_EQ(group->GetAllyTemplateShip(), group->m_AllyShipTemplate.Get())
      << "no progression: the scene's ally";
}

TEST_F(GamePlayGroupTest, ARandomMapIsTheSameEveryTimeALevelIsPlayed) {
  auto& scene = backend.scene();
  auto* maps = scene.CreateGameObject("Maps", group->transform());
  scene.CreateGameObject("Default", maps->transform());
  auto* randoms = scene.CreateGameObject("Random", maps->transform());
  for (int i = 0; i < 6; ++i) scene.CreateGameObject("Map" + std::to_string(i), randoms->transform());
  // The test hands over just the parent object; defaultMap and listRandomMap are filled by the
  // group from its children.
  group->maps = maps;
  game->isRandomMap = true;
  std::set<std::string> seen;
  for (int level = 1; level <= 12; ++level) {
    player->levelGame = level;
    group->RandomMap();
    // Drawing twice at one level must give the same name, so the choice may depend on the level
    // but not on how many maps were drawn before.
    const std::string first = group->curRandomMap->name();
    group->RandomMap();
    EXPECT_EQ(group->curRandomMap->name(), first) << "level " << level;
    int active = 0;
    for (auto& m : group->listRandomMap) active += m->activeSelf() ? 1 : 0;
    EXPECT_EQ(active, 1);
    EXPECT_FALSE(group->defaultMap->activeSelf());
    seen.insert(first);
  }
  EXPECT_GT(seen.size(), 2u) << "levels do not all share one map";
  game->isRandomMap = false;
  group->RandomMap();
  EXPECT_TRUE(group->defaultMap->activeSelf());
}

TEST_F(GamePlayGroupTest, ClearingTheLevelGivesEveryShipBackOnce) {
  MakeSpawnPoints();
  MakeTemplates();
  group->CloneNewShip(true, 1);
  for (int i = 0; i < 3; ++i) group->CloneNewShip(false, 3);
  group->OnEnemyDead();
  // The refs are gathered first because clearing empties the group's lists. They cover two living
  // enemies, the dead one and the ally, so a ship forgotten in any of these places is noticed.
  std::vector<engine::Ref<Ship>> ships(group->listEnemy.begin(), group->listEnemy.end());
  ships.insert(ships.end(), group->listEnemyDead.begin(), group->listEnemyDead.end());
  ships.push_back(group->ally);
  group->ClearOldShips();
  backend.StepFrame();
  for (auto& s : ships) {
    ASSERT_TRUE(s) << "pooled, not destroyed";
    EXPECT_FALSE(s->gameObject()->activeSelf());
  }
  EXPECT_EQ(engine::PoolManager::Current()->LiveCount(), 0);
  // The next level reuses them.
  group->CloneNewShip(false, 3);
  // Three enemies went back and one came out again, which leaves two free.
  EXPECT_EQ(engine::PoolManager::Current()->FreeCount(*group->m_EnemyShipTemplate->gameObject()), 2);
}

TEST_F(GamePlayGroupTest, CoinsFlyOneByOneAndCountTheGoldUp) {
  MakeBattle(1);
  auto& scene = backend.scene();
  auto* pile = scene.CreateGameObject("Coins", group->transform());
  for (int i = 0; i < 4; ++i) scene.CreateGameObject("Coin" + std::to_string(i), pile->transform());
  pile->SetActive(false);
  group->coinCollect = pile;
  std::vector<int> steps;
  // The range stays the same for each coin, from 10 to 10 + 20 = 30, while step counts from 1 up
  // to the number of coins, here the four children of the pile.
  group->onSplitGold = [&](int from, int to, int step, int count) {
    EXPECT_EQ(from, 10);
    EXPECT_EQ(to, 30);
    EXPECT_EQ(count, 4);
    steps.push_back(step);
  };
  int done = 0;
  group->ShowCoinCollect(10, 20, [&] { ++done; });
  backend.StepSeconds(3.0f);
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(done, 1);
  for (int i = 0; i < 4; ++i)
    EXPECT_FALSE(group->currentCoinObj->transform()->GetChild(i)->gameObject()->activeSelf());
}

TEST_F(GamePlayGroupTest, WithoutTheCoinFlightTheCallbackWaitsTwiceTheCoinTimeInRealTime) {
  MakeBattle(1);
  auto* pile = backend.scene().CreateGameObject("Coins", group->transform());
  pile->SetActive(false);
  group->coinCollect = pile;
  game->isCoinFlyEffect = false;
  config->designTweenScale.coinMove = 0.5f;
  // The wait is 2 * 0.5 = 1 s of real time. If it followed the time scale it would stretch to 4 s,
  // the 2 s run would end first and doneAt would stay at -1.
  engine::Time::set_timeScale(0.25f);
  double doneAt = -1.0;
  const double start = backend.virtualSeconds();
  group->ShowCoinCollect(0, 5, [&] { doneAt = backend.virtualSeconds(); });
  EXPECT_FALSE(group->currentCoinObj->activeSelf());
  backend.StepSeconds(2.0f);
  // The time scale is static, so it is put back for the tests that follow.
  engine::Time::set_timeScale(1.0f);
  EXPECT_NEAR(doneAt - start, 1.0, 0.05);
}

class CoinBurstTest : public BattleFixture {};

TEST_F(CoinBurstTest, CoinsSplitTheGoldAndTheLastSetsTheEndValue) {
  auto& scene = backend.scene();
  auto* hud = scene.CreateGameObject("Hud");
  auto* effect = hud->AddComponent<EffectCoinClaim>();
  auto* box = scene.CreateGameObject("EffectCoins", hud->transform());
  for (int i = 0; i < 10; ++i)
    effect->effectCoins.emplace_back(
        scene.CreateGameObject("c" + std::to_string(i), box->transform())->AddComponent<engine::Image>());
  effect->EffectCoins = box;
  effect->coinDes = scene.CreateGameObject("Counter", hud->transform());
  effect->mainMoney = scene.CreateGameObject("Money", hud->transform())->AddComponent<engine::Text>();
  struct Case {
    long long money, end;
    std::vector<std::string> shown;
  };
  // Small sums use one coin per gold piece, so 3 gold shows 1, 2, 3. With 25 gold all ten coins
  // fly, each worth 25 / 10 = 2, counting from 125 - 25 = 100; nine coins reach 118 and the last
  // jumps to 125, taking in the remainder.
  const Case cases[] = {{3, 3, {"1", "2", "3"}},
                        {25, 125, {"102", "104", "106", "108", "110", "112", "114", "116", "118", "125"}}};
  for (const Case& c : cases) {
    std::vector<std::string> seen;
    int done = 0;
    effect->SpawnEffect(c.money, c.end, [&] { ++done; });
    EXPECT_TRUE(effect->IsRunning());
    // Read after SpawnEffect, so a text set by the call itself is not counted as a coin. The limit
    // of 200 frames keeps an effect that does not end from hanging the test.
    std::string last = effect->mainMoney->text;
    for (int f = 0; f < 200 && effect->IsRunning(); ++f) {
      backend.StepFrame();
      // Sampling once a frame also demands that coins land in separate frames: two in one frame
      // would drop a value from the list.
      if (effect->mainMoney->text != last) seen.push_back(last = effect->mainMoney->text);
    }
    EXPECT_EQ(seen, c.shown) << c.money << " gold";
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(box->activeSelf());
  }
  int immediate = 0;
  effect->SpawnEffect(0, 10, [&] { ++immediate; });
  EXPECT_EQ(immediate, 1) << "nothing to show";
}

}  // namespace
