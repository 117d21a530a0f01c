/*
 * Gathers the renderers below an object and appends their meshes, transformed into its local
 * space, to one new mesh on its own renderer.
 */
#include "battle/mesh_combine.hpp"

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/mesh.hpp"
#include "platform/anim/mesh_renderer.hpp"
#include "platform/core/game_object.hpp"
#include "platform/log/log.hpp"

namespace Tarsk {

int MeshCombine::Combine() {
  std::vector<engine::MeshRenderer*> parts;
  gameObject()->GetComponentsInChildren<engine::MeshRenderer>(parts, true);
  auto* own = gameObject()->GetComponent<engine::MeshRenderer>();
  // The own renderer may hold the result of an earlier call, which would otherwise be merged in
  // again.
  std::erase(parts, own);
  engine::Log::Info("mesh length:" + std::to_string(parts.size()));
  auto merged = std::make_shared<engine::Mesh>();
  merged->name = gameObject()->name() + " (combined)";
  // Into the object's own space, so the result sits where the parts stood.
  const engine::Matrix4 toLocal = transform()->worldToLocalMatrix();
  for (engine::MeshRenderer* part : parts) {
    if (!part->mesh) continue;
    // The product applies from the right: part space to world, then world to this object.
    merged->Append(*part->mesh, toLocal * part->transform()->localToWorldMatrix());
  }
  if (!own) own = gameObject()->AddComponent<engine::MeshRenderer>();
  own->mesh = merged;
  gameObject()->SetActive(true);
  return static_cast<int>(parts.size());
}

}  // namespace Tarsk
