#pragma once

#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/text.hpp"

namespace Tarsk {

// One stage of the arena's progress bar: reached, just reached, or still ahead.
class ArenaStage : public engine::Behaviour {
  ENGINE_COMPONENT(ArenaStage)

 public:
  engine::Ref<engine::GameObject> m_Active;
  engine::Ref<engine::GameObject> m_Current;
  engine::Ref<engine::GameObject> m_Deactive;
  engine::Ref<engine::Text> m_TxtNum;

  // Stage `id` (0 first) against the player's arena wins.
  void SetStage(int id);
  void SetStage(int id, int wins);

  void OnCloned(const engine::CloneMap& map) override {
    m_Active = map.Remap(m_Active);
    m_Current = map.Remap(m_Current);
    m_Deactive = map.Remap(m_Deactive);
    m_TxtNum = map.Remap(m_TxtNum);
  }
};

}  // namespace Tarsk
