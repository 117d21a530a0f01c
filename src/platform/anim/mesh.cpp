/*
 * Builds and checks triangle lists held as parallel vertex arrays plus an index list. The adding
 * methods only append: each takes the present vertex count as its base and offsets its new indices
 * by it, so earlier triangles stay valid. Every normal written here has unit length, with up
 * standing in where no direction can be computed.
 */
#include "platform/anim/mesh.hpp"

#include <algorithm>

namespace engine {

void Mesh::Clear() {
  positions.clear();
  normals.clear();
  colors.clear();
  indices.clear();
}

void Mesh::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color) {
  const auto base = static_cast<std::uint32_t>(positions.size());
  const Vector3 cross = glm::cross(b - a, c - a);
  const float len = glm::length(cross);
  // A triangle without area has a zero cross product; dividing by its length would fill the normal
  // with NaN.
  const Vector3 n = len > 0.0f ? cross / len : axis::kUp;
  for (const Vector3& p : {a, b, c}) {
    positions.push_back(p);
    normals.push_back(n);
    colors.push_back(color);
  }
  indices.insert(indices.end(), {base, base + 1, base + 2});
}

void Mesh::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                   const Color& color) {
  AddTriangle(a, b, c, color);
  AddTriangle(a, c, d, color);
}

void Mesh::Append(const Mesh& other, const Matrix4& m) {
  const auto base = static_cast<std::uint32_t>(positions.size());
  // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2 turns
  // (1,1,0) into (0.5,1,0), which is then normalised.
  const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
  for (size_t i = 0; i < other.positions.size(); ++i) {
    positions.push_back(Vector3(m * Vector4(other.positions[i], 1.0f)));
    const Vector3 n = i < other.normals.size() ? nm * other.normals[i] : axis::kUp;
    const float len = glm::length(n);
    normals.push_back(len > 0.0f ? n / len : axis::kUp);
    colors.push_back(i < other.colors.size() ? other.colors[i] : Color(1.0f));
  }
  for (std::uint32_t idx : other.indices) indices.push_back(base + idx);
}

void Mesh::RecalculateNormals() {
  normals.assign(positions.size(), Vector3(0.0f));
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const std::uint32_t i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
    // Triangles with a bad index are skipped; a vertex that no usable triangle touches keeps a
    // zero sum and ends up pointing up.
    if (i0 >= positions.size() || i1 >= positions.size() || i2 >= positions.size()) continue;
    // Unnormalised: larger triangles count for more.
    const Vector3 n = glm::cross(positions[i1] - positions[i0], positions[i2] - positions[i0]);
    normals[i0] += n;
    normals[i1] += n;
    normals[i2] += n;
  }
  for (Vector3& n : normals) {
    const float len = glm::length(n);
    n = len > 0.0f ? n / len : axis::kUp;
  }
}

bool Mesh::IsValid() const {
  if (normals.size() != positions.size() || colors.size() != positions.size()) return false;
  if (indices.size() % 3 != 0) return false;
  return std::all_of(indices.begin(), indices.end(), [&](std::uint32_t i) { return i < positions.size(); });
}

bool Mesh::GetBounds(Vector3& min, Vector3& max) const {
  if (positions.empty()) return false;
  // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
  min = max = positions.front();
  for (const Vector3& p : positions) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  return true;
}

}  // namespace engine
