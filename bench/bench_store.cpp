// Cost of the preference store on disk: a save after one large value changed, and opening a store.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "alloc_counter.hpp"
#include "platform/log/log.hpp"
#include "platform/store/sqlite_preference_store.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 100;
constexpr std::size_t kLargeValue = 20 * 1024;

// Owns a uniquely named folder for one benchmark. Declare it before the store that uses it:
// destruction runs in reverse, so the store goes first and the folder is deleted after it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "skarrow-bench-store-XXXXXX").string();
    // mkdtemp writes the final name over the X characters in place, hence the mutable buffer. On
    // failure the path stays empty and the destructor removes nothing.
    if (mkdtemp(pattern.data())) m_Path = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing out of the destructor.
    if (!m_Path.empty()) fs::remove_all(m_Path, ec);
  }
  const fs::path& path() const { return m_Path; }

 private:
  fs::path m_Path;
};

// A store shaped like a player's: mostly small numbers, a few long texts (the save record, JSON blobs).
void Fill(engine::SqlitePreferenceStore& store) {
  // The test for 25 comes first and takes keys 0, 25, 50 and 75 as large texts. Of the rest, 48
  // even keys become integers and 48 odd ones floats.
  for (int i = 0; i < kKeys; ++i) {
    const std::string key = "key " + std::to_string(i);
    if (i % 25 == 0)
      store.SetString(key, std::string(kLargeValue, static_cast<char>('a' + i % 26)));
    else if (i % 2 == 0)
      store.SetInt(key, i);
    else
      store.SetFloat(key, static_cast<float>(i) * 0.25f);
  }
}

void BM_SaveOneChangedLargeValue(benchmark::State& state) {
  engine::Log::SetConsoleEcho(false);
  TempFolder folder;
  auto opened = engine::SqlitePreferenceStore::Open(folder.path());
  auto& store = *opened.store;
  Fill(store);
  // Writes all the keys once, so that each timed save has only "key 0" changed since the one
  // before.
  if (!store.Save()) state.SkipWithError("the first save failed");
  std::string value(kLargeValue, 'x');
  std::size_t allocations = 0;
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Flipping the lowest bit of one character, at a position that moves on each time, makes the
    // text differ from the last one saved: the first pass turns 'x' into 'y' at index 0.
    value[static_cast<std::size_t>(n++) % value.size()] ^= 1;
    store.SetString("key 0", value);
    // Read after SetString, so the allocations of changing the value are not charged to the save.
    const std::size_t before = bench::AllocationCount();
    state.ResumeTiming();
    if (!store.Save()) state.SkipWithError("save failed");
    allocations += bench::AllocationCount() - before;
  }
  // Counts the store's own C++ allocations; SQLite's internal malloc is not seen here.
  state.counters["new/save"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SaveOneChangedLargeValue)->Unit(benchmark::kMicrosecond);

void BM_OpenAndLoad(benchmark::State& state) {
  engine::Log::SetConsoleEcho(false);
  TempFolder folder;
  {
    // The inner block ends the first store's life before the timed opens begin on the same folder.
    auto opened = engine::SqlitePreferenceStore::Open(folder.path());
    Fill(*opened.store);
    if (!opened.store->Save()) state.SkipWithError("the first save failed");
  }
  for (auto _ : state) {
    // The store is local to the iteration, so destroying it is timed along with opening it.
    auto opened = engine::SqlitePreferenceStore::Open(folder.path());
    if (opened.status != engine::SqlitePreferenceStore::OpenStatus::Opened)
      state.SkipWithError("open failed");
    // Fill stored "key 2" as an integer, so this reads back a value that came from disk.
    benchmark::DoNotOptimize(opened.store->GetInt("key 2"));
  }
}
BENCHMARK(BM_OpenAndLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
