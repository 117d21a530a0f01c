#pragma once

#include <map>
#include <vector>

#include "data/config/power_bar_type.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/image.hpp"

namespace Tarsk {

// Colours the zones of the power bar's arc: each band's images are filled from its threshold
// to the end of the arc, higher bands drawn over lower ones.
class PowerBarMaskImage : public engine::Behaviour {
  ENGINE_COMPONENT(PowerBarMaskImage)

 public:
  static constexpr float MAX_PERCENTAGE_CIRCLE_FILL = 0.135f;

  engine::Ref<engine::Image> imageRed, imageOrange1, imageOrange2, imageYellow1, imageYellow2, imageGreen1,
      imageGreen2, imageGreenCenter1, imageGreenCenter2;
  std::vector<float> listColorPercentage;

  void SetColorPercentage(const std::map<PowerBarType, float>& thresholds);
  void SetColorPercentage();
  const std::vector<engine::Ref<engine::Image>>& ImagesOf(PowerBarType band);

  void OnCloned(const engine::CloneMap& map) override;

 private:
  void SetFill(PowerBarType band, float fill);
  std::map<PowerBarType, std::vector<engine::Ref<engine::Image>>> m_Images;
};

}  // namespace Tarsk
