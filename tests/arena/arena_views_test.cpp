/*
 * Checks what the arena's views show for given data: the countdown text, the win progress bar, an
 * opponent's cell and the popup's shaking gift. The fixture builds a bar with one stage template,
 * while the cell and popup tests build their own small hierarchies. Tests change the records, call
 * the view's update method and read back texts, sprites, active flags and positions. The gift test
 * also steps the backend's time, because its movement is a tween.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <glm/geometric.hpp>

#include "arena/arena_popup.hpp"
#include "arena/arena_progress_bar.hpp"
#include "arena/arena_stage.hpp"
#include "arena/countdown_controller.hpp"
#include "arena/select_gang_cell.hpp"
#include "arena_fixture.hpp"
#include "platform/ui/rect_transform.hpp"

using namespace std::chrono_literals;
using Tarsk::CountdownController;

namespace {

TEST(CountdownTextTest, MinutesBelowAnHourHoursBelowADayThenDays) {
  struct Case {
    std::chrono::system_clock::duration span;
    const char* shown;
  };
  // The length of the span picks the format, and days are put in front with a dot: 49 h is 2 days
  // and 1 h, so "2.01:...". Below a day fractions are cut, not rounded, so 59999 ms gives 00:59;
  // from a day on a non-zero fraction appears with seven digits. A negative span counts as below
  // an hour whatever its size, so -2h shows just its zero minutes and seconds.
  const Case cases[] = {
      {0s, "00:00"},
      {65s, "01:05"},
      {59min + 59s, "59:59"},
      {std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::milliseconds(59999)),
       "00:59"},
      {1h, "01:00:00"},
      {23h + 59min + 59s, "23:59:59"},
      {24h, "1.00:00:00"},
      {49h + 1min + 1s + 500ms, "2.01:01:01.5000000"},
      // A passed deadline: the parts carry no sign.
      {-1500ms, "00:01"},
      {-125s, "02:05"},
      {-2h, "00:00"},  // below an hour, and two whole hours have no minutes
  };
  for (const Case& c : cases) EXPECT_EQ(CountdownController::ShowTime(c.span), c.shown);
  // 125 s is 2 x 60 + 5, and the time is wrapped in a rich text colour tag.
  EXPECT_EQ(CountdownController::CountdownText(125s), "RESET IN: <COLOR=#FD053B>02:05</COLOR>");
}

class ArenaViewsTest : public arena_test::ArenaFixture {
 protected:
  ArenaViewsTest() {
    config->arenaConfig.winCount = 5;
    config->arenaConfig.listCountry = {{"flag_se", "SE"}};
    // This runs after the configuration is set, and it fills player->arenaData, which the bar
    // tests dereference without checking.
    player->CheckInitArena();
    auto& scene = backend.scene();
    scene.BeginBuild();
    auto* barGo = scene.CreateGameObject("Bar");
    barGo->AddComponent<engine::RectTransform>()->sizeDelta = {640.0f, 20.0f};
    bar = barGo->AddComponent<Tarsk::ArenaProgressBar>();
    bar->m_Progress = scene.CreateGameObject("Fill", barGo->transform())->AddComponent<engine::Image>();
    auto* stageGo = scene.CreateGameObject("Stage", barGo->transform());
    // -320 is half the bar's width of 640 to the left, so the template stands at the bar's left
    // end.
    stageGo->AddComponent<engine::RectTransform>()->anchoredPosition = {-320.0f, 12.0f};
    auto* stage = stageGo->AddComponent<Tarsk::ArenaStage>();
    stage->m_Active = scene.CreateGameObject("Active", stageGo->transform());
    stage->m_Current = scene.CreateGameObject("Current", stageGo->transform());
    stage->m_Deactive = scene.CreateGameObject("Deactive", stageGo->transform());
    stage->m_TxtNum = scene.CreateGameObject("Num", stageGo->transform())->AddComponent<engine::Text>();
    bar->m_StageTemplate = stage;
    scene.EndBuild();
  }

  // Per stage: reached, just reached, still ahead.
  std::vector<std::string> Looks() const {
    // A stage becomes four characters: A, C and D for the visible markers, or a dash, then its
    // number, or a dot while the number is hidden. "AC-3" is stage 3, just reached.
    std::vector<std::string> out;
    for (const auto& s : bar->m_ListStage)
      out.push_back(std::string(s->m_Active->activeSelf() ? "A" : "-") +
                    (s->m_Current->activeSelf() ? "C" : "-") + (s->m_Deactive->activeSelf() ? "D" : "-") +
                    (s->m_TxtNum->gameObject()->activeSelf() ? s->m_TxtNum->text : "."));
    return out;
  }

  Tarsk::ArenaProgressBar* bar = nullptr;
};

TEST_F(ArenaViewsTest, TheStagesSpreadEvenlyAndShowTheWinsOnTheBar) {
  bar->CreateStage(config->arenaConfig);
  ASSERT_EQ(bar->m_ListStage.size(), 5u);
  EXPECT_EQ(bar->m_ListStage[0].Get(), bar->m_StageTemplate.Get()) << "the first stage is the template";
  // Five stages leave four gaps of 640 / 4 = 160, counted from the template's -320. The height
  // stays at the template's 12.
  const float xs[] = {-320.0f, -160.0f, 0.0f, 160.0f, 320.0f};
  for (size_t k = 0; k < 5; ++k) {
    const auto* rect = bar->m_ListStage[k]->gameObject()->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, xs[k]) << "stage " << k;
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 12.0f);
    EXPECT_EQ(bar->m_ListStage[k]->transform()->parent(), bar->transform());
  }
  struct Case {
    int wins;
    float fill;
    std::vector<std::string> looks;
  };
  // The first stage lies at the left end, so the fill is (wins - 1) / (5 - 1): three wins give 2 /
  // 4 = 0.5, and both zero and one win leave the bar empty. The C marker sits on the latest stage
  // reached and on no other.
  const Case cases[] = {
      {0, 0.0f, {"--D.", "--D.", "--D.", "--D.", "--D."}},
      {1, 0.0f, {"AC-1", "--D.", "--D.", "--D.", "--D."}},
      {3, 0.5f, {"A--1", "A--2", "AC-3", "--D.", "--D."}},
      {5, 1.0f, {"A--1", "A--2", "A--3", "A--4", "AC-5"}},
  };
  for (const Case& c : cases) {
    player->arenaData->winCount = c.wins;
    // CreateStage is called again for each case to show that it reuses the stages it has instead
    // of adding five more.
    bar->CreateStage(config->arenaConfig);
    bar->SetProgress(*player->arenaData, config->arenaConfig);
    EXPECT_EQ(bar->m_ListStage.size(), 5u) << "made once";
    EXPECT_FLOAT_EQ(bar->m_Progress->fillAmount, c.fill) << c.wins << " wins";
    EXPECT_EQ(Looks(), c.looks) << c.wins << " wins";
  }
}

TEST_F(ArenaViewsTest, ASingleStageSitsInTheMiddleAndFillsWithTheOneWin) {
  // One stage leaves no gaps to divide the width by, so this count needs its own rule: the stage
  // moves from the template's -320 to the centre, and the fill equals the wins. The count is
  // changed before CreateStage because that call reads it.
  config->arenaConfig.winCount = 1;
  bar->CreateStage(config->arenaConfig);
  ASSERT_EQ(bar->m_ListStage.size(), 1u);
  EXPECT_FLOAT_EQ(
      bar->m_ListStage[0]->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition.x, 0.0f);
  for (int wins : {0, 1}) {
    player->arenaData->winCount = wins;
    bar->SetProgress(*player->arenaData, config->arenaConfig);
    EXPECT_FLOAT_EQ(bar->m_Progress->fillAmount, static_cast<float>(wins));
  }
}

TEST_F(ArenaViewsTest, ACellShowsItsOpponentAndABeatenOneHasNoBattleButton) {
  auto& scene = backend.scene();
  scene.BeginBuild();
  auto* go = scene.CreateGameObject("Cell");
  auto* cell = go->AddComponent<Tarsk::SelectGangCell>();
  cell->m_TxtName = scene.CreateGameObject("Name", go->transform())->AddComponent<engine::Text>();
  cell->m_TxtLevel = scene.CreateGameObject("Level", go->transform())->AddComponent<engine::Text>();
  cell->m_Flag = scene.CreateGameObject("Flag", go->transform())->AddComponent<engine::Image>();
  cell->btnBattle = scene.CreateGameObject("Battle", go->transform())->AddComponent<engine::Button>();
  cell->m_Won = scene.CreateGameObject("Won", go->transform());
  // The badge's reward object is the badge itself, so hiding the reward hides the whole badge, its
  // amount text included.
  auto badge = [&](const char* name) {
    auto* b = scene.CreateGameObject(name, go->transform())->AddComponent<Tarsk::RewardUI>();
    b->reward = b->gameObject();
    b->txtAmount = scene.CreateGameObject("Amount", b->transform())->AddComponent<engine::Text>();
    return b;
  };
  cell->m_Coin = badge("Coin");
  cell->m_Card1 = badge("Card1");
  cell->m_Card2 = badge("Card2");
  scene.EndBuild();

  // The values are positional: 37 is the level, false the win flag and the last one, 250000, the
  // gold that the coin badge shortens to +250K.
  Tarsk::ArenaShipData opponent{"Anne Bonny", "SE",  Tarsk::ArenaShipPower::Strong, 37, false, 40,
                                500,          250000};
  cell->SetCell(opponent, config->arenaConfig);
  EXPECT_EQ(cell->m_TxtName->text, "Anne Bonny") << "as stored";
  EXPECT_EQ(cell->m_TxtLevel->text, "37");
  EXPECT_EQ(cell->m_Flag->sprite, "flag_se");
  EXPECT_TRUE(cell->m_Coin->gameObject()->activeSelf());
  EXPECT_EQ(cell->m_Coin->txtAmount->text, "+250K");
  // An arena opponent gives no cards. Their badges are hidden, yet their amount is still written
  // as 0, so no old number is left in them.
  for (auto* card : {cell->m_Card1.Get(), cell->m_Card2.Get()}) {
    EXPECT_FALSE(card->gameObject()->activeSelf());
    EXPECT_EQ(card->txtAmount->text, "0");
  }
  EXPECT_TRUE(cell->btnBattle->gameObject()->activeSelf());
  EXPECT_FALSE(cell->m_Won->activeSelf());
  // The same cell is filled a second time, so SetCell has to switch both objects and cannot count
  // on their starting state.
  opponent.win = true;
  cell->SetCell(opponent, config->arenaConfig);
  EXPECT_FALSE(cell->btnBattle->gameObject()->activeSelf());
  EXPECT_TRUE(cell->m_Won->activeSelf());
}

TEST_F(ArenaViewsTest, TheGiftShakesAndSwellsInALoopOfOnePointOneSecondsOnlyWhileItCanBeOpened) {
  auto& scene = backend.scene();
  scene.BeginBuild();
  auto* go = scene.CreateGameObject("Popup");
  auto* popup = go->AddComponent<Tarsk::ArenaPopup>();
  auto* closed = scene.CreateGameObject("GiftClose", go->transform());
  auto* rect = closed->AddComponent<engine::RectTransform>();
  rect->anchoredPosition = {370.0f, -250.0f};
  popup->giftClose = closed;
  popup->giftOpen = scene.CreateGameObject("GiftOpen", go->transform());
  scene.EndBuild();
  backend.StepFrame();

  popup->DoShakeOpen(true);
  ASSERT_TRUE(popup->isGiftShaking());
  float moved = 0.0f;
  // Fifteen frames make the 0.25 s from which `at` starts below, at 60 frames a second. The
  // largest distance is kept because a shake can pass through its home position on any single
  // frame.
  for (int i = 0; i < 15; ++i) {
    backend.StepFrame();
    moved = std::max(moved, glm::length(rect->anchoredPosition - engine::Vector2(370.0f, -250.0f)));
  }
  EXPECT_GT(moved, 1.0f) << "it shakes on the screen";
  // The factor leaves room for a diagonal offset: 10 on both axes is a distance of about 14.1.
  EXPECT_LE(moved, 10.0f * 1.5f) << "within its strength";
  struct Step {
    float until;
    float scale;
  };
  // Up to 1.1 by half a second, back to 1 by one second, a tenth of rest, and again.
  float at = 0.25f;
  // `until` is measured from the start of the tween, while StepSeconds takes a difference, hence
  // s.until - at. One round lasts 1.1 s, so the second peak comes at 1.1 + 0.5 = 1.6 s and the
  // second return at 1.1 + 1.0 = 2.1 s.
  for (const Step& s : {Step{0.5f, 1.1f}, Step{1.0f, 1.0f}, Step{1.6f, 1.1f}, Step{2.1f, 1.0f}}) {
    backend.StepSeconds(s.until - at);
    at = s.until;
    EXPECT_NEAR(closed->transform()->localScale().x, s.scale, 0.012f) << "at " << s.until << " s";
  }
  popup->DoShakeOpen(false);
  EXPECT_FALSE(popup->isGiftShaking());
  EXPECT_FLOAT_EQ(closed->transform()->localScale().x, 1.0f);
  EXPECT_EQ(rect->anchoredPosition, engine::Vector2(370.0f, -250.0f)) << "back in its place";
  // Another second passes to show that no leftover tween moves the gift after the stop.
  backend.StepSeconds(1.0f);
  EXPECT_EQ(rect->anchoredPosition, engine::Vector2(370.0f, -250.0f));

  popup->SetActiveGift(true);
  EXPECT_TRUE(popup->giftOpen->activeSelf());
  EXPECT_FALSE(closed->activeSelf());
}

}  // namespace
