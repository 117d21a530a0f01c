#pragma once

#include <vector>

#include "platform/anim/constraint_source.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/math.hpp"

namespace engine {

// Shared part of the constraints: a list of weighted sources and an overall weight, applied
// in LateUpdate so that it wins over what tweens and scripts did earlier in the frame.
//
// The sources' weights set their shares of the followed point (a weighted mean); their total,
// capped at 1 and times the constraint's weight, says how far the object goes from its rest
// value towards that point. A source whose transform is gone is skipped.
class Constraint : public Behaviour {
 public:
  bool constraintActive = true;
  float weight = 1.0f;

  int sourceCount() const { return static_cast<int>(m_Sources.size()); }
  int AddSource(const ConstraintSource& source);  // returns its index
  void RemoveSource(int index);
  // An empty source for an index out of range.
  ConstraintSource GetSource(int index) const;
  void SetSource(int index, const ConstraintSource& source);  // ignored out of range
  void SetSources(const std::vector<ConstraintSource>& sources) { m_Sources = sources; }
  const std::vector<ConstraintSource>& sources() const { return m_Sources; }

  // Applies the constraint now, whatever the frame is doing (if active).
  void Evaluate();

  void LateUpdate() override { Evaluate(); }
  void OnCloned(const CloneMap& map) override;

 protected:
  // The weighted mean of the live sources' positions; false when no source counts.
  bool SourcePoint(Vector3& point, float& strength) const;
  virtual void Apply() = 0;

 private:
  std::vector<ConstraintSource> m_Sources;
};

}  // namespace engine
