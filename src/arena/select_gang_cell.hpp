#pragma once

#include "arena/reward_ui.hpp"
#include "data/arena_data.hpp"
#include "data/config/arena_config.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace Tarsk {

// One opponent on the arena popup: name, flag, level, the gold for beating it, and either its
// battle button or the mark of a beaten opponent.
class SelectGangCell : public engine::Behaviour {
  ENGINE_COMPONENT(SelectGangCell)

 public:
  int id = 0;  // the opponent slot it shows
  engine::Ref<engine::Text> m_TxtLevel;
  engine::Ref<engine::Text> m_TxtName;
  engine::Ref<engine::Image> m_Flag;
  engine::Ref<engine::Button> btnBattle;
  engine::Ref<engine::GameObject> m_Won;
  engine::Ref<RewardUI> m_Coin;
  engine::Ref<RewardUI> m_Card1;
  engine::Ref<RewardUI> m_Card2;

  void SetCell(const ArenaShipData& data, const ArenaConfig& config);
  void SetReward(const ArenaShipData& data);
  void SetWon(const ArenaShipData& data);

  void OnCloned(const engine::CloneMap& map) override {
    m_TxtLevel = map.Remap(m_TxtLevel);
    m_TxtName = map.Remap(m_TxtName);
    m_Flag = map.Remap(m_Flag);
    btnBattle = map.Remap(btnBattle);
    m_Won = map.Remap(m_Won);
    m_Coin = map.Remap(m_Coin);
    m_Card1 = map.Remap(m_Card1);
    m_Card2 = map.Remap(m_Card2);
  }
};

}  // namespace Tarsk
