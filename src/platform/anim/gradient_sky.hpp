#pragma once

#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/math.hpp"

namespace engine {

// Draws the sky as a vertical colour gradient behind everything (bottom at 0, top at 1).
class GradientSky : public Behaviour {
  ENGINE_COMPONENT(GradientSky)

 public:
  struct Key {
    float time = 0.0f;
    Color color{1.0f};
  };

  void SetGradient(std::vector<Key> keys) { m_Keys = std::move(keys); }
  void SetColors(const Color& bottom, const Color& top) { m_Keys = {{0.0f, bottom}, {1.0f, top}}; }
  const std::vector<Key>& keys() const { return m_Keys; }

  // The colour at height `t`, keys taken in time order; outside the keys the end colour holds.
  Color Evaluate(float t) const {
    if (m_Keys.empty()) return Color(0.0f, 0.0f, 0.0f, 1.0f);
    if (t <= m_Keys.front().time) return m_Keys.front().color;
    for (size_t i = 1; i < m_Keys.size(); ++i) {
      if (t <= m_Keys[i].time) {
        const Key& a = m_Keys[i - 1];
        const Key& b = m_Keys[i];
        const float span = b.time - a.time;
        return span > 0.0f ? glm::mix(a.color, b.color, (t - a.time) / span) : b.color;
      }
    }
    return m_Keys.back().color;
  }

 private:
  std::vector<Key> m_Keys;
};

}  // namespace engine
