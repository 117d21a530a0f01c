#pragma once

#include "platform/core/behaviour.hpp"
#include "platform/core/math.hpp"

namespace engine {

// Something drawn on a canvas. Only graphics with raycastTarget set (and active) can be hit
// by the pointer; a hit graphic blocks everything drawn below it.
class Graphic : public Behaviour {
 public:
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  bool raycastTarget = true;

  float alpha() const { return color.a; }
  void set_alpha(float a) { color.a = a; }
};

}  // namespace engine
