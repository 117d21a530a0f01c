#pragma once

#include <string>

#include "platform/ui/graphic.hpp"

namespace engine {

enum class ImageFill { None, Horizontal, Radial360 };

// A UI picture: a named sprite tinted by a colour, optionally filled only in part.
// Sprites are plain names ("coin", "ads", "reticle"); the renderer knows how to draw them,
// an empty name draws a plain coloured rectangle.
class Image : public Graphic {
  ENGINE_COMPONENT(Image)

 public:
  std::string sprite;
  ImageFill fill = ImageFill::None;
  float fillAmount = 1.0f;  // 0 .. 1; values outside are drawn clamped
  // Horizontal: 0 fills from the left, 1 from the right. Radial360: 0 bottom, 1 right,
  // 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;

  float clampedFillAmount() const {
    return fillAmount < 0.0f ? 0.0f : (fillAmount > 1.0f ? 1.0f : fillAmount);
  }
};

}  // namespace engine
