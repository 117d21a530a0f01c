#pragma once

#include <memory>
#include <string_view>

#include "platform/anim/mesh.hpp"

namespace engine {

// The shapes a MeshRenderer may ask for by name ("cube", "sphere", "cylinder", "plane",
// "quad"), and the makers behind them. Named meshes are built once and shared.
class BuiltinMeshes {
 public:
  // Null for a name that is not built in.
  static std::shared_ptr<const Mesh> Named(std::string_view name);

  // A box of `size` centred on `center`, one colour, flat faces.
  static Mesh Box(const Vector3& size, const Color& color, const Vector3& center = Vector3(0.0f));
  // A flat square of `size` units in the X-Z plane cut into cells x cells squares (water).
  static Mesh Grid(float size, int cells, const Color& color);
  static Mesh Sphere(float radius, int slices, int stacks, const Color& color);
  static Mesh Cylinder(float radius, float height, int slices, const Color& color);
};

}  // namespace engine
