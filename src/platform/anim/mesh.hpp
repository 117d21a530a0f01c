#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.hpp"

namespace engine {

// Triangles for the renderer: parallel per-vertex arrays and three indices per triangle.
// The scene's procedural builders fill these; meshes are shared between renderers.
struct Mesh {
  std::string name;
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Color> colors;
  std::vector<std::uint32_t> indices;

  int vertexCount() const { return static_cast<int>(positions.size()); }
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
  void Clear();

  // A triangle with its own three vertices, so it shades flat; normal from the winding
  // (counter-clockwise seen from the front).
  void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color);
  // Two triangles a-b-c and a-c-d.
  void AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Color& color);
  // Appends `other` moved by `m` (normals turned with it).
  void Append(const Mesh& other, const Matrix4& m = Matrix4(1.0f));

  // Per vertex: the normalised sum of the normals of the triangles that use it.
  void RecalculateNormals();
  // Arrays of matching length and every index in range.
  bool IsValid() const;
  // False for an empty mesh.
  bool GetBounds(Vector3& min, Vector3& max) const;
};

}  // namespace engine
