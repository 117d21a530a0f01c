/*
 * Builds the scenery meshes, from islands and water to bullets, coins, distant hills and the sky,
 * and keeps them for later calls. A getter fills a Mesh on its first call, mostly through
 * MeshShapes, and holds it as a const shared pointer in a function-local static, so later calls
 * return the same geometry. Random detail comes from ModelRandom with fixed seeds, so the number
 * and order of draws shape the result: one extra draw changes whatever follows it. Islands and far
 * hills share Landform, which stacks lumpy rings into a mound.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "scene/models/mesh_shapes.hpp"
#include "scene/models/model_random.hpp"
#include "scene/models/ship_model.hpp"

namespace skarrow::scene::models {

using engine::Color;
using engine::Matrix4;
using engine::Mesh;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kTau = 6.28318530718f;
// IslandMesh wraps variants by this and BuildIsland divides by it less one to set the radius, so
// changing it resizes every island but the first.
constexpr int kIslandShapes = 8;
const Matrix4 kIdentity(1.0f);

MeshPtr Share(Mesh mesh, const char* name) {
  mesh.name = name;
  return std::make_shared<const Mesh>(std::move(mesh));
}

// One draw shifts red, green and blue alike, so the shade gets lighter or darker while the hue
// hardly moves. With amount 0.05, a green of 0.66 ends between 0.61 and 0.71.
Color Vary(ModelRandom& rng, const Color& c, float amount) {
  const float d = rng.Range(-amount, amount);
  return {std::clamp(c.r + d, 0.0f, 1.0f), std::clamp(c.g + d, 0.0f, 1.0f), std::clamp(c.b + d, 0.0f, 1.0f),
          c.a};
}

// Bands between rings of a round, lumpy landform. Each ring: radius scale, height, colour of
// the band that climbs to it.
struct Ring {
  float radius, y;
  Color color;
};

// Needs at least one lump and one ring, with rings listed from the foot up. Each lump is a radius
// factor for one direction and applies to every ring, so bulges run straight from foot to top. The
// underside stays open.
void Landform(Mesh& m, const Vector3& centre, float radius, const std::vector<float>& lumps,
              const std::vector<Ring>& rings) {
  const int n = static_cast<int>(lumps.size());
  auto at = [&](size_t ring, int i) {
    // The modulo makes i = n the same point as i = 0, which closes the loop without a seam.
    const float a = kTau * static_cast<float>(i % n) / static_cast<float>(n);
    const float r = radius * rings[ring].radius * lumps[i % n];
    return centre + Vector3(std::cos(a) * r, rings[ring].y, std::sin(a) * r);
  };
  for (size_t k = 0; k + 1 < rings.size(); ++k) {
    for (int i = 0; i < n; ++i) {
      const float mid = kTau * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
      const Vector3 out(std::cos(mid), 0.6f, std::sin(mid));
      // A band takes its upper ring's colour, so with two or more rings the colour of rings[0] is
      // not used.
      MeshShapes::Quad(m, kIdentity, at(k, i), at(k, i + 1), at(k + 1, i + 1), at(k + 1, i),
                       rings[k + 1].color, out);
    }
  }
  // Flat top.
  const size_t last = rings.size() - 1;
  const Vector3 top = centre + Vector3(0.0f, rings[last].y, 0.0f);
  for (int i = 0; i < n; ++i)
    MeshShapes::Triangle(m, kIdentity, top, at(last, i), at(last, i + 1), rings[last].color, {0, 1, 0});
}

void Palm(Mesh& m, ModelRandom& rng, const Vector3& base, float height) {
  const Color trunk(0.55f, 0.40f, 0.25f, 1.0f);
  const Color leaf(0.20f, 0.62f, 0.22f, 1.0f);
  const float lean = rng.Range(0.0f, kTau);
  const Vector3 dir(std::cos(lean), 0.0f, std::sin(lean));
  Vector3 p = base;
  constexpr int kSegments = 4;
  for (int i = 0; i < kSegments; ++i) {
    const float t = static_cast<float>(i) / kSegments;
    // The sideways shift grows with t squared, so the first piece stands upright and later ones
    // lean more. At height 10 the last piece has t = 0.75 and ends 10 up and about 1.4 to the
    // side.
    const Vector3 next =
        base + Vector3(0.0f, height * (t + 1.0f / kSegments), 0.0f) + dir * (height * 0.25f * t * t);
    const Vector3 axis = glm::normalize(next - p);
    const float len = glm::length(next - p);
    // Turns +Y, the axis Frustum builds along, onto this piece's direction.
    const glm::quat q(Vector3(0, 1, 0), axis);
    const Matrix4 t4 = glm::translate(Matrix4(1.0f), p) * glm::mat4_cast(q);
    // Each piece starts as wide as the one below ends (0.7 to 0.6, then 0.6 to 0.5). The extra 0.2
    // of length overlaps the next piece and covers the bend.
    MeshShapes::Frustum(m, 0.7f - 0.1f * i, 0.6f - 0.1f * i, len + 0.2f, 5, trunk, t4);
    p = next;
  }
  const int leaves = 6;
  for (int i = 0; i < leaves; ++i) {
    const float a = kTau * static_cast<float>(i) / leaves + rng.Range(-0.2f, 0.2f);
    const Vector3 out(std::cos(a), 0.0f, std::sin(a));
    const Vector3 side(-out.z, 0.0f, out.x);
    const float len = height * 0.55f;
    // A leaf is a kite folded at mid, where it is widest. At height 10 it reaches 5.5 outwards and
    // its tip hangs about 2.5 below the crown.
    const Vector3 mid = p + out * (len * 0.5f) + Vector3(0.0f, 0.6f, 0.0f);
    const Vector3 tip = p + out * len + Vector3(0.0f, -len * 0.45f, 0.0f);
    MeshShapes::Panel(m, kIdentity, p, mid + side * 1.2f, mid - side * 1.2f, leaf, {0, 1, 0});
    MeshShapes::Panel(m, kIdentity, mid + side * 1.2f, tip, mid - side * 1.2f,
                      leaf * Color(0.85f, 0.85f, 0.85f, 1.0f), {0, 1, 0});
  }
}

Mesh BuildIsland(int shape) {
  ModelRandom rng(static_cast<std::uint32_t>(shape) * 7919u + 17u);
  Mesh m;
  // The underwater skirt and the lumps make an island about 2.5 radii across.
  const float radius =
      28.0f + 33.0f * static_cast<float>(shape) / (kIslandShapes - 1) * rng.Range(0.85f, 1.0f);
  // Gives 14, 16 or 18 corners. The radius above is 28 for shape 0 and between 56 and 61 for shape
  // 7.
  const int n = 14 + shape % 3 * 2;
  std::vector<float> lumps;
  for (int i = 0; i < n; ++i) lumps.push_back(rng.Range(0.82f, 1.08f));
  const Color sand(0.93f, 0.85f, 0.62f, 1.0f);
  const Color wetSand(0.78f, 0.70f, 0.50f, 1.0f);
  const Color grass(0.36f, 0.66f, 0.30f, 1.0f);
  // The sides start 4 below y = 0, the level of the water meshes, so the open foot stays
  // submerged.
  Landform(m, {0, 0, 0}, radius, lumps,
           {{1.18f, -4.0f, wetSand},
            {1.0f, 0.8f, wetSand},
            {0.86f, 1.6f, sand},
            {0.7f, 2.6f, grass},
            {0.5f, 3.4f, Vary(rng, grass, 0.05f)}});
  // Hills.
  const int hills = 1 + shape % 3;
  // Hills start at y = 2, under the flat top at 3.4, which buries their open foot. At radius 28
  // they are 13 to 17 high.
  for (int h = 0; h < hills; ++h) {
    const float a = rng.Range(0.0f, kTau), d = rng.Range(0.0f, 0.3f) * radius;
    const float r = radius * rng.Range(0.22f, 0.36f), height = rng.Range(8.0f, 12.0f) + radius * 0.18f;
    std::vector<float> hillLumps;
    for (int i = 0; i < 8; ++i) hillLumps.push_back(rng.Range(0.8f, 1.1f));
    const Color g = Vary(rng, Color(0.28f, 0.56f, 0.26f, 1.0f), 0.05f);
    Landform(m, {std::cos(a) * d, 2.0f, std::sin(a) * d}, r, hillLumps,
             {{1.0f, 0.0f, g}, {0.7f, height * 0.6f, g}, {0.3f, height, Vary(rng, g, 0.04f)}});
  }
  // Rocks on the beach.
  const int rocks = 2 + shape % 4;
  for (int i = 0; i < rocks; ++i) {
    const float a = rng.Range(0.0f, kTau), d = radius * rng.Range(0.85f, 1.05f);
    const float s = rng.Range(1.5f, 3.5f);
    MeshShapes::Sphere(m, s, 3, 6, Vary(rng, Color(0.55f, 0.55f, 0.58f, 1.0f), 0.06f),
                       MeshShapes::Transform({std::cos(a) * d, 0.8f, std::sin(a) * d},
                                             {0, rng.Range(0.0f, 360.0f), 0}, {1.0f, 0.7f, 1.2f}),
                       0.4f, rng.Next());
  }
  // Palms on the sand.
  const int palms = 1 + shape % 2 + (radius > 55.0f ? 1 : 0);
  // Only shapes 6 and 7 can pass the radius of 55 that adds a palm. Shape 7 does so for any draw
  // and gets 1 + 1 + 1 = 3.
  for (int i = 0; i < palms; ++i) {
    const float a = rng.Range(0.0f, kTau), d = radius * rng.Range(0.62f, 0.78f);
    Palm(m, rng, {std::cos(a) * d, 2.0f, std::sin(a) * d}, rng.Range(9.0f, 13.0f));
  }
  return m;
}

}  // namespace

MeshPtr IslandMesh(int variant) {
  // The first call builds all eight shapes, so it bears the whole cost. C++ runs this initialiser
  // once even when several threads arrive together.
  static const std::array<MeshPtr, kIslandShapes> islands = [] {
    std::array<MeshPtr, kIslandShapes> out;
    for (int i = 0; i < kIslandShapes; ++i) out[i] = Share(BuildIsland(i), "island");
    return out;
  }();
  // Any variant picks one of the shapes; a negative one is treated as the first.
  return islands[static_cast<size_t>(variant < 0 ? 0 : variant % kIslandShapes)];
}

// Both tiles are 100 across and centred on the origin, so one can replace the other in place. The
// fine one has 20 x 20 cells of 5 (800 triangles), the coarse one 4 x 4 cells of 25 (32
// triangles). The first call builds both.
MeshPtr WaterTileMesh(bool detailed) {
  auto build = [](int cells) {
    Mesh m;
    ModelRandom rng(static_cast<std::uint32_t>(cells));
    const float size = 100.0f, step = size / static_cast<float>(cells);
    const Color sea(0.15f, 0.45f, 0.68f, 1.0f);
    for (int i = 0; i < cells; ++i) {
      for (int j = 0; j < cells; ++j) {
        const float x0 = -size * 0.5f + step * i, z0 = -size * 0.5f + step * j;
        const float x1 = x0 + step, z1 = z0 + step;
        MeshShapes::Triangle(m, kIdentity, {x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, Vary(rng, sea, 0.025f),
                             {0, 1, 0});
        MeshShapes::Triangle(m, kIdentity, {x0, 0, z0}, {x1, 0, z1}, {x0, 0, z1}, Vary(rng, sea, 0.025f),
                             {0, 1, 0});
      }
    }
    return m;
  };
  static const MeshPtr fine = Share(build(20), "water_tile_detailed");
  static const MeshPtr coarse = Share(build(4), "water_tile");
  return detailed ? fine : coarse;
}

MeshPtr FlatWaterMesh() {
  static const MeshPtr mesh = [] {
    Mesh m;
    const float h = 1000.0f;
    MeshShapes::Quad(m, kIdentity, {-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h},
                     Color(0.14f, 0.42f, 0.64f, 1.0f), {0, 1, 0});
    return Share(std::move(m), "flat_water");
  }();
  return mesh;
}

MeshPtr BulletMesh() {
  static const MeshPtr mesh = [] {
    Mesh m;
    MeshShapes::Sphere(m, 0.75f, 4, 7, Color(0.13f, 0.13f, 0.15f, 1.0f));
    return Share(std::move(m), "bullet");
  }();
  return mesh;
}

MeshPtr CoinMesh() {
  static const MeshPtr mesh = [] {
    Mesh m;
    // Cylinder grows up from y = 0, so moving it down by half its height centres it. The inner
    // disc is 0.38 high against 0.3 and stands out 0.04 on each side.
    MeshShapes::Cylinder(m, 1.5f, 0.3f, 14, Color(0.95f, 0.72f, 0.16f, 1.0f),
                         MeshShapes::Transform({0, -0.15f, 0}));
    // Raised faces on both sides.
    MeshShapes::Cylinder(m, 1.05f, 0.38f, 14, Color(1.0f, 0.86f, 0.32f, 1.0f),
                         MeshShapes::Transform({0, -0.19f, 0}));
    return Share(std::move(m), "coin");
  }();
  return mesh;
}

MeshPtr FarIslandsMesh() {
  static const MeshPtr mesh = [] {
    Mesh m;
    ModelRandom rng(4242);
    const Color base(0.17f, 0.30f, 0.33f, 1.0f);
    constexpr int kHills = 30;
    for (int i = 0; i < kHills; ++i) {
      if (rng.Value() < 0.2f) continue;  // gaps in the horizon
      // Slots are 12 degrees apart, shifted by up to 3.6 either way. A skipped index leaves its
      // slot empty.
      const float a = kTau * (static_cast<float>(i) + rng.Range(-0.3f, 0.3f)) / kHills;
      // Even the farthest, widest hill (960 + 140 * 1.1 = 1114) stays inside the sky dome's radius
      // of 1500.
      const float d = 900.0f + rng.Range(-60.0f, 60.0f);
      const float r = rng.Range(60.0f, 140.0f), height = rng.Range(25.0f, 70.0f);
      std::vector<float> lumps;
      for (int k = 0; k < 7; ++k) lumps.push_back(rng.Range(0.8f, 1.1f));
      const Color c = Vary(rng, base, 0.03f);
      Landform(m, {std::cos(a) * d, -3.0f, std::sin(a) * d}, r, lumps,
               {{1.0f, 0.0f, c}, {0.6f, height * 0.7f, c}, {0.25f, height, Vary(rng, c, 0.02f)}});
    }
    return Share(std::move(m), "far_islands");
  }();
  return mesh;
}

MeshPtr SkyDomeMesh() {
  static const MeshPtr mesh = [] {
    // Shared vertices so the colours blend from zenith to horizon; every face looks inwards.
    Mesh m;
    constexpr float kRadius = 1500.0f;
    constexpr int kRings = 8, kSegments = 18;
    constexpr float kLowest = 100.0f;  // degrees from the zenith: a little below the horizon
    const Color zenith(0.42f, 0.66f, 0.95f, 1.0f), horizon(0.96f, 0.98f, 1.0f, 1.0f);
    // Ring 0 is the single zenith vertex and each later ring has 18, so (2, 0) and (2, 18) both
    // give 19. The loop below must push vertices in this same order.
    auto index = [](int ring, int seg) {
      return static_cast<std::uint32_t>(ring == 0 ? 0 : 1 + (ring - 1) * kSegments + seg % kSegments);
    };
    for (int ring = 0; ring <= kRings; ++ring) {
      const float theta = glm::radians(kLowest * static_cast<float>(ring) / kRings);
      // Rings are 12.5 degrees apart. The last, at 100 degrees, is clamped to the full horizon
      // colour. Squaring t keeps the zenith colour further down: at 50 degrees the blend is 0.31,
      // not 0.56.
      const float t = std::clamp(theta / glm::radians(90.0f), 0.0f, 1.0f);
      const Color c = glm::mix(zenith, horizon, t * t);
      for (int seg = 0; seg < (ring == 0 ? 1 : kSegments); ++seg) {
        const float phi = kTau * static_cast<float>(seg) / kSegments;
        const Vector3 p(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
        m.positions.push_back(p * kRadius);
        m.normals.push_back(-p);
        m.colors.push_back(c);
      }
    }
    auto tri = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
      const Vector3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
      const Vector3 centre = (m.positions[a] + m.positions[b] + m.positions[c]) / 3.0f;
      // The dome is centred on the origin, so a normal that agrees with the triangle's centre
      // points outwards; swapping two corners turns it round.
      if (glm::dot(n, centre) > 0.0f) std::swap(b, c);  // wind towards the middle
      m.indices.insert(m.indices.end(), {a, b, c});
    };
    for (int ring = 0; ring < kRings; ++ring) {
      for (int seg = 0; seg < kSegments; ++seg) {
        if (ring == 0) {
          tri(0, index(1, seg), index(1, seg + 1));
        } else {
          tri(index(ring, seg), index(ring, seg + 1), index(ring + 1, seg + 1));
          tri(index(ring, seg), index(ring + 1, seg + 1), index(ring + 1, seg));
        }
      }
    }
    m.name = "sky_dome";
    return std::make_shared<const Mesh>(std::move(m));
  }();
  return mesh;
}

}  // namespace skarrow::scene::models
