// A parsed player record that passes the bounds goes through what the game does with it first:
// CheckInitData, CountPlayLevel and the next level. None of it may crash or grow without bound,
// and what the game then writes must pass the bounds again (a save must read back).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/game.hpp"
#include "data/player_record_limits.hpp"
#include "data/player_secret.hpp"
#include "framework/pool.hpp"
#include "framework/utils/json_text_module.hpp"
#include "platform/log/log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Tarsk::JsonTextModule json;
  static bool quiet = (engine::Log::SetConsoleEcho(false), true);
  (void)quiet;
  auto record =
      json.FromJson<Tarsk::PlayerSecret>(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!record || Tarsk::PlayerRecordLimits::Check(*record)) return 0;

  Tarsk::Pool::Get<Tarsk::Game>()->isHaveBoss = size % 2 == 0;
  Tarsk::PlayerSecret& p = *record;
  p.CheckInitData();
  p.CheckInitArena();
  p.CountPlayLevel();
  (void)p.GetCountPlayLevel(p.levelGame);
  (void)p.GetAllUpgradeCount();
  (void)p.IsBossLevel();
  (void)p.CheckShowRating();
  p.SetNextLevel();
  p.CountPlayLevel();
  if (p.countLevelTime.size() > static_cast<std::size_t>(Tarsk::PlayerRecordLimits::kMaxLevel) + 1)
    __builtin_trap();

  auto back = json.FromJson<Tarsk::PlayerSecret>(json.ToJson(p));
  if (!back) __builtin_trap();
  if (auto outOfBounds = Tarsk::PlayerRecordLimits::Check(*back)) __builtin_trap();
  return 0;
}
