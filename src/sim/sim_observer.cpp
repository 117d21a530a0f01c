#include "sim/sim_observer.hpp"

#include "data/game.hpp"
#include "framework/event_list.hpp"

namespace skarrow::sim {

void SimObserver::OnEventRaise(std::string_view gameEvent, const Tarsk::EventParam&) {
  using GP = Tarsk::EventList::GamePlay;
  if (gameEvent == GP::GAMEOVER) {
    ++gameOvers;
    if (const Tarsk::Game* game = Game(); game && game->isWinLevel) ++won;
  } else if (gameEvent == GP::NEW_GAME) {
    ++newGames;
  }
}

}  // namespace skarrow::sim
