#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/anim/mesh.hpp"

namespace engine {

// GPU copies of the shared meshes, made on first draw and kept while the mesh lives: a mesh
// is uploaded once however many renderers share it, and released once its last owner is gone.
class MeshCache {
 public:
  struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
  };

  MeshCache() = default;
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  // Null for an empty or malformed mesh (logged once).
  const GpuMesh* Get(const std::shared_ptr<const Mesh>& mesh);
  // Drops the copies of meshes nobody holds any more.
  void Collect();
  void Clear();
  std::size_t size() const { return m_Entries.size(); }

 private:
  struct Entry {
    std::weak_ptr<const Mesh> owner;
    GpuMesh gpu;
    bool valid = false;
  };
  static void Release(GpuMesh& gpu);

  std::unordered_map<const Mesh*, Entry> m_Entries;
  std::vector<float> m_Upload;
};

}  // namespace engine
