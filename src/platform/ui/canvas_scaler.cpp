/*
 * Turns a screen size into a positive scale factor, either fixed or from the screen-to-reference
 * ratios, falling back to 1 when the inputs give nothing usable.
 */
#include "platform/ui/canvas_scaler.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/screen.hpp"

namespace engine {

float CanvasScaler::ScaleFactorFor(int w, int h) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
  // A broken reference would divide by zero; lay out in pixels instead.
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || w <= 0 || h <= 0) return 1.0f;
  const float rw = static_cast<float>(w) / referenceResolution.x;
  const float rh = static_cast<float>(h) / referenceResolution.y;
  float factor = 1.0f;
  switch (screenMatchMode) {
    case ScreenMatchMode::MatchWidthOrHeight: {
      const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
      // With ratios 2 and 1 and match 0.5, the logs 1 and 0 blend to 0.5, giving about 1.41 rather
      // than the linear 1.5.
      factor = std::exp2(std::log2(rw) * (1.0f - match) + std::log2(rh) * match);
      break;
    }
    case ScreenMatchMode::Expand:
      factor = std::min(rw, rh);
      break;
    case ScreenMatchMode::Shrink:
      factor = std::max(rw, rh);
      break;
  }
  // A NaN also fails this comparison, so it becomes 1 too.
  return factor > 0.0f ? factor : 1.0f;
}

float CanvasScaler::currentScaleFactor() const { return ScaleFactorFor(Screen::width(), Screen::height()); }

}  // namespace engine
