#pragma once

#include <vector>

#include "platform/anim/mesh.hpp"
#include "platform/core/math.hpp"

namespace skarrow::scene::models {

// Low-poly solids appended to a mesh, each in one colour and moved by a transform. Every face
// gets its own vertices (flat shading) and faces outwards, also under a mirroring transform.
// Degenerate triangles (a tapered box with a zero-size top, say) are left out.
class MeshShapes {
 public:
  static engine::Matrix4 Transform(const engine::Vector3& position, const engine::Vector3& eulerDegrees = {},
                                   const engine::Vector3& scale = engine::Vector3(1.0f));

  // One triangle, wound so that its normal points along `outward` (after the transform).
  static void Triangle(engine::Mesh& mesh, const engine::Matrix4& m, const engine::Vector3& a,
                       const engine::Vector3& b, const engine::Vector3& c, const engine::Color& color,
                       const engine::Vector3& outward);
  static void Quad(engine::Mesh& mesh, const engine::Matrix4& m, const engine::Vector3& a,
                   const engine::Vector3& b, const engine::Vector3& c, const engine::Vector3& d,
                   const engine::Color& color, const engine::Vector3& outward);
  // Both faces of a thin panel (sails, flags): one facing `front`, one facing away.
  static void Panel(engine::Mesh& mesh, const engine::Matrix4& m, const engine::Vector3& a,
                    const engine::Vector3& b, const engine::Vector3& c, const engine::Color& color,
                    const engine::Vector3& front);

  // Box centred on the origin.
  static void Box(engine::Mesh& mesh, const engine::Vector3& size, const engine::Color& color,
                  const engine::Matrix4& m = engine::Matrix4(1.0f));
  // Six-sided solid standing on y = 0: a bottom rectangle (x, z) and a top rectangle (x, z) at
  // `height`, the top's centre moved by `topOffset` (x, z). A zero top length makes a wedge.
  static void TaperedBox(engine::Mesh& mesh, const engine::Vector2& bottom, const engine::Vector2& top,
                         float height, const engine::Vector2& topOffset, const engine::Color& color,
                         const engine::Matrix4& m = engine::Matrix4(1.0f));
  // A ramp standing on y = 0: full height at the back (-Z), sloping down to the front (+Z).
  static void Wedge(engine::Mesh& mesh, const engine::Vector3& size, const engine::Color& color,
                    const engine::Matrix4& m = engine::Matrix4(1.0f));
  // A convex outline in the X-Y plane (counter-clockwise seen from +Z) extruded along Z,
  // centred on z = 0.
  static void Prism(engine::Mesh& mesh, const std::vector<engine::Vector2>& outline, float depth,
                    const engine::Color& color, const engine::Matrix4& m = engine::Matrix4(1.0f));
  // Round solids along +Y from y = 0 to `height`; a zero radius at an end makes a cone.
  static void Frustum(engine::Mesh& mesh, float bottomRadius, float topRadius, float height, int segments,
                      const engine::Color& color, const engine::Matrix4& m = engine::Matrix4(1.0f));
  static void Cylinder(engine::Mesh& mesh, float radius, float height, int segments,
                       const engine::Color& color, const engine::Matrix4& m = engine::Matrix4(1.0f));
  static void Cone(engine::Mesh& mesh, float radius, float height, int segments, const engine::Color& color,
                   const engine::Matrix4& m = engine::Matrix4(1.0f));
  // Sphere centred on the origin; `jitter` (0..1) roughens the radius per vertex for rocks.
  static void Sphere(engine::Mesh& mesh, float radius, int rings, int segments, const engine::Color& color,
                     const engine::Matrix4& m = engine::Matrix4(1.0f), float jitter = 0.0f,
                     unsigned seed = 1);
  // Upper half of a sphere on y = 0, closed underneath.
  static void Dome(engine::Mesh& mesh, float radius, int rings, int segments, const engine::Color& color,
                   const engine::Matrix4& m = engine::Matrix4(1.0f));
};

}  // namespace skarrow::scene::models
