/*
 * Polls button 0 and the pointer on each update, comparing with the last stored position to log
 * drags.
 */
#include "pointer_trace.hpp"

#include <cmath>

#include "platform/input/input.hpp"
#include "platform/log/log.hpp"

namespace skarrow {

void PointerTrace::Update() {
  using engine::Input;
  const glm::vec2 p = Input::mousePosition();
  if (Input::GetMouseButtonDown(0))
    engine::Log::Infof("input: pointer down at ({:.0f}, {:.0f})", p.x, p.y);
  else if (Input::GetMouseButton(0) && (std::abs(p.x - m_Last.x) >= 1.0f || std::abs(p.y - m_Last.y) >= 1.0f))
    engine::Log::Infof("input: pointer drag to ({:.0f}, {:.0f})", p.x, p.y);
  // Separate from the chain above, so a press and release within one update are both logged.
  if (Input::GetMouseButtonUp(0)) engine::Log::Infof("input: pointer up at ({:.0f}, {:.0f})", p.x, p.y);
  m_Last = p;
}

}  // namespace skarrow
