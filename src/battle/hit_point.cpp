/*
 * Keeps a ship's hit points and makes the bar, the number and the rising damage texts follow them.
 * A hit or heal changes hp at once; TweenBar then moves the drawn bar towards the new ratio, and
 * its completion writes the exact number. TakeDamage, HealMaxHp and Heal share m_TweenHPBar, so
 * each kills the animation before it, and that one's completion callback goes with it. Each change
 * is reported through Announce as the update starts, not when the bar arrives.
 */
#include "battle/hit_point.hpp"

#include <cmath>
#include <string>

#include "battle/health_bar_ui_info.hpp"
#include "data/config/game_config.hpp"
#include "framework/base_controller.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "framework/utils/string_helper.hpp"
#include "platform/core/game_object.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/rect_transform.hpp"

namespace Tarsk {

namespace tw = engine::tween;

float HitPoint::ShipInfoScale() {
  const GameConfig* config = BaseController::Config();
  return config ? config->designTweenScale.shipInfo : 1.0f;
}

// The copy constructor leaves out the text pool and the tweens, so a clone fills its own pool from
// the text remapped here.
void HitPoint::OnCloned(const engine::CloneMap& map) {
  textDamageTaken = map.Remap(textDamageTaken);
  textCurrentHP = map.Remap(textCurrentHP);
  renderCurrentHP = map.Remap(renderCurrentHP);
}

void HitPoint::ShowCurrentHpNumber(int value) {
  if (engine::Text* t = textCurrentHP.Get()) StringHelper::SetNumber(t->text, value);
}

// Without a bar sprite the stored ratio stands in, so callers still get a usable start value.
float HitPoint::CurrentBarRatio() const {
  const engine::Transform* bar = renderCurrentHP.Get();
  return bar ? bar->localScale().x : Ratio();
}

void HitPoint::SetCurrentBarHP(float ratio) {
  if (engine::Transform* bar = renderCurrentHP.Get()) {
    engine::Vector3 s = bar->localScale();
    s.x = ratio;
    bar->set_localScale(s);
  }
  // Rounded down while the bar moves: 150 points at ratio 0.25 give 37.5 and show 37. Float
  // rounding can also land one short of hp, which is why the tweens write hp itself when they
  // complete.
  ShowCurrentHpNumber(static_cast<int>(std::floor(static_cast<float>(maxHP) * ratio)));
}

void HitPoint::SetHpInfo(int newMaxHP) {
  hp = maxHP = newMaxHP;
  SetCurrentBarHP(1.0f);
  ShowCurrentHpNumber(hp);
}

void HitPoint::ShowHpBar(bool isShow) {
  gameObject()->SetActive(isShow);
  for (auto& t : m_ListTextDamageTaken)
    if (engine::Text* text = t.Get()) text->gameObject()->SetActive(false);
}

// A text is free when its own object is inactive. The caller must activate the one it gets, or the
// next call hands out the same text again. The first call puts the template itself into the pool.
engine::Text* HitPoint::TakeFreeDamageText() {
  if (m_ListTextDamageTaken.empty() && textDamageTaken) m_ListTextDamageTaken.emplace_back(textDamageTaken);
  for (auto& t : m_ListTextDamageTaken)
    if (engine::Text* text = t.Get(); text && !text->gameObject()->activeSelf()) return text;
  engine::Text* tmpl = textDamageTaken.Get();
  if (!tmpl) return nullptr;
  // Every text is busy rising: the pool grows by one.
  engine::GameObject* copy = gameObject()->scene()->Instantiate(*tmpl->gameObject(), transform());
  engine::Text* text = copy->GetComponent<engine::Text>();
  if (text) m_ListTextDamageTaken.emplace_back(text);
  return text;
}

// The start is read from the drawn bar and not from hp, which the callers have already changed; a
// hit during a running animation therefore goes on from where the bar stands.
engine::Tween HitPoint::TweenBar(float to, float duration) {
  engine::Ref<HitPoint> self(this);
  return tw::To([self] { return self ? self->CurrentBarRatio() : 0.0f; },
                [self](float r) {
                  if (self) self->SetCurrentBarHP(r);
                },
                to, duration)
      .SetLink(engine::Ref<engine::Object>(this));
}

void HitPoint::Announce(bool isAlly, int damageValue, float duration) {
  EventController::RaiseEvent(
      EventList::GamePlay::ON_UPDATE_HP_BAR,
      EventParam(this, BoxedRecord::Of(HealthBarUIInfo{isAlly, damageValue, duration})));
}

float HitPoint::TakeDamage(const Damage& dmg, bool isAlly, bool withEffect, bool isRevive) {
  if (hp <= 0) return 0.0f;
  const float s = ShipInfoScale();
  const int remaining = std::max(0, hp - dmg.value);
  // The loss is capped at what was left: 30 points hit for 50 give remaining 0 and damage 30. The
  // bar time and the announcement use 30, while the rising text shows the full 50.
  damage = hp - remaining;
  hp = remaining;
  gameObject()->SetActive(true);

  if (engine::Text* text = TakeFreeDamageText()) {
    text->set_alpha(1.0f);
    text->gameObject()->SetActive(true);
    auto* rect = text->gameObject()->GetComponent<engine::RectTransform>();
    if (rect) rect->SetAnchoredY(kTextStartY);
    if (dmg.value == 0)
      text->text = dmg.type == DamageType::Miss ? "MISS" : "BLOCKED";
    else
      text->text = "-" + std::to_string(dmg.value);

    const engine::InstanceId key = text->GetInstanceID();
    // ShowHpBar can free a text whose sequence is still running. Left alive, that sequence would
    // go on moving and fading the reused text and hide it too early.
    if (auto it = m_TweenTextDamageTaken.find(key); it != m_TweenTextDamageTaken.end()) it->second.Kill();
    if (withEffect) {
      engine::Ref<engine::Text> ref(text);
      engine::Ref<engine::RectTransform> rectRef(rect);
      // With s = 1 the text rises from 0 to 1 s, fades from 0.5 to 1.3 s, and is hidden 0.3 s
      // later at 1.6 s, which frees it for the pool.
      engine::Sequence seq = tw::Sequence();
      if (rect)
        seq.Insert(0.0f, tw::To([rectRef] { return rectRef ? rectRef->anchoredPosition.y : 0.0f; },
                                [rectRef](float y) {
                                  if (rectRef) rectRef->SetAnchoredY(y);
                                },
                                kTextEndY, s));
      seq.Insert(0.5f, tw::To([ref] { return ref ? ref->alpha() : 0.0f; },
                              [ref](float a) {
                                if (ref) ref->set_alpha(a);
                              },
                              0.0f, 0.8f * s));
      seq.AppendInterval(0.3f * s);
      seq.AppendCallback([ref] {
        if (ref) ref->gameObject()->SetActive(false);
      });
      seq.SetLink(engine::Ref<engine::Object>(text));
      m_TweenTextDamageTaken[key] = seq;
    }
  }

  // A full bar takes 2 s at scale 1, so losing 25 of 100 points takes 0.5 s.
  const float duration = maxHP > 0 ? s * 2.0f * static_cast<float>(damage) / static_cast<float>(maxHP) : 0.0f;
  m_TweenHPBar.Kill();
  engine::Ref<HitPoint> self(this);
  m_TweenHPBar = TweenBar(Ratio(), duration).OnComplete([self, isRevive] {
    if (!self) return;
    self->ShowCurrentHpNumber(self->hp);
    // With isRevive the object stays active at zero, so the bar is still there for a following
    // revive.
    if (self->hp == 0 && !isRevive) self->gameObject()->SetActive(false);
  });
  Announce(isAlly, damage, duration);
  return duration;
}

void HitPoint::HealMaxHp(bool isAlly, std::function<void()> onComplete) {
  const int old = hp;
  hp = maxHP;
  m_TweenHPBar.Kill();
  const float oldRatio = maxHP > 0 ? static_cast<float>(old) / static_cast<float>(maxHP) : 1.0f;
  // The time follows the missing share: from 40 of 100 points it is 0.6 * 2 = 1.2 s at scale 1.
  // With maxHP 0 the ratio counts as full and the time is 0.
  const float duration = ShipInfoScale() * (1.0f - oldRatio) * 2.0f;
  engine::Ref<HitPoint> self(this);
  m_TweenHPBar = TweenBar(1.0f, duration).OnComplete([self, onComplete] {
    if (!self) return;
    self->ShowCurrentHpNumber(self->hp);
    if (onComplete) onComplete();
  });
  Announce(isAlly, old - maxHP, duration);
}

void HitPoint::Heal(bool isAlly, int healHp, std::function<void()> onComplete, float durationOverride,
                    float delay) {
  const int old = hp;
  hp = old + healHp;  // heals may lift it past the maximum
  m_TweenHPBar.Kill();
  const float oldRatio = maxHP > 0 ? static_cast<float>(old) / static_cast<float>(maxHP) : 1.0f;
  // Without an override the time depends on what was missing before the heal, not on healHp.
  const float duration =
      durationOverride > 0.0f ? durationOverride : ShipInfoScale() * (1.0f - oldRatio) * 2.0f;
  engine::Ref<HitPoint> self(this);
  m_TweenHPBar = TweenBar(Ratio(), duration).SetDelay(delay).OnComplete([self, onComplete] {
    if (!self) return;
    self->ShowCurrentHpNumber(self->hp);
    if (onComplete) onComplete();
  });
  Announce(isAlly, -healHp, duration);
}

void HitPoint::HealRevive(bool isAlly, int healHp, std::function<void()> onComplete, float duration,
                          float delay) {
  // Raised before the tween starts, so a damage animation still running reads the revived hp when
  // it completes.
  hp += healHp;
  engine::Ref<HitPoint> self(this);
  // The revive runs beside whatever bar animation is going; it neither stops nor replaces it.
  TweenBar(Ratio(), duration).SetEase(engine::Ease::Linear).SetDelay(delay).OnComplete([self, onComplete] {
    if (!self) return;
    self->ShowCurrentHpNumber(self->hp);
    if (onComplete) onComplete();
  });
  Announce(isAlly, -healHp, duration);
}

}  // namespace Tarsk
