/*
 * Proves that a player record survives encryption, storage and loading unchanged, and pins down
 * what a load does when the stored text was altered or lacks a member. A test writes through a
 * DataController or straight through the secure service, then reads or edits the raw entry in the
 * base fixture's in-memory store. Loading happens in BehaviourAwake, which leaves its result in
 * Pool. Because Pool outlives a controller, a save and load comparison must clear it in between.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <memory>

#include "data/data_controller.hpp"
#include "data/preference_data_module.hpp"
#include "data/secure_preference_data_module.hpp"
#include "data/security_preferences.hpp"
#include "data/support/data_fixture.hpp"
#include "framework/utils/json_text_module.hpp"
#include "platform/app/application.hpp"
#include "platform/core/engine.hpp"
#include "platform/crypto/aes256_cbc.hpp"
#include "platform/crypto/base64.hpp"

using Tarsk::DataController;
using Tarsk::PlayerSecret;
using Tarsk::Pool;
using Tarsk::SecurityPreferences;

namespace {

class SaveLoadTest : public test::DataTest {
 protected:
  // The base fixture has already installed the store and the keys when this runs. The version
  // differs from the 0.0.0 a fresh record carries, so the stamp made on loading can be told from
  // the old value.
  SaveLoadTest() {
    json = std::make_shared<Tarsk::JsonTextModule>();
    secure = std::make_shared<Tarsk::SecurePreferenceDataModule>(json);
    engine::Application::set_version("9.9.9");
  }

  // A data controller on its own object, as the scene has it.
  DataController* MakeController() {
    auto* c = engine.scene().CreateGameObject("DataController")->AddComponent<DataController>();
    c->m_GameConfig = std::make_shared<Tarsk::GameConfig>();
    // Controllers share this one service, so a second controller reads what the first one wrote.
    c->m_DataSecure = secure;
    return c;
  }

  // Fills lists, nested values, a dictionary entry, an optional part and a time, so that one
  // equality check after a round trip covers these different kinds of member.
  static PlayerSecret RichRecord() {
    PlayerSecret p;
    p.CheckInitData();
    p.levelGame = 29;  // not a rating level, so writing does not change it
    p.gold.floatValue = 1234.5f;
    p.countLevelTime = {0, 3, 1};
    p.upgradeAttack.SetConfig(100, 50, 10.0f, 2.5f, 1);
    p.upgradeAttack.SetLevel(4);
    p.ShipDataFromId(7).level = 2;
    // The optional part must exist before the lines below reach into it.
    p.arenaData.emplace();
    p.arenaData->playerName = "Player12345";
    p.arenaData->ships.push_back({"Ann", "FR", Tarsk::ArenaShipPower::Strong, 40, true, 10, 20, 300});
    // The time has a fraction of 123456 microseconds, so a format that kept whole seconds or
    // milliseconds would break the equality.
    p.arenaData->timeDone =
        std::chrono::system_clock::time_point(std::chrono::microseconds(1'700'000'000'123'456));
    p.userIDFA = "idfa";
    p.numberCardShipBuy = 5;
    return p;
  }

  // An empty result means that nothing is stored, which the pause and quit test relies on.
  std::string OnlyStoredValue() {
    // The record is the only entry of the store under its hashed key.
    return store->GetString(SecurityPreferences::StoredKey(DataController::PLAYER_DATA_KEY), "");
  }

  engine::Engine engine;
  std::shared_ptr<Tarsk::JsonTextModule> json;
  std::shared_ptr<Tarsk::SecurePreferenceDataModule> secure;
};

TEST_F(SaveLoadTest, ASavedRecordLoadsBackEqualInEveryField) {
  const PlayerSecret original = RichRecord();
  // Pool gets a copy, so whatever saving changes in the pooled record leaves the original as the
  // yardstick.
  Pool::Set(std::make_shared<PlayerSecret>(original));
  DataController* c = MakeController();
  c->SaveData();

  // Without this the comparison could pass on the object still in memory, with no load at all.
  Pool::Clear();
  DataController* again = MakeController();
  again->BehaviourAwake();
  PlayerSecret loaded = *Pool::Get<PlayerSecret>();
  EXPECT_EQ(loaded.lastVersion, "9.9.9") << "stamped with the running version";
  // The version is the one expected difference. It is put back so that equality can judge the
  // rest.
  loaded.lastVersion = original.lastVersion;
  EXPECT_EQ(loaded, original);
  EXPECT_TRUE(engine::Log::RecentContains("m_PlayerSecret.lastVersion : 0.0.0"));
  EXPECT_TRUE(engine::Log::RecentContains("Application.version : 9.9.9"));
}

TEST_F(SaveLoadTest, TheStoredKeyRevealsNothingOfTheCallersKey) {
  secure->SetString("PlayerData", "x");
  secure->SetString("PlayerFeedbackData", "y");
  ASSERT_EQ(store->GetString(SecurityPreferences::StoredKey("PlayerData"), "").empty(), false);
  for (const std::string key :
       {"PlayerData", "PlayerFeedbackData", "ServiceData", "Retention.CountDay", ""}) {
    const std::string stored = SecurityPreferences::StoredKey(key);
    ASSERT_EQ(stored.size(), 32u + 24u) << "MD5 hex plus a fixed suffix, whatever the key's length";
    // The cast matters because the character tests are undefined for negative char values.
    for (int i = 0; i < 32; ++i)
      EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(stored[i])) && !std::isupper(stored[i]));
    // An empty text is found at position 0 of any string, so the empty key has to skip this check.
    if (!key.empty()) {
      EXPECT_EQ(stored.find(key), std::string::npos);
    }
    EXPECT_EQ(stored.substr(32), SecurityPreferences::StoredKey("other").substr(32));
  }
  EXPECT_NE(SecurityPreferences::StoredKey("PlayerData"),
            SecurityPreferences::StoredKey("PlayerFeedbackData"));
}

TEST_F(SaveLoadTest, AnyChangedCharacterReadsAsAbsentOrAsALoadErrorNeverAsAnotherRecord) {
  const PlayerSecret original = RichRecord();
  secure->SetObject(DataController::PLAYER_DATA_KEY, original);
  const std::string cipher = OnlyStoredValue();
  ASSERT_FALSE(cipher.empty());
  const std::string storedKey = SecurityPreferences::StoredKey(DataController::PLAYER_DATA_KEY);

  // Every position of the Base64 text, changed to another alphabet character.
  for (size_t i = 0; i < cipher.size(); ++i) {
    std::string bad = cipher;
    // 'A' turns into 'B' and the rest into 'A', so the character really changes at each position.
    bad[i] = bad[i] == 'A' ? 'B' : 'A';
    store->SetString(storedKey, bad);
    std::string error;
    auto got = secure->GetObject<PlayerSecret>(DataController::PLAYER_DATA_KEY, nullptr, &error);
    EXPECT_EQ(got, nullptr) << "position " << i;
  }

  // The plain text changed before encryption: the value no longer matches its own hash.
  std::string plain = *SecurityPreferences::Decrypt(cipher);
  const size_t at = plain.find("\"levelGame\":29");
  ASSERT_NE(at, std::string::npos);
  // In "levelGame":29 the colon is at offset 11 and the digits at 12 and 13, so 29 becomes 28 and
  // the length stays the same.
  plain[at + 13] = '8';
  // Encrypted again with the right keys, the text decrypts well and only the hash can give it
  // away.
  store->SetString(storedKey, *SecurityPreferences::Encrypt(plain));
  std::string error;
  EXPECT_EQ(secure->GetObject<PlayerSecret>(DataController::PLAYER_DATA_KEY, nullptr, &error), nullptr);
  EXPECT_EQ(error, "the stored value does not match its integrity hash")
      << "a hash mismatch reads as absent, and says so, so that the damaged value can be kept";
  // The raw entry is still in the store. HasKey answers for a value that passes its checks, not
  // for the mere presence of an entry.
  EXPECT_FALSE(secure->HasKey(DataController::PLAYER_DATA_KEY));
}

TEST_F(SaveLoadTest, AnUndecodableEntryIsALoadErrorAndThePlayerStartsOver) {
  store->SetString(SecurityPreferences::StoredKey(DataController::PLAYER_DATA_KEY), "not base64 at all!");
  MakeController()->BehaviourAwake();
  EXPECT_TRUE(engine::Log::RecentContains("load data error:"));
  EXPECT_EQ(Pool::Get<PlayerSecret>()->levelGame, 0);
}

TEST_F(SaveLoadTest, AMemberMissingFromTheStoredTextKeepsItsDefault) {
  PlayerSecret p = RichRecord();
  std::string text = json->ToJson(p);
  // The leading comma is part of the cut, so what remains is still valid JSON.
  const size_t at = text.find(",\"numberCardShipBuy\":5");
  ASSERT_NE(at, std::string::npos);
  text.erase(at, std::string(",\"numberCardShipBuy\":5").size());
  // SetString hashes the shortened text itself, so the load gets past the integrity check and
  // reaches the missing member.
  secure->SetString(DataController::PLAYER_DATA_KEY, text);
  MakeController()->BehaviourAwake();
  EXPECT_EQ(Pool::Get<PlayerSecret>()->numberCardShipBuy, 0);
  EXPECT_EQ(Pool::Get<PlayerSecret>()->levelGame, 29);
}

TEST_F(SaveLoadTest, PauseAndQuitSaveButADebugResetWritesNothing) {
  DataController* c = MakeController();
  c->BehaviourAwake();
  Pool::Get<PlayerSecret>()->levelGame = 12;
  c->BehaviourPauseApp(false);
  EXPECT_TRUE(OnlyStoredValue().empty()) << "resuming does not save";
  c->BehaviourPauseApp(true);
  EXPECT_FALSE(OnlyStoredValue().empty());

  // The save made on pause must go, or the check after quitting would find it.
  store->DeleteAll();
  Pool::Get<Tarsk::Game>()->isDebugReset = true;
  c->BehaviourQuitApp();
  EXPECT_TRUE(OnlyStoredValue().empty());
  // The same call with the flag lowered does save, so the flag alone held it back.
  Pool::Get<Tarsk::Game>()->isDebugReset = false;
  c->BehaviourQuitApp();
  EXPECT_FALSE(OnlyStoredValue().empty());
}

TEST_F(SaveLoadTest, SavingOnARatingLevelMarksItOffered) {
  DataController* c = MakeController();
  c->BehaviourAwake();
  Pool::Get<PlayerSecret>()->levelGame = 30;
  c->SaveData();
  // Saving changes the pooled record as well: after a save on level 30 the rating is no longer
  // due.
  EXPECT_FALSE(Pool::Get<PlayerSecret>()->CheckShowRating());
}

TEST_F(SaveLoadTest, FeedbackCopyIsKeptApart) {
  DataController* c = MakeController();
  EXPECT_EQ(c->GetPlayerFeedbackData(), nullptr);
  c->BehaviourAwake();
  Pool::Get<PlayerSecret>()->levelGame = 8;
  c->SavePlayerFeedbackData();
  auto copy = c->GetPlayerFeedbackData();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->levelGame, 8);
}

TEST_F(SaveLoadTest, TypedValuesRoundTripInBothServices) {
  Tarsk::PreferenceDataModule plain(json, store.get());
  Tarsk::IDataService* services[] = {&plain, secure.get()};
  for (Tarsk::IDataService* s : services) {
    s->SetInt("i", -42);
    s->SetFloat("f", 0.1f);
    s->SetString("s", "text with \"quotes\"");
    s->SetBool("b", false);
    EXPECT_EQ(s->GetInt("i", 0), -42);
    // 0.1 has no exact binary form, so the stored form must keep enough digits to give back the
    // same float.
    EXPECT_EQ(s->GetFloat("f", 0), 0.1f);
    EXPECT_EQ(s->GetString("s", ""), "text with \"quotes\"");
    // The default is the opposite of the stored value, so false can come only from the store.
    EXPECT_FALSE(s->GetBool("b", true));
    EXPECT_TRUE(s->GetBool("absent", true));
    EXPECT_EQ(s->GetInt("absent", 7), 7);
    EXPECT_TRUE(s->HasKey("i"));
    EXPECT_FALSE(s->HasKey("absent"));
  }
  // A secure text that is not a number reads as the default.
  secure->SetString("n", "12abc");
  // The leading 12 is not taken on its own: the whole text must be a number.
  EXPECT_EQ(secure->GetInt("n", 5), 5);
  EXPECT_EQ(secure->GetFloat("n", 1.5f), 1.5f);
}

}  // namespace
