#pragma once

#include "framework/base_behaviour.hpp"
#include "framework/controllers.hpp"
#include "framework/event_receivers.hpp"
#include "framework/pool.hpp"
#include "platform/core/game_object.hpp"

namespace Tarsk {

struct Game;
struct PlayerSecret;
struct GameConfig;
struct DesignConfig;
struct Cheat;
class GamePlayGroup;
class SoundGroup;
class UIGroup;

// Base of every controller: its activity is its own object's active flag, and the shared
// objects of the game are one static call away. Each accessor answers its override slot
// when one is set, otherwise the registry entry. The accessors of the game's records and
// groups are added beside the types they return.
class BaseController : public BaseBehaviour, public virtual IEventBehaviour {
 public:
  BaseController() = default;
  BaseController(const BaseController& other) : BaseBehaviour(other) {}

  bool IsActive() override { return gameObject() && gameObject()->activeSelf(); }

  // The shared records (defined with the records themselves, in the data layer).
  static Tarsk::Game* Game();
  static Tarsk::PlayerSecret* PlayerData();
  static Tarsk::GameConfig* Config();
  static Tarsk::DesignConfig* Design();
  static Tarsk::Cheat* Cheat();
  // The scene groups (defined with the groups, in the battle layer).
  static Tarsk::GamePlayGroup* GamePlay();
  static Tarsk::SoundGroup* Sound();
  // The screen (defined with it, in the UI layer).
  static Tarsk::UIGroup* UI();

  // Override slots; only the design table is ever set (by the A/B tests).
  static Tarsk::Game* m_Game;
  static Tarsk::PlayerSecret* m_Player;
  static Tarsk::GameConfig* m_Config;
  static Tarsk::DesignConfig* m_DesignConfig;

 protected:
  // The lookup every accessor shares: the override slot wins over the registry.
  template <class T>
  static T* FromPool(T* overrideSlot) {
    return overrideSlot ? overrideSlot : Pool::Get<T>();
  }
};

}  // namespace Tarsk
