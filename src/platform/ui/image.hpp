#pragma once

#include <string>

#include "platform/core/behaviour.hpp"
#include "platform/core/math.hpp"

namespace engine {

enum class ImageFill { None, Horizontal, Radial360 };

// A UI picture: a named sprite tinted by a colour, optionally filled only in part.
class Image : public Behaviour {
  ENGINE_COMPONENT(Image)

 public:
  std::string sprite;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  ImageFill fill = ImageFill::None;
  float fillAmount = 1.0f;  // 0 .. 1
};

}  // namespace engine
