#pragma once

#include <string>

#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/text.hpp"

namespace Tarsk {

// One reward badge of an opponent's cell: a picture with an amount.
class RewardUI : public engine::Behaviour {
  ENGINE_COMPONENT(RewardUI)

 public:
  engine::Ref<engine::GameObject> reward;
  engine::Ref<engine::Text> txtAmount;

  void SetReward(bool active, const std::string& amount);
  void SetReward(bool active, int amount) { SetReward(active, std::to_string(amount)); }

  void OnCloned(const engine::CloneMap& map) override {
    reward = map.Remap(reward);
    txtAmount = map.Remap(txtAmount);
  }
};

}  // namespace Tarsk
