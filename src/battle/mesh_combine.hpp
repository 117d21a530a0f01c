#pragma once

#include "platform/core/behaviour.hpp"

namespace Tarsk {

// Design-time tool: merges the meshes below its object, in their world placement, into one
// mesh on the object's own renderer (one draw instead of many).
class MeshCombine : public engine::Behaviour {
  ENGINE_COMPONENT(MeshCombine)

 public:
  // Returns the number of child meshes merged.
  int Combine();
};

}  // namespace Tarsk
