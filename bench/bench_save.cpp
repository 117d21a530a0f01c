// Save and load of a well-played record (100 collected ships, a full arena) through the
// secure data service, on the in-memory store and on the SQLite store.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "alloc_counter.hpp"
#include "data/player_secret.hpp"
#include "data/secure_preference_data_module.hpp"
#include "data/security_preferences.hpp"
#include "framework/utils/json_text_module.hpp"
#include "platform/log/log.hpp"
#include "platform/store/memory_preference_store.hpp"
#include "platform/store/sqlite_preference_store.hpp"

namespace {

// Builds the same record on every call. ShipDataFromId hands back a reference, so the assignments
// through `ship` land in the record itself. The ship values cycle with the id: level stays within
// 1 to 17 (id 16 gives 17, id 17 gives 1).
Tarsk::PlayerSecret BigRecord() {
  Tarsk::PlayerSecret p;
  p.CheckInitData();
  p.levelGame = 480;
  p.gold.floatValue = 123456.0f;
  // 481 entries give indices 0 to 480, so the level number set above is itself a valid index.
  p.countLevelTime.assign(481, 2);
  for (int id = 1; id <= 100; ++id) {
    auto& ship = p.ShipDataFromId(id);
    ship.level = id % 17 + 1;
    ship.progressCount = id % 3;
    ship.currentSideCannon = id % 4;
  }
  p.arenaData.emplace();
  p.arenaData->playerName = "Player54321";
  p.arenaData->winCount = 4;
  for (int i = 0; i < 3; ++i)
    p.arenaData->ships.push_back(
        {"Captain Drake", "GB", Tarsk::ArenaShipPower::Normal, 490 + i, i == 0, 900, 4000, 750});
  p.arenaData->timeDone = std::chrono::system_clock::now();
  return p;
}

// Members are built in declaration order, so `json` must stay above `secure`, which is constructed
// from it. The record is also filled before the constructor body sets the keys.
struct Fixture {
  std::shared_ptr<Tarsk::JsonTextModule> json = std::make_shared<Tarsk::JsonTextModule>();
  Tarsk::SecurePreferenceDataModule secure{json};
  Tarsk::PlayerSecret record = BigRecord();
  Fixture() {
    engine::Log::SetConsoleEcho(false);
    const std::uint8_t salt[8] = {9, 8, 7, 6, 5, 4, 3, 2};
    Tarsk::SecurityPreferences::Initialise(salt, "bench key", "bench data");
  }
};

// Runs one timed loop for either direction. The store becomes current before the first SetObject,
// and the untimed save ahead of the loop gives the loading runs a record to read and the saving
// runs an existing one to replace.
void UseStore(benchmark::State& state, std::shared_ptr<engine::PreferenceStore> store, bool save) {
  Fixture f;
  engine::PreferenceStore::SetCurrent(store);
  f.secure.SetObject("PlayerData", f.record);
  f.secure.Save();
  for (auto _ : state) {
    if (save) {
      f.record.gold.floatValue += 1.0f;  // a real save always has something new to write
      // Handing over the record is timed together with the save, so the figure covers both steps.
      f.secure.SetObject("PlayerData", f.record);
      benchmark::DoNotOptimize(f.secure.Save());
    } else {
      auto loaded = f.secure.GetObject<Tarsk::PlayerSecret>("PlayerData", nullptr);
      benchmark::DoNotOptimize(loaded);
    }
  }
  // The size of the plain JSON text, worked out after the loop so that it adds nothing to the
  // timing.
  state.counters["record_bytes"] = static_cast<double>(f.json->ToJson(f.record).size());
  engine::PreferenceStore::SetCurrent(nullptr);
}

// Empties the folder before opening, so a database left by an earlier call cannot affect this one.
// It runs while UseStore's arguments are evaluated, which keeps it out of the timing.
std::shared_ptr<engine::PreferenceStore> SqliteStore() {
  auto folder = std::filesystem::temp_directory_path() / "skarrow-bench-save";
  std::filesystem::remove_all(folder);
  return engine::SqlitePreferenceStore::Open(folder).store;
}

void BM_SaveRecordMemoryStore(benchmark::State& s) {
  UseStore(s, std::make_shared<engine::MemoryPreferenceStore>(), true);
}
void BM_LoadRecordMemoryStore(benchmark::State& s) {
  UseStore(s, std::make_shared<engine::MemoryPreferenceStore>(), false);
}
void BM_SaveRecordSqliteStore(benchmark::State& s) { UseStore(s, SqliteStore(), true); }
void BM_LoadRecordSqliteStore(benchmark::State& s) { UseStore(s, SqliteStore(), false); }

// With no fixed iteration count the library may call each function several times to settle on one,
// and every call repeats the whole setup.
BENCHMARK(BM_SaveRecordMemoryStore)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadRecordMemoryStore)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveRecordSqliteStore)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadRecordSqliteStore)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
