// The program facing damaged saves and hostile input: nothing lost, nothing silent, nothing
// that grows without bound.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/data_controller.hpp"
#include "data/player_secret.hpp"
#include "data/security_preferences.hpp"
#include "framework/utils/json_text_module.hpp"
#include "game/program_run.hpp"
#include "platform/app/settings.hpp"
#include "platform/store/sqlite_preference_store.hpp"

namespace fs = std::filesystem;
using skarrow_test::LastJsonLine;
using skarrow_test::ReadFile;

namespace {

// An empty `part` is found in any text, so an expectation built on one would pass without checking
// anything.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each test gets its own temporary folder: `dir` holds scratch files, scripts and asset copies,
// and `data` below it is what the program sees as its data folder. The fixture also loads the
// settings' key material into this process, because StoredKey() and the record helpers work on the
// store directly, outside the program.
class RobustnessProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/skarrow-robust-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    // Only the path is set here. The folder appears when the program runs or when a test creates
    // it, so a test that writes into it first has to make it.
    data = dir / "data";
    // The key material of the shipped settings, to reach the record the program stores.
    auto settings = engine::Settings::Load(fs::path(SKARROW_ASSETS) / "settings.json");
    ASSERT_TRUE(settings.ok()) << settings.error();
    ASSERT_EQ(Tarsk::SecurityPreferences::InitialiseFromSettings(settings.value()), std::nullopt);
  }
  // The key material is held statically, not in the fixture, so it is dropped here and does not
  // carry over into the next test of this process.
  void TearDown() override {
    Tarsk::SecurityPreferences::Forget();
    fs::remove_all(dir);
  }

  // The single quotes keep spaces in a path from splitting the argument in the shell. They hold as
  // long as the path itself has no single quote.
  std::string Common(const fs::path& assets = SKARROW_ASSETS) const {
    return "--data-dir '" + data.string() + "' --assets '" + assets.string() + "'";
  }
  // Going through Shell() puts the run under the address space cap and keeps stderr apart from
  // stdout, so a test can look for a message in `err` and parse JSON from `out`. `dir` must exist,
  // since stderr is collected in a file there.
  skarrow_test::ShellRun Skarrow(const std::string& args) {
    return skarrow_test::Shell("'" + skarrow_test::Binary() + "' " + args, dir);
  }

  // The name the record is stored under comes from the key material as well as from
  // PLAYER_DATA_KEY, so this works only after SetUp has initialised SecurityPreferences.
  std::string StoredKey() const {
    return Tarsk::SecurityPreferences::StoredKey(Tarsk::DataController::PLAYER_DATA_KEY);
  }
  // Reads the raw stored value, still encrypted. A missing record comes back as an empty string,
  // which is why a test that goes on to edit it first asserts that it is not empty.
  std::string StoredRecord() const {
    engine::SqlitePreferenceStore store(data / "preferences.db");
    return store.GetString(StoredKey(), "");
  }
  // The store object lives only for this call, so it is gone before the next program run opens the
  // same file. A failed ASSERT here ends this helper and not the calling test, though the test is
  // still marked as failed.
  void SetStoredRecord(const std::string& bytes) const {
    engine::SqlitePreferenceStore store(data / "preferences.db");
    store.SetString(StoredKey(), bytes);
    ASSERT_TRUE(store.Save());
  }
  // Calling rfind with position 0 can match only at the start, so it is a prefix test. The
  // iterator throws if `data` does not exist, so call this after a run has made the folder.
  std::vector<fs::path> KeptCopies() const {
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(data))
      if (entry.path().filename().string().rfind("PlayerData.unreadable-", 0) == 0)
        kept.push_back(entry.path());
    return kept;
  }
  // A copy of the assets whose configuration file `file` gets `change`.
  fs::path AssetsWith(const std::string& file, const std::function<void(nlohmann::json&)>& change) const {
    // The copy always goes to the same folder and does not overwrite, so a second call within one
    // test would throw on the files already there.
    const fs::path assets = dir / "assets";
    fs::copy(SKARROW_ASSETS, assets, fs::copy_options::recursive);
    nlohmann::json doc = nlohmann::json::parse(ReadFile(assets / "config" / file));
    change(doc);
    // The stream is a temporary, closed at the end of this statement, so the whole document is on
    // disk before the program is started on it.
    std::ofstream(assets / "config" / file, std::ios::trunc) << doc.dump(2);
    return assets;
  }

  fs::path dir, data;
};

// Three runs share one data folder: the first makes a real record, the second meets it damaged,
// and the third shows that the damage was dealt with once and not again at each start.
TEST_F(RobustnessProgramTest, ADamagedRecordIsKeptAsideByteForByteAndTheNewPlayerIsTold) {
  const auto first = Skarrow("sim " + Common() + " --levels 2 --fresh --json");
  ASSERT_EQ(first.status, 0) << first.err;
  const int reached = LastJsonLine(first.out)["level_reached"];
  // The first player must have got past level 1. Otherwise a second run starting at level 1 would
  // not show that a new player had begun.
  ASSERT_GT(reached, 1);

  std::string damaged = StoredRecord();
  ASSERT_FALSE(damaged.empty());
  // Changes one byte in the middle and keeps the length. An 'A' becomes 'B' and anything else
  // becomes 'A', so the value differs whatever stood there.
  damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'A' ? 'B' : 'A';
  SetStoredRecord(damaged);

  // Without --fresh, so that the program has to load the damaged record instead of starting over
  // on request.
  const auto second = Skarrow("sim " + Common() + " --levels 1 --json");
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(LastJsonLine(second.out)["level_start"], 1) << "a new player";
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
  // Still one copy: the third run neither added another nor, as the next check shows, rewrote the
  // first.
  EXPECT_EQ(KeptCopies().size(), 1u);
  EXPECT_EQ(ReadFile(kept[0]), damaged);
}

// The record is encrypted and carries a matching hash, unlike the damaged one above, so it is the
// level inside it that must get it refused. The expected message names that field and its value.
TEST_F(RobustnessProgramTest, AHugeStoredLevelIsRefusedNotAllocated) {
  ASSERT_EQ(Skarrow("sim " + Common() + " --levels 1 --fresh --json").status, 0);
  Tarsk::JsonTextModule json;
  // The first value is the largest a 32-bit int holds, where adding one would overflow. The second
  // is far from that limit, so a check for overflow alone would let it through.
  for (int level : {2147483647, 10000000}) {
    Tarsk::PlayerSecret record;
    record.levelGame = level;
    const std::string text = json.ToJson(record);
    // The hash is taken over the plain JSON and appended to it before both are encrypted together,
    // which gives a stored value that reads back as intact.
    const std::string stored =
        *Tarsk::SecurityPreferences::Encrypt(text + Tarsk::SecurityPreferences::MakeHash(text));
    // On the second pass this replaces the record that the new player of the first pass saved.
    SetStoredRecord(stored);
    const auto run = Skarrow("sim " + Common() + " --levels 1 --json");
    ASSERT_EQ(run.status, 0) << level << "\n" << run.err;
    EXPECT_EQ(LastJsonLine(run.out)["level_start"], 1) << level;
    EXPECT_TRUE(Has(run.err, "levelGame is " + std::to_string(level))) << run.err;
    // 1u << 20 is 1048576 bytes, so a store that had grown with the claimed level would show up
    // here.
    EXPECT_LT(fs::file_size(data / "preferences.db"), 1u << 20) << "the store stays small";
  }
}

TEST_F(RobustnessProgramTest, SettingsAndScriptsThatCannotBeUsedStopWithStatusTwo) {
  fs::create_directories(dir / "a-folder");
  // 1e400 is well-formed JSON, but the largest double is about 1.8e308, so the number can be
  // written and not represented.
  std::ofstream(dir / "huge.json") << "{\"version\": 1e400}";
  struct Case {
    std::string args;
    std::string says;
  };
  // /dev/zero opens and reads without error but never ends, so it has to be refused for what it is
  // before anything tries to read it to the end.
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
  // 1e30 is a finite number of the right type, so neither parsing nor a type check stops it. Only
  // the upper limit of 10 does, and the message has to give the file, the field and that limit.
  const fs::path assets =
      AssetsWith("design_tween_scale_v0.json", [](nlohmann::json& d) { d["cameraMove"] = 1e30; });
  const auto run = Skarrow("sim " + Common(assets) + " --levels 1");
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_TRUE(Has(run.err, "design_tween_scale_v0.json")) << run.err;
  EXPECT_TRUE(Has(run.err, "cameraMove")) << run.err;
  EXPECT_TRUE(Has(run.err, "must be at most 10")) << run.err;
}

// Mounts (a small tmpfs, a read-only bind) need a mount namespace of our own.
bool CanMount(const fs::path& scratch, std::string& why) {
  // The mount lives in the namespace that unshare makes and vanishes with it, so `scratch` is an
  // ordinary folder again afterwards. "ok" is printed only if the mount succeeded. The stderr file
  // goes to the parent folder, outside the place being mounted over.
  const auto run = skarrow_test::Shell(
      "unshare -rm sh -c 'mount -t tmpfs -o size=64k tmpfs \"" + scratch.string() + "\"' && echo ok",
      scratch.parent_path());
  if (run.out.find("ok") != std::string::npos) return true;
  why = "cannot mount a tmpfs in a user and mount namespace here (unshare -rm): " + run.err;
  return false;
}

TEST_F(RobustnessProgramTest, AReadOnlyStoreMakesEverySaveAFailureCountedAndStatusOne) {
  fs::create_directories(dir / "probe");
  std::string why;
  if (!CanMount(dir / "probe", why)) GTEST_SKIP() << why;
  // The store has to be made while it can still be written; the run below then opens an existing
  // database that it can read but not change.
  ASSERT_EQ(Skarrow("sim " + Common() + " --levels 1 --fresh --json").status, 0);
  const std::string db = "'" + (data / "preferences.db").string() + "'";
  // A file can be made read-only this way only once it is a mount point, so it is first bound onto
  // itself and then remounted. Only the database file is affected, and the folder around it stays
  // writable. Putting the commands in a script avoids nesting their quotes inside another quoted
  // command.
  std::ofstream(dir / "read-only.sh")
      << "mount --bind " << db << " " << db << " && mount -o remount,ro,bind " << db << " && '"
      << skarrow_test::Binary() << "' sim " << Common() << " --levels 2 --json\n";
  const auto run = skarrow_test::Shell("unshare -rm sh '" + (dir / "read-only.sh").string() + "'", dir);
  // Status 1 is for a game that was played but not kept. Bad input, which stops before play, gives
  // 2.
  EXPECT_EQ(run.status, 1) << run.err;
  const nlohmann::json summary = LastJsonLine(run.out);
  EXPECT_EQ(summary["levels_played"], 2);
  // Two levels give two saves and the end of the run gives one more, so 2 + 1 = 3, all of them
  // failed.
  EXPECT_EQ(summary["saves_failed"], 3) << "after each level and at the end";
  // value() with a default turns a missing key into a failed expectation that prints the output,
  // where a plain lookup would stop the test with an exception.
  EXPECT_TRUE(Has(summary.value("first_save_error", ""), "readonly")) << run.out;
  EXPECT_TRUE(Has(run.err, "a save failed, progress is not being kept")) << run.err;
}

TEST_F(RobustnessProgramTest, ADiskThatFillsDuringARunMakesTheSavesFailuresAndStatusOne) {
  fs::create_directories(dir / "probe");
  std::string why;
  if (!CanMount(dir / "probe", why)) GTEST_SKIP() << why;
  const fs::path disk = dir / "disk";
  fs::create_directories(disk);
  // Both runs in the script use this command. The data folder lies below the mount point, so it
  // exists only on the small disk.
  const std::string b = "'" + skarrow_test::Binary() + "' sim --assets '" + std::string(SKARROW_ASSETS) +
                        "' --data-dir '" + (disk / "data").string() + "'";
  // The store is made on a 4 MB disk; the next run's first save is let through, then the disk is
  // filled while the run goes on (fewer levels under the sanitizers, which play far slower).
#if defined(__SANITIZE_ADDRESS__)
  constexpr int kLevels = 4;
#else
  constexpr int kLevels = 12;
#endif
  // SQLite's write-ahead log beside the database. Once it has content, the script takes it that
  // the second run has saved.
  const std::string wal = "'" + (disk / "data" / "preferences.db-wal").string() + "'";
  // The sim runs in the background while the loop polls the log every 10 ms. dd then writes until
  // the disk is full and ends with an error, which is why a semicolon and not && follows it. `wait
  // $p` comes last so that the script ends with the status of the sim.
  const std::string script = "mount -t tmpfs -o size=4m tmpfs '" + disk.string() + "' && " + b +
                             " --levels 1 --fresh >/dev/null && (" + b + " --levels " +
                             std::to_string(kLevels) + " --json & p=$!; while [ ! -s " + wal +
                             " ]; do sleep 0.01; done; dd if=/dev/zero of='" + (disk / "fill").string() +
                             "' bs=4k 2>/dev/null; wait $p)";
  std::ofstream(dir / "full.sh") << script << "\n";
  const auto run = skarrow_test::Shell("unshare -rm sh '" + (dir / "full.sh").string() + "'", dir);
  EXPECT_EQ(run.status, 1) << run.err;
  const nlohmann::json summary = LastJsonLine(run.out);
  EXPECT_EQ(summary["levels_played"], kLevels) << run.out;
  // How many saves come after the disk is full depends on timing, so the test asks for at least
  // one and not for an exact number.
  EXPECT_GT(summary["saves_failed"].get<int>(), 0) << run.out;
  EXPECT_TRUE(Has(summary.value("first_save_error", ""), "disk is full")) << run.out;
  EXPECT_TRUE(Has(run.err, "a save failed, progress is not being kept")) << run.err;
}

TEST_F(RobustnessProgramTest, AStoreThatCannotBeOpenedStopsSimAndHeadlessBeforePlay) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> prepare;
  };
  // Each case puts something other than a database file at the store's path. With /dev/null,
  // writes would succeed and keep nothing, so without a refusal the progress would be lost with no
  // error to report.
  const Case cases[] = {
      {"a folder", [](const fs::path& d) { fs::create_directories(d / "preferences.db" / "x"); }},
      {"a link to nothing",
       [](const fs::path& d) {
         fs::create_directories(d);
         fs::create_symlink(d / "gone.db", d / "preferences.db");
       }},
      {"/dev/null",
       [](const fs::path& d) {
         fs::create_directories(d);
         fs::create_symlink("/dev/null", d / "preferences.db");
       }},
  };
  for (const Case& c : cases) {
    // remove_all deletes a symbolic link itself and not what it points to, so clearing up after
    // the /dev/null case leaves the device alone.
    fs::remove_all(data);
    c.prepare(data);
    for (const char* command : {"sim --levels 1", "headless --frames 5"}) {
      const auto run = Skarrow(std::string(command) + " " + Common());
      EXPECT_EQ(run.status, 2) << c.name << ", " << command << "\n" << run.err;
      EXPECT_TRUE(Has(run.err, "the save cannot be used")) << c.name << "\n" << run.err;
      EXPECT_TRUE(Has(run.err, (data / "preferences.db").string())) << c.name << "\n" << run.err;
      EXPECT_FALSE(Has(run.out, "levels played")) << "nothing was played";
    }
  }
}

TEST_F(RobustnessProgramTest, ASecondGameOnTheSameFolderSaysWhichAndStopsWithStatusTwo) {
  // With 100000 levels the first game should still be playing when the second starts. Its output
  // is discarded, so whatever is in run.err comes from the second game or from the shell.
  const std::string first =
      "'" + skarrow_test::Binary() + "' sim " + Common() + " --levels 100000 >/dev/null 2>&1";
  for (const char* second : {"sim --levels 1", "headless --frames 5"}) {
    // This also clears the lock file of the previous pass, which would otherwise end the wait
    // below before the new first game holds the folder.
    fs::remove_all(data);
    // Held once the first has written its process id (10 s at most).
    const std::string lock = (data / "skarrow.lock").string();
    // The status of the second game is saved in `s` at once, because kill and wait would each
    // replace $?. Waiting for the first game after the kill makes sure it has gone before the
    // folder is deleted or used again.
    const auto run = skarrow_test::Shell(first + " & p=$!; n=0; while [ ! -s '" + lock +
                                             "' ] && [ $n -lt 200 ]; do sleep 0.05; n=$((n+1)); done; '" +
                                             skarrow_test::Binary() + "' " + second + " " + Common() +
                                             "; s=$?; kill $p; wait $p; exit $s",
                                         dir);
    EXPECT_EQ(run.status, 2) << second << "\n" << run.err;
    EXPECT_TRUE(Has(run.err, "the data folder " + data.string() + " is in use by another skarrow"))
        << run.err;
  }
  // Once the first has gone, the folder is free.
  EXPECT_EQ(Skarrow("sim " + Common() + " --levels 1").status, 0);
}

TEST_F(RobustnessProgramTest, SmallMistakesOfTheCommandLineAndTheSaveAreNamed) {
  fs::create_directories(data);
  // The shipped settings with nothing but the salt replaced, so the complaint can only be about
  // that key.
  std::ofstream(dir / "bad-salt.json") << [] {
    auto doc = nlohmann::json::parse(ReadFile(fs::path(SKARROW_ASSETS) / "settings.json"));
    doc["secure_store_salt_base64"] = "c2hvcnQ=";
    return doc.dump();
  }();
  struct Case {
    std::string args;
    std::string says;
  };
  // Values that a lenient parser would let through: one that stops at the first character it
  // cannot use reads '0x10' as 0 and '1e3' as 1. Comparisons with nan are false, so a test for
  // "below 0.1 or above 8" would not catch it either.
  const Case cases[] = {
      {"sim --levels 0x10", "expected a whole number in decimal digits, got '0x10'"},
      {"headless --frames 1e3", "got '1e3'"},
      {"play --speed nan", "--speed: expected a number from 0.1 to 8, got 'nan'"},
      {"play --after-seconds nan --screenshot x.png", "--after-seconds"},
      {"sim --levels 1 --settings '" + (dir / "bad-salt.json").string() + "'",
       "settings file \"" + (dir / "bad-salt.json").string() + "\": key \"secure_store_salt_base64\""},
      {"play --screenshot '" + (dir / "missing" / "shot.png").string() + "'",
       "the folder " + (dir / "missing").string() + " does not exist"},
  };
  for (const Case& c : cases) {
    const auto run = Skarrow(c.args + " --data-dir '" + data.string() + "'");
    EXPECT_EQ(run.status, 2) << c.args << "\n" << run.err;
    EXPECT_TRUE(Has(run.err, c.says)) << c.args << "\n" << run.err;
  }
  EXPECT_FALSE(fs::exists(dir / "missing")) << "no folder is made for a screenshot";

  // Run outside the loop, which adds a --data-dir of its own to each case.
  const auto empty = Skarrow("sim --data-dir '' --levels 1");
  EXPECT_EQ(empty.status, 2) << empty.err;
  EXPECT_TRUE(Has(empty.err, "--data-dir: names no folder")) << empty.err;

  // A store cut to nothing starts a new player, and says so.
  ASSERT_EQ(Skarrow("sim " + Common() + " --levels 1 --fresh").status, 0);
  // SQLite takes a file of zero bytes for a new, empty database and reports no error, so the loss
  // would go unnoticed if the program did not look at the size.
  fs::resize_file(data / "preferences.db", 0);
  // A write-ahead log left beside the database could still hold saved pages, so it goes too.
  // fs::remove does not mind if there is none.
  fs::remove(data / "preferences.db-wal");
  const auto cut = Skarrow("sim " + Common() + " --levels 1 --json");
  EXPECT_EQ(cut.status, 0) << cut.err;
  EXPECT_TRUE(Has(cut.err, "was an empty file (0 bytes); a new store was started")) << cut.err;
}

}  // namespace
