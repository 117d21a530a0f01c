#pragma once

#include <memory>
#include <string>

#include "platform/anim/material.hpp"
#include "platform/anim/mesh.hpp"
#include "platform/anim/renderer.hpp"

namespace engine {

// A mesh drawn at its object's transform with one material. The mesh is either built and
// shared (`mesh`) or named for the renderer to look up (`meshName`, e.g. "cube").
class MeshRenderer : public Renderer {
  ENGINE_COMPONENT(MeshRenderer)

 public:
  std::shared_ptr<const Mesh> mesh;
  std::string meshName;
  Material material;
};

}  // namespace engine
