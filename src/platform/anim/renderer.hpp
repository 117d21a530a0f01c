#pragma once

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"

namespace engine {

// What every drawable holder shares. Renderers only hold what the window's renderer reads;
// they draw nothing themselves and take no part in the frame's callbacks.
class Renderer : public Component {
 public:
  bool enabled() const { return m_Enabled; }
  void set_enabled(bool on) { m_Enabled = on; }
  // Enabled and on an object active in the hierarchy.
  bool isVisible() const { return m_Enabled && gameObject() && gameObject()->activeInHierarchy(); }

  int sortingOrder = 0;  // among sprites and texts: higher draws later

 private:
  bool m_Enabled = true;
};

}  // namespace engine
