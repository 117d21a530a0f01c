/*
 * Stores the weighted sources and blends their positions into one target point and a strength for
 * the derived Apply.
 */
#include "platform/anim/constraint.hpp"

#include <algorithm>

#include "platform/core/scene.hpp"

namespace engine {

int Constraint::AddSource(const ConstraintSource& source) {
  m_Sources.push_back(source);
  return static_cast<int>(m_Sources.size()) - 1;
}

void Constraint::RemoveSource(int index) {
  if (index < 0 || index >= sourceCount()) return;
  // Later sources move down one, so indexes held for them go stale.
  m_Sources.erase(m_Sources.begin() + index);
}

ConstraintSource Constraint::GetSource(int index) const {
  if (index < 0 || index >= sourceCount()) return {};
  return m_Sources[static_cast<size_t>(index)];
}

void Constraint::SetSource(int index, const ConstraintSource& source) {
  if (index < 0 || index >= sourceCount()) return;
  m_Sources[static_cast<size_t>(index)] = source;
}

void Constraint::Evaluate() {
  if (constraintActive && transform()) Apply();
}

// Sources at x = 0 and x = 10, each weighing 0.25, give sum 2.5 and total 0.5: the point is 5 and,
// at weight 1, the strength 0.5. On false both outputs are left untouched.
bool Constraint::SourcePoint(Vector3& point, float& strength) const {
  Vector3 sum(0.0f);
  float total = 0.0f;
  for (const ConstraintSource& s : m_Sources) {
    const Transform* t = s.sourceTransform.Get();
    if (!t || !(s.weight > 0.0f)) continue;
    sum += t->position() * s.weight;
    total += s.weight;
  }
  if (total <= 0.0f) return false;
  point = sum / total;
  strength = std::clamp(weight, 0.0f, 1.0f) * std::min(total, 1.0f);
  return true;
}

void Constraint::OnCloned(const CloneMap& map) {
  for (ConstraintSource& s : m_Sources) s.sourceTransform = map.Remap(s.sourceTransform);
}

}  // namespace engine
