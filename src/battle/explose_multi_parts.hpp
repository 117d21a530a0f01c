#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/anim/mesh_renderer.hpp"
#include "platform/anim/particle_effect.hpp"
#include "platform/anim/rigidbody.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/tween/ease.hpp"

namespace Tarsk {

// A ship model that blows apart into fragments and, for a boss revive, flies back together.
class ExploseMultiParts : public engine::Behaviour {
  ENGINE_COMPONENT(ExploseMultiParts)

 public:
  std::vector<engine::Ref<engine::MeshRenderer>> fullRenders;
  std::vector<engine::Ref<engine::Rigidbody>> allParts;
  engine::Ref<engine::Transform> debugCenter;
  engine::Ref<engine::GameObject> effect;
  engine::Ref<engine::ParticleEffect> effectFx;
  std::vector<engine::Vector3> allPartsPos;
  std::vector<engine::Vector3> allPartsRot;

  void Start() override;
  void SaveDataBeforeExplose();
  void SetExplose();
  void SetExplose(const engine::Vector3& centerPoint);
  void SetDestroy();
  void RevertExplose(float time, engine::Ease ease, std::function<void()> onComplete);

  // Puts a blown-apart model back at once (a pooled ship taken out again).
  void ResetIntact();
  bool isExploded() const { return m_Exploded; }

  void OnCloned(const engine::CloneMap& map) override;

 private:
  void SetIntact(bool intact);

  bool m_Exploded = false;
  std::vector<std::pair<engine::Vector3, engine::Quaternion>> m_RestPose;
};

}  // namespace Tarsk
