/*
 * Builds the arena's opponents from the player's own strength and sets the time at which the round
 * runs out. ResetArena does both, so a new list comes with a new deadline. Each configured slot's
 * power type decides the opponent's level offset and reward, while its scale range decides attack
 * and health. The game config must be in the pool beforehand.
 */
#include "data/arena_data.hpp"

#include "data/config/game_config.hpp"
#include "data/exact_number.hpp"
#include "data/formula_controller.hpp"
#include "data/player_secret.hpp"
#include "framework/pool.hpp"
#include "framework/utils/random_utils.hpp"
#include "platform/core/random.hpp"
#include "platform/log/log.hpp"

namespace Tarsk {

void ArenaData::SetNewShips(const PlayerSecret& playerData) {
  const GameConfig* config = Pool::Get<GameConfig>();
  const ArenaConfig& arena = config->arenaConfig;
  // The reward is based on the price of the next card, one past those already bought. At a price
  // of 200, a strong opponent is worth 600.
  const auto price = static_cast<std::int32_t>(
      FormulaController::CardCollectionPrice(static_cast<std::int64_t>(playerData.numberCardShipBuy) + 1));
  std::vector<ArenaShipData> fresh;
  if (arena.listPowerConfig.size() < 3)
    engine::Log::Error("arena: fewer than three opponent slots are configured");
  for (size_t i = 0; i < 3 && i < arena.listPowerConfig.size(); ++i) {
    const ArenaShipPowerConfig& c = arena.listPowerConfig[i];
    ArenaShipData ship;
    // One scale serves both stats, so the opponent keeps the player's balance of attack and
    // health. Halves round to the even number: at 1.25, attack 10 becomes 12 (from 12.5) and
    // health 30 becomes 38 (from 37.5).
    const float scale = engine::Random::Range(c.minScale, c.maxScale);
    // Set before GetLevel and PowerRewardMulti, which depend on it.
    ship.powerLevel = c.powerType;
    const ExactNumber exactScale = ExactNumber::Decimal(scale);
    ship.atk = (exactScale * ExactNumber::Integer(playerData.upgradeAttack.IntValue())).RoundHalfToEvenInt();
    ship.hp = (exactScale * ExactNumber::Integer(playerData.upgradeHP.IntValue())).RoundHalfToEvenInt();
    ship.name = arena.GetRandomName();
    ship.countryCode = arena.GetCountryCode();
    ship.level = GetLevel(ship.powerLevel, playerData);
    ship.gold = price * PowerRewardMulti(ship);
    ship.win = false;
    fresh.push_back(std::move(ship));
  }
  // Shuffled so that the slot order on screen does not give the strength away.
  RandomUtils::Shuffle(fresh);
  ships = std::move(fresh);
}

void ArenaData::SetTimeDone() {
  const int resetTime = Pool::Get<GameConfig>()->arenaConfig.resetTime;
  timeDone = Clock::now() + std::chrono::seconds(resetTime);
}

void ArenaData::ResetArena(const PlayerSecret& playerData) {
  SetNewShips(playerData);
  SetTimeDone();
}

int ArenaData::GetLevel(ArenaShipPower power, const PlayerSecret& playerData) {
  switch (power) {
    case ArenaShipPower::Weak:
      return playerData.levelGame + engine::Random::Range(5, 10);
    case ArenaShipPower::Normal:
      return playerData.levelGame + engine::Random::Range(10, 15);
    case ArenaShipPower::Strong:
      return playerData.levelGame + engine::Random::Range(15, 20);
  }
  // Reached only by a power value outside the three cases; the opponent then gets the player's
  // level without an offset.
  return playerData.levelGame;
}

int ArenaData::PowerRewardMulti(const ArenaShipData& opponent) {
  switch (opponent.powerLevel) {
    case ArenaShipPower::Weak:
      return 1;
    case ArenaShipPower::Normal:
      return 2;
    case ArenaShipPower::Strong:
      return 3;
  }
  return 1;
}

bool ArenaData::CanOpen() const { return winCount == Pool::Get<GameConfig>()->arenaConfig.winCount; }

}  // namespace Tarsk
