#pragma once

#include <string>

#include "platform/core/behaviour.hpp"
#include "platform/core/math.hpp"

namespace engine {

enum class TextAlignment { Left, Center, Right };

// A line of text on screen or in the world (on a world-space canvas). Rich-text tags are
// kept in the string; the renderer interprets them.
class Text : public Behaviour {
  ENGINE_COMPONENT(Text)

 public:
  std::string text;
  float fontSize = 36.0f;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  TextAlignment alignment = TextAlignment::Center;
  bool richText = true;
  std::string material;  // the text material (outline, glow) by name

  float alpha() const { return color.a; }
  void set_alpha(float a) { color.a = a; }
};

}  // namespace engine
