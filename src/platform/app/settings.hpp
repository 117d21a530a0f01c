#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/value_or_error.hpp"

namespace engine {

// The build settings: one JSON object of named values (identity, addresses, the secure
// store's salt and pass phrases, ...). Loaded once at start-up; read-only afterwards.
// Errors name the file and the key and never quote a value, since some values are secrets.
class Settings {
 public:
  static constexpr std::string_view kFileName = "settings.json";
  static constexpr std::string_view kEnvVar = "SKARROW_SETTINGS";
  // Larger files are refused before they are read: the real one is a few hundred bytes.
  static constexpr std::uintmax_t kMaxFileSize = 1024u * 1024u;

  static constexpr std::string_view kApplicationId = "application_id";
  static constexpr std::string_view kVersion = "version";
  static constexpr std::string_view kDisplayName = "display_name";
  static constexpr std::string_view kSecureStoreSaltBase64 = "secure_store_salt_base64";
  static constexpr std::string_view kSecureStoreKeyPassphrase = "secure_store_key_passphrase";
  static constexpr std::string_view kSecureStoreDataPassphrase = "secure_store_data_passphrase";
  static constexpr std::string_view kConsoleAccessCode = "console_access_code";
  // Two codes typed into the gift-code popup: the data-upload code, then the log-viewer code.
  static constexpr std::string_view kHiddenGiftCodes = "hidden_gift_codes";
  static constexpr std::string_view kHelperServerUrl = "helper_server_url";
  static constexpr std::string_view kPasteServiceUrl = "paste_service_url";
  static constexpr std::string_view kPasteServiceDevKey = "paste_service_dev_key";
  static constexpr std::string_view kPasteServiceUserKey = "paste_service_user_key";
  static constexpr std::string_view kSupportMail = "support_mail";
  static constexpr std::string_view kPrivacyUrl = "privacy_url";
  static constexpr std::string_view kGeolocationUrl = "geolocation_url";
  static constexpr std::string_view kStoreUrl = "store_url";

  enum class Kind { String, StringList, Integer, Boolean };
  struct KeySpec {
    std::string_view key;
    Kind kind;
  };
  // Every key the game reads. Features that are not configured ship an empty value.
  static std::span<const KeySpec> RequiredKeys();

  // Keys whose values are secrets: never logged, shown or written anywhere in the clear.
  static std::span<const std::string_view> SecretKeys();
  // A listed secret, or a key named like one ("..._password", "..._token", ...), so a key
  // added later is masked before anyone remembers to list it.
  static bool IsSecretKey(std::string_view key);

  // --settings wins, then $SKARROW_SETTINGS when set and not empty, then the assets' file.
  static std::filesystem::path ResolveFile(const std::optional<std::string>& flag,
                                           const std::filesystem::path& assetsFolder);

  static ValueOrError<Settings> Load(const std::filesystem::path& file);
  // The same checks on text in hand; `source` names it in errors.
  static ValueOrError<Settings> Parse(std::string_view text, const std::filesystem::path& source);

  // No file and no keys: every getter reports the key as missing.
  Settings();

  const std::filesystem::path& file() const { return m_File; }
  bool Has(std::string_view key) const;
  std::vector<std::string> Keys() const;

  ValueOrError<std::string> GetString(std::string_view key) const;
  ValueOrError<std::vector<std::string>> GetStringList(std::string_view key) const;
  ValueOrError<std::int64_t> GetInt(std::string_view key) const;
  ValueOrError<bool> GetBool(std::string_view key) const;

  // The first required key that is missing or of the wrong kind; nothing when all are fine.
  std::optional<std::string> CheckRequiredKeys() const;

  // One line per key in file order, secrets shown only as <hidden> or <empty>.
  std::string Describe() const;

  // The settings the running game uses, installed by the start-up.
  static const Settings& Current();
  static void SetCurrent(Settings settings);

 private:
  std::string Where(std::string_view key) const;
  const nlohmann::ordered_json* Find(std::string_view key) const;

  std::filesystem::path m_File;
  std::shared_ptr<const nlohmann::ordered_json> m_Root;
};

}  // namespace engine
