/*
 * Checks how hits and heals travel from HitPoint to everything that shows them: its own bar and
 * number, the rising damage texts, and the event that a HUD listens to. The fixture builds an
 * event controller with a recording listener, one HP bar and one separate HUD bar; tests then hit
 * or heal, step time and compare hp, event and picture. Hp and the event change within the call,
 * while the bar catches up over time. A plain test at the end covers the use count of Skill.
 */
#include "battle/hit_point.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "battle/health_bar_ui.hpp"
#include "battle/health_bar_ui_info.hpp"
#include "battle/skill.hpp"
#include "data/config/game_config.hpp"
#include "framework/base_controller.hpp"
#include "framework/controllers.hpp"
#include "framework/event_controller.hpp"
#include "framework/pool.hpp"
#include "platform/backend/headless_backend.hpp"
#include "platform/log/log.hpp"
#include "platform/ui/rect_transform.hpp"

using namespace Tarsk;

namespace {

// Hears the HP-bar updates the way the UI controller does.
class BarListener : public BaseController, public IController, public IEventListener {
  ENGINE_COMPONENT(BarListener)
 public:
  std::vector<HealthBarUIInfo> heard;
  // Left empty because the tests hold the listener by pointer and do not look it up through
  // Controllers.
  void LocateController() override {}
  void OnEventRaise(std::string_view e, const EventParam& p) override {
    if (e != EventList::GamePlay::ON_UPDATE_HP_BAR) return;
    if (auto info = EventParam::Get<HealthBarUIInfo>(p.p0)) heard.push_back(*info);
  }
};

class HitPointTest : public ::testing::Test {
 protected:
  HitPointTest() {
    engine::Log::SetConsoleEcho(false);
    // These three hold static state that outlives a test. They are cleared here before the scene
    // is built and again in the destructor, whose body runs while the backend and its objects
    // still exist.
    EventController::ResetStatics();
    Controllers::Clear();
    Pool::Clear();
    Pool::Set(std::make_shared<GameConfig>());  // ship-info scale 1
    auto& scene = backend.scene();
    scene.BeginBuild();
    auto* root = scene.CreateGameObject("EventController");
    root->AddComponent<EventController>();
    listener = scene.CreateGameObject("Listener", root->transform())->AddComponent<BarListener>();

    auto* barObject = scene.CreateGameObject("HpBar");
    hit = barObject->AddComponent<HitPoint>();
    bar = scene.CreateGameObject("Fill", barObject->transform())->transform();
    number = scene.CreateGameObject("Number", barObject->transform())->AddComponent<engine::Text>();
    auto* textObject = scene.CreateGameObject("DamageText", barObject->transform());
    textObject->AddComponent<engine::RectTransform>()->anchoredPosition = {7.0f, 0.0f};
    auto* text = textObject->AddComponent<engine::Text>();
    textObject->SetActive(false);
    hit->textDamageTaken = text;
    hit->textCurrentHP = number;
    hit->renderCurrentHP = bar;

    auto* hud = scene.CreateGameObject("Hud");
    healthBarUI = hud->AddComponent<HealthBarUI>();
    auto* fill = scene.CreateGameObject("EnemyFill", hud->transform())->AddComponent<engine::Image>();
    auto* label = scene.CreateGameObject("EnemyLabel", hud->transform())->AddComponent<engine::Text>();
    healthBarUI->enemies.progress = fill;
    healthBarUI->enemies.txtHealth = label;
    scene.EndBuild();
    backend.StepFrame();
  }
  ~HitPointTest() override {
    EventController::ResetStatics();
    Controllers::Clear();
    Pool::Clear();
  }

  void Seconds(float s) { backend.StepSeconds(s); }
  // Call it after a first hit: front() on an empty list is undefined behaviour.
  engine::Text* FirstText() { return hit->damageTexts().front().Get(); }

  engine::HeadlessBackend backend;
  BarListener* listener = nullptr;
  HitPoint* hit = nullptr;
  engine::Transform* bar = nullptr;
  engine::Text* number = nullptr;
  HealthBarUI* healthBarUI = nullptr;
};

TEST_F(HitPointTest, AnOverkillHitClampsWhatTheHudHearsButShowsTheWholeHit) {
  hit->SetHpInfo(200);
  EXPECT_EQ(number->text, "200");
  // The flags after the damage are, in order, whether the ally side is hit, whether the text rises
  // and fades, and whether a revive follows.
  hit->TakeDamage(Damage(100, DamageType::Normal), false, true, false);
  // Two seconds let the first hit's bar run and text finish, so the next hit takes the same text
  // again and FirstText() finds it.
  Seconds(2.0f);
  listener->heard.clear();

  // 100 of 200 HP are left, so hp, the event and the duration use 100 instead of 150: 2 * 100 /
  // 200 = 1 s. The text alone shows the full hit.
  const float duration = hit->TakeDamage(Damage(150, DamageType::Normal), false, true, false);
  EXPECT_EQ(hit->hp, 0);
  EXPECT_EQ(hit->damage, 100);
  EXPECT_FLOAT_EQ(duration, 2.0f * 100.0f / 200.0f);
  ASSERT_EQ(listener->heard.size(), 1u);
  EXPECT_EQ(listener->heard[0].damageValue, 100);
  EXPECT_FALSE(listener->heard[0].isAlly);
  EXPECT_EQ(FirstText()->text, "-150");
  EXPECT_TRUE(hit->gameObject()->activeSelf());
  Seconds(duration + 0.1f);
  EXPECT_FLOAT_EQ(bar->localScale().x, 0.0f);
  EXPECT_FALSE(hit->gameObject()->activeSelf()) << "the bar goes once it has emptied";

  listener->heard.clear();
  EXPECT_EQ(hit->TakeDamage(Damage(10, DamageType::Normal), false, true, false), 0.0f);
  EXPECT_TRUE(listener->heard.empty()) << "a dead ship hears nothing more";
}

TEST_F(HitPointTest, AShipAboutToBeRevivedKeepsItsBar) {
  hit->SetHpInfo(100);
  hit->TakeDamage(Damage(100, DamageType::Normal), false, false, true);
  Seconds(3.0f);
  EXPECT_TRUE(hit->gameObject()->activeSelf());
  // The last two arguments are the fill time of 1 s and the delay of 2 s. The event goes out at
  // once, with the heal as negative damage, while the bar still stands at 0 after 1.5 s and
  // reaches 50 / 100 by 3.5 s.
  hit->HealRevive(false, 50, nullptr, 1.0f, 2.0f);
  EXPECT_EQ(listener->heard.back().damageValue, -50);
  Seconds(1.5f);
  EXPECT_FLOAT_EQ(bar->localScale().x, 0.0f) << "the revive waits its delay";
  Seconds(2.0f);
  EXPECT_FLOAT_EQ(bar->localScale().x, 0.5f);
  EXPECT_EQ(number->text, "50");
}

TEST_F(HitPointTest, MissesAndBlocksTakeNoTime) {
  struct Case {
    DamageType type;
    const char* text;
  };
  for (const Case& c : {Case{DamageType::Miss, "MISS"}, Case{DamageType::Blocked, "BLOCKED"}}) {
    hit->SetHpInfo(100);
    listener->heard.clear();
    EXPECT_EQ(hit->TakeDamage(Damage(0, c.type), true, true, false), 0.0f);
    ASSERT_EQ(listener->heard.size(), 1u);
    EXPECT_EQ(listener->heard[0].damageValue, 0);
    EXPECT_EQ(listener->heard[0].duration, 0.0f);
    EXPECT_TRUE(listener->heard[0].isAlly);
    bool shown = false;
    // Looks through the whole list, since the text in use need not be the first one.
    for (auto& t : hit->damageTexts()) shown |= t->gameObject()->activeSelf() && t->text == c.text;
    EXPECT_TRUE(shown) << c.text;
    Seconds(3.0f);
  }
}

TEST_F(HitPointTest, ASecondHitTakesOverTheBarFromWhereItIs) {
  hit->SetHpInfo(100);
  hit->TakeDamage(Damage(50, DamageType::Normal), false, true, false);  // 1 s to 0.5
  Seconds(0.3f);
  const float midway = bar->localScale().x;
  EXPECT_LT(midway, 1.0f);
  EXPECT_GT(midway, 0.5f);
  // The new run must replace the old one and start at the present scale. Starting from the first
  // hit's end value of 0.5 would make the bar skip, and two runs at once would both write the
  // scale.
  hit->TakeDamage(Damage(25, DamageType::Normal), false, true, false);  // 0.5 s to 0.25
  backend.StepFrame();
  EXPECT_LE(bar->localScale().x, midway) << "no jump back to full";
  EXPECT_GT(bar->localScale().x, 0.25f);
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(bar->localScale().x, 0.25f);
  EXPECT_EQ(number->text, "25");
}

TEST_F(HitPointTest, DamageTextsAreReusedOnceTheyHaveRisen) {
  hit->SetHpInfo(1000);
  // No frame passes between the hits, so no earlier text is free and each hit needs its own.
  for (int i = 0; i < 3; ++i) hit->TakeDamage(Damage(10, DamageType::Normal), false, true, false);
  EXPECT_EQ(hit->damageTexts().size(), 3u) << "three texts rise at once";
  auto* rect = FirstText()->gameObject()->GetComponent<engine::RectTransform>();
  EXPECT_FLOAT_EQ(rect->anchoredPosition.y, HitPoint::kTextStartY);
  // The x of 7 was set on the template text, so only the height is animated and the sideways place
  // is kept.
  EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 7.0f);
  Seconds(0.5f);
  EXPECT_GT(rect->anchoredPosition.y, HitPoint::kTextStartY);
  Seconds(2.0f);
  for (auto& t : hit->damageTexts()) EXPECT_FALSE(t->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(FirstText()->alpha(), 0.0f);
  // With all three texts idle the first is taken again and the list does not grow. The fade left
  // its alpha at 0, which has to be put back to 1 or the number would be invisible.
  hit->TakeDamage(Damage(10, DamageType::Normal), false, true, false);
  EXPECT_EQ(hit->damageTexts().size(), 3u);
  EXPECT_FLOAT_EQ(FirstText()->alpha(), 1.0f);

  // Without the effect a text stays where it was put.
  Seconds(3.0f);
  hit->TakeDamage(Damage(10, DamageType::Normal), false, false, false);
  Seconds(3.0f);
  EXPECT_TRUE(FirstText()->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(rect->anchoredPosition.y, HitPoint::kTextStartY);
}

TEST_F(HitPointTest, HealsRefillTheBarAndMayPassTheMaximum) {
  hit->SetHpInfo(100);
  listener->heard.clear();
  // At full HP there is nothing to refill, yet the event still goes out, with value and duration
  // both 0.
  hit->HealMaxHp(true, nullptr);
  EXPECT_EQ(listener->heard.back().damageValue, 0);
  EXPECT_EQ(listener->heard.back().duration, 0.0f);

  hit->TakeDamage(Damage(60, DamageType::Normal), true, false, false);
  Seconds(2.0f);
  bool done = false;
  // 60 of 100 HP are missing, so the refill takes 2 * 0.6 = 1.2 s and the callback has run by 1.3
  // s.
  hit->HealMaxHp(true, [&] { done = true; });
  EXPECT_EQ(listener->heard.back().damageValue, -60);
  EXPECT_FLOAT_EQ(listener->heard.back().duration, 2.0f * 0.6f);
  Seconds(1.3f);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(bar->localScale().x, 1.0f);

  // Heal does not stop at the maximum: 100 + 30 gives 130, and the bar grows to 1.3 times its full
  // width.
  hit->Heal(true, 30, nullptr, 0.5f, 0.0f);
  EXPECT_EQ(hit->hp, 130);
  EXPECT_EQ(listener->heard.back().damageValue, -30);
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(bar->localScale().x, 1.3f);
}

TEST_F(HitPointTest, TheEnemyHudBarStandsForTheWholeGroup) {
  healthBarUI->InitHealthBar(false, 300);
  EXPECT_EQ(healthBarUI->enemies.txtHealth->text, "300/300");
  healthBarUI->UpdateHealthBar({false, 100, 0.5f});
  Seconds(0.6f);
  EXPECT_NEAR(healthBarUI->enemies.progress->fillAmount, 200.0f / 300.0f, 1e-5f);
  EXPECT_EQ(healthBarUI->enemies.txtHealth->text, "200/300");
  // The group's HP stops at 0 instead of going to 200 - 500 = -300. That matters for the next
  // update, where a negative value heals: 0 + 150 shows 150/300.
  healthBarUI->UpdateHealthBar({false, 500, 0.2f});
  Seconds(0.3f);
  EXPECT_EQ(healthBarUI->enemies.curHp, 0);
  EXPECT_EQ(healthBarUI->enemies.txtHealth->text, "0/300");
  healthBarUI->UpdateHealthBar({false, -150, 0.2f});
  Seconds(0.3f);
  EXPECT_EQ(healthBarUI->enemies.txtHealth->text, "150/300");
}

TEST(SkillTest, UsesRunOutAndRefill) {
  int activations = 0;
  Skill s(2);
  s.onActivate = [&] { ++activations; };
  s.Activate();
  EXPECT_TRUE(s.isActive);
  s.UseDone();
  s.Activate();
  s.Activate();  // none left
  EXPECT_EQ(activations, 2);
  EXPECT_FALSE(s.IsCanUse());
  // Setting the maximum also refills the uses, even though the second activation was never closed
  // with UseDone.
  s.SetMaxCanUse(1);
  EXPECT_TRUE(s.IsCanUse());
  EXPECT_EQ(s.maxCanUse, 1);
}

}  // namespace
