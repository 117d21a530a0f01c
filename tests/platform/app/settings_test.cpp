/*
 * Covers the settings file from choosing its path, through parsing and typed reading, to printing
 * it for people. Load rejects files that are unreadable, malformed or ambiguous, but accepts
 * missing and mistyped keys; those are reported by the getters and by CheckRequiredKeys. Errors
 * name the file and the key together with the kind of value found, never the value of a secret.
 * The tests write real files and mostly compare fragments of the messages, so wording outside
 * those fragments is free to change. The last test loads the settings the game ships with.
 */
#include "platform/app/settings.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app_test_support.hpp"
#include "platform/app/app_folders.hpp"
#include "platform/crypto/base64.hpp"

using app_test::CompleteSettings;
using app_test::kFixtureSecrets;
using app_test::ScopedEnv;
using app_test::TempFolder;
using app_test::WriteFile;
using engine::Settings;
namespace fs = std::filesystem;

namespace {

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

class SettingsFile : public ::testing::Test {
 protected:
  // A repeated call with the default name overwrites the earlier file. Settings already loaded are
  // not expected to notice.
  fs::path Write(const std::string& text, const char* name = "settings.json") {
    const fs::path file = tmp / name;
    WriteFile(file, text);
    return file;
  }
  // For tests whose subject comes after loading. ASSERT cannot be used in a function that returns
  // a value, so a failed load is recorded with EXPECT and empty Settings are returned to let the
  // test run on.
  Settings LoadOk(const nlohmann::ordered_json& json) {
    auto loaded = Settings::Load(Write(json.dump(2)));
    EXPECT_TRUE(loaded.ok()) << loaded.error();
    return loaded.ok() ? std::move(loaded).value() : Settings();
  }
  TempFolder tmp;
};

TEST_F(SettingsFile, FilesThatCannotBeUsedAreNamedWithTheReason) {
  fs::create_directories(tmp / "a-folder.json");
  struct Case {
    const char* name;
    std::optional<std::string> content;  // nothing: the file is not written
    fs::path file;
    std::string reason;
  };
  // Lines and columns count from 1. In the broken value case the third line has two spaces, 14
  // characters of quoted key, a colon and a space, which puts the stray comma in column 19.
  const Case cases[] = {
      {"missing file", std::nullopt, tmp / "absent.json", "does not exist"},
      {"a folder", std::nullopt, tmp / "a-folder.json", "is a folder"},
      {"empty file", "", tmp / "empty.json", "not valid JSON (line 1, column 1)"},
      {"broken value on line 3", "{\n  \"version\": \"0.1.0\",\n  \"display_name\": ,\n}",
       tmp / "broken.json", "not valid JSON (line 3, column 19)"},
      {"trailing comma", "{\"version\": \"0.1.0\",}", tmp / "comma.json", "not valid JSON"},
      {"comment", "{\"version\": \"0.1.0\" // the build\n}", tmp / "comment.json", "not valid JSON"},
      {"two documents", "{} {}", tmp / "two.json", "not valid JSON"},
      {"invalid UTF-8 in a text", "{\"display_name\": \"Sk\xff\"}", tmp / "utf8.json", "not valid JSON"},
      {"an array", "[1, 2]", tmp / "array.json", "must hold a JSON object, but holds a list"},
      {"a text", "\"settings\"", tmp / "text.json", "must hold a JSON object, but holds a text"},
      {"duplicate key", "{\"version\": \"0.1.0\", \"store_url\": \"x\", \"version\": \"0.2.0\"}",
       tmp / "dup.json", "key \"version\" appears more than once"},
      {"a number beyond double range", "{\"version\": 1e400}", tmp / "huge.json",
       "a number too large to read"},
      {"a negative one too", "{\"a\": [1, -1e999]}", tmp / "huge2.json", "a number too large to read"},
      {"a device that never ends", std::nullopt, "/dev/zero", "is not a regular file"},
      {"larger than any settings", "{\"a\": \"" + std::string(1024 * 1024, 'x') + "\"}", tmp / "big.json",
       "is larger than 1024 KiB"},
  };
  // The device case works only if Load checks the kind of file before reading, since reading
  // /dev/zero has no end. The large file is 1024 KiB of text plus 9 characters of JSON around it,
  // so it is just over the limit.
  for (const Case& c : cases) {
    if (c.content) WriteFile(c.file, *c.content);
    const auto loaded = Settings::Load(c.file);
    ASSERT_FALSE(loaded.ok()) << c.name;
    EXPECT_TRUE(Contains(loaded.error(), c.file.string())) << c.name << ": " << loaded.error();
    EXPECT_TRUE(Contains(loaded.error(), c.reason)) << c.name << ": " << loaded.error();
  }
  // An empty path has no name to look for in the message, so it stands outside the table.
  EXPECT_FALSE(Settings::Load(fs::path()).ok());
}

TEST_F(SettingsFile, TypedGettersReadWhatIsThere) {
  auto json = CompleteSettings();
  json["retries"] = 3;
  // This is 2^53 + 1, the first whole number a double cannot hold. Passing it through a double
  // would turn the final 3 into a 2.
  json["big"] = 9007199254740993LL;
  json["verbose"] = true;
  const Settings s = LoadOk(json);
  EXPECT_EQ(s.GetString("version").value(), "9.8.7");
  // An empty text is a value that is present, not a missing key.
  EXPECT_EQ(s.GetString("paste_service_user_key").value(), "");
  EXPECT_EQ(s.GetStringList("hidden_gift_codes").value(),
            (std::vector<std::string>{"GIFTCODE-ALPHA", "GIFTCODE-BRAVO"}));
  EXPECT_EQ(s.GetInt("retries").value(), 3);
  EXPECT_EQ(s.GetInt("big").value(), 9007199254740993LL);
  EXPECT_TRUE(s.GetBool("verbose").value());
  EXPECT_TRUE(s.Has("store_url"));
  EXPECT_FALSE(s.Has("Store_Url"));  // keys are exact
  EXPECT_EQ(s.Keys().front(), "application_id");
  EXPECT_EQ(s.file(), tmp / "settings.json");
}

TEST_F(SettingsFile, MissingKeysAndWrongTypesNameTheFileAndTheKey) {
  auto json = CompleteSettings();
  json["a_number"] = 1.5;
  // Items count from 0, so the error for this list names item 1, the number after the text.
  json["a_list"] = {"x", 2};
  // A key that holds null is there: it is reported as the wrong kind, not as missing.
  json["a_null"] = nullptr;
  // The largest unsigned 64-bit number. It is whole, but about twice what a signed 64-bit integer
  // can hold, so GetInt has to refuse it instead of wrapping round to -1.
  json["huge"] = 18446744073709551615ULL;
  const Settings s = LoadOk(json);
  struct Case {
    std::string key;
    std::string error;
    const char* problem;
  };
  // The errors are collected while the table is built. Each has to name the file and the key as
  // well as the problem, so that a user can mend the file from the message alone.
  const Case cases[] = {
      {"no_such_key", s.GetString("no_such_key").error(), "is missing"},
      {"no_such_key", s.GetInt("no_such_key").error(), "is missing"},
      {"no_such_key", s.GetBool("no_such_key").error(), "is missing"},
      {"no_such_key", s.GetStringList("no_such_key").error(), "is missing"},
      {"hidden_gift_codes", s.GetString("hidden_gift_codes").error(), "must be a text, but holds a list"},
      {"a_number", s.GetString("a_number").error(), "must be a text, but holds a fractional number"},
      {"a_null", s.GetString("a_null").error(), "must be a text, but holds null"},
      {"a_number", s.GetInt("a_number").error(), "must be a whole number, but holds a fractional number"},
      {"version", s.GetInt("version").error(), "must be a whole number, but holds a text"},
      {"huge", s.GetInt("huge").error(), "too large"},
      {"version", s.GetBool("version").error(), "must be true or false, but holds a text"},
      {"version", s.GetStringList("version").error(), "must be a list of texts, but holds a text"},
      {"a_list", s.GetStringList("a_list").error(), "item 1 is a whole number"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Contains(c.error, (tmp / "settings.json").string())) << c.error;
    EXPECT_TRUE(Contains(c.error, "key \"" + c.key + "\"")) << c.error;
    EXPECT_TRUE(Contains(c.error, c.problem)) << c.error;
  }
}

TEST(Settings, NothingLoadedReportsEveryKeyAsMissing) {
  // Settings that were never loaded are valid to use: getters return errors that still name the
  // key, though there is no file to name.
  const Settings none;
  EXPECT_FALSE(none.GetString("version").ok());
  EXPECT_TRUE(Contains(none.GetString("version").error(), "key \"version\""));
  EXPECT_TRUE(none.CheckRequiredKeys().has_value());
}

TEST_F(SettingsFile, EveryRequiredKeyIsCheckedForPresenceAndKind) {
  EXPECT_EQ(LoadOk(CompleteSettings()).CheckRequiredKeys(), std::nullopt);
  // Taken from the class's own list, so a newly required key is tested without a change here. It
  // does have to be added to CompleteSettings, or the check above fails first.
  for (const auto& required : Settings::RequiredKeys()) {
    const std::string key(required.key);
    auto without = CompleteSettings();
    without.erase(key);
    // LoadOk expects the load to succeed, which pins down that a missing key is no reason to
    // reject the file.
    const auto missing = LoadOk(without).CheckRequiredKeys();
    ASSERT_TRUE(missing.has_value()) << key;
    EXPECT_TRUE(Contains(*missing, "key \"" + key + "\" is missing")) << *missing;

    // A value of the wrong kind for each key: the number 7 where a text is required, and the text
    // "7" for the other kinds.
    auto mistyped = CompleteSettings();
    mistyped[key] =
        required.kind == Settings::Kind::String ? nlohmann::ordered_json(7) : nlohmann::ordered_json("7");
    const auto wrong = LoadOk(mistyped).CheckRequiredKeys();
    ASSERT_TRUE(wrong.has_value()) << key;
    EXPECT_TRUE(Contains(*wrong, "key \"" + key + "\" must be")) << *wrong;
  }
}

TEST_F(SettingsFile, TheFlagWinsOverTheEnvironmentWhichWinsOverTheAssets) {
  struct Case {
    std::optional<std::string> flag;
    std::optional<std::string> env;
    fs::path expected;
  };
  const fs::path assets = tmp / "assets";
  // None of these files exists, as the resolver only chooses a path and leaves it to Load to find
  // out whether it can be read. An empty variable counts as unset and falls through to the assets.
  const Case cases[] = {
      {"/from/flag.json", "/from/env.json", "/from/flag.json"},
      {"/from/flag.json", std::nullopt, "/from/flag.json"},
      {std::nullopt, "/from/env.json", "/from/env.json"},
      {std::nullopt, "", assets / "settings.json"},
      {std::nullopt, std::nullopt, assets / "settings.json"},
  };
  for (const Case& c : cases) {
    ScopedEnv env("SKARROW_SETTINGS", c.env);
    EXPECT_EQ(Settings::ResolveFile(c.flag, assets), c.expected)
        << "flag " << c.flag.value_or("-") << ", env " << c.env.value_or("-");
  }
}

TEST(SettingsSecrets, TheListNamesEveryKeyThatHoldsASecret) {
  // The check goes one way: each key below has to be listed, while further entries in the list
  // would pass.
  const auto listed = Settings::SecretKeys();
  for (std::string_view key : {Settings::kSecureStoreSaltBase64, Settings::kSecureStoreKeyPassphrase,
                               Settings::kSecureStoreDataPassphrase, Settings::kPasteServiceDevKey,
                               Settings::kPasteServiceUserKey, Settings::kConsoleAccessCode}) {
    EXPECT_NE(std::find(listed.begin(), listed.end(), key), listed.end()) << key;
    EXPECT_TRUE(Settings::IsSecretKey(key)) << key;
  }
}

TEST(SettingsSecrets, KeysNamedLikeSecretsAreTreatedAsSecrets) {
  struct Case {
    const char* key;
    bool secret;
  };
  // These keys are judged by their names. Capitals make no difference, and the bare word key is
  // enough, but a plain search for those three letters would be wrong: it would also hide
  // keyboard_layout.
  const Case cases[] = {
      {"analytics_api_token", true},
      {"backup_password", true},
      {"Signing_Key", true},
      {"client_secret", true},
      {"key", true},
      {"store_url", false},
      {"version", false},
      {"display_name", false},
      {"support_mail", false},
      {"helper_server_url", false},
      {"keyboard_layout", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Settings::IsSecretKey(c.key), c.secret) << c.key;
}

TEST_F(SettingsFile, DescribeShowsPlainValuesAndMasksSecrets) {
  auto json = CompleteSettings();
  // Not part of the fixture, so it stands for a key somebody adds later; its name alone has to get
  // it masked.
  json["backup_password"] = "pw-unlisted-3141";
  const Settings s = LoadOk(json);
  const std::string text = s.Describe();
  for (const char* secret : kFixtureSecrets)
    EXPECT_FALSE(Contains(text, secret)) << secret << " in\n" << text;
  EXPECT_FALSE(Contains(text, "pw-unlisted-3141")) << text;
  // Markers stand without quotes while plain texts are printed in them, so a marker cannot be
  // mistaken for a value.
  EXPECT_TRUE(Contains(text, "secure_store_key_passphrase = <hidden>")) << text;
  EXPECT_TRUE(Contains(text, "hidden_gift_codes = <hidden>")) << text;
  EXPECT_TRUE(Contains(text, "backup_password = <hidden>")) << text;
  EXPECT_TRUE(Contains(text, "paste_service_user_key = <empty>")) << text;  // shows it is not configured
  EXPECT_TRUE(Contains(text, "version = \"9.8.7\"")) << text;
  EXPECT_TRUE(Contains(text, "helper_server_url = \"http://127.0.0.1:1\"")) << text;
  EXPECT_TRUE(Contains(text, (tmp / "settings.json").string())) << text;
}

TEST_F(SettingsFile, ErrorsNeverQuoteASecretValue) {
  // A parser message would echo the text it stopped in; a type error would show the value.
  const std::string broken = "{\"secure_store_key_passphrase\": \"keyphrase-ahoy-4411";
  const auto parsed = Settings::Load(Write(broken));
  ASSERT_FALSE(parsed.ok());
  EXPECT_FALSE(Contains(parsed.error(), "keyphrase-ahoy")) << parsed.error();

  // Here the secret is part of a malformed number, a different place for the parser to stop and
  // quote what it has read.
  const auto badToken = Settings::Load(Write("{\"console_access_code\": 7319x}"));
  ASSERT_FALSE(badToken.ok());
  EXPECT_FALSE(Contains(badToken.error(), "7319")) << badToken.error();

  auto json = CompleteSettings();
  json["console_access_code"] = 7319;
  // The braces make a list with one text in it, so the secret sits inside a value of the wrong
  // kind.
  json["secure_store_data_passphrase"] = {"dataphrase-avast-9922"};
  const Settings s = LoadOk(json);
  // The getters and the required key check build their messages separately, so both are searched.
  // An empty text would contain no secret either, hence the assertion that there is an error at
  // all.
  for (const std::string& error :
       {s.GetString("console_access_code").error(), s.GetString("secure_store_data_passphrase").error(),
        s.CheckRequiredKeys().value_or("")}) {
    ASSERT_FALSE(error.empty());
    for (const char* secret : kFixtureSecrets) EXPECT_FALSE(Contains(error, secret)) << error;
  }
}

// The file the game ships with: complete, and its secure-store salt is the 8 bytes the save format needs.
TEST(ShippedSettings, AreCompleteAndUsable) {
  // Read from the source tree, so the test sees the file as it is kept there and not a copy beside
  // the executable.
  const fs::path file = engine::AppFolders::SourceAssetsFolder() / "settings.json";
  const auto loaded = Settings::Load(file);
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  const Settings& s = *loaded;
  EXPECT_EQ(s.CheckRequiredKeys(), std::nullopt);
  EXPECT_EQ(s.GetString(Settings::kApplicationId).value(), "com.skarrow.game");
  EXPECT_EQ(s.GetString(Settings::kDisplayName).value(), "Skarrow");

  const auto salt = engine::crypto::Base64::Decode(s.GetString(Settings::kSecureStoreSaltBase64).value());
  // The text has to decode before its size means anything. The length is counted in decoded bytes,
  // not in characters of base64.
  ASSERT_TRUE(salt.has_value());
  EXPECT_EQ(salt->size(), 8u);
  const std::string keyPhrase = s.GetString(Settings::kSecureStoreKeyPassphrase).value();
  const std::string dataPhrase = s.GetString(Settings::kSecureStoreDataPassphrase).value();
  EXPECT_FALSE(keyPhrase.empty());
  EXPECT_FALSE(dataPhrase.empty());
  // The key and the data are to be protected by different phrases; one phrase copied into both
  // entries fails here.
  EXPECT_NE(keyPhrase, dataPhrase);
  // Keys with no safe default ship empty, so the feature reports it is not configured.
  EXPECT_EQ(s.GetString(Settings::kPasteServiceDevKey).value(), "");
  EXPECT_EQ(s.GetString(Settings::kPasteServiceUserKey).value(), "");

  // The masking is tried again on the real values. They are taken from the loaded file, so they
  // need not be repeated in this test.
  const std::string text = s.Describe();
  EXPECT_FALSE(Contains(text, keyPhrase));
  EXPECT_FALSE(Contains(text, dataPhrase));
  EXPECT_FALSE(Contains(text, s.GetString(Settings::kSecureStoreSaltBase64).value()));
}

}  // namespace
