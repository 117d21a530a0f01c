/*
 * Covers what happens to a stored record that cannot be accepted: a default record goes into Pool,
 * the stored text is copied unchanged to a file in the data folder, and a log line tells of it.
 * The fixture supplies a temporary folder; tests plant a text in the store, call Load and compare
 * the files with what was planted. The later tests call PlayerRecordLimits and PlayerSecret
 * directly, to show which values are refused and that play itself stays within the bounds.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "data/data_controller.hpp"
#include "data/player_record_limits.hpp"
#include "data/secure_preference_data_module.hpp"
#include "data/security_preferences.hpp"
#include "data/support/data_fixture.hpp"
#include "framework/utils/json_text_module.hpp"
#include "platform/app/application.hpp"
#include "platform/core/engine.hpp"

using Tarsk::DataController;
using Tarsk::PlayerRecordLimits;
using Tarsk::PlayerSecret;
using Tarsk::Pool;
using Tarsk::SecurityPreferences;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes untranslated, which the byte for byte comparisons need. A file that
// cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies of the record kept in the data folder, oldest name first.
std::vector<fs::path> KeptCopies(const fs::path& folder) {
  std::vector<fs::path> kept;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().rfind("PlayerData.unreadable-", 0) == 0)
      kept.push_back(entry.path());
  // Directory order is unspecified. Sorting by name puts the newest copy last, which the tests
  // rely on when they take back().
  std::sort(kept.begin(), kept.end());
  return kept;
}

class UnreadableRecordTest : public test::DataTest {
 protected:
  UnreadableRecordTest() {
    json = std::make_shared<Tarsk::JsonTextModule>();
    secure = std::make_shared<Tarsk::SecurePreferenceDataModule>(json);
    // This must be a writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/skarrow-unreadable-XXXXXX";
    // On failure the folder stays empty, which the application takes as having no data folder.
    if (mkdtemp(pattern)) folder = pattern;
    engine::Application::set_dataFolder(folder);
  }
  ~UnreadableRecordTest() override {
    // The folder setting is process-wide, so it is emptied before the directory behind it goes.
    engine::Application::set_dataFolder({});
    // The overload with an error code does not throw for a file error, and an exception leaving a
    // destructor would end the test program.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  // Each call awakes a new controller on a new object, so a test can load repeatedly within one
  // engine. The member keeps the latest one for tests that go on to save.
  void Load() {
    auto* c = engine.scene().CreateGameObject("DataController")->AddComponent<DataController>();
    c->m_GameConfig = std::make_shared<Tarsk::GameConfig>();
    c->m_DataSecure = secure;
    c->BehaviourAwake();
    controller = c;
  }
  std::string StoredKey() const { return SecurityPreferences::StoredKey(DataController::PLAYER_DATA_KEY); }
  // The record text encrypted with a good hash: what the game itself would store.
  void StoreText(const std::string& text) { secure->SetString(DataController::PLAYER_DATA_KEY, text); }

  engine::Engine engine;
  std::shared_ptr<Tarsk::JsonTextModule> json;
  std::shared_ptr<Tarsk::SecurePreferenceDataModule> secure;
  DataController* controller = nullptr;
  fs::path folder;
};

TEST_F(UnreadableRecordTest, ADamagedRecordIsKeptAsideByteForByteAndANewPlayerIsTold) {
  PlayerSecret saved;
  saved.levelGame = 41;
  secure->SetObject(DataController::PLAYER_DATA_KEY, saved);
  const std::string good = store->GetString(StoredKey(), "");
  // The decrypted text is the JSON followed by its hash, as the last case below builds it by hand.
  const std::string plain = *SecurityPreferences::Decrypt(good);

  struct Case {
    const char* name;
    std::string stored;
  };
  std::string changedPlain = plain;
  // Offset 12 is the first digit, so 41 becomes 51 while the old hash stays behind it.
  changedPlain[changedPlain.find("\"levelGame\":41") + 12] = '5';
  std::string changedBase64 = good;
  changedBase64[10] = changedBase64[10] == 'A' ? 'B' : 'A';
  const std::string wrongType = json->ToJson(saved);
  std::string typed = wrongType;
  // The pattern is 14 characters long: 11 for the quoted name, one for the colon and two for the
  // digits. The number becomes the string "41".
  typed.replace(typed.find("\"levelGame\":41"), 14, "\"levelGame\":\"41\"");
  // The cases fail at different stages. The last one carries a fresh hash, so it passes decryption
  // and the integrity check and is refused only when the field is read.
  const Case cases[] = {
      {"one character of the plain text", *SecurityPreferences::Encrypt(changedPlain)},
      {"one character of the Base64 text", changedBase64},
      {"cut short", good.substr(0, good.size() / 2)},
      {"a field of the wrong type, correctly encrypted",
       *SecurityPreferences::Encrypt(typed + SecurityPreferences::MakeHash(typed))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Log::ClearRecent();
    store->SetString(StoredKey(), c.stored);
    // Copies from earlier cases stay in the folder, so the count is compared with the one before
    // this load.
    const std::size_t before = KeptCopies(folder).size();
    Load();
    EXPECT_EQ(Pool::Get<PlayerSecret>()->levelGame, 0) << "a new player";
    const auto kept = KeptCopies(folder);
    ASSERT_EQ(kept.size(), before + 1);
    EXPECT_EQ(ReadFile(kept.back()), c.stored) << "kept as it was stored";
    EXPECT_TRUE(engine::Log::RecentContains("load data error:"));
    EXPECT_TRUE(
        engine::Log::RecentContains("it was kept as " + kept.back().string() + " and a new player starts"));
  }
  // Each copy is its own file: a later damage never overwrites an earlier copy.
  const auto kept = KeptCopies(folder);
  // With one copy per case and names that sort in order of creation, kept[i] belongs to cases[i].
  ASSERT_EQ(kept.size(), std::size(cases));
  for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(ReadFile(kept[i]), cases[i].stored) << i;
}

TEST_F(UnreadableRecordTest, TheFirstSaveAfterADamagedRecordLeavesTheCopyAlone) {
  store->SetString(StoredKey(), "not base64 at all!");
  Load();
  Pool::Get<PlayerSecret>()->levelGame = 3;
  controller->SaveData();
  ASSERT_EQ(KeptCopies(folder).size(), 1u);
  EXPECT_EQ(ReadFile(KeptCopies(folder)[0]), "not base64 at all!");
  // The save has replaced the damaged entry in the store, so the file is now the one place that
  // still holds it.
  EXPECT_NE(store->GetString(StoredKey(), ""), "not base64 at all!");
}

// No entry at all is the normal first start, so neither a copy nor an error line may appear.
TEST_F(UnreadableRecordTest, AnAbsentRecordIsANewPlayerWithoutACopy) {
  Load();
  EXPECT_EQ(Pool::Get<PlayerSecret>()->levelGame, 0);
  EXPECT_TRUE(KeptCopies(folder).empty());
  EXPECT_FALSE(engine::Log::RecentContains("load data error:"));
}

// The edited texts are valid JSON with a good hash, so the bounds check is what has to refuse
// them. Each case swaps one value and expects the log to name the field.
TEST_F(UnreadableRecordTest, ARecordBeyondTheBoundsIsRefusedBeforeItSizesAnything) {
  struct Case {
    const char* from;
    const char* to;
    const char* named;
  };
  // The last pattern includes the neighbouring "price", so that it matches the level inside an
  // upgrade and not some other member.
  const Case cases[] = {
      {"\"levelGame\":7", "\"levelGame\":2147483647", "levelGame is 2147483647"},
      {"\"levelGame\":7", "\"levelGame\":-3", "levelGame is -3"},
      {"\"levelOffset\":0", "\"levelOffset\":10000000", "levelOffset"},
      {"\"countLevelTime\":[0,1]", "\"countLevelTime\":[0,-1]", "countLevelTime[1]"},
      {"\"numberCardShipBuy\":0", "\"numberCardShipBuy\":2000000000", "numberCardShipBuy"},
      {"\"shipLevel\":0", "\"shipLevel\":2000000000", "shipLevel"},
      {"\"level\":4,\"price\"", "\"level\":2000000000,\"price\"", "upgradeAttack.level"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    engine::Log::ClearRecent();
    // These values are the ones the patterns above look for. A changed default elsewhere in the
    // record would show up in the assertion on the search.
    PlayerSecret p;
    p.levelGame = 7;
    p.countLevelTime = {0, 1};
    p.upgradeAttack.level = 4;
    std::string text = json->ToJson(p);
    ASSERT_NE(text.find(c.from), std::string::npos) << text;
    text.replace(text.find(c.from), std::string(c.from).size(), c.to);
    StoreText(text);
    const std::string stored = store->GetString(StoredKey(), "");
    Load();
    const PlayerSecret& loaded = *Pool::Get<PlayerSecret>();
    EXPECT_EQ(loaded.levelGame, 0);
    EXPECT_TRUE(loaded.countLevelTime.empty());
    EXPECT_TRUE(engine::Log::RecentContains(c.named));
    ASSERT_FALSE(KeptCopies(folder).empty());
    EXPECT_EQ(ReadFile(KeptCopies(folder).back()), stored);
  }
}

TEST_F(UnreadableRecordTest, WithoutADataFolderTheLineSaysTheRecordCouldNotBeKept) {
  // Only the setting is emptied. The member still holds the path, so the destructor can remove the
  // directory.
  engine::Application::set_dataFolder({});
  store->SetString(StoredKey(), "not base64 at all!");
  Load();
  EXPECT_TRUE(
      engine::Log::RecentContains("it could not be kept: there is no data folder; a new player starts"));
}

TEST(PlayerRecordLimits, ARecordTheGameWritesIsWithinTheBounds) {
  PlayerSecret p;
  EXPECT_EQ(PlayerRecordLimits::Check(p), std::nullopt);
  p.CheckInitData();
  p.levelGame = PlayerRecordLimits::kMaxLevel;
  // The list is indexed by level, so levels 0 to kMaxLevel need one entry more than the highest
  // level. The cast comes first so that the addition is done in size_t.
  p.countLevelTime.assign(static_cast<std::size_t>(PlayerRecordLimits::kMaxLevel) + 1, 1);
  p.upgradeAttack.SetConfig(25, 12, 22.0f, 5.0f, 1);
  p.upgradeAttack.SetLevel(500);
  EXPECT_EQ(PlayerRecordLimits::Check(p), std::nullopt);
}

TEST(PlayerRecordLimits, EachValueOutOfBoundsIsNamed) {
  struct Case {
    const char* named;
    void (*spoil)(PlayerSecret&);
  };
  // List and dictionary entries are named with their index or id. In the last case the lookup
  // alone is enough, because asking for an id that is absent adds an entry for it.
  const Case cases[] = {
      {"gold.floatValue is not a finite number", [](PlayerSecret& p) { p.gold.floatValue = INFINITY; }},
      {"countLevelTime holds 1000002 entries", [](PlayerSecret& p) { p.countLevelTime.resize(1'000'002); }},
      {"upgradeHP.baseValue is not a finite number", [](PlayerSecret& p) { p.upgradeHP.baseValue = NAN; }},
      {"levelShowRate holds 65 entries", [](PlayerSecret& p) { p.levelShowRate.emplace(65, 30); }},
      {"userIDFA is 1025 bytes long", [](PlayerSecret& p) { p.userIDFA = std::string(1025, 'x'); }},
      {"arenaData.ships holds 17 entries", [](PlayerSecret& p) { p.arenaData.emplace().ships.resize(17); }},
      {"arenaData.ships[0].powerLevel is 7",
       [](PlayerSecret& p) {
         p.arenaData.emplace().ships.push_back({"", "", Tarsk::ArenaShipPower(7)});
       }},
      {"shipCollectibleDictionary[3].progressCount is -1",
       [](PlayerSecret& p) { p.ShipDataFromId(3).progressCount = -1; }},
      {"shipCollectibleDictionary[-4] is -4", [](PlayerSecret& p) { p.ShipDataFromId(-4); }},
  };
  for (const Case& c : cases) {
    PlayerSecret p;
    c.spoil(p);
    const auto error = PlayerRecordLimits::Check(p);
    ASSERT_TRUE(error.has_value()) << c.named;
    // A substring match leaves the message free to say more, such as the bound itself.
    EXPECT_NE(error->find(c.named), std::string::npos) << *error;
  }
}

TEST(PlayerRecordLimits, TheGameNeverTakesARecordPastTheBounds) {
  PlayerSecret p;
  p.levelGame = PlayerRecordLimits::kMaxLevel;
  p.SetNextLevel();
  EXPECT_EQ(p.levelGame, PlayerRecordLimits::kMaxLevel);
  // The plain sum of the two would not fit an int, so the limit must be applied without computing
  // it first.
  p.SetSkipLevel(INT_MAX);
  EXPECT_EQ(p.levelGame, PlayerRecordLimits::kMaxLevel) << "no overflow either";
  p.SetSkipLevel(-5);
  EXPECT_EQ(p.levelGame, PlayerRecordLimits::kMaxLevel - 5);

  // A level beyond the bounds (set by hand) does not size the list of plays.
  p.levelGame = INT_MAX;
  // Sizing the list to reach this level would ask for over two billion entries. The play is left
  // uncounted instead.
  p.CountPlayLevel();
  EXPECT_TRUE(p.countLevelTime.empty());
  p.levelGame = 2;
  // Level 2 is already at the highest count, so another play must leave it there and not push the
  // record out of bounds.
  p.countLevelTime = {0, 0, PlayerRecordLimits::kMaxCount};
  p.CountPlayLevel();
  EXPECT_EQ(p.countLevelTime[2], PlayerRecordLimits::kMaxCount);
  EXPECT_EQ(PlayerRecordLimits::Check(p), std::nullopt);
  // These tests have no fixture to clean up, so Pool is emptied by hand for the tests that follow.
  Tarsk::Pool::Clear();
}

}  // namespace
