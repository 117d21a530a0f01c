/*
 * Builds simple solids out of triangles in a shared mesh. The shapes work out corners in their own
 * space and hand them to Quad or Fan, which end in Triangle; there the matrix is applied, empty
 * triangles are dropped and the winding is chosen. A shape therefore has to give a quad's corners
 * in order around its rim and a rough outward direction, but needn't care which way round they
 * run. Shapes may lean on the dropping of empty triangles when an edge shrinks to a point.
 */
#include "scene/models/mesh_shapes.hpp"

#include <cmath>

#include "scene/models/model_random.hpp"

namespace skarrow::scene::models {

using engine::Color;
using engine::Matrix4;
using engine::Mesh;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kTau = 6.28318530718f;

Vector3 Centroid(const std::vector<Vector3>& pts) {
  Vector3 c(0.0f);
  for (const Vector3& p : pts) c += p;
  // An empty list gives the origin in place of a division by zero.
  return pts.empty() ? c : c / static_cast<float>(pts.size());
}

// Fan from the centroid of a convex loop, facing `outward`.
void Fan(Mesh& mesh, const Matrix4& m, const std::vector<Vector3>& loop, const Color& color,
         const Vector3& outward) {
  const Vector3 c = Centroid(loop);
  for (size_t i = 0; i < loop.size(); ++i) {
    MeshShapes::Triangle(mesh, m, c, loop[i], loop[(i + 1) % loop.size()], color, outward);
  }
}

}  // namespace

// A point is scaled first, then rotated, then moved: with scale 2, no rotation and position (5, 0,
// 0), the point (1, 0, 0) lands at (7, 0, 0).
Matrix4 MeshShapes::Transform(const Vector3& position, const Vector3& eulerDegrees, const Vector3& scale) {
  Matrix4 t = glm::translate(Matrix4(1.0f), position);
  t = t * glm::mat4_cast(engine::Euler(eulerDegrees));
  return glm::scale(t, scale);
}

void MeshShapes::Triangle(Mesh& mesh, const Matrix4& m, const Vector3& a, const Vector3& b, const Vector3& c,
                          const Color& color, const Vector3& outward) {
  const Vector3 pa(m * engine::Vector4(a, 1.0f));
  Vector3 pb(m * engine::Vector4(b, 1.0f));
  Vector3 pc(m * engine::Vector4(c, 1.0f));
  const Vector3 n = glm::cross(pb - pa, pc - pa);
  // No area, or a sliver whose corners lie on one line up to rounding: it would only shade
  // wrongly.
  const float len = glm::length(n);
  // The second limit grows with the sides, and amounts to a sine below 1e-5 at the first corner.
  // With sides of 100 and a corner 1e-4 off their line, the cross product is 0.01: above the fixed
  // limit, yet under the 0.1 allowed here, so it is dropped.
  if (len < 1e-6f || len < 1e-5f * glm::length(pb - pa) * glm::length(pc - pa)) return;
  // Directions of faces need the inverse transpose to stay true under uneven scaling, and this
  // also keeps the test below right for a mirroring matrix. The matrix must be invertible, so no
  // axis may be scaled to 0.
  const Vector3 out = glm::transpose(glm::inverse(glm::mat3(m))) * outward;
  if (glm::dot(n, out) < 0.0f) std::swap(pb, pc);
  mesh.AddTriangle(pa, pb, pc, color);
}

// Split along a-c, so a quad that isn't flat folds there. When two neighbouring corners coincide,
// one half has no area and the other is still drawn.
void MeshShapes::Quad(Mesh& mesh, const Matrix4& m, const Vector3& a, const Vector3& b, const Vector3& c,
                      const Vector3& d, const Color& color, const Vector3& outward) {
  Triangle(mesh, m, a, b, c, color, outward);
  Triangle(mesh, m, a, c, d, color, outward);
}

// The same corners with opposite winding, so a flat sheet can be seen from both sides when back
// faces are culled.
void MeshShapes::Panel(Mesh& mesh, const Matrix4& m, const Vector3& a, const Vector3& b, const Vector3& c,
                       const Color& color, const Vector3& front) {
  Triangle(mesh, m, a, b, c, color, front);
  Triangle(mesh, m, a, b, c, color, -front);
}

void MeshShapes::Box(Mesh& mesh, const Vector3& size, const Color& color, const Matrix4& m) {
  // TaperedBox stands on y = 0 while a box is centred, so a height of 2 must run from -1 to 1. The
  // shift sits to the right of m and thus happens before m turns or scales the box.
  const Matrix4 lowered = m * glm::translate(Matrix4(1.0f), Vector3(0.0f, -size.y * 0.5f, 0.0f));
  TaperedBox(mesh, {size.x, size.z}, {size.x, size.z}, size.y, {0.0f, 0.0f}, color, lowered);
}

void MeshShapes::TaperedBox(Mesh& mesh, const Vector2& bottom, const Vector2& top, float height,
                            const Vector2& topOffset, const Color& color, const Matrix4& m) {
  // The second component of `bottom`, `top` and `topOffset` is measured along z.
  const float bx = bottom.x * 0.5f, bz = bottom.y * 0.5f;
  const float tx = top.x * 0.5f, tz = top.y * 0.5f;
  const float ox = topOffset.x, oz = topOffset.y;
  // Bottom corners b0..b3 and top corners t0..t3, counter-clockwise seen from above.
  const Vector3 b0(-bx, 0, -bz), b1(bx, 0, -bz), b2(bx, 0, bz), b3(-bx, 0, bz);
  const Vector3 t0(ox - tx, height, oz - tz), t1(ox + tx, height, oz - tz), t2(ox + tx, height, oz + tz),
      t3(ox - tx, height, oz + tz);
  Quad(mesh, m, b0, b1, b2, b3, color, {0, -1, 0});
  Quad(mesh, m, t0, t1, t2, t3, color, {0, 1, 0});
  // The hints ignore the slant of the walls, since just the sign against the real normal is used.
  Quad(mesh, m, b0, b1, t1, t0, color, {0, 0, -1});
  Quad(mesh, m, b1, b2, t2, t1, color, {1, 0, 0});
  Quad(mesh, m, b2, b3, t3, t2, color, {0, 0, 1});
  Quad(mesh, m, b3, b0, t0, t3, color, {-1, 0, 0});
}

void MeshShapes::Wedge(Mesh& mesh, const Vector3& size, const Color& color, const Matrix4& m) {
  // The top shrinks to a line above the back edge: with a depth of 4 both top edges lie at z = -2,
  // leaving an upright back and a slope down to z = 2. The top face has no area and vanishes.
  TaperedBox(mesh, {size.x, size.z}, {size.x, 0.0f}, size.y, {0.0f, -size.z * 0.5f}, color, m);
}

// The outline must run counter-clockwise seen from +z, as the walls face to the right of each
// edge: (0, 0) to (1, 0) gives (0, -1), downward. The end faces are fans from the centroid, which
// suits convex outlines.
void MeshShapes::Prism(Mesh& mesh, const std::vector<Vector2>& outline, float depth, const Color& color,
                       const Matrix4& m) {
  if (outline.size() < 3) return;
  const float hz = depth * 0.5f;
  std::vector<Vector3> front, back;
  for (const Vector2& p : outline) {
    front.emplace_back(p.x, p.y, hz);
    back.emplace_back(p.x, p.y, -hz);
  }
  Fan(mesh, m, front, color, {0, 0, 1});
  Fan(mesh, m, back, color, {0, 0, -1});
  for (size_t i = 0; i < outline.size(); ++i) {
    const size_t j = (i + 1) % outline.size();
    const Vector2 d = outline[j] - outline[i];
    Quad(mesh, m, back[i], back[j], front[j], front[i], color, {d.y, -d.x, 0.0f});
  }
}

void MeshShapes::Frustum(Mesh& mesh, float bottomRadius, float topRadius, float height, int segments,
                         const Color& color, const Matrix4& m) {
  if (segments < 3) segments = 3;
  std::vector<Vector3> lo, hi;
  for (int i = 0; i < segments; ++i) {
    const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
    lo.emplace_back(std::cos(a) * bottomRadius, 0.0f, std::sin(a) * bottomRadius);
    hi.emplace_back(std::cos(a) * topRadius, height, std::sin(a) * topRadius);
  }
  for (int i = 0; i < segments; ++i) {
    const int j = (i + 1) % segments;
    const float mid = kTau * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
    // The direction through the middle of the side, such as 45 degrees for the first of four,
    // since the corners' own directions belong equally to the neighbouring sides.
    const Vector3 out(std::cos(mid), 0.0f, std::sin(mid));
    Quad(mesh, m, lo[i], lo[j], hi[j], hi[i], color, out);
  }
  // A radius of 0 is a tip, which has no face to close; the sides then narrow to triangles there.
  if (bottomRadius > 0.0f) Fan(mesh, m, lo, color, {0, -1, 0});
  if (topRadius > 0.0f) Fan(mesh, m, hi, color, {0, 1, 0});
}

void MeshShapes::Cylinder(Mesh& mesh, float radius, float height, int segments, const Color& color,
                          const Matrix4& m) {
  Frustum(mesh, radius, radius, height, segments, color, m);
}

void MeshShapes::Cone(Mesh& mesh, float radius, float height, int segments, const Color& color,
                      const Matrix4& m) {
  Frustum(mesh, radius, 0.0f, height, segments, color, m);
}

namespace {

// Rings from the top pole down to `lastTheta`; the grid is shared so that jittered
// neighbours still meet.
void SphereBand(Mesh& mesh, float radius, int rings, int segments, float lastTheta, const Color& color,
                const Matrix4& m, float jitter, unsigned seed) {
  if (rings < 2) rings = 2;
  if (segments < 3) segments = 3;
  // A new generator for each call, so the same seed and sizes give the same bumps again.
  ModelRandom rng(seed);
  std::vector<std::vector<Vector3>> grid(rings + 1, std::vector<Vector3>(segments));
  for (int i = 0; i <= rings; ++i) {
    const float theta = lastTheta * static_cast<float>(i) / static_cast<float>(rings);
    // The last ring is a pole just when the band reaches the bottom, near 3.14; a dome's ends at
    // the equator and keeps its separate points.
    const bool pole = i == 0 || (i == rings && lastTheta > 3.1f);
    // Drawn for every ring, even where it goes unused, so moving it into the pole case would
    // change the shape that a seed gives. At a pole the shared radius makes the ring's points
    // meet.
    const float poleR = radius * (1.0f + jitter * (rng.Value() - 0.5f));
    for (int j = 0; j < segments; ++j) {
      const float phi = kTau * static_cast<float>(j) / static_cast<float>(segments);
      const float r = pole ? poleR : radius * (1.0f + jitter * (rng.Value() - 0.5f));
      grid[i][j] =
          Vector3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)) * r;
    }
  }
  for (int i = 0; i < rings; ++i) {
    for (int j = 0; j < segments; ++j) {
      const int k = (j + 1) % segments;
      // The band is built around the origin, so the sum of the four corners points away from the
      // centre even when they are jittered.
      const Vector3 out = grid[i][j] + grid[i][k] + grid[i + 1][j] + grid[i + 1][k];
      MeshShapes::Quad(mesh, m, grid[i][j], grid[i][k], grid[i + 1][k], grid[i + 1][j], color, out);
    }
  }
}

}  // namespace

void MeshShapes::Sphere(Mesh& mesh, float radius, int rings, int segments, const Color& color,
                        const Matrix4& m, float jitter, unsigned seed) {
  // Half a turn, from the top pole to the bottom one.
  SphereBand(mesh, radius, rings, segments, kTau * 0.5f, color, m, jitter, seed);
}

void MeshShapes::Dome(Mesh& mesh, float radius, int rings, int segments, const Color& color,
                      const Matrix4& m) {
  // A quarter turn stops at y = 0; four rings fall at 22.5, 45, 67.5 and 90 degrees. Without
  // jitter the edge stays on the exact radius, where the rim below meets it.
  SphereBand(mesh, radius, rings, segments, kTau * 0.25f, color, m, 0.0f, 1);
  // Repeats the band's own minimum, since the rim needs as many points as the band's last ring to
  // close without gaps.
  if (segments < 3) segments = 3;
  std::vector<Vector3> rim;
  for (int j = 0; j < segments; ++j) {
    const float phi = kTau * static_cast<float>(j) / static_cast<float>(segments);
    rim.emplace_back(std::cos(phi) * radius, 0.0f, std::sin(phi) * radius);
  }
  Fan(mesh, m, rim, color, {0, -1, 0});
}

}  // namespace skarrow::scene::models
