/*
 * Boots the game at a chosen level, plays it with a scripted aimer and checks the events heard,
 * the gold paid, the level reached and the ships' figures. Level() prepares the player and the run
 * state before the start, and EachDesign changes the balance tables through the configure hook, so
 * both take effect only if set before the GameHarness is built. PlayLevel carries a level to its
 * end, while tests that need single turns wait for CAMERA_NEW_GAME, tap to play and then call
 * PlayTurn. Expected amounts follow from the tables, with fractions cut off.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "battle/power_bar.hpp"
#include "data/config/design_config.hpp"
#include "data/config/game_config.hpp"
#include "framework/base_behaviour.hpp"
#include "framework/base_controller.hpp"
#include "framework/controllers.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "harness/game_harness.hpp"
#include "harness/screen_controls.hpp"
#include "harness/scripted_aimer.hpp"
#include "services/analytic_event_mock.hpp"
#include "services/services_controller.hpp"
#include "ui/ui_controller.hpp"
#include "ui/ui_group.hpp"

using harness::GameHarness;
using harness::ScriptedAimer;
using GP = Tarsk::EventList::GamePlay;

namespace {

// The names of `want`, in order, must appear in `got` (other events may come between).
::testing::AssertionResult InOrder(const std::vector<std::string>& got,
                                   const std::vector<std::string_view>& want) {
  // One pass with a cursor into `want`: a heard name moves it on only when it is the next one
  // wanted. Hearing A, C, B for {A, B} moves it 1, 1, 2 and succeeds. A name listed twice must be
  // heard twice, and an empty list succeeds.
  size_t at = 0;
  for (const auto& name : got)
    if (at < want.size() && name == want[at]) ++at;
  if (at == want.size()) return ::testing::AssertionSuccess();
  // Reached only when the cursor stopped short, so want[at] is valid and is the first name not
  // heard after those before it.
  std::string seen;
  for (const auto& n : got) seen += n + " ";
  return ::testing::AssertionFailure() << "missing \"" << want[at] << "\" in order; heard: " << seen;
}

// `run` changes the run state after the level is set and before RESET_CONFIG is raised, so
// listeners see both. It may be empty, and calling an empty std::function throws, hence the test.
// Both captures are copies because the hook runs later.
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
void EachDesign(skarrow::scene::GameContent& content,
                const std::function<void(Tarsk::DesignConfig&)>& change) {
  // Changing the four tables alike keeps a test independent of which one the run picks.
  change(content.config->design);
  change(content.config->design1);
  change(content.config->design2);
  change(content.config->design3);
}

// The table in use (design1): the gold reward is 45 at level 1 and 9 more per level, enemy
// attack 8 + 1.9 and enemy hit points 40 + 9.5 per level; a loss pays 0.3 of the reward.
constexpr int kRewardLevel2 = 54;
// Level 1 has no step added, so level 3 gets two: 45 + 2 x 9 = 63. Level 9 gets eight: 45 + 8 x 9
// = 117.
constexpr int kRewardLevel3 = 63;
constexpr int kRewardLevel9 = 117;

TEST(LevelFlowTest, AWonOneEnemyLevelPaysTheRewardAndMovesOn) {
  GameHarness h(Level(2));
  ASSERT_EQ(h.enemies().size(), 1u);
  const int level = h.player().levelGame;
  const int reward = kRewardLevel2;
  // Copied before the battle moves the camera, to compare with its pose at the start of the next
  // level.
  const engine::Vector3 cameraStart = h.group().mainCamera->initTransform->position();

  ScriptedAimer aimer(h, 0.0f);
  const auto won = aimer.PlayLevel();
  // The optional is empty when the level did not end, and otherwise tells whether it was won. It
  // must be checked before it is read.
  ASSERT_TRUE(won.has_value()) << "the level ended";
  EXPECT_TRUE(*won);
  EXPECT_TRUE(InOrder(
      h.Names(), {GP::NEW_GAME, GP::ON_CREATE_ENEMIES_DONE, GP::ON_CREATE_ALLY_DONE, GP::CAMERA_NEW_GAME,
                  GP::START_NEW_TURN, GP::READY_ALLY_AIM, GP::ALLY_SNIPER_ZOOM_AIM, GP::ALLY_SNIPER_START_AIM,
                  GP::ALLY_SNIPER_END_AIM, GP::ALLY_SHIP_SHOOT, GP::ENEMY_SHIP_DEAD, GP::GAMEOVER}));
  // At this point the gold is only the level's result; the player's own balance changes when it is
  // collected below. The level number has already moved on.
  EXPECT_EQ(h.game().goldCollect, reward);
  EXPECT_EQ(h.player().levelGame, level + 1);
  EXPECT_NEAR(aimer.lastStrength(), 1.0f, 0.05f) << "released on the marker";

  // The level's milestones reached analytics.
  auto* services = Tarsk::Controllers::Get<Tarsk::ServicesController>();
  ASSERT_NE(services, nullptr);
  const Tarsk::AnalyticEventMock* analytics = nullptr;
  // The services hold their back ends through a common base, so the cast picks out the one that
  // counts events.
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
  // The 2 asks for the second such event since the start, because the first belonged to the level
  // just won.
  ASSERT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME, 10.0f, 2));
  EXPECT_LT(glm::length(h.group().mainCamera->transform()->position() - cameraStart), 0.01f);
  EXPECT_FALSE(h.game().isGameOver);
}

}  // namespace

TEST(LevelFlowTest, ALostLevelPaysTheLoseShareAndStaysOnItsLevel) {
  GameHarness::Options o = Level(3);
  o.configure = [](skarrow::scene::GameContent& c) {
    EachDesign(c, [](Tarsk::DesignConfig& d) {
      // Level 3 enemies attack with 8 + 2 x 1.9 = 11.8, so an ally with 4 hit points goes down at
      // the first hit. A miss ratio of 0 makes sure that hit comes.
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
  EXPECT_EQ(kRewardLevel3, 63);
  // The fraction is dropped, not rounded: 18.9 pays 18.
  EXPECT_EQ(h.game().goldCollect, 18) << "0.3 of 63 is 18.9";
  EXPECT_EQ(h.player().levelGame, level);
  EXPECT_EQ(wild.lastStrength(), 0.0f);
}

TEST(LevelFlowTest, ThreeEnemiesAreFacedInTurnPayTheirSharesAndFireAFifthOfASecondApart) {
  GameHarness::Options o = Level(9, [](Tarsk::Game& g) { g.isHaveMultiShip = true; });
  o.configure = [](skarrow::scene::GameContent& c) {
    EachDesign(c, [](Tarsk::DesignConfig& d) {
      // Attack far above the enemies' hit points makes each hit a sinking, and the huge ally hit
      // points let the ally outlast the volleys fired in between.
      d.allyAttack.baseValue = 5000.0f;  // one shot, one ship
      d.allyHitPoint.baseValue = 100000.0f;
    });
  };
  GameHarness h(o);
  ASSERT_EQ(h.enemies().size(), 3u);
  // Level 9 takes one of the two rows of three-enemy shares; its first ship's hit points
  // (45 % or 70 % of 116) tell which. Row 0 pays 34 % and 33 % of 117, row 1 50 % and 25 %.
  const int firstHp = h.enemies().front()->hitPoint->maxHP;
  // 45 % of 116 is 52.2 and 70 % is 81.2, each cut to a whole number. Any other value means the
  // shares or the level's hit points have changed.
  ASSERT_TRUE(firstHp == 52 || firstHp == 81) << firstHp;
  // Shares of 117, cut down: 39.78 and 38.61 give 39 and 38, while 58.5 and 29.25 give 58 and 29.
  // The third ship has no entry because its sinking ends the level, where the total is checked
  // instead.
  const std::vector<int> sinkPays = firstHp == 52 ? std::vector<int>{39, 38} : std::vector<int>{58, 29};
  const int reward = kRewardLevel9;

  // A wide first shot; the enemies' first bullets then land 0.2 s apart, as they left.
  ScriptedAimer aimer(h, 0.0f);
  ScriptedAimer wide(h, glm::vec2(0.0f, -45.0f));
  ASSERT_TRUE(h.StepUntil([&] { return h.Count(GP::CAMERA_NEW_GAME) >= 1; }, 10.0f));
  h.screen().TapToPlay();
  ASSERT_TRUE(wide.PlayTurn());
  // A copy of the list, so the indexes below keep naming the same ships.
  std::vector<Tarsk::Ship*> three = h.enemies();
  ASSERT_TRUE(h.StepUntilEvent(GP::ENEMY_SHIP_SHOOT, 15.0f));
  // -1 marks a ship whose bullet has not landed yet; game time is never negative.
  std::vector<double> landed(three.size(), -1.0);
  h.StepUntil(
      [&] {
        // Notes the time of each ship's first hit once, on the frame where its counter leaves
        // zero. The wait ends when the three times are known.
        for (size_t i = 0; i < three.size(); ++i)
          if (landed[i] < 0.0 && three[i]->countBulletHit > 0) landed[i] = h.now();
        return std::all_of(landed.begin(), landed.end(), [](double t) { return t >= 0.0; });
      },
      5.0f);
  // Only the differences count, since the flight time is common to the bullets. The tolerance
  // covers times that are read once per frame.
  EXPECT_NEAR(landed[1] - landed[0], 0.2, 0.04);
  EXPECT_NEAR(landed[2] - landed[1], 0.2, 0.04);

  // Each sunk enemy pays its own share; the ally turns to the next one.
  int sunk = 0;
  int paid = 0;
  // The limit on game time ends the loop if the battle never finishes, and the checks after it
  // then report the failure.
  while (!h.game().isGameOver && h.now() < 400.0) {
    // Both counts are taken before the shot, so the wait below can tell a sinking from an enemy
    // volley by what changed.
    const size_t before = h.enemies().size();
    const int enemyVolleys = h.Count(GP::ENEMY_SHIP_SHOOT);
    if (!aimer.PlayTurn()) break;
    // The shot lands: a sinking, or the enemies' turn.
    h.StepUntil([&] { return h.enemies().size() < before || h.Count(GP::ENEMY_SHIP_SHOOT) > enemyVolleys; },
                10.0f);
    const Tarsk::Ship* target = h.group().enemy.Get();
    if (target && h.enemies().size() == before && !h.game().isGameOver) {
      // The height is removed so that only the heading is compared. A dot product above 0.99 means
      // within about 8 degrees of the target.
      engine::Vector3 to = target->transform()->position() - h.ally()->transform()->position();
      to.y = 0.0f;
      h.StepUntil([&] { return !h.ally()->isLookingAtShip(); }, 3.0f);
      EXPECT_GT(glm::dot(glm::normalize(to), h.ally()->transform()->forward()), 0.99f) << "facing the target";
    }
    // Covers the first two sinkings only. The gold is read after a pause because it counts up
    // while the coins rise; for row 0 it must show 39 and then 39 + 38 = 77.
    if (h.enemies().size() < before && sunk < 2) {
      paid += sinkPays[static_cast<size_t>(sunk)];
      ++sunk;
      h.StepSeconds(2.2f);  // the coins rise
      EXPECT_EQ(h.game().goldCollect, paid) << "after sinking enemy " << sunk;
    }
  }
  h.StepUntil([&] { return h.game().isGameOver; }, 60.0f);
  EXPECT_TRUE(h.game().isWinLevel);
  // Three ships sank but the event came once, so it cannot be used to count single sinkings.
  EXPECT_EQ(h.Count(GP::ENEMY_SHIP_DEAD), 1);
  EXPECT_EQ(h.game().goldCollect, reward) << "the win pays the whole level";
}

// The shipped A/B results put a boss on level 5; a run-state switch takes it away again.
TEST(LevelFlowTest, ASwitchFromTheCommandLineWinsOverTheConcludedResults) {
  for (const bool boss : {true, false}) {
    GameHarness::Options o = Level(5);
    // No run callback touches the flag in either round, so the difference can come only from this
    // switch.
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
    // With both flags on, the first sinking of the boss starts a revival instead of ending the
    // level.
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
  EXPECT_EQ(boss->transform()->position(), h.group().normalBoss->transform()->position())
      << "at its own place";
  // Read before the shot, because the revived boss is measured against its original maximum.
  const int startHp = boss->hitPoint->maxHP;

  ScriptedAimer aimer(h, 0.0f);
  ASSERT_TRUE(h.StepUntil([&] { return h.Count(GP::CAMERA_NEW_GAME) >= 1; }, 10.0f));
  h.screen().TapToPlay();
  ASSERT_TRUE(aimer.PlayTurn());
  ASSERT_TRUE(h.StepUntil([&] { return h.game().isBossRevived; }, 10.0f));
  EXPECT_EQ(h.enemies().size(), 1u);
  // Integer division drops the half of an odd maximum: 179 would give 89.
  EXPECT_EQ(boss->hitPoint->hp, startHp / 2);
  // The revived boss is the same Ship object, still the chosen target, so pointers taken before
  // the sinking remain usable.
  EXPECT_EQ(h.group().enemy.Get(), boss);
  // Re-assembled, it fires again.
  ASSERT_TRUE(h.StepUntil([&] { return boss->countBulletHit > 0 || boss->bulletsInFlight() > 0; }, 15.0f));
  EXPECT_EQ(h.Count(GP::GAMEOVER), 0);

  // The second sinking is final. The loop plays on because the boss may need more than one further
  // turn, and the time limit keeps a stuck battle from running forever.
  while (!h.game().isGameOver && h.now() < 200.0)
    if (!aimer.PlayTurn()) break;
  h.StepUntil([&] { return h.game().isGameOver; }, 30.0f);
  EXPECT_TRUE(h.game().isWinLevel);
  // One event for two sinkings: the one that led to the revival raised none.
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
  // Succeeds only if the turn came straight back to the ally; the count below confirms that no
  // enemy volley lay between the two shots.
  ASSERT_TRUE(dead.PlayTurn()) << "a green shot: the ally shoots again";
  EXPECT_EQ(h.Count(GP::ENEMY_SHIP_SHOOT), 0);
  EXPECT_EQ(bar->textPowerBar->text, "Combo x2");
  // An aim offset of 30 keeps this shot out of the green, which is what ends the combo.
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
    // Taken after the real game over and before the repeated one, so it already includes the win
    // and must not move again.
    const int level = h.player().levelGame;
    Tarsk::EventController::RaiseEvent(GP::GAMEOVER);  // a late second report
    EXPECT_EQ(h.player().levelGame, level);
    // Read after the repeated event, so the list would also show a win that was counted twice.
    offsets.push_back(h.player().levelOffset);
    h.screen().CollectGold();
    // The flag clears when the next level begins. Calling PlayLevel earlier would meet a game that
    // still counts as over.
    h.StepUntil([&] { return !h.game().isGameOver; }, 10.0f);
  }
  // The first win starts the streak and adds nothing; each further win adds one.
  EXPECT_EQ(offsets, (std::vector<int>{0, 1, 2})) << "after the second and the third win in a row";
}

namespace {

// Level 9 has three enemies with one of the two rows of shares (45/45/45 % hit points and
// damage, or 70/35/35 % and 60/30/30 %) of 116 hit points (40 + 8 x 9.5) and 23 attack
// (8 + 8 x 1.9 = 23.2); each replay after a loss keeps 90 % of the damage: the third play 81 %.
TEST(LevelSetUpTest, EnemiesTakeTheirSharesAndLoseDamageOnReplays) {
  struct Row {
    std::vector<int> hp, damage, thirdPlayDamage;
  };
  // The order of the cuts matters. 60 % of 23 is 13.8, cut to 13, and 0.81 x 13 = 10.53 gives 10.
  // Easing the uncut 13.8 would give 11.18 and so 11.
  const Row rows[] = {
      {{52, 52, 52}, {10, 10, 10}, {8, 8, 8}},  // 52.2; 10.35; 0.81 x 10 = 8.1
      {{81, 40, 40}, {13, 6, 6}, {10, 4, 4}},   // 81.2, 40.6; 13.8, 6.9; 10.53, 4.86
  };
  for (int plays : {1, 3}) {
    GameHarness h(Level(9, [](Tarsk::Game& g) {
      g.isHaveMultiShip = true;
      g.reduceEnemyDamageAfterLose = 10;
    }));
    // The first start counted one play; set up the rest as replays.
    if (plays > 1) {
      // The start counted one play and NEW_GAME below counts another, so only the rest is added
      // here: for three plays 1 + (3 - 2) + 1 = 3.
      h.player().countLevelTime[9] += plays - 2;
      Tarsk::EventController::RaiseEvent(GP::NEW_GAME);
    }
    ASSERT_EQ(h.player().GetCountPlayLevel(9), plays);
    const auto enemies = h.enemies();
    ASSERT_EQ(enemies.size(), 3u);
    std::vector<int> hp, damage;
    for (const Tarsk::Ship* e : enemies) {
      hp.push_back(e->hitPoint->maxHP);
      damage.push_back(e->damage);
    }
    // The hit points tell which row the level took. If they match neither, the second row is used
    // and the comparison below prints the difference.
    const Row& row = hp == rows[0].hp ? rows[0] : rows[1];
    EXPECT_EQ(hp, row.hp) << "plays " << plays;
    EXPECT_EQ(damage, plays == 1 ? row.damage : row.thirdPlayDamage) << "plays " << plays;
  }
}

// Shares and scales as the tables write them, on whole numbers: every product here lands
// on an integer that binary fractions miss by a hair (35 % of 360 is 126, not 125.99999).
TEST(LevelSetUpTest, SharesScalesAndEasingGiveTheWholeNumbersTheyMean) {
  struct Case {
    std::string what;
    int level;
    float attack, hitPoints;  // the level's values, flat
    std::function<void(Tarsk::Game&)> run;
    int plays;
    // The two lists are paired by index, so a damage row belongs to the hit point row at the same
    // place.
    std::vector<std::vector<int>> hpRows, damageRows;  // any one row, enemy by enemy
  };
  // The second play eases once: 0.7 x 90 = 63. The third eases twice: 0.7 x 0.7 = 0.49. The boss
  // has 2.3 x 40 = 92 hit points and 1.2 x 14 = 16.8 damage, cut to 16.
  const std::vector<Case> cases = {
      {"35, 70 and 30 % of 360",
       9,
       360.0f,
       360.0f,
       [](Tarsk::Game& g) { g.isHaveMultiShip = true; },
       1,
       {{126, 252, 108}},
       {{126, 252, 108}}},
      {"30 % less damage on the second play",
       2,
       90.0f,
       100.0f,
       [](Tarsk::Game& g) { g.reduceEnemyDamageAfterLose = 30; },
       2,
       {{100}},
       {{63}}},
      {"30 % less damage twice",
       2,
       90.0f,
       100.0f,
       [](Tarsk::Game& g) { g.reduceEnemyDamageAfterLose = 30; },
       3,
       {{100}},
       {{44}}},  // 0.49 x 90 = 44.1
      {"the boss's 2.3 and 1.2",
       5,
       14.0f,
       40.0f,
       [](Tarsk::Game& g) { g.isHaveReviveBoss = false; },
       1,
       {{92}},
       {{16}}},  // 16.8
  };
  for (const Case& c : cases) {
    GameHarness::Options o = Level(c.level, c.run);
    o.configure = [&c](skarrow::scene::GameContent& content) {
      // Three enemies always take these shares, whichever row the level's seed would pick.
      Tarsk::MultiShipStatPercentage three;
      for (float share : {35.0f, 70.0f, 30.0f})
        three.listShip.push_back({share, share, share, Tarsk::ShipSize::Normal});
      // Both versions of the table get the single row, so the result doesn't depend on which one
      // the run reads.
      content.config->enemyMultiShipDataV1.listStatFor3Enemy = {three};
      content.config->enemyMultiShipDataV2.listStatFor3Enemy = {three};
      EachDesign(content, [&c](Tarsk::DesignConfig& d) {
        d.enemyAttack.baseValue = c.attack;
        // Without growth per level, the base value is the level's value whatever level the case
        // plays.
        d.enemyAttack.valueAddPerLevel = 0.0f;
        d.enemyHitPoint.baseValue = c.hitPoints;
        d.enemyHitPoint.valueAddPerLevel = 0.0f;
      });
    };
    GameHarness h(o);
    if (c.plays > 1) {
      h.player().countLevelTime[static_cast<size_t>(c.level)] += c.plays - 2;
      Tarsk::EventController::RaiseEvent(GP::NEW_GAME);
    }
    ASSERT_EQ(h.player().GetCountPlayLevel(c.level), c.plays) << c.what;
    std::vector<int> hp, damage;
    for (const Tarsk::Ship* e : h.enemies()) {
      hp.push_back(e->hitPoint->maxHP);
      damage.push_back(e->damage);
    }
    // Stops at the last row at the latest, so the index stays valid and a mismatch shows up in the
    // comparison below.
    size_t row = 0;
    while (row + 1 < c.hpRows.size() && hp != c.hpRows[row]) ++row;
    EXPECT_EQ(hp, c.hpRows[row]) << c.what;
    EXPECT_EQ(damage, c.damageRows[row]) << c.what;
  }
}

// A reward multiplier or a lose share of 0.7 on 90 gold pays 63, not 62.
TEST(LevelSetUpTest, TheGoldOfAWinAndOfALossIsTheTablesShareOfTheReward) {
  // The multiplier applies to wins and losses, the lose ratio to losses alone. The win pays 90 x
  // 0.7 = 63 and ignores its 0.4. The last case pays 90 x 0.7 x 0.3 = 18.9, cut to 18.
  struct Case {
    bool win;
    float multiplier, loseRatio;
    int gold;
  };
  for (const Case& c :
       {Case{true, 0.7f, 0.4f, 63}, Case{false, 1.0f, 0.7f, 63}, Case{false, 0.7f, 0.3f, 18}}) {
    GameHarness::Options o = Level(2, [c](Tarsk::Game& g) { g.goldReceiveMultiplier = c.multiplier; });
    o.configure = [c](skarrow::scene::GameContent& content) {
      EachDesign(content, [c](Tarsk::DesignConfig& d) {
        d.goldWin.baseValue = 90.0f;
        d.goldWin.valueAddPerLevel = 0.0f;
        d.goldLoseRatio = c.loseRatio;
        d.enemyMissRatio = 0.0f;
        // Each case is forced to its outcome: a win by one overwhelming hit, a loss by an ally too
        // weak for the first enemy hit, with the aim below sent into the water.
        if (c.win)
          d.allyAttack.baseValue = 5000.0f;
        else
          d.allyHitPoint.baseValue = 4.0f;
      });
    };
    GameHarness h(o);
    ScriptedAimer aimer(h, c.win ? glm::vec2(0.0f) : glm::vec2(0.0f, -45.0f));
    const auto won = aimer.PlayLevel();
    ASSERT_TRUE(won.has_value());
    EXPECT_EQ(*won, c.win);
    EXPECT_EQ(h.game().goldCollect, c.gold)
        << (c.win ? "win" : "loss") << " x" << c.multiplier << " lose " << c.loseRatio;
  }
}

TEST(LevelSetUpTest, ANewShipSailsInWithTheOldOnesSkillsAndTheTurnGoesOn) {
  GameHarness h(Level(2));
  ASSERT_TRUE(h.StepUntil([&] { return h.Count(GP::CAMERA_NEW_GAME) >= 1; }, 10.0f));
  Tarsk::Ship* old = h.ally();
  old->skillDoubleShot->SetMaxCanUse(3);
  old->ActivateDoubleShot();
  // A raw pointer could not tell that the ship is gone, but this reference turns false once the
  // object is destroyed.
  engine::Ref<Tarsk::Ship> oldRef(old);
  const int turns = h.Count(GP::START_NEW_TURN);
  Tarsk::EventController::RaiseEvent(GP::ALLY_SELECT_SHIP, Tarsk::EventParam(nullptr, true));
  Tarsk::Ship* fresh = h.ally();
  ASSERT_NE(fresh, old);
  // The old ship can still be read here because it is sailing off; after the waits below `old`
  // must not be touched.
  EXPECT_EQ(fresh->skillDoubleShot, old->skillDoubleShot) << "the same record, uses carried over";
  EXPECT_EQ(fresh->bulletsPerTurn, 2);
  EXPECT_EQ(h.group().enemy->target.Get(), fresh);
  // Asks for one more turn than had started before the swap, so an earlier START_NEW_TURN cannot
  // satisfy it.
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
  // The offer triples 10.5 to 31.5. The balance keeps the half coin, while the label and the
  // flying coins use the whole part, 31.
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
  // A level that never ended counts as a loss here, so both stop the test.
  ASSERT_TRUE(aimer.PlayLevel().value_or(false));
  const int reward = h.game().goldCollect;
  ASSERT_GT(reward, 0);
  const float before = h.player().gold.floatValue;
  ASSERT_TRUE(h.screen().TakeTripleReward()) << "offered after a level with gold";
  // The payment does not come with the press, so the test waits for the balance to rise before
  // comparing the amount.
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
  // Raised directly, without game over or gold collection, so that the next level takes over the
  // ships while the wreck's timer is still running.
  Tarsk::EventController::RaiseEvent(GP::NEW_GAME);
  const auto fresh = h.enemies();
  ASSERT_EQ(fresh.size(), 2u);
  // 3 + 12 = 15 seconds have passed since the sinking, well past the wreck's ten, so a timer left
  // running would have hidden a reused ship by now.
  h.StepSeconds(12.0f);
  for (const Tarsk::Ship* s : fresh)
    EXPECT_TRUE(s->gameObject()->activeSelf()) << "a new level's ship stays afloat";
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
    GameHarness h(Level(3, [](Tarsk::Game& g) { g.isUpgradeByAds = true; }));
    // Set after the game has started, so the balance is exactly the case's. With 0 gold the
    // upgrade cannot be bought and must come from the advertisement.
    h.player().gold.floatValue = c.gold;
    ASSERT_TRUE(h.StepUntil([&] { return h.Count(GP::CAMERA_NEW_GAME) >= 1; }, 10.0f));
    h.screen().TapToPlay();
    ASSERT_TRUE(h.StepUntil([&] { return h.ally() && h.ally()->IsCanFire(); }, 10.0f));
    const auto* bar = Tarsk::BaseController::UI()->uiBottomButton.Get();
    ASSERT_TRUE(bar && bar->gameObject()->activeSelf()) << "the bar shows before the first shot";
    EXPECT_TRUE(h.game().isCanUpgradeAttackByAds) << "offered above level 1";
    const int level = h.player().upgradeAttack.level;
    // Read before the press, because the price belongs to the upgrade about to be bought and the
    // record may hold another one afterwards.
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

// The pin over the chosen enemy is only drawn: headless it stays hidden, where pictures are
// drawn it stands over the target's HP bar once the battle shows several enemies.
TEST(LevelFlowTest, TheTargetPinShowsOnlyWherePicturesAreDrawn) {
  for (const bool drawn : {false, true}) {
    SCOPED_TRACE(drawn ? "drawn" : "headless");
    GameHarness::Options o = Level(9, [](Tarsk::Game& g) { g.isHaveMultiShip = true; });
    // The capture copies the hook made by Level() before the new one replaces it. Calling it last
    // keeps the level, the run state and RESET_CONFIG, with the drawing flag already set when the
    // event is raised.
    o.beforeStart = [inner = o.beforeStart, drawn](GameHarness& h) {
      h.backend().engine().set_drawsPictures(drawn);
      inner(h);
    };
    GameHarness h(o);
    ASSERT_EQ(h.enemies().size(), 3u);
    ASSERT_TRUE(h.StepUntil([&] { return h.Count(GP::CAMERA_NEW_GAME) >= 1; }, 10.0f));
    h.screen().TapToPlay();
    h.StepSeconds(1.0f);
    engine::GameObject* marker = h.backend().scene().Find("TargetMarker");
    ASSERT_NE(marker, nullptr);
    engine::Transform* pin = marker->transform()->Find("Pin");
    ASSERT_NE(pin, nullptr);
    // Asks for the pin's own switch, so a hidden parent could not pass for a hidden pin.
    EXPECT_EQ(pin->gameObject()->activeSelf(), drawn);
    if (drawn) {
      const Tarsk::Ship* target = h.group().enemy.Get();
      ASSERT_NE(target, nullptr);
      const engine::Vector3 bar = target->hitPoint->transform()->position();
      EXPECT_NEAR(pin->position().x, bar.x, 1e-3f);
      EXPECT_GT(pin->position().y, bar.y + 6.0f) << "above the bar";
    }
  }
}
