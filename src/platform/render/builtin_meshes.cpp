/*
 * Builds simple meshes from coloured quads and triangles around the origin, or around a given
 * centre for Box. Named serves a fixed table of shared, read-only meshes, filled on its first call
 * mostly through the same makers.
 */
#include "platform/render/builtin_meshes.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

namespace engine {

Mesh BuiltinMeshes::Box(const Vector3& size, const Color& color, const Vector3& center) {
  Mesh m;
  m.name = "box";
  const Vector3 h = size * 0.5f;
  // Turns corner signs into positions: for size (2, 4, 6) at the origin, P(1, -1, 1) is (1, -2,
  // 3).
  auto P = [&](float x, float y, float z) { return center + Vector3(x * h.x, y * h.y, z * h.z); };
  // The corners of all six faces run counter-clockwise seen from outside; a new face has to keep
  // that order to match the others.
  m.AddQuad(P(-1, -1, 1), P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1), color);      // +Z
  m.AddQuad(P(1, -1, -1), P(-1, -1, -1), P(-1, 1, -1), P(1, 1, -1), color);  // -Z
  m.AddQuad(P(1, -1, 1), P(1, -1, -1), P(1, 1, -1), P(1, 1, 1), color);      // +X
  m.AddQuad(P(-1, -1, -1), P(-1, -1, 1), P(-1, 1, 1), P(-1, 1, -1), color);  // -X
  m.AddQuad(P(-1, 1, 1), P(1, 1, 1), P(1, 1, -1), P(-1, 1, -1), color);      // +Y
  m.AddQuad(P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1), P(-1, -1, 1), color);  // -Y
  return m;
}

Mesh BuiltinMeshes::Grid(float size, int cells, const Color& color) {
  Mesh m;
  m.name = "grid";
  // The lower bound avoids a division by zero, the upper one caps the mesh at 262,144 quads.
  cells = std::clamp(cells, 1, 512);
  const float step = size / cells;
  const float o = -size * 0.5f;
  for (int z = 0; z < cells; ++z)
    for (int x = 0; x < cells; ++x) {
      const float x0 = o + x * step, z0 = o + z * step;
      m.AddQuad({x0, 0, z0}, {x0, 0, z0 + step}, {x0 + step, 0, z0 + step}, {x0 + step, 0, z0}, color);
    }
  return m;
}

Mesh BuiltinMeshes::Sphere(float radius, int slices, int stacks, const Color& color) {
  Mesh m;
  m.name = "sphere";
  // Fewer slices enclose no volume, and two stacks keep the top and bottom rows below distinct.
  slices = std::max(slices, 3);
  stacks = std::max(stacks, 2);
  auto P = [&](int i, int j) {
    // Row j = 0 is the top pole and j = stacks the bottom one.
    const float th = 6.2831853f * i / slices, ph = 3.14159265f * j / stacks;
    return Vector3(std::sin(ph) * std::cos(th), std::cos(ph), std::sin(ph) * std::sin(th)) * radius;
  };
  for (int j = 0; j < stacks; ++j)
    for (int i = 0; i < slices; ++i) {
      const Vector3 a = P(i, j), b = P(i + 1, j), c = P(i + 1, j + 1), d = P(i, j + 1);
      // At a pole two corners of the quad fall together, so those rows take one triangle instead
      // of a quad with an empty half.
      if (j == 0)
        m.AddTriangle(a, c, d, color);
      else if (j == stacks - 1)
        m.AddTriangle(a, b, d, color);
      else
        m.AddQuad(a, b, c, d, color);
    }
  return m;
}

Mesh BuiltinMeshes::Cylinder(float radius, float height, int slices, const Color& color) {
  Mesh m;
  m.name = "cylinder";
  slices = std::max(slices, 3);
  const float h = height * 0.5f;
  for (int i = 0; i < slices; ++i) {
    const float a0 = 6.2831853f * i / slices, a1 = 6.2831853f * (i + 1) / slices;
    // Rim points at mid height; the side and both caps shift them by h up or down.
    const Vector3 p0(std::cos(a0) * radius, 0, std::sin(a0) * radius),
        p1(std::cos(a1) * radius, 0, std::sin(a1) * radius);
    m.AddQuad(p0 + Vector3(0, -h, 0), p1 + Vector3(0, -h, 0), p1 + Vector3(0, h, 0), p0 + Vector3(0, h, 0),
              color);
    m.AddTriangle(Vector3(0, h, 0), p0 + Vector3(0, h, 0), p1 + Vector3(0, h, 0), color);
    m.AddTriangle(Vector3(0, -h, 0), p1 + Vector3(0, -h, 0), p0 + Vector3(0, -h, 0), color);
  }
  return m;
}

std::shared_ptr<const Mesh> BuiltinMeshes::Named(std::string_view name) {
  // Initialised once, even with several threads calling, and never freed, so lookups still work
  // during static destruction.
  static const auto* table = [] {
    auto* t = new std::unordered_map<std::string, std::shared_ptr<const Mesh>>();
    auto add = [t](const char* n, Mesh m) {
      // Replaces the maker's own name, so the one-cell grid is called "plane".
      m.name = n;
      (*t)[n] = std::make_shared<const Mesh>(std::move(m));
    };
    add("cube", Box(Vector3(1.0f), Color(1.0f)));
    add("sphere", Sphere(0.5f, 16, 10, Color(1.0f)));
    add("cylinder", Cylinder(0.5f, 2.0f, 16, Color(1.0f)));
    add("plane", Grid(10.0f, 1, Color(1.0f)));
    Mesh quad;
    quad.AddQuad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, Color(1.0f));
    add("quad", std::move(quad));
    return t;
  }();
  auto it = table->find(std::string(name));
  return it == table->end() ? nullptr : it->second;
}

}  // namespace engine
