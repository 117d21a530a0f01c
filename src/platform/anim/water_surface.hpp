#pragma once

#include <memory>

#include "platform/anim/material.hpp"
#include "platform/anim/mesh.hpp"
#include "platform/anim/renderer.hpp"

namespace engine {

// A sea surface: a flat grid mesh that the window's renderer lifts into moving waves.
// Headless it is just data; the game only switches water objects on and off and turns them.
class WaterSurface : public Renderer {
  ENGINE_COMPONENT(WaterSurface)

 public:
  std::shared_ptr<const Mesh> mesh;
  Material material;
  float waveHeight = 1.2f;   // crest above the mean level, world units
  float waveLength = 45.0f;  // crest to crest
  float waveSpeed = 6.0f;    // units per second the crests travel
};

}  // namespace engine
