/*
 * Checks how a power bar turns a value into a band, a text, a streak count and a power. The
 * fixture puts a config in Pool, takes the game from it and builds the bar, its texts and its mask
 * in a headless scene. Streak tests go through Shot, which hands a value to ShowEffect; zone tests
 * call StartRun to narrow the bands and may then read GetPowerValue. The game holds the switches
 * for streaks, text style and a fixed power, so a test sets them before the call that should see
 * them.
 */
#include "battle/power_bar.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "data/config/game_config.hpp"
#include "data/game.hpp"
#include "framework/pool.hpp"
#include "platform/backend/headless_backend.hpp"
#include "platform/log/log.hpp"
#include "platform/ui/rect_transform.hpp"

using namespace Tarsk;

namespace {

class PowerBarTest : public ::testing::Test {
 protected:
  PowerBarTest() {
    engine::Log::SetConsoleEcho(false);
    // Emptying the pool first keeps a config or game left by an earlier test out of this one.
    Pool::Clear();
    auto config = std::make_shared<GameConfig>();
    config->textData.strengthBarOops.title = {"Oops"};
    config->textData.strengthBarGood.title = {"Good"};
    config->textData.strengthBarGreat.title = {"Great"};
    config->textData.strengthBarAwesome.title = {"Awesome"};
    config->textData.strengthBarAwesome.textMat = "gold";
    config->textData.defaultTextMat = "plain";
    Pool::Set(config);
    game = Pool::Get<Tarsk::Game>();

    auto* go = backend.scene().CreateGameObject("PowerBar");
    bar = go->AddComponent<PowerBar>();
    auto* textObject = backend.scene().CreateGameObject("Text", go->transform());
    textObject->AddComponent<engine::RectTransform>();
    bar->textPowerBar = textObject->AddComponent<engine::Text>();
    bar->textMaxDamage =
        backend.scene().CreateGameObject("Damage", go->transform())->AddComponent<engine::Text>();
    auto* maskObject = backend.scene().CreateGameObject("Mask", go->transform());
    mask = maskObject->AddComponent<PowerBarMaskImage>();
    green1 = maskObject->AddComponent<engine::Image>();
    mask->imageGreen1 = green1;
  }
  // The destructor body runs before the members are destroyed, so the pool is emptied while the
  // backend and its scene still exist.
  ~PowerBarTest() override { Pool::Clear(); }

  // Stores the value in the game as well as passing it on, so both places agree during ShowEffect,
  // and returns the text the bar then shows.
  std::string Shot(float value) {
    game->powerBarValue = value;
    bar->ShowEffect(value);
    return bar->textPowerBar->text;
  }

  engine::HeadlessBackend backend;
  Tarsk::Game* game = nullptr;
  PowerBar* bar = nullptr;
  PowerBarMaskImage* mask = nullptr;
  engine::Image* green1 = nullptr;
};

TEST_F(PowerBarTest, ValuesFallIntoBandsByStrictThresholds) {
  struct Case {
    float value;
    PowerBarType band;
  };
  const Case cases[] = {{0.0f, PowerBarType::Red},       {0.25f, PowerBarType::Red},
                        {0.2501f, PowerBarType::Orange}, {0.5f, PowerBarType::Orange},
                        {0.8f, PowerBarType::Yellow},    {0.81f, PowerBarType::Green},
                        {1.0f, PowerBarType::Green}};
  for (const Case& c : cases) EXPECT_EQ(bar->GetPowerBarType(c.value), c.band) << c.value;
}

TEST_F(PowerBarTest, GreenStreaksCountIntoCombosAndBreak) {
  game->isHaveStreakShooting = true;
  EXPECT_EQ(Shot(0.9f), "Awesome");
  EXPECT_EQ(Shot(0.95f), "Combo x2");
  // StartRun is not called between these shots, so 0.85 still counts as Green at a streak of two,
  // although a zone narrowed for that streak would start at 0.95.
  EXPECT_EQ(Shot(0.85f), "Combo x3");
  EXPECT_EQ(game->bestStreakThisLevel, 3);
  // Three greens stand behind this shot, so the break text replaces the band's own text. With only
  // one green behind it, the 0.3 shot further down gets the plain Orange text.
  EXPECT_EQ(Shot(0.6f), "Combo Break");
  EXPECT_EQ(bar->currentStreakCount, 0);
  EXPECT_EQ(Shot(0.9f), "Awesome");
  EXPECT_EQ(Shot(0.3f), "Good") << "a single green shot breaks without the combo text";
  EXPECT_EQ(game->bestStreakThisLevel, 3) << "the best of the level stays";
  bar->InitNewLevel();
  EXPECT_EQ(bar->currentStreakCount, 0);
}

TEST_F(PowerBarTest, WithoutStreakShootingThereAreNoCombos) {
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Shot(0.9f), "Awesome");
  EXPECT_EQ(Shot(0.1f), "Oops");
  EXPECT_EQ(bar->currentStreakCount, 0);
}

TEST_F(PowerBarTest, TheTextRisesThenHidesAndTakesItsBandsMaterial) {
  game->isNewPowerBarText = true;
  Shot(0.9f);
  EXPECT_EQ(bar->textPowerBar->material, "gold");
  auto* rect = bar->textPowerBar->gameObject()->GetComponent<engine::RectTransform>();
  // At 0.4 s the text is still on its way up and visible; 0.9 s after the shot it has reached
  // kTextRise and is switched off.
  backend.StepSeconds(0.4f);
  EXPECT_GT(rect->anchoredPosition.y, 0.0f);
  EXPECT_TRUE(bar->textPowerBar->gameObject()->activeSelf());
  backend.StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(rect->anchoredPosition.y, PowerBar::kTextRise);
  EXPECT_FALSE(bar->textPowerBar->gameObject()->activeSelf());
  // With the flag off, the same Green shot takes defaultTextMat instead of the band's own
  // material.
  game->isNewPowerBarText = false;
  Shot(0.9f);
  EXPECT_EQ(bar->textPowerBar->material, "plain");
  EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 0.0f) << "a new text starts from the bottom";
}

TEST_F(PowerBarTest, DamageShowsAsNumberOrMiss) {
  bar->ShowDamage(0);
  EXPECT_EQ(bar->textMaxDamage->text, "MISS");
  bar->ShowDamage(42);
  EXPECT_EQ(bar->textMaxDamage->text, "42");
  backend.StepSeconds(0.4f);
  EXPECT_NEAR(bar->textMaxDamage->transform()->localScale().x, 1.0f, 1e-4f)
      << "the punch ends where it began";
}

// The streak picks where Green starts: 0.8, then 0.9, then 0.95, which a streak of 5 does not
// pass. Once narrowed, Orange and Yellow start at one and two thirds of that value, so Green from
// 0.9 gives 0.3 and 0.6.
TEST_F(PowerBarTest, TheGreenZoneNarrowsWithTheStreak) {
  game->isHaveStreakShooting = true;
  struct Case {
    int streak;
    float green, orange, yellow;
  };
  const Case cases[] = {{0, 0.8f, 0.25f, 0.5f},
                        {1, 0.9f, 0.3f, 0.6f},
                        {2, 0.95f, 0.95f / 3.0f, 1.9f / 3.0f},
                        {5, 0.95f, 0.95f / 3.0f, 1.9f / 3.0f}};
  for (const Case& c : cases) {
    bar->currentStreakCount = c.streak;
    bar->StartRun(1.0f);
    EXPECT_NEAR(bar->currentPowerBarConfig[PowerBarType::Green], c.green, 1e-5f) << c.streak;
    EXPECT_NEAR(bar->currentPowerBarConfig[PowerBarType::Orange], c.orange, 1e-5f) << c.streak;
    EXPECT_NEAR(bar->currentPowerBarConfig[PowerBarType::Yellow], c.yellow, 1e-5f) << c.streak;
    // The mask covers just the part above the start of Green, so a start of 0.9 fills 0.1 of
    // MAX_PERCENTAGE_CIRCLE_FILL.
    EXPECT_NEAR(green1->fillAmount, (1.0f - c.green) * PowerBarMaskImage::MAX_PERCENTAGE_CIRCLE_FILL, 1e-6f);
  }
}

// GetPowerValue keeps the relative place within a band and moves it to the base band. A stop at
// 0.45 is halfway through 0.3 to 0.6, so it becomes the middle of 0.25 to 0.5, which is 0.375.
TEST_F(PowerBarTest, AStopInANarrowedZoneCountsOnTheBaseScale) {
  game->isHaveStreakShooting = true;
  bar->currentStreakCount = 1;
  bar->StartRun(1.0f);  // green from 0.9
  game->debugFixedPower = 0.95f;
  EXPECT_NEAR(bar->GetPowerValue(), 0.9f, 1e-5f);  // halfway up green: 0.8 + 0.1
  EXPECT_EQ(bar->powerBarType, PowerBarType::Green);
  game->debugFixedPower = 0.45f;  // Orange 0.3 .. Yellow 0.6
  EXPECT_NEAR(bar->GetPowerValue(), 0.25f + 0.25f * 0.5f, 1e-5f);

  // The marker sweeps 0 -> 1 -> 0 twice per unit of its clip time.
  game->debugFixedPower = 0.0f;
  // Back to a streak of zero and the base bands, where a stop maps to itself. In the narrowed
  // bands a marker at 0.5 would read about 0.417.
  bar->InitNewLevel();
  struct Case {
    float time, value;
  };
  for (const Case& c :
       {Case{0.0f, 0.0f}, Case{0.125f, 0.5f}, Case{0.25f, 1.0f}, Case{0.375f, 0.5f}, Case{0.75f, 1.0f}}) {
    // Equal bounds leave a single clip time to pick, which makes the marker's place predictable.
    bar->ForceRandom(c.time, c.time);
    EXPECT_NEAR(bar->GetPowerValue(), c.value, 1e-5f) << c.time;
  }
}

}  // namespace
