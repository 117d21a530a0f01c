#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/config/design_config.hpp"
#include "framework/base_controller.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "harness/game_harness.hpp"
#include "harness/scripted_aimer.hpp"
#include "harness/screen_controls.hpp"
#include "framework/controllers.hpp"
#include "services/analytic_event_mock.hpp"
#include "services/services_controller.hpp"
#include "battle/power_bar.hpp"
#include "data/config/game_config.hpp"
#include "framework/base_behaviour.hpp"
#include "ui/ui_controller.hpp"
#include "ui/ui_group.hpp"
#include "framework/utils/random_utils.hpp"

using harness::GameHarness;
using harness::ScriptedAimer;
using GP = Tarsk::EventList::GamePlay;

namespace {

// The names of `want`, in order, must appear in `got` (other events may come between).
::testing::AssertionResult InOrder(const std::vector<std::string>& got, const std::vector<std::string_view>& want) {
  size_t at = 0;
  for (const auto& name : got)
    if (at < want.size() && name == want[at]) ++at;
  if (at == want.size()) return ::testing::AssertionSuccess();
  std::string seen;
  for (const auto& n : got) seen += n + " ";
  return ::testing::AssertionFailure() << "missing \"" << want[at] << "\" in order; heard: " << seen;
}

GameHarness::Options Level(int level, std::function<void(Tarsk::Game&)> run = {}) {
  GameHarness::Options o;
  o.beforeStart = [level, run](GameHarness& h) {
    h.player().levelGame = level;
    if (run) run(h.game());
    Tarsk::EventController::RaiseEvent(GP::RESET_CONFIG);
  };
  return o;
}

// Applies `change` to every design table the run may pick.
void EachDesign(skarrow::scene::GameContent& content, const std::function<void(Tarsk::DesignConfig&)>& change) {
  change(content.config->design);
  change(content.config->design1);
  change(content.config->design2);
  change(content.config->design3);
}

int Reward(const GameHarness& h) {
  return static_cast<int>(std::floor(static_cast<double>(h.game().goldReceiveMultiplier) * h.game().goldWin.floatValue));
}

TEST(LevelFlowTest, AWonOneEnemyLevelPaysTheRewardAndMovesOn) {
  GameHarness h(Level(2));
  ASSERT_EQ(h.enemies().size(), 1u);
  const int level = h.player().levelGame;
  const int reward = Reward(h);
  const engine::Vector3 cameraStart = h.group().mainCamera->initTransform->position();

  ScriptedAimer aimer(h, 0.0f);
  const auto won = aimer.PlayLevel();
  ASSERT_TRUE(won.has_value()) << "the level ended";
  EXPECT_TRUE(*won);
  EXPECT_TRUE(InOrder(h.Names(), {GP::NEW_GAME, GP::ON_CREATE_ENEMIES_DONE, GP::ON_CREATE_ALLY_DONE, GP::CAMERA_NEW_GAME,
                                  GP::START_NEW_TURN, GP::READY_ALLY_AIM, GP::ALLY_SNIPER_ZOOM_AIM,
                                  GP::ALLY_SNIPER_START_AIM, GP::ALLY_SNIPER_END_AIM, GP::ALLY_SHIP_SHOOT,
                                  GP::ENEMY_SHIP_DEAD, GP::GAMEOVER}));
  EXPECT_EQ(h.game().goldCollect, reward);
  EXPECT_EQ(h.player().levelGame, level + 1);
  EXPECT_NEAR(aimer.lastStrength(), 1.0f, 0.05f) << "released on the marker";

  // The level's milestones reached analytics.
  auto* services = Tarsk::Controllers::Get<Tarsk::ServicesController>();
  ASSERT_NE(services, nullptr);
  const Tarsk::AnalyticEventMock* analytics = nullptr;
  for (const auto& backEnd : services->analytics())
    if (auto* mock = dynamic_cast<const Tarsk::AnalyticEventMock*>(backEnd.get())) analytics = mock;
  ASSERT_NE(analytics, nullptr) << "development binds the stand-in back end";
  EXPECT_EQ(analytics->CountOf("play_level"), 1);
  EXPECT_EQ(analytics->CountOf("play_level_first_time"), 1);
  EXPECT_EQ(analytics->CountOf("win"), 1);
  EXPECT_EQ(analytics->CountOf("lost"), 0);

  // Collecting the gold pays it into the player's record; the next level starts with the
  // camera back at its start pose.
  const float goldBefore = h.player().gold.floatValue;
  ASSERT_TRUE(h.screen().CollectGold());
  EXPECT_FLOAT_EQ(h.player().gold.floatValue, goldBefore + static_cast<float>(reward));
  ASSERT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME, 10.0f, 2));
  EXPECT_LT(glm::length(h.group().mainCamera->transform()->position() - cameraStart), 0.01f);
  EXPECT_FALSE(h.game().isGameOver);
}

}  // namespace

TEST(LevelFlowTest, ALostLevelPaysTheLoseShareAndStaysOnItsLevel) {
  GameHarness::Options o = Level(3);
  o.configure = [](skarrow::scene::GameContent& c) {
    EachDesign(c, [](Tarsk::DesignConfig& d) {
      d.allyHitPoint.baseValue = 4.0f;
      d.allyHitPoint.valueAddPerLevel = 0.0f;
      d.enemyMissRatio = 0.0f;
    });
  };
  GameHarness h(o);
  const int level = h.player().levelGame;
  ScriptedAimer wild(h, glm::vec2(0.0f, -45.0f));  // every shot into the water
  const auto won = wild.PlayLevel();
  ASSERT_TRUE(won.has_value());
  EXPECT_FALSE(*won);
  EXPECT_TRUE(InOrder(h.Names(), {GP::NEW_GAME, GP::ALLY_SHIP_SHOOT, GP::ENEMY_SHIP_SHOOT, GP::GAMEOVER}));
  EXPECT_EQ(h.Count(GP::ENEMY_SHIP_DEAD), 0);
  const double lose = Tarsk::BaseController::Design()->goldLoseRatio;
  EXPECT_EQ(h.game().goldCollect, static_cast<int>(std::trunc(h.game().goldReceiveMultiplier * h.game().goldWin.IntValue() * lose)));
  EXPECT_EQ(h.player().levelGame, level);
  EXPECT_EQ(wild.lastStrength(), 0.0f);
}

TEST(LevelFlowTest, ThreeEnemiesAreFacedInTurnPayTheirSharesAndFireAFifthOfASecondApart) {
  GameHarness::Options o = Level(9, [](Tarsk::Game& g) { g.isHaveMultiShip = true; });
  o.configure = [](skarrow::scene::GameContent& c) {
    EachDesign(c, [](Tarsk::DesignConfig& d) {
      d.allyAttack.baseValue = 5000.0f;  // one shot, one ship
      d.allyHitPoint.baseValue = 100000.0f;
    });
  };
  GameHarness h(o);
  ASSERT_EQ(h.enemies().size(), 3u);
  const auto& shares = Tarsk::BaseController::Config()->EnemyMultiShipData().MultiShipDataByShipCount(3);
  const auto pick = Tarsk::RandomUtils::SampleWithSeed(shares, 9);
  const int goldWin = h.game().goldWin.IntValue();
  const int reward = Reward(h);

  // A wide first shot; the enemies' first bullets then land 0.2 s apart, as they left.
  ScriptedAimer aimer(h, 0.0f);
  ScriptedAimer wide(h, glm::vec2(0.0f, -45.0f));
  ASSERT_TRUE(h.StepUntil([&] { return h.Count(GP::CAMERA_NEW_GAME) >= 1; }, 10.0f));
  h.screen().TapToPlay();
  ASSERT_TRUE(wide.PlayTurn());
  std::vector<Tarsk::Ship*> three = h.enemies();
  ASSERT_TRUE(h.StepUntilEvent(GP::ENEMY_SHIP_SHOOT, 15.0f));
  std::vector<double> landed(three.size(), -1.0);
  h.StepUntil([&] {
    for (size_t i = 0; i < three.size(); ++i)
      if (landed[i] < 0.0 && three[i]->countBulletHit > 0) landed[i] = h.now();
    return std::all_of(landed.begin(), landed.end(), [](double t) { return t >= 0.0; });
  }, 5.0f);
  EXPECT_NEAR(landed[1] - landed[0], 0.2, 0.04);
  EXPECT_NEAR(landed[2] - landed[1], 0.2, 0.04);

  // Each sunk enemy pays its own share; the ally turns to the next one.
  int sunk = 0;
  int paid = 0;
  while (!h.game().isGameOver && h.now() < 400.0) {
    const size_t before = h.enemies().size();
    const int enemyVolleys = h.Count(GP::ENEMY_SHIP_SHOOT);
    if (!aimer.PlayTurn()) break;
    // The shot lands: a sinking, or the enemies' turn.
    h.StepUntil([&] { return h.enemies().size() < before || h.Count(GP::ENEMY_SHIP_SHOOT) > enemyVolleys; }, 10.0f);
    const Tarsk::Ship* target = h.group().enemy.Get();
    if (target && h.enemies().size() == before && !h.game().isGameOver) {
      engine::Vector3 to = target->transform()->position() - h.ally()->transform()->position();
      to.y = 0.0f;
      h.StepUntil([&] { return !h.ally()->isLookingAtShip(); }, 3.0f);
      EXPECT_GT(glm::dot(glm::normalize(to), h.ally()->transform()->forward()), 0.99f) << "facing the target";
    }
    if (h.enemies().size() < before && sunk < 2) {
      paid += static_cast<int>(std::floor(static_cast<double>(h.game().goldReceiveMultiplier) * goldWin *
                                          pick.listShip[static_cast<size_t>(sunk)].gold / 100.0));
      ++sunk;
      h.StepSeconds(2.2f);  // the coins rise
      EXPECT_EQ(h.game().goldCollect, paid) << "after sinking enemy " << sunk;
    }
  }
  h.StepUntil([&] { return h.game().isGameOver; }, 60.0f);
  EXPECT_TRUE(h.game().isWinLevel);
  EXPECT_EQ(h.Count(GP::ENEMY_SHIP_DEAD), 1);
  EXPECT_EQ(h.game().goldCollect, reward) << "the win pays the whole level";
}

// The shipped A/B results put a boss on level 5; a run-state switch takes it away again.
TEST(LevelFlowTest, ASwitchFromTheCommandLineWinsOverTheConcludedResults) {
  for (const bool boss : {true, false}) {
    GameHarness::Options o = Level(5);
    if (!boss) o.set = {"isHaveBoss=false"};
    GameHarness h(o);
    ASSERT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME, 10.0f));
    EXPECT_EQ(h.game().isHaveBoss, boss);
    ASSERT_FALSE(h.enemies().empty());
    EXPECT_EQ(h.enemies().front()->isBoss, boss) << (boss ? "as shipped" : "with isHaveBoss=false");
  }
}

TEST(LevelFlowTest, TheBossComesBackOnceWithHalfItsHitPointsAndFiresAgain) {
  GameHarness::Options o = Level(5, [](Tarsk::Game& g) {
    g.isHaveBoss = true;
    g.isHaveReviveBoss = true;
  });
  o.configure = [](skarrow::scene::GameContent& c) {
    EachDesign(c, [](Tarsk::DesignConfig& d) { d.allyAttack.baseValue = 2000.0f; });
  };
  GameHarness h(o);
  ASSERT_EQ(h.enemies().size(), 1u);
  Tarsk::Ship* boss = h.enemies().front();
  EXPECT_TRUE(boss->isBoss);
  EXPECT_EQ(boss->transform()->localScale(), engine::Vector3(2.0f));
  EXPECT_EQ(boss->transform()->position(), h.group().normalBoss->transform()->position()) << "at its own place";
  const int startHp = boss->hitPoint->maxHP;

  ScriptedAimer aimer(h, 0.0f);
  ASSERT_TRUE(h.StepUntil([&] { return h.Count(GP::CAMERA_NEW_GAME) >= 1; }, 10.0f));
  h.screen().TapToPlay();
  ASSERT_TRUE(aimer.PlayTurn());
  ASSERT_TRUE(h.StepUntil([&] { return h.game().isBossRevived; }, 10.0f));
  EXPECT_EQ(h.enemies().size(), 1u);
  EXPECT_EQ(boss->hitPoint->hp, startHp / 2);
  EXPECT_EQ(h.group().enemy.Get(), boss);
  // Re-assembled, it fires again.
  ASSERT_TRUE(h.StepUntil([&] { return boss->countBulletHit > 0 || boss->bulletsInFlight() > 0; }, 15.0f));
  EXPECT_EQ(h.Count(GP::GAMEOVER), 0);

  while (!h.game().isGameOver && h.now() < 200.0)
    if (!aimer.PlayTurn()) break;
  h.StepUntil([&] { return h.game().isGameOver; }, 30.0f);
  EXPECT_TRUE(h.game().isWinLevel);
  EXPECT_EQ(h.Count(GP::ENEMY_SHIP_DEAD), 1);
}

TEST(LevelFlowTest, GreenShotsOnAStreakGiveTheAllyAnotherTurnUntilTheComboBreaks) {
  GameHarness::Options o = Level(2, [](Tarsk::Game& g) { g.isHaveStreakShooting = true; });
  o.configure = [](skarrow::scene::GameContent& c) {
    EachDesign(c, [](Tarsk::DesignConfig& d) {
      d.enemyHitPoint.baseValue = 100000.0f;  // survives the whole streak
    });
  };
  GameHarness h(o);
  ScriptedAimer dead(h, 0.0f);
  ASSERT_TRUE(h.StepUntil([&] { return h.Count(GP::CAMERA_NEW_GAME) >= 1; }, 10.0f));
  h.screen().TapToPlay();
  const auto* bar = Tarsk::BaseController::UI()->powerBar.Get();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(dead.PlayTurn());
  ASSERT_TRUE(dead.PlayTurn()) << "a green shot: the ally shoots again";
  EXPECT_EQ(h.Count(GP::ENEMY_SHIP_SHOOT), 0);
  EXPECT_EQ(bar->textPowerBar->text, "Combo x2");
  ScriptedAimer wide(h, 30.0f);
  ASSERT_TRUE(wide.PlayTurn());
  EXPECT_EQ(bar->textPowerBar->text, "Combo Break");
  EXPECT_TRUE(h.StepUntilEvent(GP::ENEMY_SHIP_SHOOT, 20.0f)) << "the streak is over: the enemies fire";
}

TEST(LevelFlowTest, ASecondGameOverChangesNothingAndWinStreaksRaiseTheOffset) {
  GameHarness h(Level(2, [](Tarsk::Game& g) { g.isHaveAdaptiveLevel = true; }));
  ScriptedAimer aimer(h, 0.0f);
  std::vector<int> offsets;
  for (int i = 0; i < 3; ++i) {
    const auto won = aimer.PlayLevel();
    ASSERT_TRUE(won && *won) << "level " << i;
    const int level = h.player().levelGame;
    Tarsk::EventController::RaiseEvent(GP::GAMEOVER);  // a late second report
    EXPECT_EQ(h.player().levelGame, level);
    offsets.push_back(h.player().levelOffset);
    h.screen().CollectGold();
    h.StepUntil([&] { return !h.game().isGameOver; }, 10.0f);
  }
  EXPECT_EQ(offsets, (std::vector<int>{0, 1, 2})) << "after the second and the third win in a row";
}

namespace {

TEST(LevelSetUpTest, EnemiesTakeTheirSharesAndLoseDamageOnReplays) {
  struct Case {
    int plays;    // of level 9, the running one included
    double keep;  // of the shared damage
  };
  for (const Case& c : {Case{1, 1.0}, Case{3, 0.81}}) {
    GameHarness h(Level(9, [c](Tarsk::Game& g) {
      g.isHaveMultiShip = true;
      g.reduceEnemyDamageAfterLose = 10;
    }));
    // The first start counted one play; set up the rest as replays.
    if (c.plays > 1) {
      h.player().countLevelTime[9] += c.plays - 2;
      Tarsk::EventController::RaiseEvent(GP::NEW_GAME);
    }
    ASSERT_EQ(h.player().GetCountPlayLevel(9), c.plays);
    const auto enemies = h.enemies();
    ASSERT_EQ(enemies.size(), 3u);
    const auto& shares = Tarsk::BaseController::Config()->EnemyMultiShipData().MultiShipDataByShipCount(3);
    const auto pick = Tarsk::RandomUtils::SampleWithSeed(shares, 9);
    int total = 0;
    for (size_t k = 0; k < enemies.size(); ++k) {
      const auto& share = pick.listShip[k];
      const int damage = static_cast<int>(std::floor(share.damage / 100.0 * h.game().enemyAttack.IntValue()));
      EXPECT_EQ(enemies[k]->damage, static_cast<int>(std::floor(c.keep * damage))) << "enemy " << k << ", plays " << c.plays;
      EXPECT_EQ(enemies[k]->hitPoint->maxHP, static_cast<int>(std::floor(share.hp / 100.0 * h.game().enemyHP.IntValue())));
      total += enemies[k]->hitPoint->maxHP;
    }
    EXPECT_GT(total, 0);
  }
}

TEST(LevelSetUpTest, ANewShipSailsInWithTheOldOnesSkillsAndTheTurnGoesOn) {
  GameHarness h(Level(2));
  ASSERT_TRUE(h.StepUntil([&] { return h.Count(GP::CAMERA_NEW_GAME) >= 1; }, 10.0f));
  Tarsk::Ship* old = h.ally();
  old->skillDoubleShot->SetMaxCanUse(3);
  old->ActivateDoubleShot();
  engine::Ref<Tarsk::Ship> oldRef(old);
  const int turns = h.Count(GP::START_NEW_TURN);
  Tarsk::EventController::RaiseEvent(GP::ALLY_SELECT_SHIP, Tarsk::EventParam(nullptr, true));
  Tarsk::Ship* fresh = h.ally();
  ASSERT_NE(fresh, old);
  EXPECT_EQ(fresh->skillDoubleShot, old->skillDoubleShot) << "the same record, uses carried over";
  EXPECT_EQ(fresh->bulletsPerTurn, 2);
  EXPECT_EQ(h.group().enemy->target.Get(), fresh);
  ASSERT_TRUE(h.StepUntilEvent(GP::START_NEW_TURN, 3.0f, turns + 1));
  h.StepFrames(2);
  EXPECT_FALSE(oldRef) << "the old ship is gone once it has sailed off";
  EXPECT_NEAR(fresh->transform()->position().x, 0.0f, 1e-3f) << "in its place";
  EXPECT_TRUE(fresh->IsCanFire());
}

}  // namespace

namespace {

TEST(GoldCollectTest, TheTriplingOfferPaysThreeTimesAndFliesTheWholeCoins) {
  GameHarness h(Level(2));
  auto* ui = Tarsk::Controllers::Get<Tarsk::UIController>();
  ASSERT_NE(ui, nullptr);
  const float before = h.player().gold.floatValue;
  ui->GoldCollect(true, 10.5f, false);
  EXPECT_FLOAT_EQ(h.player().gold.floatValue, before + 31.5f);
  EXPECT_EQ(Tarsk::BaseController::UI()->textGoldCollect->text, "31");
  ASSERT_TRUE(h.StepUntil([&] { return !Tarsk::BaseController::UI()->effectCoinClaim->IsRunning(); }, 5.0f));
  EXPECT_EQ(Tarsk::BaseController::UI()->textGold->text, std::to_string(static_cast<int>(before) + 31))
      << "the counter ends on the gold it flew";
}

TEST(GoldCollectTest, TheTripleRewardButtonCollectsThreeTimesTheLevelsGold) {
  GameHarness h(Level(2, [](Tarsk::Game& g) { g.isHaveRewardx3Gameover = true; }));
  ScriptedAimer aimer(h, 0.0f);
  ASSERT_TRUE(aimer.PlayLevel().value_or(false));
  const int reward = h.game().goldCollect;
  ASSERT_GT(reward, 0);
  const float before = h.player().gold.floatValue;
  ASSERT_TRUE(h.screen().TakeTripleReward()) << "offered after a level with gold";
  ASSERT_TRUE(h.StepUntil([&] { return h.player().gold.floatValue > before; }, 10.0f));
  EXPECT_FLOAT_EQ(h.player().gold.floatValue, before + 3.0f * static_cast<float>(reward));
  EXPECT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME, 15.0f, 2)) << "the next level follows";
}

}  // namespace

namespace {

TEST(WreckTest, AWreckSinksAwayButNotTheShipThatReusesItNextLevel) {
  GameHarness::Options o = Level(4, [](Tarsk::Game& g) { g.isHaveMultiShip = true; });  // two enemies
  o.configure = [](skarrow::scene::GameContent& c) {
    EachDesign(c, [](Tarsk::DesignConfig& d) { d.allyAttack.baseValue = 5000.0f; });
  };
  GameHarness h(o);
  ASSERT_EQ(h.enemies().size(), 2u);
  ScriptedAimer aimer(h, 0.0f);
  ASSERT_TRUE(h.StepUntil([&] { return h.Count(GP::CAMERA_NEW_GAME) >= 1; }, 10.0f));
  h.screen().TapToPlay();
  ASSERT_TRUE(aimer.PlayTurn());
  ASSERT_TRUE(h.StepUntil([&] { return h.enemies().size() == 1; }, 10.0f));
  // The next level starts at once, before the wreck's ten seconds are up.
  h.StepSeconds(3.0f);
  Tarsk::EventController::RaiseEvent(GP::NEW_GAME);
  const auto fresh = h.enemies();
  ASSERT_EQ(fresh.size(), 2u);
  h.StepSeconds(12.0f);
  for (const Tarsk::Ship* s : fresh) EXPECT_TRUE(s->gameObject()->activeSelf()) << "a new level's ship stays afloat";
}

}  // namespace

namespace {

TEST(UpgradeFlowTest, TheAttackButtonUpgradesWithGoldOrByAnAdvertisement) {
  struct Case {
    float gold;
    bool byAd;
  };
  for (const Case& c : {Case{1000.0f, false}, Case{0.0f, true}}) {
    SCOPED_TRACE(c.byAd ? "by advertisement" : "with gold");
    GameHarness h(Level(3, [c](Tarsk::Game& g) { g.isUpgradeByAds = true; }));
    h.player().gold.floatValue = c.gold;
    ASSERT_TRUE(h.StepUntil([&] { return h.Count(GP::CAMERA_NEW_GAME) >= 1; }, 10.0f));
    h.screen().TapToPlay();
    ASSERT_TRUE(h.StepUntil([&] { return h.ally() && h.ally()->IsCanFire(); }, 10.0f));
    const auto* bar = Tarsk::BaseController::UI()->uiBottomButton.Get();
    ASSERT_TRUE(bar && bar->gameObject()->activeSelf()) << "the bar shows before the first shot";
    EXPECT_TRUE(h.game().isCanUpgradeAttackByAds) << "offered above level 1";
    const int level = h.player().upgradeAttack.level;
    const int price = h.player().upgradeAttack.price;
    const int damage = h.ally()->damage;
    ASSERT_TRUE(h.screen().Press(bar->upgradeAttack->button.Get()));
    ASSERT_TRUE(h.StepUntil([&] { return h.player().upgradeAttack.level > level; }, 10.0f));
    EXPECT_GT(h.ally()->damage, damage);
    EXPECT_FLOAT_EQ(h.player().gold.floatValue, c.byAd ? 0.0f : c.gold - static_cast<float>(price));
    EXPECT_EQ(h.game().isCanUpgradeAttackByAds, !c.byAd) << "only an advertisement uses the offer up";
  }
}

}  // namespace
