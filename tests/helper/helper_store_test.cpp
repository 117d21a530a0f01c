// The helper's database: codes and their uses, grants, pastes, the address table.
#include "helper_store.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/helper_process.hpp"

namespace {

using skarrow::helper::HelperStore;

// Gives a test its own folder and removes it at the end. Tests declare it before the store, so the
// store is destroyed first and its database file is no longer in use when the folder goes.
struct TempDb {
  std::filesystem::path dir = test_support::MakeTempFolder("helper-store");
  // Built from dir, so it must stay declared after it: members are initialized in declaration
  // order.
  std::string path = (dir / "h.db").string();
  ~TempDb() { std::filesystem::remove_all(dir); }
};

// Fills in a code for AddCode with a fixed creation time of 1000. Leaving out expires gives a code
// without an end time. Just usesTotal is set here; the tests read usesLeft back from the store,
// which starts it at the total.
HelperStore::Code MakeCode(std::string code, HelperStore::Kind kind, std::int64_t amount, std::int64_t uses,
                           std::optional<std::int64_t> expires = std::nullopt) {
  HelperStore::Code c;
  c.code = std::move(code);
  c.kind = kind;
  c.amount = amount;
  c.usesTotal = uses;
  c.expiresAt = expires;
  c.createdAt = 1000;
  return c;
}

TEST(HelperStore, CodesAreKeptUpperCaseAndUnique) {
  TempDb db;
  auto store = HelperStore::Open(db.path, nullptr);
  ASSERT_TRUE(store);
  std::string error;
  ASSERT_TRUE(store->AddCode(MakeCode("gold500", HelperStore::Kind::Gold, 500, 2), &error)) << error;
  // The upper-case form collides with the code stored from "gold500", so uniqueness holds across
  // letter case.
  EXPECT_FALSE(store->AddCode(MakeCode("GOLD500", HelperStore::Kind::Gold, 1, 1), &error));
  EXPECT_EQ(error, "the code exists already");
  // Lookup drops the spaces around the text and ignores case, so a code typed by hand is still
  // found.
  auto found = store->FindCode("  Gold500 ");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->code, "GOLD500");
  // Still 2: the refused second add, which had one use, did not overwrite the first.
  EXPECT_EQ(found->usesLeft, 2);
  EXPECT_EQ(store->ListCodes().size(), 1u);
}

TEST(HelperStore, ValidCodes) {
  // Letters, digits, dash and underscore pass, with a length from 4 to 64. The accented case is
  // six bytes long, so it is refused for its characters and not for its length.
  struct Case {
    const char* code;
    bool valid;
  } cases[] = {{"ABCD", true},   {"ABC", false},       {"A-B_C9", true},
               {"AB CD", false}, {"ABCD;DROP", false}, {"\xC3\xA9\xC3\xA9\xC3\xA9", false},
               {"", false}};
  for (const Case& c : cases) EXPECT_EQ(HelperStore::IsValidCode(c.code), c.valid) << c.code;
  // The two sides of the upper limit: 64 characters pass and 65 do not.
  EXPECT_TRUE(HelperStore::IsValidCode(std::string(64, 'A')));
  EXPECT_FALSE(HelperStore::IsValidCode(std::string(65, 'A')));
}

TEST(HelperStore, GrantTakesUsesUntilNoneAreLeft) {
  TempDb db;
  auto store = HelperStore::Open(db.path, nullptr);
  ASSERT_TRUE(store->AddCode(MakeCode("TWOUSES", HelperStore::Kind::SkipLevel, 3, 2), nullptr));
  // The returned code shows the state after the use was taken: two uses, one granted, so usesLeft
  // is 1.
  auto first = store->GrantUse("twouses", "10.0.0.1", 2000);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->kind, HelperStore::Kind::SkipLevel);
  EXPECT_EQ(first->amount, 3);
  EXPECT_EQ(first->usesLeft, 1);
  EXPECT_TRUE(store->GrantUse("TWOUSES", "10.0.0.2", 2001));
  // Both uses are gone by now. The refused call must neither push usesLeft below 0 nor record a
  // grant, which the two checks after it confirm.
  EXPECT_FALSE(store->GrantUse("TWOUSES", "10.0.0.3", 2002));
  EXPECT_EQ(store->FindCode("TWOUSES")->usesLeft, 0);
  EXPECT_EQ(store->GrantCount("TWOUSES"), 2);
  EXPECT_FALSE(store->GrantUse("NOSUCHCODE", "10.0.0.1", 2000));
}

TEST(HelperStore, RevokedAndExpiredCodesGrantNothing) {
  TempDb db;
  auto store = HelperStore::Open(db.path, nullptr);
  ASSERT_TRUE(store->AddCode(MakeCode("REVOKEME", HelperStore::Kind::Gold, 10, 5), nullptr));
  ASSERT_TRUE(store->AddCode(MakeCode("ENDSAT5000", HelperStore::Kind::Gold, 10, 5, 5000), nullptr));
  EXPECT_TRUE(store->RevokeCode("revokeme"));
  // The result tells whether there was such a code to revoke.
  EXPECT_FALSE(store->RevokeCode("NOTHERE"));
  EXPECT_FALSE(store->GrantUse("REVOKEME", "a", 100));
  // The end time is exclusive: with an expiry of 5000 a grant at 4999 succeeds and one at 5000 is
  // refused.
  EXPECT_TRUE(store->GrantUse("ENDSAT5000", "a", 4999));
  EXPECT_FALSE(store->GrantUse("ENDSAT5000", "a", 5000));
  // Five uses less the one granted at 4999; the refused call cost nothing.
  EXPECT_EQ(store->FindCode("ENDSAT5000")->usesLeft, 4);
}

TEST(HelperStore, ConfirmingNeedsAnOpenGrantOfThatClient) {
  TempDb db;
  auto store = HelperStore::Open(db.path, nullptr);
  ASSERT_TRUE(store->AddCode(MakeCode("CONFIRMME", HelperStore::Kind::Gold, 10, 2), nullptr));
  // Nothing has been granted yet, so there is nothing to confirm.
  EXPECT_FALSE(store->ConfirmUse("CONFIRMME", "a", 1));
  ASSERT_TRUE(store->GrantUse("CONFIRMME", "a", 1));
  // The grant belongs to client "a". A second client can't close it, and the failed try leaves it
  // open for "a" to confirm next.
  EXPECT_FALSE(store->ConfirmUse("CONFIRMME", "b", 2));
  EXPECT_TRUE(store->ConfirmUse("confirmme", "a", 2));
  EXPECT_FALSE(store->ConfirmUse("CONFIRMME", "a", 3)) << "one grant confirms once";
  EXPECT_EQ(store->FindCode("CONFIRMME")->usesLeft, 1) << "confirming takes no use";
}

// Two servers sharing one file: each connection takes uses under the database's write lock.
TEST(HelperStore, TwoConnectionsNeverGrantMoreThanTheUses) {
  TempDb db;
  auto a = HelperStore::Open(db.path, nullptr);
  auto b = HelperStore::Open(db.path, nullptr);
  ASSERT_TRUE(a && b);
  // Far fewer than the 80 attempts made below (8 threads with 10 tries each), so the uses run out
  // while threads are still competing.
  constexpr int kUses = 25;
  ASSERT_TRUE(a->AddCode(MakeCode("SHARED", HelperStore::Kind::Gold, 1, kUses), nullptr));
  std::atomic<int> grants{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      // Even threads use one connection and odd threads the other. Four threads therefore share
      // each store object, which tests locking inside a store as well as between the two.
      HelperStore& s = (t % 2 == 0) ? *a : *b;
      for (int i = 0; i < 10; ++i)
        if (s.GrantUse("SHARED", "c" + std::to_string(t), 1)) ++grants;
    });
  // The totals are final only after every thread has ended, so the checks must stay below the
  // joins.
  for (auto& t : threads) t.join();
  EXPECT_EQ(grants.load(), kUses);
  EXPECT_EQ(a->FindCode("SHARED")->usesLeft, 0);
  // Counted through the second connection, although the code was added through the first: both
  // must see the same grants.
  EXPECT_EQ(b->GrantCount("SHARED"), kUses);
}

TEST(HelperStore, PastesKeepTheirContent) {
  TempDb db;
  auto store = HelperStore::Open(db.path, nullptr);
  // The leading newline, the quotes and the trailing dashes must come back unchanged, so storing
  // may not trim or escape the text.
  const std::string content = "\nPlayer Secret: \n{\"gold\":5}\n--------";
  const auto id = store->AddPaste("Debug Data None", content, "127.0.0.1", 77);
  ASSERT_GT(id, 0);
  auto list = store->ListPastes();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, "Debug Data None");
  // The list reports the size of the content; the text itself is read with GetPaste.
  EXPECT_EQ(list[0].size, content.size());
  EXPECT_EQ(store->GetPaste(id)->content, content);
  EXPECT_FALSE(store->GetPaste(id + 1));
}

TEST(HelperStore, AddressTableNarrowestRangeWins) {
  TempDb db;
  auto store = HelperStore::Open(db.path, nullptr);
  const auto file = db.dir / "geo.csv";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // LoadGeoCsv opens the file. The text also covers a comment line and fields with spaces after
  // the commas.
  std::ofstream(file) << "# loopback is Germany, one address in it Norway\n"
                         "127.0.0.0,127.255.255.255,DE,Germany,Europe\n"
                         "127.0.0.9, 127.0.0.9, NO, Norway, Europe\n";
  std::string error;
  auto loaded = store->LoadGeoCsv(file.string(), &error);
  ASSERT_TRUE(loaded) << error;
  // Two ranges: the comment line is not counted.
  EXPECT_EQ(*loaded, 2);
  EXPECT_EQ(store->LookupGeo(*HelperStore::ParseIPv4("127.0.0.1"))->countryCode, "DE");
  // This address lies in both ranges. The one-address range is narrower than the whole 127 block,
  // so Norway wins over Germany.
  EXPECT_EQ(store->LookupGeo(*HelperStore::ParseIPv4("127.0.0.9"))->countryName, "Norway");
  EXPECT_FALSE(store->LookupGeo(*HelperStore::ParseIPv4("10.0.0.1")));

  const auto bad = db.dir / "bad.csv";
  // The first line is valid and the second is not, so a loader that stored rows as it read them
  // would leave Australia behind.
  std::ofstream(bad) << "1.0.0.0,1.0.0.255,AU,Australia,Oceania\n2.0.0.0,oops,FR,France,Europe\n";
  EXPECT_FALSE(store->LoadGeoCsv(bad.string(), &error));
  // The error must name the file and the line, counted from 1, so that a bad row can be found.
  EXPECT_NE(error.find("bad.csv:2"), std::string::npos) << error;
  EXPECT_EQ(store->GeoRangeCount(), 2) << "a bad file loads nothing";
}

TEST(HelperStore, ParsesAddresses) {
  struct Case {
    const char* text;
    std::optional<std::uint32_t> value;
  } cases[] = {{"0.0.0.0", 0u},
               {"127.0.0.1", 0x7F000001u},
               {"255.255.255.255", 0xFFFFFFFFu},
               {"::ffff:10.1.2.3", 0x0A010203u},
               {"256.0.0.1", std::nullopt},
               {"1.2.3", std::nullopt},
               {"1.2.3.4.5", std::nullopt},
               {"::1", std::nullopt},
               {"1.2.3.-4", std::nullopt},
               {"", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(HelperStore::ParseIPv4(c.text), c.value) << c.text;
}

}  // namespace
