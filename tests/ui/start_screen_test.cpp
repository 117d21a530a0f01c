/*
 * Lays out the start screen and the root UI group on a headless canvas and checks button states,
 * positions, visibility by level and the fight button's swell. The fixture puts new Game and
 * PlayerSecret records into Pool, so a test steers the views by changing fields of game and player
 * and then calling a method. Helpers build the object tree and set each reference by hand. The
 * swell test advances time through backend.StepSeconds, so its checks fall at fixed moments.
 * UIGroupStartTest extends the same fixture with the root group, its health bars and two texts.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "framework/base_behaviour.hpp"
#include "framework/pool.hpp"
#include "platform/backend/headless_backend.hpp"
#include "platform/core/game_object.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_scaler.hpp"
#include "platform/ui/rect_transform.hpp"
#include "ui/group_init_bottom_button.hpp"
#include "ui/group_init_level_new.hpp"
#include "ui/ui_group.hpp"

using namespace Tarsk;

namespace {

// The records the views read, fresh for each test, and a 1080x1920 canvas to lay out on.
class StartScreenTest : public ::testing::Test {
 protected:
  StartScreenTest() {
    // Pool and the find cache are static, so they are emptied before anything is built; otherwise
    // entries left by an earlier test could be met in this one.
    Pool::Clear();
    BaseBehaviour::ClearFindCache();
    game = std::make_shared<Tarsk::Game>();
    player = std::make_shared<PlayerSecret>();
    Pool::Set(game);
    Pool::Set(player);
    canvas = scene().CreateGameObject("Canvas");
    canvas->AddComponent<engine::RectTransform>()->StretchToParent();
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>()->referenceResolution = {1080.0f, 1920.0f};
  }
  ~StartScreenTest() override { Pool::Clear(); }

  engine::Scene& scene() { return backend.scene(); }

  engine::GameObject* Child(const char* name, engine::Transform* parent) {
    return scene().CreateGameObject(name, parent);
  }

  engine::RectTransform* Rect(const char* name, engine::Transform* parent, engine::Vector2 anchor, float y) {
    auto* rect = Child(name, parent)->AddComponent<engine::RectTransform>();
    // Both anchors are the same point, so the size comes from sizeDelta alone and anchoredPosition
    // is the offset from that point.
    rect->anchorMin = rect->anchorMax = anchor;
    rect->anchoredPosition = {0.0f, y};
    return rect;
  }

  GroupInitBottomButton* BottomButton(const char* name, engine::Transform* parent) {
    auto* go = Child(name, parent);
    auto* b = go->AddComponent<GroupInitBottomButton>();
    b->button = go->AddComponent<engine::Button>();
    b->iconButton = Child("Icon", go->transform());
    b->iconButtonWatchAds = Child("IconAds", go->transform());
    b->iconButtonDisable = Child("IconDisable", go->transform());
    return b;
  }

  GroupInitLevelNew* StartGroup() {
    auto* go = Child("GroupInitLevelNew", canvas->transform());
    go->AddComponent<engine::RectTransform>()->StretchToParent();
    auto* group = go->AddComponent<GroupInitLevelNew>();
    auto* fight = Child("Fight", go->transform());
    fight->AddComponent<engine::RectTransform>();
    group->buttonFight = fight->AddComponent<engine::Button>();
    group->bottom = Rect("Bottom", go->transform(), {0.5f, 0.0f}, 0.0f);
    group->buttonShop = BottomButton("Shop", group->bottom->transform());
    group->buttonBuyCard = BottomButton("BuyCard", group->bottom->transform());
    group->buttonShipCollectionMenu = BottomButton("Menu", group->bottom->transform());
    group->buttonShipCollectionMiddle = Child("Middle", go->transform())->AddComponent<engine::Button>();
    group->bannerWhite = Rect("BannerWhite", go->transform(), {0.5f, 0.0f}, 0.0f);
    // The group is handed out hidden, so the first Show in a test has to activate it. Tests that
    // need it visible without Show activate it themselves.
    go->SetActive(false);
    return group;
  }

  engine::HeadlessBackend backend;
  std::shared_ptr<Tarsk::Game> game;
  std::shared_ptr<PlayerSecret> player;
  engine::GameObject* canvas = nullptr;
};

TEST_F(StartScreenTest, ABottomButtonLooksPressablePressableForAnAdOrLocked) {
  GroupInitBottomButton* b = BottomButton("Button", canvas->transform());
  struct Case {
    bool enable, watchAds;
    bool interactable, icon, iconAds, iconDisable;
  };
  // The flags are independent: with both set, the plain and the ad icon show together. An ad alone
  // is enough to keep the button pressable, and the locked icon appears only in the row with
  // neither flag.
  const Case cases[] = {
      {true, false, true, true, false, false},
      {false, true, true, false, true, false},
      {true, true, true, true, true, false},
      {false, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.enable ? "enabled" : "disabled") + (c.watchAds ? ", with ad" : ""));
    b->EnableButton(c.enable, c.watchAds);
    EXPECT_EQ(b->button->interactable(), c.interactable);
    EXPECT_EQ(b->iconButton->activeSelf(), c.icon);
    EXPECT_EQ(b->iconButtonWatchAds->activeSelf(), c.iconAds);
    EXPECT_EQ(b->iconButtonDisable->activeSelf(), c.iconDisable);
  }
}

TEST_F(StartScreenTest, TheBannerMovesTheBarByItsFullSizeAndTheFillerStopsAt400) {
  GroupInitLevelNew* group = StartGroup();
  // A value other than zero, so that replacing the whole position instead of only y would be
  // noticed.
  group->bottom->anchoredPosition.x = 12.0f;
  group->bannerWhite->sizeDelta.x = 1080.0f;
  struct Case {
    float size, barY, fillHeight;
  };
  // The bar takes the size as it is, while the filler's height is held between 0 and 400. A size
  // of 650 gives 650 and 400; a size of -20 gives -20 and 0.
  for (const Case& c : {Case{120.0f, 120.0f, 120.0f}, Case{400.0f, 400.0f, 400.0f},
                        Case{650.0f, 650.0f, 400.0f}, Case{-20.0f, -20.0f, 0.0f}}) {
    SCOPED_TRACE(c.size);
    group->SetBannerAdsSize(c.size);
    EXPECT_FLOAT_EQ(group->bottom->anchoredPosition.y, c.barY);
    EXPECT_FLOAT_EQ(group->bottom->anchoredPosition.x, 12.0f) << "x unchanged";
    EXPECT_FLOAT_EQ(group->bannerWhite->rect().height, c.fillHeight);
    EXPECT_FLOAT_EQ(group->bannerWhite->rect().width, 1080.0f) << "width unchanged";
  }
}

TEST_F(StartScreenTest, TheBottomBarAndTheMiddleButtonWaitForLevel2) {
  GroupInitLevelNew* group = StartGroup();
  struct Case {
    int level;
    bool hybrid;
    bool bottom, middle;
  };
  // From level 2 on one of the two shows: the bar without the hybrid setting, the middle button
  // with it. One group goes through all the rows, so Show must also hide what an earlier row
  // showed, as when the bar goes away between the two level 2 rows.
  for (const Case& c :
       {Case{0, false, false, false}, Case{1, false, false, false}, Case{1, true, false, false},
        Case{2, false, true, false}, Case{2, true, false, true}, Case{7, true, false, true}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.hybrid ? " hybrid" : ""));
    player->levelGame = c.level;
    game->isHaveHybridCollection = c.hybrid;
    group->Show();
    EXPECT_TRUE(group->gameObject()->activeSelf());
    EXPECT_EQ(group->bottom->gameObject()->activeSelf(), c.bottom);
    EXPECT_EQ(group->buttonShipCollectionMiddle->gameObject()->activeSelf(), c.middle);
    EXPECT_FALSE(group->buttonShop->button->interactable()) << "the shop stays shut";
    EXPECT_TRUE(group->buttonShop->iconButtonDisable->activeSelf());
    // A button's own state is separate from the visibility of the bar above it, so this holds in
    // the rows with the bar hidden too.
    EXPECT_TRUE(group->buttonShipCollectionMenu->button->interactable());
  }
}

TEST_F(StartScreenTest, EachFightEffectRestartsOneEndlessSwellFromScale1) {
  GroupInitLevelNew* group = StartGroup();
  group->gameObject()->SetActive(true);
  engine::Transform* fight = group->buttonFight->transform();
  auto scale = [&] { return fight->localScale().x; };
  group->StartButtonFightEffect();
  // The count is taken with one swell already running, so an equal count after the restart means
  // the old one was replaced.
  const int running = engine::tween::ActiveCount();
  backend.StepSeconds(0.5f);
  EXPECT_NEAR(scale(), 1.1f, 0.01f) << "swollen after half a second";
  backend.StepSeconds(0.5f);
  EXPECT_NEAR(scale(), 1.0f, 0.01f) << "and back (yoyo)";
  backend.StepSeconds(0.3f);
  // This is 0.3 s into the second swell. With the in-quad curve over 0.5 s the scale is about 1 +
  // 0.1 * 0.6 * 0.6 = 1.036, so the restart below happens in mid-swell and has a real change to
  // undo.
  EXPECT_GT(scale(), 1.0f);
  EXPECT_LT(scale(), 1.1f);
  group->StartButtonFightEffect();
  EXPECT_FLOAT_EQ(scale(), 1.0f) << "a restart begins at scale 1";
  EXPECT_EQ(engine::tween::ActiveCount(), running) << "the old swell is gone, not stacked";
  // In-quad: slow first, so halfway in time it has swollen only a quarter of the way.
  backend.StepSeconds(0.25f);
  // 0.25 s of 0.5 s is half the time; squared that is 0.25, and 1 + 0.1 * 0.25 = 1.025.
  EXPECT_NEAR(scale(), 1.025f, 0.005f);
  // At one second for a swell and its return, this runs through thirty more rounds, enough to
  // outlast a small fixed number of loops.
  backend.StepSeconds(30.0f);
  EXPECT_TRUE(engine::tween::IsTweening(fight)) << "it never ends";
}

// The root group's start steps on a bare canvas: the bars sit in the middle, the level and
// the reward line above them.
class UIGroupStartTest : public StartScreenTest {
 protected:
  UIGroupStartTest() {
    // The base constructor has already run, so the canvas and the records in Pool are there before
    // the group is added.
    ui = canvas->AddComponent<UIGroup>();
    auto* bars = Child("HealthBars", canvas->transform());
    bars->AddComponent<engine::RectTransform>()->anchoredPosition = {0.0f, 450.0f};
    ui->healthBarUI = bars->AddComponent<HealthBarUI>();
    auto text = [&](const char* name, float y) {
      auto* go = Child(name, canvas->transform());
      go->AddComponent<engine::RectTransform>()->anchoredPosition = {0.0f, y};
      return go->AddComponent<engine::Text>();
    };
    ui->textLevel = text("TextLevel", 700.0f);
    ui->textGoldCollect = text("TextGoldCollect", 600.0f);
  }

  // Gives the offset from the anchor, not the position on the screen. The component's object must
  // have a RectTransform, because the result of the lookup is used without a check.
  float Y(const engine::Component* c) const {
    return c->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition.y;
  }

  UIGroup* ui = nullptr;
};

TEST_F(UIGroupStartTest, TheHealthBarClimbs70AtATimeUntilItIsAt590) {
  game->isHaveHpBarUI = true;
  struct Step {
    float bar, level, gold;
  };
  // From 450 the first two calls lead to 520 and 590. At 590 the bar is no longer below the limit,
  // so the third call moves nothing. Both texts go along by the same 70: the level from 700 to 770
  // and 840, the gold line from 600 to 670 and 740.
  for (const Step& s :
       {Step{520.0f, 770.0f, 670.0f}, Step{590.0f, 840.0f, 740.0f}, Step{590.0f, 840.0f, 740.0f}}) {
    ui->CheckShowHealthBar();
    EXPECT_FLOAT_EQ(Y(ui->healthBarUI.Get()), s.bar);
    EXPECT_FLOAT_EQ(Y(ui->textLevel.Get()), s.level);
    EXPECT_FLOAT_EQ(Y(ui->textGoldCollect.Get()), s.gold);
  }
}

TEST_F(UIGroupStartTest, TheHealthBarsHeightIsMeasuredFromTheMiddleOfTheScreen) {
  game->isHaveHpBarUI = true;
  auto* rect = ui->healthBarUI->gameObject()->GetComponent<engine::RectTransform>();
  rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};  // the top edge, 960 above the middle
  rect->anchoredPosition.y = -450.0f;
  EXPECT_FLOAT_EQ(rect->localPosition().y, 510.0f);
  // Measured from the middle the bar goes from 510 to 580 and 650, which is -450 to -380 and -310
  // from its anchor. Comparing the anchored value with 590 would let the third call move it again,
  // to -240.
  ui->CheckShowHealthBar();
  ui->CheckShowHealthBar();
  ui->CheckShowHealthBar();
  EXPECT_FLOAT_EQ(rect->anchoredPosition.y, -310.0f) << "two steps: 580 is still below 590, 650 is not";
}

TEST_F(UIGroupStartTest, WithoutTheHudBarsNothingMoves) {
  // The setting isHaveHpBarUI is left at its default here, and the test relies on that default
  // being off.
  ui->CheckShowHealthBar();
  EXPECT_FLOAT_EQ(Y(ui->healthBarUI.Get()), 450.0f);
  EXPECT_FLOAT_EQ(Y(ui->textLevel.Get()), 700.0f);
}

TEST_F(UIGroupStartTest, TheStartScreenGroupIsFoundBelowTheRootEvenWhileHidden) {
  GroupInitLevelNew* group = StartGroup();
  ASSERT_FALSE(group->gameObject()->activeSelf());
  // The lookup has to reach inactive objects, since the group is still hidden at this point.
  EXPECT_EQ(ui->GetGroupInitLevelNew(), group);
  // Shown first, so that HideStart has something to change.
  group->gameObject()->SetActive(true);
  ui->HideStart();
  EXPECT_FALSE(group->gameObject()->activeSelf());
}

}  // namespace
