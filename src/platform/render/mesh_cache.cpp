/*
 * Uploads meshes to the GPU on demand and keeps one copy per mesh address. Get finds or builds the
 * entry, while a weak pointer in it tells whether the mesh still lives. Collect and Clear free the
 * GL objects, so they and the destructor need the GL context current.
 */
#include "platform/render/mesh_cache.hpp"

#include <vector>

#include "platform/log/log.hpp"

namespace engine {

MeshCache::~MeshCache() { Clear(); }

void MeshCache::Release(GpuMesh& gpu) {
  if (gpu.ibo) glDeleteBuffers(1, &gpu.ibo);
  if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
  if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
  // Zeroed names make a second release harmless.
  gpu = {};
}

void MeshCache::Clear() {
  for (auto& [key, e] : m_Entries) Release(e.gpu);
  m_Entries.clear();
}

void MeshCache::Collect() {
  for (auto it = m_Entries.begin(); it != m_Entries.end();) {
    if (it->second.owner.expired()) {
      Release(it->second.gpu);
      it = m_Entries.erase(it);
    } else {
      ++it;
    }
  }
}

const MeshCache::GpuMesh* MeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
  if (!mesh) return nullptr;
  auto it = m_Entries.find(mesh.get());
  // The same address may come back for a new mesh once the old one died.
  if (it != m_Entries.end() && it->second.owner.expired()) {
    Release(it->second.gpu);
    m_Entries.erase(it);
    it = m_Entries.end();
  }
  // A mesh that was refused before gives null here without logging again.
  if (it != m_Entries.end()) return it->second.valid ? &it->second.gpu : nullptr;

  Entry entry;
  entry.owner = mesh;
  if (!mesh->IsValid() || mesh->indices.empty()) {
    Log::Warning("render: mesh '" + mesh->name + "' is empty or malformed; not drawn");
    // The refused entry is stored with valid still false, so the warning comes once per living
    // mesh rather than every frame.
    m_Entries.emplace(mesh.get(), std::move(entry));
    return nullptr;
  }
  // Interleaved: position, normal, colour.
  const size_t n = mesh->positions.size();
  // Normals or colours whose count differs from the positions are ignored as a whole; the vertices
  // then get an upward normal or white.
  const bool hasNormals = mesh->normals.size() == n;
  const bool hasColors = mesh->colors.size() == n;
  // One upload buffer for all of them: fragments made in a battle upload without allocating it.
  std::vector<float>& data = m_Upload;
  data.clear();
  data.reserve(n * 10);
  for (size_t i = 0; i < n; ++i) {
    const Vector3& p = mesh->positions[i];
    const Vector3 nn = hasNormals ? mesh->normals[i] : Vector3(0.0f, 1.0f, 0.0f);
    const Color c = hasColors ? mesh->colors[i] : Color(1.0f);
    data.insert(data.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, c.r, c.g, c.b, c.a});
  }
  GpuMesh& g = entry.gpu;
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &g.ibo);
  // The index buffer binding is recorded in the bound vertex array, so the array must stay bound
  // until the attributes are set as well.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
               mesh->indices.data(), GL_STATIC_DRAW);
  // Ten floats per vertex: position at 0, normal at 3, colour at 6. The loop above and the
  // shader's attribute locations must agree with this.
  const GLsizei stride = 10 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(mesh->indices.size());
  entry.valid = true;
  auto [at, inserted] = m_Entries.emplace(mesh.get(), std::move(entry));
  // An unordered_map does not move its elements when it grows, so the pointer holds until this
  // entry is released.
  return &at->second.gpu;
}

}  // namespace engine
