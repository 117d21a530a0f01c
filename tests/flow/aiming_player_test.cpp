// The designer's aiming player, through the real sniper controls: a perfect player lets go on
// the marker and lands full-strength hits; a player without skill scatters its shots.
#include "sim/aiming_player.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "autoplay/auto_play_controller.hpp"
#include "battle/hit_point.hpp"
#include "framework/controllers.hpp"
#include "framework/event_list.hpp"
#include "harness/game_harness.hpp"

namespace {

using GP = Tarsk::EventList::GamePlay;
using harness::GameHarness;

// The strengths of the aimed shots of the first `shots` turns, played by the bot with the
// aiming player taking its shots, and the ally's hits among them.
struct Shots {
  std::vector<float> strengths;
  int hits = 0;
};

Shots Play(float skill, int shots) {
  GameHarness::Options o;
  o.seed = 5;
  o.set = {"isAutoPlay=true"};
  GameHarness h(o);
  skarrow::sim::AimingPlayer player(skill, 5);
  auto* bot = Tarsk::Controllers::Get<Tarsk::AutoPlayController>();
  EXPECT_NE(bot, nullptr);
  if (!bot) return {};
  bot->takeAimedShot = [&player] { player.TakeTurn(); };
  Shots out;
  // Each released shot's target and its hit points then; a shot hit when they went down.
  struct Pending {
    engine::Ref<Tarsk::Ship> target;
    int hp = 0;
    bool hit = false;
  };
  std::vector<Pending> released;
  int ended = 0;
  int framesAfterLast = 0;
  for (int frame = 0; frame < 60 * 600 && framesAfterLast < 4 * 60; ++frame) {
    if (static_cast<int>(released.size()) < shots)
      player.BeforeFrame(h.backend());
    else
      ++framesAfterLast;
    h.StepFrame();
    if (h.Count(GP::ALLY_SNIPER_END_AIM) > ended && static_cast<int>(released.size()) < shots) {
      ended = h.Count(GP::ALLY_SNIPER_END_AIM);
      out.strengths.push_back(h.game().powerBarValue);
      released.push_back({h.group().enemy, h.group().enemy ? h.group().enemy->hitPoint->hp : 0});
    }
    for (Pending& p : released)
      if (!p.hit && p.target && p.target->hitPoint->hp < p.hp) p.hit = true;
  }
  for (const Pending& p : released) out.hits += p.hit ? 1 : 0;
  EXPECT_GE(player.shotsAimed(), static_cast<int>(out.strengths.size()));
  return out;
}

TEST(AimingPlayerTest, APerfectPlayerReleasesOnTheMarker) {
  const Shots s = Play(1.0f, 6);
  ASSERT_EQ(s.strengths.size(), 6u);
  for (float strength : s.strengths) EXPECT_GT(strength, 0.95f) << "released on the marker";
  EXPECT_EQ(s.hits, 6) << "every shot on a marker hits";
}

TEST(AimingPlayerTest, APlayerWithoutSkillScattersItsShots) {
  const Shots perfect = Play(1.0f, 8);
  const Shots none = Play(0.0f, 8);
  ASSERT_EQ(none.strengths.size(), 8u);
  float sumPerfect = 0.0f, sumNone = 0.0f;
  for (float x : perfect.strengths) sumPerfect += x;
  for (float x : none.strengths) sumNone += x;
  // Off the marker's full-strength zone: a weak hit or a miss.
  auto wide = [](const Shots& s) {
    int n = 0;
    for (float x : s.strengths) n += x < 0.5f ? 1 : 0;
    return n;
  };
  EXPECT_EQ(wide(perfect), 0);
  EXPECT_GE(wide(none), 4) << "most shots of a player without skill land wide";
  EXPECT_LT(sumNone, sumPerfect * 0.6f) << "aim:0 averages " << sumNone / 8 << ", aim:1 " << sumPerfect / 8;
}

}  // namespace
