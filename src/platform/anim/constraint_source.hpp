#pragma once

#include "platform/core/ref.hpp"
#include "platform/core/transform.hpp"

namespace engine {

// One transform a constraint follows, with its share of the result.
struct ConstraintSource {
  Ref<Transform> sourceTransform;
  float weight = 1.0f;
};

}  // namespace engine
