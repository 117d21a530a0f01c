/*
 * Checks SqlitePreferenceStore through its own getters and through the file it leaves on disk. The
 * usual path is to open a store, edit it, Save, let it go out of scope, open the same path again
 * and compare; the inner blocks close one store before the next one looks. Edits stay in memory
 * until Save, and a failed Save keeps them pending, so reads still show them and a later Save can
 * write them. RawDb is a second connection that shows what is committed, plants odd rows or holds
 * locks that make opening or saving fail.
 */
#include "platform/store/sqlite_preference_store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/log/log.hpp"
#include "store_test_files.hpp"

using engine::Log;
using engine::SqlitePreferenceStore;
using Status = engine::SqlitePreferenceStore::OpenStatus;
using namespace std::string_literals;

namespace {

using store_test::StoreTest;

// Compares floats by bit pattern, because == takes 0.0 and -0.0 as equal and would miss a lost
// sign.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// A plain second connection, to look at the file the way another process would.
class RawDb {
 public:
  explicit RawDb(const std::filesystem::path& p) { sqlite3_open(p.c_str(), &m_Db); }
  ~RawDb() { sqlite3_close(m_Db); }
  // A copy would close the same connection a second time.
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  int Exec(const char* sql) { return sqlite3_exec(m_Db, sql, nullptr, nullptr, nullptr); }
  // Gives the first column of the first row, or "<error>" when the statement does not compile or
  // yields no row, so a failed query shows up in the comparison. SQLite converts numbers to text
  // here: a stored 100 comes back as "100".
  std::string Text(const char* sql) {
    sqlite3_stmt* st = nullptr;
    std::string out = "<error>";
    if (sqlite3_prepare_v2(m_Db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    // Needed on every path, since sqlite3_close refuses to close a connection with an unfinished
    // statement. On a null statement it does nothing.
    sqlite3_finalize(st);
    return out;
  }

 private:
  sqlite3* m_Db = nullptr;
};

class SqliteStoreTest : public StoreTest {
 protected:
  // Uses the same path on each call, so a store opened after an earlier one has gone reads what
  // that one saved.
  std::unique_ptr<SqlitePreferenceStore> OpenStore() {
    return std::make_unique<SqlitePreferenceStore>(StorePath());
  }
};

TEST_F(SqliteStoreTest, IntsSurviveClosingAndReopening) {
  // The ends of the range and their neighbours catch a detour through float: INT_MAX - 1 would
  // round to 2147483648.
  const int values[] = {0, 1, -1, 42, INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1};
  {
    auto store = OpenStore();
    EXPECT_EQ(store->status(), Status::Created);
    for (int v : values) store->SetInt("int " + std::to_string(v), v);
    ASSERT_TRUE(store->Save());
  }
  auto store = OpenStore();
  EXPECT_EQ(store->status(), Status::Opened);
  EXPECT_TRUE(store->message().empty()) << store->message();
  // The default 7 is not among the values, so a lost key cannot pass for a stored one.
  for (int v : values) EXPECT_EQ(store->GetInt("int " + std::to_string(v), 7), v);
}

TEST_F(SqliteStoreTest, FloatsSurviveClosingAndReopeningBitForBit) {
  const float values[] = {0.0f,
                          -0.0f,
                          1.5f,
                          0.1f,
                          -123456.789f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  auto key = [](std::size_t i) { return "float " + std::to_string(i); };
  {
    auto store = OpenStore();
    for (std::size_t i = 0; i < std::size(values); ++i) store->SetFloat(key(i), values[i]);
    // SQLite turns a NaN bound as a real number into NULL, so a store that binds its floats
    // plainly would lose this one.
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(store->Save());
  }
  auto store = OpenStore();
  for (std::size_t i = 0; i < std::size(values); ++i)
    EXPECT_EQ(Bits(store->GetFloat(key(i), 7.0f)), Bits(values[i])) << "value " << values[i];
  // NaN is unequal even to itself, so it is tested by kind; its exact bits are not asked for.
  EXPECT_TRUE(std::isnan(store->GetFloat("nan", 7.0f)));
}

TEST_F(SqliteStoreTest, StringsSurviveClosingAndReopeningByteForByte) {
  // The s suffix keeps embedded NUL bytes: as a plain literal, "with\0nul\0inside" would end after
  // "with".
  const std::string values[] = {
      ""s,
      "Skarrow"s,
      "line one\nline two\ttabbed"s,
      "with\0nul\0inside"s,
      "\xff\xfe not valid UTF-8 \xc3"s,
      "Kapitän Ærøskøbing 船长 🚢"s,
      "'); DROP TABLE preferences; --"s,
      std::string(1 << 20, 'x') + "end",
  };
  {
    auto store = OpenStore();
    for (std::size_t i = 0; i < std::size(values); ++i) store->SetString("s" + std::to_string(i), values[i]);
    ASSERT_TRUE(store->Save());
  }
  auto store = OpenStore();
  for (std::size_t i = 0; i < std::size(values); ++i) {
    const std::string got = store->GetString("s" + std::to_string(i), "default");
    EXPECT_EQ(got.size(), values[i].size()) << "value " << i;
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both strings, one of which is
    // over a megabyte long.
    EXPECT_TRUE(got == values[i]) << "value " << i;
  }
}

TEST_F(SqliteStoreTest, KeysAreKeptExactlyAsGivenWhateverTheyContain) {
  // Some keys differ only in ways a careless lookup would miss: "a", "A" and "a\0b" would merge if
  // case were ignored or text ended at a NUL.
  const std::string keys[] = {
      "plain",
      "it's",
      "\"double\"",
      "'); DROP TABLE preferences; --",
      "x' OR '1'='1",
      "?1",
      "%_*",
      "",
      " ",
      "a",
      "a\0b"s,
      "A",
      "Überschrift",
      "船",
      "🚢⚓",
      std::string(10000, 'k'),
  };
  {
    auto store = OpenStore();
    // Each key gets its own number from 100 up, so two keys merged into one would show as a wrong
    // value: the later write would win.
    for (std::size_t i = 0; i < std::size(keys); ++i) store->SetInt(keys[i], static_cast<int>(i) + 100);
    ASSERT_TRUE(store->Save());
  }
  {
    auto store = OpenStore();
    for (std::size_t i = 0; i < std::size(keys); ++i) {
      EXPECT_TRUE(store->HasKey(keys[i])) << "key " << i;
      EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<int>(i) + 100) << "key " << i;
    }
    // "a" exists and this key does not; a lookup that stopped at the NUL would find "a".
    EXPECT_FALSE(store->HasKey("a\0"s));
    // Deleting under a key that reads like a filter must take that key only.
    store->DeleteKey("x' OR '1'='1");
    // The empty string is a key like the others, so this must remove one entry and not act as
    // "everything".
    store->DeleteKey("");
    ASSERT_TRUE(store->Save());
  }
  auto store = OpenStore();
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    const bool deleted = keys[i] == "x' OR '1'='1" || keys[i].empty();
    EXPECT_EQ(store->HasKey(keys[i]), !deleted) << "key " << i;
  }
}

TEST_F(SqliteStoreTest, ReadingUnderTheWrongTypeGivesTheDefaultAfterReopening) {
  {
    auto store = OpenStore();
    store->SetInt("int", 12);
    store->SetFloat("float", 2.5f);
    // The text has the same digits as the int above, so a store that converted between types would
    // return 12 for the int read instead of -1.
    store->SetString("string", "12");
    ASSERT_TRUE(store->Save());
  }
  auto store = OpenStore();
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    std::string asString;
  };
  // Defaults are -1, -1.5 and "none"; only the stored type gives the stored value.
  const Case cases[] = {
      {"int", 12, -1.5f, "none"},
      {"float", -1, 2.5f, "none"},
      {"string", -1, -1.5f, "12"},
      {"missing", -1, -1.5f, "none"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(store->GetInt(c.key, -1), c.asInt) << c.key;
    EXPECT_EQ(store->GetFloat(c.key, -1.5f), c.asFloat) << c.key;
    EXPECT_EQ(store->GetString(c.key, "none"), c.asString) << c.key;
  }
}

TEST_F(SqliteStoreTest, DiskStateAfterReopeningFollowsOnlySavedEdits) {
  using Value = std::variant<int, float, std::string>;
  using Expected = std::map<std::string, Value>;
  using Store = SqlitePreferenceStore;
  const Expected initial = {{"a", 1}, {"b", "two"s}, {"c", 3.5f}};
  struct Case {
    const char* name;
    std::function<void(Store&)> edit;
    // When false, the store is closed with its edits pending and the file must stay at its former
    // content.
    bool save;
    Expected expected;
  };
  const Case cases[] = {
      {"new key saved",
       [](Store& s) { s.SetInt("d", 4); },
       true,
       {{"a", 1}, {"b", "two"s}, {"c", 3.5f}, {"d", 4}}},
      {"new key unsaved", [](Store& s) { s.SetInt("d", 4); }, false, initial},
      {"changed value saved",
       [](Store& s) { s.SetInt("a", 9); },
       true,
       {{"a", 9}, {"b", "two"s}, {"c", 3.5f}}},
      {"changed value unsaved", [](Store& s) { s.SetInt("a", 9); }, false, initial},
      {"changed type saved",
       [](Store& s) { s.SetString("a", "one"); },
       true,
       {{"a", "one"s}, {"b", "two"s}, {"c", 3.5f}}},
      {"deleted key saved", [](Store& s) { s.DeleteKey("b"); }, true, {{"a", 1}, {"c", 3.5f}}},
      {"deleted key unsaved", [](Store& s) { s.DeleteKey("b"); }, false, initial},
      {"deleting a missing key", [](Store& s) { s.DeleteKey("zz"); }, true, initial},
      {"deleted then set again",
       [](Store& s) {
         // Within one save the last action on a key counts, so "a" comes back as a float in place
         // of the int.
         s.DeleteKey("a");
         s.SetFloat("a", 0.25f);
       },
       true,
       {{"a", 0.25f}, {"b", "two"s}, {"c", 3.5f}}},
      {"set then deleted",
       [](Store& s) {
         s.SetInt("d", 4);
         // "d" was never in the file, so the deletion has to cancel the pending write.
         s.DeleteKey("d");
       },
       true, initial},
      {"delete all saved", [](Store& s) { s.DeleteAll(); }, true, {}},
      {"delete all unsaved", [](Store& s) { s.DeleteAll(); }, false, initial},
      {"delete all then set",
       [](Store& s) {
         s.DeleteAll();
         // The deletion covers only what came before it: the old "b" goes and the new one stays.
         s.SetInt("b", 2);
       },
       true,
       {{"b", 2}}},
      {"set then delete all",
       [](Store& s) {
         s.SetInt("d", 4);
         s.DeleteAll();
       },
       true,
       {}},
      {"delete all, save, set, save",
       [](Store& s) {
         s.DeleteAll();
         // This save must also end the pending delete-all for later edits, so that the next save
         // adds "e" to an empty table.
         EXPECT_TRUE(s.Save());
         s.SetInt("e", 5);
       },
       true,
       {{"e", 5}}},
      {"saved edit then unsaved edit",
       [](Store& s) {
         s.SetInt("a", 9);
         EXPECT_TRUE(s.Save());
         // These edits follow the last save and are lost on closing, so the file keeps 9 and "b".
         s.SetInt("a", 10);
         s.DeleteKey("b");
       },
       false,
       {{"a", 9}, {"b", "two"s}, {"c", 3.5f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous round's stores have been closed by the end of its scope, so the file can go and
    // each case starts from none.
    std::filesystem::remove(StorePath());
    {
      auto store = OpenStore();
      for (const auto& [k, v] : initial) {
        // get_if gives null for the types the variant does not hold, so one of these three setters
        // runs for each value.
        if (auto i = std::get_if<int>(&v)) store->SetInt(k, *i);
        if (auto f = std::get_if<float>(&v)) store->SetFloat(k, *f);
        if (auto s = std::get_if<std::string>(&v)) store->SetString(k, *s);
      }
      ASSERT_TRUE(store->Save());
    }
    {
      // A new store makes the edit meet values loaded from the file, not ones set in the same
      // session.
      auto store = OpenStore();
      c.edit(*store);
      if (c.save) {
        EXPECT_TRUE(store->Save());
      }
    }
    auto store = OpenStore();
    // Lists each key used by the cases, "zz" included, so an entry that should not exist is
    // noticed as well as a lost one.
    for (const char* k : {"a", "b", "c", "d", "e", "zz"}) {
      auto it = c.expected.find(k);
      ASSERT_EQ(store->HasKey(k), it != c.expected.end()) << "key " << k;
      if (it == c.expected.end()) continue;
      if (auto i = std::get_if<int>(&it->second)) {
        EXPECT_EQ(store->GetInt(k, -1), *i) << "key " << k;
      } else if (auto f = std::get_if<float>(&it->second)) {
        EXPECT_EQ(store->GetFloat(k, -1.0f), *f) << "key " << k;
      } else {
        EXPECT_EQ(store->GetString(k, "-"), std::get<std::string>(it->second)) << "key " << k;
      }
    }
  }
}

TEST_F(SqliteStoreTest, TheWriteAheadLogIsFoldedIntoTheFileOnceItPassesItsSizeAndOnClosing) {
  const std::filesystem::path wal = StorePath().string() + "-wal";
  const std::string record(20'000, 'r');  // about five pages a save
  std::uintmax_t largest = 0;
  {
    auto store = OpenStore();
    for (int i = 0; i < 600; ++i) {
      // Rewriting one key keeps the database itself small, while each save adds its pages to the
      // log.
      store->SetString("PlayerData", record + std::to_string(i));
      ASSERT_TRUE(store->Save());
      // 20,000 bytes need five pages of 4096, so the allowance of 8 covers one save past the limit
      // and a few further pages.
      ASSERT_LE(store->walPages(), SqlitePreferenceStore::kCheckpointPages + 8) << i;
      // The peak is kept because the size at the end says nothing about how far the log grew in
      // between.
      largest = std::max(largest, std::filesystem::file_size(wal));
    }
    // A plain SQLite checkpoint copies the pages but may leave the log file at its length for
    // reuse; size 0 needs a truncating one.
    EXPECT_TRUE(store->Checkpoint());
    EXPECT_EQ(std::filesystem::file_size(wal), 0u) << "the log is emptied, not only replayed";
  }
  // One save past the limit at most; SQLite's own checkpoint would leave it at 4 MB.
  EXPECT_LE(largest, (SqlitePreferenceStore::kCheckpointPages + 8) * 4096u);
  // SQLite normally deletes the log when the last connection closes, so a missing file is as good
  // as an empty one.
  EXPECT_TRUE(!std::filesystem::exists(wal) || std::filesystem::file_size(wal) == 0)
      << "closing folds it too";
  SqlitePreferenceStore reopened(StorePath());
  // The last round has i = 599, so this proves that folding kept the newest value.
  EXPECT_EQ(reopened.GetString("PlayerData"), record + "599");
}

TEST_F(SqliteStoreTest, NegativeZeroReplacesZero) {
  // 0.0 == -0.0, so a store that skips "unchanged" values by comparing them would keep the old sign.
  {
    auto store = OpenStore();
    store->SetFloat("f", 0.0f);
    // Saved first, so that the -0.0 below has to replace a zero already on disk.
    ASSERT_TRUE(store->Save());
    store->SetFloat("f", -0.0f);
    EXPECT_TRUE(std::signbit(store->GetFloat("f", 1.0f)));
    ASSERT_TRUE(store->Save());
  }
  EXPECT_TRUE(std::signbit(OpenStore()->GetFloat("f", 1.0f)));
}

TEST_F(SqliteStoreTest, ReadsComeFromMemoryAndTheFileChangesOnlyOnSave) {
  auto store = OpenStore();
  store->SetInt("gold", 100);
  ASSERT_TRUE(store->Save());
  RawDb raw(StorePath());
  // Write-ahead mode is recorded in the database file, so this second connection reports the mode
  // the store has set.
  EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(raw.Text("SELECT value FROM preferences WHERE key = 'gold'"), "100");

  store->SetInt("gold", 250);
  store->SetInt("gems", 3);
  EXPECT_EQ(store->GetInt("gold"), 250);
  // 250 and the gems exist only in the store's memory so far, so the file still has its single row
  // with 100.
  EXPECT_EQ(raw.Text("SELECT value FROM preferences WHERE key = 'gold'"), "100");
  EXPECT_EQ(raw.Text("SELECT count(*) FROM preferences"), "1");

  // Someone else editing the file does not change what this store reads.
  ASSERT_EQ(raw.Exec("UPDATE preferences SET value = 7 WHERE key = 'gold'"), SQLITE_OK);
  EXPECT_EQ(store->GetInt("gold"), 250);

  // The 250 set earlier is still pending, so it overwrites the 7 written from outside.
  ASSERT_TRUE(store->Save());
  EXPECT_EQ(raw.Text("SELECT value FROM preferences WHERE key = 'gold'"), "250");
  EXPECT_EQ(raw.Text("SELECT count(*) FROM preferences"), "2");
}

TEST_F(SqliteStoreTest, OpenMakesMissingFoldersAndReportsWhatItFound) {
  const auto nested = folder() / "data" / "skarrow";
  {
    // Open takes the folder and adds the file name itself, while the constructor takes the path of
    // the file.
    auto opened = SqlitePreferenceStore::Open(nested);
    ASSERT_TRUE(opened.store);
    EXPECT_EQ(opened.status, Status::Created);
    EXPECT_TRUE(opened.message.empty()) << opened.message;
    EXPECT_EQ(opened.store->path(), nested / SqlitePreferenceStore::kFileName);
    EXPECT_TRUE(opened.store->backedByFile());
    opened.store->SetString("name", "Ahab");
    ASSERT_TRUE(opened.store->Save());
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(nested / SqlitePreferenceStore::kFileName));
  auto reopened = SqlitePreferenceStore::Open(nested);
  EXPECT_EQ(reopened.status, Status::Opened);
  EXPECT_EQ(reopened.store->GetString("name"), "Ahab");
  // A file that opens well is used where it lies and is not moved aside.
  EXPECT_TRUE(reopened.store->movedAsidePath().empty());
}

TEST_F(SqliteStoreTest, ValuesWrittenByAnotherProgramInAnUnknownFormAreIgnored) {
  {
    auto store = OpenStore();
    store->SetInt("good", 1);
    ASSERT_TRUE(store->Save());
  }
  {
    RawDb raw(StorePath());
    // Three rows are refused: 9999999999 is above INT_MAX (2147483647), 'twelve' is no number, and
    // 'bool' is not a known type. The other two are read: 1e300 is beyond the range of float and
    // becomes infinity, and the blob gives its two bytes as text.
    ASSERT_EQ(raw.Exec("INSERT INTO preferences VALUES('too big', 'int', 9999999999);"
                       "INSERT INTO preferences VALUES('int as text', 'int', 'twelve');"
                       "INSERT INTO preferences VALUES('odd type', 'bool', 1);"
                       "INSERT INTO preferences VALUES('huge float', 'float', 1e300);"
                       "INSERT INTO preferences VALUES('blob string', 'string', x'00ff');"),
              SQLITE_OK);
  }
  // Drops earlier log lines, so the message found below must come from this opening.
  Log::ClearRecent();
  auto store = OpenStore();
  EXPECT_EQ(store->status(), Status::Opened);
  EXPECT_EQ(store->GetInt("good"), 1);
  for (const char* k : {"too big", "int as text", "odd type"}) EXPECT_FALSE(store->HasKey(k)) << k;
  EXPECT_EQ(store->GetFloat("huge float"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(store->GetString("blob string"), "\0\xff"s);
  EXPECT_TRUE(Log::RecentContains("3 stored values"));
}

// Places where no store file can be used: the store still works in memory, Save reports failure.
TEST_F(SqliteStoreTest, WithoutAUsableFileTheStoreKeepsValuesInMemoryAndSaveFails) {
  struct Case {
    const char* name;
    // Runs when its case's turn comes, so the set-up of a later case is not yet on disk during an
    // earlier one.
    std::function<std::filesystem::path()> prepare;
  };
  const Case cases[] = {
      {"the store path is a folder",
       [&] {
         std::filesystem::create_directories(StorePath() / "inside");
         return StorePath();
       }},
      {"the folder is below a file",
       [&] {
         store_test::WriteBytes(folder() / "plain-file", "x");
         return folder() / "plain-file" / "sub" / "preferences.db";
       }},
      {"the store is a link to nothing",
       [&] {
         // The target does not exist; an opening that followed the link and created it would add
         // gone.db to the names compared below.
         std::filesystem::create_symlink(folder() / "gone.db", folder() / "dangling.db");
         return folder() / "dangling.db";
       }},
      {"the store is a link to a device",
       [&] {
         std::filesystem::create_symlink("/dev/null", folder() / "device.db");
         return folder() / "device.db";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = c.prepare();
    // Taken after the set-up, so only what the store itself does can count as a change.
    const auto before = store_test::FileNames(folder());
    Log::ClearRecent();
    SqlitePreferenceStore store(path);
    EXPECT_EQ(store.status(), Status::Failed);
    EXPECT_FALSE(store.backedByFile());
    EXPECT_TRUE(Log::RecentContains(path.string())) << store.message();
    EXPECT_EQ(store_test::FileNames(folder()), before) << "nothing may be moved or made";

    store.SetInt("gold", 5);
    EXPECT_EQ(store.GetInt("gold"), 5);
    // Opening has already logged this path, so without the clearing the check after Save would
    // pass on the old line.
    Log::ClearRecent();
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(Log::RecentContains(path.string()));
    EXPECT_NE(store.lastSaveError().find(path.string()), std::string::npos) << store.lastSaveError();
  }
}

TEST_F(SqliteStoreTest, AFileLockedByAnotherProcessIsLeftAlone) {
  {
    auto store = OpenStore();
    store->SetInt("gold", 5);
    ASSERT_TRUE(store->Save());
  }
  const auto bytes = store_test::ReadBytes(StorePath());
  const auto names = store_test::FileNames(folder());
  {
    RawDb other(StorePath());
    // In write-ahead mode a writer normally lets readers in; exclusive locking mode shuts them out
    // too, so the new store cannot even read the file.
    ASSERT_EQ(other.Exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; "
                         "UPDATE preferences SET value = 6 WHERE key = 'gold';"),
              SQLITE_OK);
    Log::ClearRecent();
    SqlitePreferenceStore store(StorePath(), std::chrono::milliseconds(20));
    EXPECT_EQ(store.status(), Status::Failed) << store.message();
    // A locked file may be perfectly good, so it must not be set aside like one that cannot be
    // read.
    EXPECT_TRUE(store.movedAsidePath().empty());
    EXPECT_FALSE(store.Save());
    // Drops the uncommitted 6, so the file can be compared with the bytes taken before the lock.
    ASSERT_EQ(other.Exec("ROLLBACK"), SQLITE_OK);
  }
  EXPECT_EQ(store_test::ReadBytes(StorePath()), bytes);
  for (const auto& name : store_test::FileNames(folder()))
    EXPECT_EQ(name.find("unreadable"), std::string::npos) << name;
  auto store = OpenStore();
  EXPECT_EQ(store->status(), Status::Opened);
  EXPECT_EQ(store->GetInt("gold"), 5);
}

TEST_F(SqliteStoreTest, ASaveBlockedByAnotherWriterFailsAndCanBeRepeated) {
  SqlitePreferenceStore store(StorePath(), std::chrono::milliseconds(20));
  store.SetInt("gold", 5);
  ASSERT_TRUE(store.Save());
  // These three edits are pending together. Written in order they leave only gems=2: the 6 falls
  // to the delete-all, and the gems come after it.
  store.SetInt("gold", 6);
  store.DeleteAll();
  store.SetInt("gems", 2);
  {
    RawDb other(StorePath());
    // Takes the write lock but leaves readers free, so the store's save is refused while this
    // connection can still query the table.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    Log::ClearRecent();
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(Log::RecentContains(StorePath().string()));
    EXPECT_EQ(store.GetInt("gems"), 2);
    // The 5 is from the first save; a 6, an empty table or a gems row would mean that part of the
    // failed save was kept.
    EXPECT_EQ(other.Text("SELECT group_concat(key || '=' || value) FROM preferences"), "gold=5");
    // Releases the write lock, without which the next Save would be refused like the first.
    ASSERT_EQ(other.Exec("ROLLBACK"), SQLITE_OK);
  }
  // The pending edits, delete-all included, are still there for the next try.
  ASSERT_TRUE(store.Save());
  RawDb raw(StorePath());
  EXPECT_EQ(raw.Text("SELECT group_concat(key || '=' || value) FROM preferences"), "gems=2");
}

}  // namespace
