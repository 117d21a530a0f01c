// The program facing damaged saves and hostile input: nothing lost, nothing silent, nothing
// that grows without bound.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/data_controller.hpp"
#include "data/player_secret.hpp"
#include "data/security_preferences.hpp"
#include "framework/utils/json_text_module.hpp"
#include "game/support/program_run.hpp"
#include "platform/app/settings.hpp"
#include "platform/store/sqlite_preference_store.hpp"

namespace fs = std::filesystem;
using program_test::ReadFile;

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

nlohmann::json LastJson(const std::string& out) {
  nlohmann::json last;
  std::size_t start = 0;
  while (start < out.size()) {
    std::size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    if (out[start] == '{') last = nlohmann::json::parse(out.substr(start, end - start), nullptr, false);
    start = end + 1;
  }
  return last;
}

class RobustnessProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/skarrow-robust-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    data = dir / "data";
    // The key material of the shipped settings, to reach the record the program stores.
    auto settings = engine::Settings::Load(fs::path(SKARROW_ASSETS) / "settings.json");
    ASSERT_TRUE(settings.ok()) << settings.error();
    ASSERT_EQ(Tarsk::SecurityPreferences::InitialiseFromSettings(settings.value()), std::nullopt);
  }
  void TearDown() override {
    Tarsk::SecurityPreferences::Forget();
    fs::remove_all(dir);
  }

  std::string Common(const fs::path& assets = SKARROW_ASSETS) const {
    return "--data-dir '" + data.string() + "' --assets '" + assets.string() + "'";
  }
  program_test::Run Skarrow(const std::string& args) { return program_test::Skarrow(args, dir); }

  std::string StoredKey() const {
    return Tarsk::SecurityPreferences::StoredKey(Tarsk::DataController::PLAYER_DATA_KEY);
  }
  std::string StoredRecord() const {
    engine::SqlitePreferenceStore store(data / "preferences.db");
    return store.GetString(StoredKey(), "");
  }
  void SetStoredRecord(const std::string& bytes) const {
    engine::SqlitePreferenceStore store(data / "preferences.db");
    store.SetString(StoredKey(), bytes);
    ASSERT_TRUE(store.Save());
  }
  std::vector<fs::path> KeptCopies() const {
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(data))
      if (entry.path().filename().string().rfind("PlayerData.unreadable-", 0) == 0)
        kept.push_back(entry.path());
    return kept;
  }
  // A copy of the assets whose configuration file `file` gets `change`.
  fs::path AssetsWith(const std::string& file, const std::function<void(nlohmann::json&)>& change) const {
    const fs::path assets = dir / "assets";
    fs::copy(SKARROW_ASSETS, assets, fs::copy_options::recursive);
    nlohmann::json doc = nlohmann::json::parse(ReadFile(assets / "config" / file));
    change(doc);
    std::ofstream(assets / "config" / file, std::ios::trunc) << doc.dump(2);
    return assets;
  }

  fs::path dir, data;
};

TEST_F(RobustnessProgramTest, ADamagedRecordIsKeptAsideByteForByteAndTheNewPlayerIsTold) {
  const auto first = Skarrow("sim " + Common() + " --levels 2 --fresh --json");
  ASSERT_EQ(first.status, 0) << first.err;
  const int reached = LastJson(first.out)["level_reached"];
  ASSERT_GT(reached, 1);

  std::string damaged = StoredRecord();
  ASSERT_FALSE(damaged.empty());
  damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'A' ? 'B' : 'A';
  SetStoredRecord(damaged);

  const auto second = Skarrow("sim " + Common() + " --levels 1 --json");
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(LastJson(second.out)["level_start"], 1) << "a new player";
  const auto kept = KeptCopies();
  ASSERT_EQ(kept.size(), 1u) << second.err;
  EXPECT_EQ(ReadFile(kept[0]), damaged) << "the stored value, byte for byte";
  EXPECT_TRUE(Has(second.err, "load data error:")) << second.err;
  EXPECT_TRUE(Has(second.err, "it was kept as " + kept[0].string() + " and a new player starts"))
      << second.err;
  EXPECT_NE(StoredRecord(), damaged) << "the new player was saved";

  // The new player's record reads; the copy stays as it was.
  const auto third = Skarrow("sim " + Common() + " --levels 1 --json");
  ASSERT_EQ(third.status, 0) << third.err;
  EXPECT_FALSE(Has(third.err, "load data error:")) << third.err;
  EXPECT_EQ(KeptCopies().size(), 1u);
  EXPECT_EQ(ReadFile(kept[0]), damaged);
}

TEST_F(RobustnessProgramTest, AHugeStoredLevelIsRefusedNotAllocated) {
  ASSERT_EQ(Skarrow("sim " + Common() + " --levels 1 --fresh --json").status, 0);
  Tarsk::JsonTextModule json;
  for (int level : {2147483647, 10000000}) {
    Tarsk::PlayerSecret record;
    record.levelGame = level;
    const std::string text = json.ToJson(record);
    const std::string stored =
        *Tarsk::SecurityPreferences::Encrypt(text + Tarsk::SecurityPreferences::MakeHash(text));
    SetStoredRecord(stored);
    const auto run = Skarrow("sim " + Common() + " --levels 1 --json");
    ASSERT_EQ(run.status, 0) << level << "\n" << run.err;
    EXPECT_EQ(LastJson(run.out)["level_start"], 1) << level;
    EXPECT_TRUE(Has(run.err, "levelGame is " + std::to_string(level))) << run.err;
    EXPECT_LT(fs::file_size(data / "preferences.db"), 1u << 20) << "the store stays small";
  }
}

TEST_F(RobustnessProgramTest, SettingsAndScriptsThatCannotBeUsedStopWithStatusTwo) {
  fs::create_directories(dir / "a-folder");
  std::ofstream(dir / "huge.json") << "{\"version\": 1e400}";
  struct Case {
    std::string args;
    std::string says;
  };
  const Case cases[] = {
      {"headless --settings /dev/zero", "is not a regular file"},
      {"sim --levels 1 --settings '" + (dir / "huge.json").string() + "'", "a number too large to read"},
      {"play --script /dev/zero", "/dev/zero: cannot be read: it is not a regular file"},
      {"play --script '" + (dir / "a-folder").string() + "'", "it is a folder, not a script"},
  };
  for (const Case& c : cases) {
    const auto run = Skarrow(c.args + " --data-dir '" + data.string() + "'");
    EXPECT_EQ(run.status, 2) << c.args << "\n" << run.err;
    EXPECT_TRUE(Has(run.err, c.says)) << c.args << "\n" << run.err;
  }
}

TEST_F(RobustnessProgramTest, AValueThatWouldStallTheGameIsRejectedWithFileAndField) {
  const fs::path assets =
      AssetsWith("design_tween_scale_v0.json", [](nlohmann::json& d) { d["cameraMove"] = 1e30; });
  const auto run = Skarrow("sim " + Common(assets) + " --levels 1");
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_TRUE(Has(run.err, "design_tween_scale_v0.json")) << run.err;
  EXPECT_TRUE(Has(run.err, "cameraMove")) << run.err;
  EXPECT_TRUE(Has(run.err, "must be at most 10")) << run.err;
}

}  // namespace
