/*
 * Sets how much of the arc each band's images cover, either from thresholds or from zone sizes
 * listed on the component. Both ways end in SetFill, which finds the images through a table built
 * on first use.
 */
#include "battle/power_bar_mask_image.hpp"

#include "platform/log/log.hpp"

namespace Tarsk {

const std::vector<engine::Ref<engine::Image>>& PowerBarMaskImage::ImagesOf(PowerBarType band) {
  if (m_Images.empty()) {
    m_Images[PowerBarType::Red] = {imageRed};
    m_Images[PowerBarType::Orange] = {imageOrange1, imageOrange2};
    m_Images[PowerBarType::Yellow] = {imageYellow1, imageYellow2};
    m_Images[PowerBarType::Green] = {imageGreen1, imageGreen2};
    m_Images[PowerBarType::GreenCenter] = {imageGreenCenter1, imageGreenCenter2};
  }
  return m_Images[band];
}

void PowerBarMaskImage::SetFill(PowerBarType band, float fill) {
  for (const auto& img : ImagesOf(band))
    if (engine::Image* i = img.Get()) i->fillAmount = fill;
}

void PowerBarMaskImage::SetColorPercentage(const std::map<PowerBarType, float>& thresholds) {
  // A band reaches from its threshold to the end: 0.8 gives 0.2 * 0.135 = 0.027. Bands missing
  // from the map keep their fill.
  for (const auto& [band, threshold] : thresholds)
    SetFill(band, (1.0f - threshold) * MAX_PERCENTAGE_CIRCLE_FILL);
}

void PowerBarMaskImage::SetColorPercentage() {
  // With fewer than four sizes no image is changed.
  if (listColorPercentage.size() < 4) {
    engine::Log::Error("PowerBarMaskImage: four zone sizes are needed");
    return;
  }
  const PowerBarType bands[] = {PowerBarType::Orange, PowerBarType::Yellow, PowerBarType::Green,
                                PowerBarType::GreenCenter};
  // These are sizes, not thresholds, so they aren't subtracted from 1.
  for (size_t i = 0; i < 4; ++i) SetFill(bands[i], listColorPercentage[i] * MAX_PERCENTAGE_CIRCLE_FILL);
}

void PowerBarMaskImage::OnCloned(const engine::CloneMap& map) {
  for (auto* r : {&imageRed, &imageOrange1, &imageOrange2, &imageYellow1, &imageYellow2, &imageGreen1,
                  &imageGreen2, &imageGreenCenter1, &imageGreenCenter2})
    *r = map.Remap(*r);
  // The copied table still refers to the source's images; cleared, it is rebuilt from the remapped
  // ones.
  m_Images.clear();
}

}  // namespace Tarsk
