#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include "battle/damage.hpp"
#include "framework/base_behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/text.hpp"

namespace Tarsk {

// A ship's hit points with the small bar above it, its number and the damage texts that
// rise from it. Every change is announced for the HUD bars.
class HitPoint : public BaseBehaviour {
  ENGINE_COMPONENT(HitPoint)

 public:
  static constexpr float kTextStartY = -95.0f;
  static constexpr float kTextEndY = 25.0f;

  int maxHP = 0;
  int hp = 0;
  engine::Ref<engine::Text> textDamageTaken;
  engine::Ref<engine::Text> textCurrentHP;
  // The bar sprite: its width (the x scale) is the fill ratio.
  engine::Ref<engine::Transform> renderCurrentHP;
  int damage = 0;

  HitPoint() = default;
  HitPoint(const HitPoint& o)
      : BaseBehaviour(o),
        maxHP(o.maxHP),
        hp(o.hp),
        textDamageTaken(o.textDamageTaken),
        textCurrentHP(o.textCurrentHP),
        renderCurrentHP(o.renderCurrentHP) {}

  bool IsAlive() const { return hp > 0; }
  bool IsDead() const { return hp <= 0; }
  float Ratio() const { return maxHP > 0 ? static_cast<float>(hp) / static_cast<float>(maxHP) : 0.0f; }
  float DamageRatio() const { return 1.0f - Ratio(); }

  void SetHpInfo(int newMaxHP);
  void SetCurrentBarHP(float ratio);
  float CurrentBarRatio() const;
  void ShowHpBar(bool isShow);
  bool IsDeadAfter(int damageValue) const { return damageValue >= hp; }
  // Seconds of the bar animation (0 when the ship was already dead).
  float TakeDamage(const Damage& dmg, bool isAlly, bool withEffect, bool isRevive);
  void HealMaxHp(bool isAlly, std::function<void()> onComplete);
  void Heal(bool isAlly, int healHp, std::function<void()> onComplete, float durationOverride, float delay);
  void HealRevive(bool isAlly, int healHp, std::function<void()> onComplete, float duration, float delay);

  const std::vector<engine::Ref<engine::Text>>& damageTexts() const { return m_ListTextDamageTaken; }

  void OnCloned(const engine::CloneMap& map) override;

 private:
  static float ShipInfoScale();
  engine::Text* TakeFreeDamageText();
  void ShowCurrentHpNumber(int value);
  engine::Tween TweenBar(float to, float duration);
  void Announce(bool isAlly, int damageValue, float duration);

  std::vector<engine::Ref<engine::Text>> m_ListTextDamageTaken;
  engine::Tween m_TweenHPBar;
  std::unordered_map<engine::InstanceId, engine::Sequence> m_TweenTextDamageTaken;
};

}  // namespace Tarsk
