#pragma once

#include <map>

#include "battle/animator_data.hpp"
#include "battle/power_bar_mask_image.hpp"
#include "data/config/power_bar_type.hpp"
#include "framework/base_behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/text.hpp"

namespace Tarsk {

// Classifies a shot's strength into colour bands, shows the praise or combo text, counts
// green streaks, shows the expected damage, and carries the classic sweeping-marker bar.
class PowerBar : public BaseBehaviour {
  ENGINE_COMPONENT(PowerBar)

 public:
  static constexpr std::string_view kMoveState = "PowerBar-Move";
  static constexpr std::string_view kMoveTrigger = "move";
  static constexpr float kTextRise = 200.0f;
  static constexpr float kTextRiseSeconds = 0.75f;

  engine::Ref<AnimatorData> animatorData;
  engine::Ref<engine::Text> textMaxDamage;
  engine::Ref<engine::Text> textPowerBar;
  PowerBarType powerBarType = PowerBarType::Red;
  int currentStreakCount = 0;
  std::map<PowerBarType, float> currentPowerBarConfig = powerBarConfig();

  // The base thresholds shared by every bar: Orange 0.25, Yellow 0.5, Green 0.8.
  static const std::map<PowerBarType, float>& powerBarConfig();

  PowerBarType GetPowerBarType(float value) const;
  void InitNewLevel();
  void ShowEffect(float value);
  void SetMaxDamage(int damage);
  void ShowDamage(int damage);
  void StartRun(float speed);
  void StopRun();
  void ForceRandom(float min, float max);
  float GetPowerValue();
  void Test();

  void OnCloned(const engine::CloneMap& map) override;

 private:
  static float PingPong(float x, float length);
  static float Threshold(const std::map<PowerBarType, float>& config, PowerBarType band, float absent);
  PowerBarMaskImage* Mask();

  engine::Tween m_TweenMove;
  float m_OverrideTimeValue = -1.0f;
};

}  // namespace Tarsk
