#pragma once

#include "battle/health_bar_ui_info.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace Tarsk {

// One of the two large HUD bars: the ally's, or all enemies together.
struct HealthBar {
  engine::Ref<engine::Text> txtHealth;
  engine::Ref<engine::Image> progress;
  engine::Sequence tweenEffect;
  int maxHp = 0;
  int curHp = 0;

  void Init(int hpValue);
  // A negative value (a heal) raises the bar.
  void DoRemoveHp(int hpValue, float duration);
  void ShowNumber(int value);
};

// The HUD's two hit-point bars.
class HealthBarUI : public engine::Behaviour {
  ENGINE_COMPONENT(HealthBarUI)

 public:
  HealthBar ally;
  HealthBar enemies;

  HealthBarUI() = default;
  HealthBarUI(const HealthBarUI& o) : engine::Behaviour(o) {
    ally.txtHealth = o.ally.txtHealth;
    ally.progress = o.ally.progress;
    enemies.txtHealth = o.enemies.txtHealth;
    enemies.progress = o.enemies.progress;
  }

  void InitHealthBar(bool isAlly, int hpValue) { (isAlly ? ally : enemies).Init(hpValue); }
  void UpdateHealthBar(const HealthBarUIInfo& info) {
    (info.isAlly ? ally : enemies).DoRemoveHp(info.damageValue, info.duration);
  }
  void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace Tarsk
