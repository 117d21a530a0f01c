/*
 * Casts a ray against each triangle of the shared mesh and reports the nearest front-facing hit.
 * Vertices are shifted by the collider's centre and moved to world space on every call, so the
 * cost grows with the triangle count and moving the object needs no rebuild. The hit is filled in
 * only on success.
 */
#include "platform/anim/mesh_collider.hpp"

#include <cmath>
#include <limits>

#include "platform/core/transform.hpp"

namespace engine {

bool MeshCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  const Transform* t = transform();
  if (!t || !sharedMesh || ray.direction == Vector3(0.0f)) return false;
  const Mesh& mesh = *sharedMesh;
  const Matrix4 toWorld = t->localToWorldMatrix();
  float best = std::numeric_limits<float>::infinity();
  Vector3 bestNormal(0.0f);
  // In world space, so that a scaled object's distances stay true.
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    if (mesh.indices[i] >= mesh.positions.size() || mesh.indices[i + 1] >= mesh.positions.size() ||
        mesh.indices[i + 2] >= mesh.positions.size())
      continue;
    const Vector3 a = Vector3(toWorld * Vector4(mesh.positions[mesh.indices[i]] + center, 1.0f));
    const Vector3 b = Vector3(toWorld * Vector4(mesh.positions[mesh.indices[i + 1]] + center, 1.0f));
    const Vector3 c = Vector3(toWorld * Vector4(mesh.positions[mesh.indices[i + 2]] + center, 1.0f));
    const Vector3 ab = b - a;
    const Vector3 ac = c - a;
    const Vector3 normal = glm::cross(ab, ac);
    // A normal of (0,0,1) against a ray going (0,0,-1) gives -1 and is kept; zero or more is
    // dropped.
    if (glm::dot(normal, ray.direction) >= 0.0f) continue;  // seen from behind, or edge-on
    // Moller-Trumbore.
    const Vector3 p = glm::cross(ray.direction, ac);
    const float det = glm::dot(ab, p);
    if (std::abs(det) < 1e-12f) continue;
    const float inv = 1.0f / det;
    const Vector3 s = ray.origin - a;
    const float u = glm::dot(s, p) * inv;
    // u and v are the weights of b and c at the crossing point; inside the triangle neither is
    // negative and their sum is at most 1.
    if (u < 0.0f || u > 1.0f) continue;
    const Vector3 q = glm::cross(s, ab);
    const float v = glm::dot(ray.direction, q) * inv;
    if (v < 0.0f || u + v > 1.0f) continue;
    const float distance = glm::dot(ac, q) * inv;
    // On equal distances the earlier triangle in the index list wins.
    if (distance < 0.0f || distance > maxDistance || distance >= best) continue;
    best = distance;
    bestNormal = glm::normalize(normal);
  }
  if (!std::isfinite(best)) return false;
  FillHit(ray, best, bestNormal, hit);
  return true;
}

}  // namespace engine
