#pragma once

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "platform/anim/mesh.hpp"
#include "platform/core/math.hpp"

namespace modeltest {

struct Box3 {
  engine::Vector3 lo{1e30f}, hi{-1e30f};
  void Add(const engine::Vector3& p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  void Add(const Box3& b) {
    if (b.Empty()) return;
    Add(b.lo);
    Add(b.hi);
  }
  bool Empty() const { return lo.x > hi.x; }
  engine::Vector3 Size() const { return hi - lo; }
  Box3 Grown(float by) const { return {lo - engine::Vector3(by), hi + engine::Vector3(by)}; }
  bool Contains(const engine::Vector3& p) const {
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
  }
};

inline Box3 BoundsOf(const engine::Mesh& m, const engine::Matrix4& t = engine::Matrix4(1.0f)) {
  Box3 b;
  for (const engine::Vector3& p : m.positions) b.Add(engine::Vector3(t * engine::Vector4(p, 1.0f)));
  return b;
}

// Index of the first normal that is not of unit length, or -1.
inline int FirstBadNormal(const engine::Mesh& m) {
  for (size_t i = 0; i < m.normals.size(); ++i) {
    if (std::abs(glm::length(m.normals[i]) - 1.0f) > 1e-3f) return static_cast<int>(i);
  }
  return -1;
}

// Closed and consistently wound: every edge, matched by position, is walked once in each
// direction. Returns how many directed edges have no partner.
inline int OpenEdges(const engine::Mesh& m) {
  using Key = std::tuple<long, long, long>;
  auto key = [](const engine::Vector3& p) {
    return Key{std::lround(p.x * 500.0f), std::lround(p.y * 500.0f), std::lround(p.z * 500.0f)};
  };
  std::map<std::pair<Key, Key>, int> edges;
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    for (int k = 0; k < 3; ++k) {
      const Key a = key(m.positions[m.indices[t + k]]);
      const Key b = key(m.positions[m.indices[t + (k + 1) % 3]]);
      if (a == b) continue;
      // +1 for a->b, -1 for b->a on the same undirected edge.
      if (a < b) {
        edges[{a, b}] += 1;
      } else {
        edges[{b, a}] -= 1;
      }
    }
  }
  int open = 0;
  for (const auto& [edge, balance] : edges) open += std::abs(balance);
  return open;
}

// Volume enclosed by a closed mesh; positive when its faces point outwards.
inline float SignedVolume(const engine::Mesh& m) {
  double v = 0.0;
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const engine::Vector3& a = m.positions[m.indices[t]];
    const engine::Vector3& b = m.positions[m.indices[t + 1]];
    const engine::Vector3& c = m.positions[m.indices[t + 2]];
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return static_cast<float>(v);
}

// Triangles whose stored normal disagrees with their winding.
inline int WindingMismatches(const engine::Mesh& m) {
  int bad = 0;
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const engine::Vector3& a = m.positions[m.indices[t]];
    const engine::Vector3& b = m.positions[m.indices[t + 1]];
    const engine::Vector3& c = m.positions[m.indices[t + 2]];
    const engine::Vector3 n = glm::cross(b - a, c - a);
    if (glm::length(n) < 1e-9f) continue;
    if (glm::dot(n, m.normals[m.indices[t]]) <= 0.0f) ++bad;
  }
  return bad;
}

inline bool SameMesh(const engine::Mesh& a, const engine::Mesh& b) {
  return a.positions == b.positions && a.normals == b.normals && a.colors == b.colors &&
         a.indices == b.indices;
}

}  // namespace modeltest
