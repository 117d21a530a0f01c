#pragma once

#include <vector>

#include "platform/anim/rigidbody.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"

namespace Tarsk {

// A crew figure made of several bodies that hang still until the figure is thrown off.
class RagdollData : public engine::Behaviour {
  ENGINE_COMPONENT(RagdollData)

 public:
  bool isKinematic = true;
  engine::Ref<engine::Rigidbody> rootBody;
  std::vector<engine::Ref<engine::Rigidbody>> listBodies;

  void Start() override;
  void CheckListBodies();
  void SetKinematic(bool kinematic);
  void SetKinematic() { SetKinematic(isKinematic); }
  void SetFreePhysic();
  const std::vector<engine::Ref<engine::Rigidbody>>& bodies() const { return m_ListBodies; }

  void OnCloned(const engine::CloneMap& map) override;

 private:
  std::vector<engine::Ref<engine::Rigidbody>> m_ListBodies;
  bool m_Gathered = false;
};

}  // namespace Tarsk
