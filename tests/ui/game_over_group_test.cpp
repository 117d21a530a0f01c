/*
 * Checks two parts of the game-over screen: which line of text goes with a result and percentage,
 * and how the buttons change with the reward offer. Each test puts a GameOverGroup into a headless
 * scene of its own, so no objects carry over between them.
 */
#include "ui/game_over_group.hpp"

#include <gtest/gtest.h>

#include <set>

#include "platform/backend/headless_backend.hpp"
#include "platform/core/game_object.hpp"
#include "platform/log/log.hpp"

using namespace Tarsk;

namespace {

TEST(GameOverTextTest, TheLineComesFromTheRangeThePercentageFallsIn) {
  engine::Log::SetConsoleEcho(false);
  engine::HeadlessBackend backend;
  auto* group = backend.scene().CreateGameObject("GameOver")->AddComponent<GameOverGroup>();
  // Thresholds are in percent but the queries are fractions: 0.4 counts as 40 and reaches "solid",
  // while 0.3999 counts as 39.99 and stays at "close call".
  group->OnInit({{true, "close call", 0.0f},
                 {true, "solid", 40.0f},
                 {true, "flawless", 90.0f},
                 {true, "flawless!", 90.0f},
                 {false, "so close", 0.0f},
                 {false, "crushed", 60.0f}});
  struct Case {
    bool win;
    float percentage;
    std::set<std::string> allowed;
  };
  const Case cases[] = {
      {true, 0.0f, {"close call"}},
      {true, 0.3999f, {"close call"}},
      {true, 0.4f, {"solid"}},
      {true, 0.9f, {"flawless", "flawless!"}},
      {true, 1.0f, {"flawless", "flawless!"}},  // above the highest threshold
      {false, 0.2f, {"so close"}},
      {false, 1.7f, {"crushed"}},  // several enemies can pass 100 %
      {true, -0.1f, {""}},         // below every threshold: nothing to say
  };
  // Two lines share the threshold 90 and either may come back, so each case is asked eight times
  // and every answer has to be in the allowed set.
  for (const Case& c : cases)
    for (int i = 0; i < 8; ++i)
      EXPECT_TRUE(c.allowed.count(group->GetTextByPercentage(c.win, c.percentage)))
          << (c.win ? "win " : "loss ") << c.percentage;
  // Four winning lines give three values: a repeated threshold is kept once, and those of the
  // losing lines stay out.
  EXPECT_EQ(group->m_ListPercentWin, (std::vector<float>{0.0f, 40.0f, 90.0f}));
}

TEST(GameOverTextTest, TheTriplingOfferTurnsTheCollectButtonsIntoNoThanks) {
  engine::HeadlessBackend backend;
  auto& scene = backend.scene();
  auto* group = scene.CreateGameObject("GameOver")->AddComponent<GameOverGroup>();
  auto* next = scene.CreateGameObject("Next")->AddComponent<engine::Text>();
  auto* retry = scene.CreateGameObject("Retry")->AddComponent<engine::Text>();
  auto* back = scene.CreateGameObject("Back")->AddComponent<engine::Image>();
  auto* x3 = scene.CreateGameObject("X3")->AddComponent<engine::Button>();
  group->txtButtonNext = next;
  group->txtButtontRetry = retry;
  group->imgButtons = {back};
  group->btnX3Reward = x3;
  struct Case {
    bool offer;
    const char* next;
    const char* retry;
    float size;
  };
  // The offer is switched on and then off on the same group, so the second case also shows that
  // everything changed by the first is put back.
  for (const Case& c :
       {Case{true, "NO, THANKS", "NO, THANKS", 70.0f}, Case{false, "NEXT", "RETRY", 100.0f}}) {
    group->SetupUIGameOver(c.offer);
    EXPECT_EQ(next->text, c.next);
    EXPECT_EQ(retry->text, c.retry);
    EXPECT_EQ(next->fontSize, c.size);
    // The image is only disabled as a component, while the button's whole object becomes inactive.
    EXPECT_EQ(back->enabled(), !c.offer);
    EXPECT_EQ(x3->gameObject()->activeSelf(), c.offer);
  }
}

}  // namespace
