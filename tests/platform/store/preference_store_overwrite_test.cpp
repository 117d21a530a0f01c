// Both preference stores: a value written over another under the same key reads back as the
// last one written, whatever the lengths and types on the way.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/store/memory_preference_store.hpp"
#include "platform/store/sqlite_preference_store.hpp"
#include "store_test_files.hpp"

namespace {

using engine::PreferenceStore;

class OverwriteTest : public store_test::StoreTest {};

struct Case {
  const char* name;
  // Takes the base class, so the same writes run on the memory store and on the sqlite store.
  std::function<void(PreferenceStore&)> writes;
  // What "k" reads as a string (default "none") and as an int (default -1).
  const char* asString;
  int asInt;
};

const Case kCases[] = {
    {"a longer text over a short one",
     [](PreferenceStore& s) {
       s.SetString("k", "short");
       s.SetString("k", "a text much longer than the first one");
     },
     "a text much longer than the first one", -1},
    {"a short text over a longer one",
     [](PreferenceStore& s) {
       s.SetString("k", "a text much longer than the second one");
       s.SetString("k", "short");
     },
     "short", -1},
    {"an empty text over a text",
     [](PreferenceStore& s) {
       s.SetString("k", "639079560000000000");
       // Empty text is a stored value: the read must give "" and not the default "none".
       s.SetString("k", "");
     },
     "", -1},
    {"the same text again",
     [](PreferenceStore& s) {
       // The text is all digits, yet the int read must give -1, because the value was stored as a
       // string.
       s.SetString("k", "639079560000000000");
       s.SetString("k", "639079560000000000");
     },
     "639079560000000000", -1},
    {"a text over a number",
     [](PreferenceStore& s) {
       s.SetInt("k", 7);
       // The type changes with the value, so the int read must give -1 and not the old 7.
       s.SetString("k", "seven");
     },
     "seven", -1},
    {"a number over a text",
     [](PreferenceStore& s) {
       s.SetString("k", "seven");
       s.SetInt("k", 7);
     },
     "none", 7},
    {"a text after the key was deleted",
     [](PreferenceStore& s) {
       s.SetString("k", "first");
       // Deletion and new text fall into the same save, so the later one has to win on disk as
       // well.
       s.DeleteKey("k");
       s.SetString("k", "second");
     },
     "second", -1},
};

void ExpectReads(const PreferenceStore& store, const Case& c) {
  EXPECT_EQ(store.GetString("k", "none"), c.asString);
  EXPECT_EQ(store.GetInt("k", -1), c.asInt);
  // Read into storage that holds something longer already.
  std::string into = "left over from an earlier read of another key";
  store.GetStringInto("k", into, "none");
  // Text appended to the old content, or a tail of it left behind, would show here: "short" must
  // come back as exactly five characters.
  EXPECT_EQ(into, c.asString);
}

TEST_F(OverwriteTest, TheLastValueWrittenIsTheOneReadInMemoryAndOnDisk) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    engine::MemoryPreferenceStore memory;
    c.writes(memory);
    {
      SCOPED_TRACE("memory");
      ExpectReads(memory, c);
    }
    // Each case starts without a file, so nothing saved by the case before can show through.
    std::filesystem::remove(StorePath());
    {
      {
        engine::SqlitePreferenceStore saved(StorePath());
        saved.SetString("k", "saved before");
        ASSERT_TRUE(saved.Save());
      }
      // The writes go over a value the file already holds.
      engine::SqlitePreferenceStore sqlite(StorePath());
      c.writes(sqlite);
      SCOPED_TRACE("sqlite, before the save");
      // The same reads are made before the save and after reopening, which tells a wrong value in
      // the open store from one that went wrong on its way through the file.
      ExpectReads(sqlite, c);
      ASSERT_TRUE(sqlite.Save());
    }
    engine::SqlitePreferenceStore reopened(StorePath());
    SCOPED_TRACE("sqlite, reopened");
    ExpectReads(reopened, c);
  }
}

TEST_F(OverwriteTest, AnAbsentKeyReadsAsTheDefault) {
  engine::MemoryPreferenceStore memory;
  engine::SqlitePreferenceStore sqlite(StorePath());
  // The casts give both entries the same pointer type, without which the list's type could not be
  // deduced.
  for (const PreferenceStore* store :
       {static_cast<const PreferenceStore*>(&memory), static_cast<const PreferenceStore*>(&sqlite)}) {
    std::string into = "left over";
    store->GetStringInto("absent", into, "none");
    EXPECT_EQ(into, "none");
    // With no default given, the result is empty text; the "none" left by the read above has to be
    // cleared.
    store->GetStringInto("absent", into);
    EXPECT_EQ(into, "");
  }
}

}  // namespace
