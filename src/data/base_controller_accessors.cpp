// The record accessors of BaseController live beside the records they return.
#include "data/cheat.hpp"
#include "data/config/design_config.hpp"
#include "data/config/game_config.hpp"
#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "framework/base_controller.hpp"

namespace Tarsk {

// These pointers start out null, and each accessor below passes its own to FromPool.
Tarsk::Game* BaseController::m_Game = nullptr;
Tarsk::PlayerSecret* BaseController::m_Player = nullptr;
Tarsk::GameConfig* BaseController::m_Config = nullptr;
Tarsk::DesignConfig* BaseController::m_DesignConfig = nullptr;

// The types are written with Tarsk:: because inside the class the member function Game hides the
// type Game; the same goes for Cheat.
Tarsk::Game* BaseController::Game() { return FromPool<Tarsk::Game>(m_Game); }
Tarsk::PlayerSecret* BaseController::PlayerData() { return FromPool<Tarsk::PlayerSecret>(m_Player); }
Tarsk::GameConfig* BaseController::Config() { return FromPool<Tarsk::GameConfig>(m_Config); }
Tarsk::DesignConfig* BaseController::Design() { return FromPool<Tarsk::DesignConfig>(m_DesignConfig); }
// Has no member pointer and asks the Pool on each call; Cheat registers itself there in
// LocateGroup.
Tarsk::Cheat* BaseController::Cheat() { return Pool::Get<Tarsk::Cheat>(); }

}  // namespace Tarsk
