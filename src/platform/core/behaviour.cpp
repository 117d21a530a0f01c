/*
 * Switches a behaviour on and off, keeping the scene's callback lists in step and OnEnable and
 * OnDisable strictly alternating.
 */
#include "platform/core/behaviour.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"

namespace engine {

Behaviour::~Behaviour() = default;

bool Behaviour::isActiveAndEnabled() const {
  return m_Enabled && gameObject() && gameObject()->activeInHierarchy();
}

void Behaviour::set_enabled(bool e) {
  if (e == m_Enabled) return;
  m_Enabled = e;
  if (m_Listed && gameObject() && gameObject()->scene()) gameObject()->scene()->RefreshCallbacks(this);
  // Before Awake, or under an inactive object, only the flag and the lists change.
  if (!m_Awoken || !gameObject() || !gameObject()->activeInHierarchy()) return;
  if (e && !m_LiveEnabled) {
    m_LiveEnabled = true;
    OnEnable();
  } else if (!e && m_LiveEnabled) {
    m_LiveEnabled = false;
    OnDisable();
  }
}

}  // namespace engine
