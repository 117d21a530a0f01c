/*
 * Writes the running battle as one line of text, reading the scene group and the player's data
 * through BaseController and changing neither.
 */
#include "scene/battle_report.hpp"

#include "battle/game_play_group.hpp"
#include "data/player_secret.hpp"
#include "framework/base_controller.hpp"

namespace skarrow::scene {

namespace {
// A null ship, or one without hit points, gives "-", so its place in the line is kept.
std::string Hp(const Tarsk::Ship* ship) {
  const Tarsk::HitPoint* hp = ship ? ship->hitPoint.Get() : nullptr;
  return hp ? std::to_string(hp->hp) + "/" + std::to_string(hp->maxHP) : std::string("-");
}
}  // namespace

std::string DescribeBattle() {
  const Tarsk::GamePlayGroup* group = Tarsk::BaseController::GamePlay();
  const Tarsk::PlayerSecret* player = Tarsk::BaseController::PlayerData();
  if (!group || !player) return {};
  std::string line =
      "level " + std::to_string(player->levelGame) + ": ally " + Hp(group->ally.Get()) + ", enemies";
  for (const auto& e : group->listEnemy) line += " " + Hp(e.Get());
  for (const auto& e : group->listEnemyDead) line += " " + Hp(e.Get());
  return line;
}

}  // namespace skarrow::scene
