#pragma once

#include <vector>

#include "arena/arena_stage.hpp"
#include "data/arena_data.hpp"
#include "data/config/arena_config.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/image.hpp"

namespace Tarsk {

// The bar of stages toward the arena's gift. The stages are made once, on the first refresh,
// spread evenly from the template's place at the left end to its mirror at the right end.
class ArenaProgressBar : public engine::Behaviour {
  ENGINE_COMPONENT(ArenaProgressBar)

 public:
  engine::Ref<ArenaStage> m_StageTemplate;
  engine::Ref<engine::Image> m_Progress;
  std::vector<engine::Ref<ArenaStage>> m_ListStage;

  void CreateStage(const ArenaConfig& config);
  void SetProgress(const ArenaData& data, const ArenaConfig& config);

  void OnCloned(const engine::CloneMap& map) override {
    m_StageTemplate = map.Remap(m_StageTemplate);
    m_Progress = map.Remap(m_Progress);
    for (auto& s : m_ListStage) s = map.Remap(s);
  }

 private:
  bool m_Created = false;
};

}  // namespace Tarsk
