// What happens when the store file is not a store the game can read: it is kept aside untouched and
// the game starts with an empty store.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ctime>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "platform/log/log.hpp"
#include "platform/store/sqlite_preference_store.hpp"
#include "store_test_files.hpp"

using engine::Log;
using engine::LogType;
using engine::SqlitePreferenceStore;
using Status = engine::SqlitePreferenceStore::OpenStatus;
namespace fs = std::filesystem;

namespace {

using store_test::ReadBytes;
using store_test::StoreTest;
using store_test::TempFolder;
using store_test::WriteBytes;

constexpr int kRealKeys = 100;

// The bytes of a real, closed store holding kRealKeys 20 KB strings.
std::string RealStoreBytes() {
  TempFolder scratch;
  {
    SqlitePreferenceStore store(scratch.path() / "preferences.db");
    for (int i = 0; i < kRealKeys; ++i)
      store.SetString("k" + std::to_string(i), std::string(20000, static_cast<char>('a' + i % 26)));
    EXPECT_TRUE(store.Save());
  }
  return ReadBytes(scratch.path() / "preferences.db");
}

// The bytes of a valid SQLite file made with `sql` by some other program.
std::string OtherDatabaseBytes(const char* sql) {
  TempFolder scratch;
  const auto path = scratch.path() / "other.db";
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  return ReadBytes(path);
}

// Overwrites the page of `bytes` (a store file) that holds the root of its key index. Reading all
// values never visits it, only an integrity check or a later write would.
std::string WithDamagedKeyIndex(std::string bytes) {
  TempFolder scratch;
  const auto path = scratch.path() / "copy.db";
  WriteBytes(path, bytes);
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* st = nullptr;
  long page = 0;
  long pageSize = 0;
  if (sqlite3_prepare_v2(db,
                         "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
                         "WHERE type = 'index' AND tbl_name = 'preferences'",
                         -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW) {
    page = sqlite3_column_int(st, 0);
    pageSize = sqlite3_column_int(st, 1);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  EXPECT_GT(page, 1);
  EXPECT_GT(pageSize, 0);
  for (long i = 0; i < pageSize; ++i) bytes[static_cast<std::size_t>((page - 1) * pageSize + i)] = '\x5a';
  return bytes;
}

std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xff);
  return s;
}

std::time_t ParseUtcStamp(const std::string& stamp) {
  std::tm tm{};
  strptime(stamp.c_str(), "%Y%m%dT%H%M%SZ", &tm);
  return timegm(&tm);
}

// preferences.db.unreadable-YYYYMMDDTHHMMSSZ, with -N when that name was taken.
const std::regex kAsideName(R"(preferences\.db\.unreadable-(\d{8}T\d{6}Z)(-\d+)?)");

class RecoveryTest : public StoreTest {
 protected:
  // Opens the store over `bytes` and checks everything that must hold after an unreadable file.
  std::unique_ptr<SqlitePreferenceStore> OpenOver(const std::string& bytes) {
    WriteBytes(StorePath(), bytes);
    Log::ClearRecent();
    const std::time_t before = std::time(nullptr);
    auto store = std::make_unique<SqlitePreferenceStore>(StorePath());
    const std::time_t after = std::time(nullptr);

    EXPECT_EQ(store->status(), Status::MovedAside) << store->message();
    EXPECT_TRUE(store->backedByFile());
    for (int i = 0; i < kRealKeys; ++i) EXPECT_FALSE(store->HasKey("k" + std::to_string(i)));

    const fs::path aside = store->movedAsidePath();
    EXPECT_EQ(aside.parent_path(), folder());
    std::smatch m;
    const std::string name = aside.filename().string();
    const bool named = std::regex_match(name, m, kAsideName);
    EXPECT_TRUE(named) << name;
    if (named) {
      const std::time_t stamp = ParseUtcStamp(m[1].str());
      EXPECT_GE(stamp, before);
      EXPECT_LE(stamp, after);
    }
    EXPECT_TRUE(ReadBytes(aside) == bytes) << "the unreadable file must be kept as it was";

    bool logged = false;
    for (const auto& line : Log::Recent())
      logged |= line.type == LogType::Error && line.text.find(aside.string()) != std::string::npos;
    EXPECT_TRUE(logged) << "an error naming " << aside;
    EXPECT_NE(store->message().find(aside.string()), std::string::npos);
    return store;
  }
};

TEST_F(RecoveryTest, UnreadableFilesAreKeptAsideAndANewStoreStarts) {
  const std::string real = RealStoreBytes();
  ASSERT_GT(real.size(), 100000u);
  std::string damaged = real;
  // Pages in the middle: the schema still reads, only an integrity check sees it.
  for (std::size_t i = 0; i < 3 * 4096; ++i) damaged[real.size() / 2 + i] = static_cast<char>(i * 37);

  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"random bytes", RandomBytes(4096, 7)},
      {"a few random bytes", RandomBytes(3, 11)},
      {"a text file", "player=Ahab\nlevel=12\ngold=900\n"},
      {"a real store cut in half", real.substr(0, real.size() / 2)},
      {"a real store cut inside its header", real.substr(0, 60)},
      {"a real store with damaged pages", damaged},
      {"a real store with a damaged key index", WithDamagedKeyIndex(real)},
      {"a database of something else",
       OtherDatabaseBytes("CREATE TABLE ships(name TEXT); INSERT INTO ships VALUES('Pequod');")},
      {"a preferences table of another shape",
       OtherDatabaseBytes("CREATE TABLE preferences(name TEXT, setting INTEGER); "
                          "INSERT INTO preferences VALUES('volume', 3);")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : fs::directory_iterator(folder())) fs::remove_all(e.path());
    fs::path aside;
    {
      auto store = OpenOver(c.bytes);
      aside = store->movedAsidePath();
      // The new file is a working store.
      store->SetInt("gold", 40);
      ASSERT_TRUE(store->Save());
    }
    SqlitePreferenceStore reopened(StorePath());
    EXPECT_EQ(reopened.status(), Status::Opened);
    EXPECT_EQ(reopened.GetInt("gold"), 40);
    EXPECT_TRUE(ReadBytes(aside) == c.bytes);
  }
}

TEST_F(RecoveryTest, AnEmptyFileIsANewStoreNotAnUnreadableOne) {
  WriteBytes(StorePath(), "");
  SqlitePreferenceStore store(StorePath());
  EXPECT_EQ(store.status(), Status::Created);
  EXPECT_TRUE(store.movedAsidePath().empty());
  EXPECT_EQ(store.message(), "Preference store " + StorePath().string() +
                                 " was an empty file (0 bytes); a new store was started")
      << "a save cut to nothing is not passed over in silence";
  for (const auto& name : store_test::FileNames(folder()))
    EXPECT_EQ(name.find("unreadable"), std::string::npos) << name;
}

TEST_F(RecoveryTest, TheSideFilesOfAnUnreadableFileGoWithIt) {
  // A real WAL holding a later save, next to a main file that is garbage. (A WAL holding every page
  // would make a readable store on its own.)
  std::string wal;
  {
    TempFolder scratch;
    const auto path = scratch.path() / "preferences.db";
    {
      SqlitePreferenceStore store(path);
      for (int i = 0; i < kRealKeys; ++i) store.SetString("k" + std::to_string(i), std::string(5000, 'v'));
      ASSERT_TRUE(store.Save());
    }
    SqlitePreferenceStore store(path);
    store.SetInt("k7", 7);
    ASSERT_TRUE(store.Save());
    wal = ReadBytes(scratch.path() / "preferences.db-wal");
  }
  ASSERT_FALSE(wal.empty());
  WriteBytes(StorePath().string() + "-wal", wal);
  WriteBytes(StorePath().string() + "-shm", RandomBytes(32768, 9));

  auto store = OpenOver(RandomBytes(8192, 3));
  const std::string aside = store->movedAsidePath().string();
  EXPECT_TRUE(ReadBytes(aside + "-wal") == wal);
  EXPECT_FALSE(fs::exists(aside + "-shm"));
  // Nothing of the old WAL may have been replayed into the new store.
  store.reset();
  SqlitePreferenceStore reopened(StorePath());
  for (int i = 0; i < kRealKeys; ++i) EXPECT_FALSE(reopened.HasKey("k" + std::to_string(i)));
}

TEST_F(RecoveryTest, ATakenNameGetsACounter) {
  // Names for this second and the next ones are taken, so the stamp alone cannot be used.
  const std::time_t now = std::time(nullptr);
  std::vector<fs::path> taken;
  for (std::time_t t = now; t < now + 3; ++t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
    taken.push_back(folder() / ("preferences.db.unreadable-" + std::string(stamp)));
    WriteBytes(taken.back(), "older unreadable file");
  }
  const std::string first = RandomBytes(1000, 1);
  const std::string second = RandomBytes(1000, 2);
  const fs::path firstAside = OpenOver(first)->movedAsidePath();
  const fs::path secondAside = OpenOver(second)->movedAsidePath();

  EXPECT_NE(firstAside, secondAside);
  for (const fs::path& p : {firstAside, secondAside}) {
    for (const fs::path& t : taken) EXPECT_NE(p, t);
    EXPECT_TRUE(std::regex_search(p.filename().string(), std::regex(R"(Z-\d+$)"))) << p;
  }
  for (const fs::path& t : taken) EXPECT_EQ(ReadBytes(t), "older unreadable file");
  EXPECT_TRUE(ReadBytes(firstAside) == first);
  EXPECT_TRUE(ReadBytes(secondAside) == second);
}

}  // namespace
