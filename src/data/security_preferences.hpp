#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/aes256_cbc.hpp"
#include "platform/crypto/bytes.hpp"
#include "platform/store/preference_store.hpp"

namespace engine {
class Settings;
}

namespace Tarsk {

// Keys and values in the preference store that neither reveal nor accept tampering:
// a stored key is the MD5 of the caller's key plus a suffix, a stored value is the
// AES-256-CBC encryption of the value followed by its own MD5. The key material is derived
// at start-up from the salt and the two pass phrases of the build settings.
class SecurityPreferences {
 public:
  static constexpr int keySize = 256;
  static constexpr int blockSize = 128;
  static constexpr int _hashLen = 32;
  static constexpr std::uint32_t kIterations = 1000;

  // False (and nothing changes) when the derivation fails.
  static bool Initialise(engine::crypto::ByteView salt, std::string_view keyPassphrase,
                         std::string_view dataPassphrase);
  // The same from the build settings; the error names the setting at fault, never its value.
  static std::optional<std::string> InitialiseFromSettings(const engine::Settings& settings);
  static bool IsReady() { return s_Ready; }
  static void Forget();

  static std::string MakeHash(std::string_view text);
  static std::optional<std::string> Encrypt(std::string_view input);
  static std::optional<std::string> Decrypt(std::string_view input);

  // False with "Could not store preference value" logged when the value cannot be stored.
  static bool SetSecurityValue(std::string_view key, std::string_view value);
  // The stored value, or empty when absent or tampered with. A value that is there but
  // cannot be decrypted or fails its integrity check is also empty, and `error` says so.
  static std::string GetSecurityValue(std::string_view key, std::string* error = nullptr);
  static std::string StoredKey(std::string_view key);
  // The value as it is kept in the store (the encrypted text), byte for byte.
  static std::string StoredText(std::string_view key) { return store().GetString(StoredKey(key), ""); }

  static bool SetInt(std::string_view key, int value);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static bool SetLong(std::string_view key, std::int64_t value);
  static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0);
  static bool SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static bool SetString(std::string_view key, std::string_view value) { return SetSecurityValue(key, value); }
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static bool HasKey(std::string_view key) { return !GetSecurityValue(key).empty(); }
  static void DeleteKey(std::string_view key) { store().DeleteKey(StoredKey(key)); }
  static void DeleteAll() { store().DeleteAll(); }
  static bool Save() { return store().Save(); }

  // Number text as the secure store keeps it, and its strict reading back.
  static std::string FloatText(float value);
  static std::optional<float> ParseFloat(std::string_view text);
  static std::optional<std::int64_t> ParseLong(std::string_view text);

 private:
  static engine::PreferenceStore& store() { return engine::PreferenceStore::Current(); }

  static bool s_Ready;
  static std::string _saltForKey;
  static engine::crypto::Aes256Cbc::Key _keys;
  static engine::crypto::Aes256Cbc::Iv _iv;
};

}  // namespace Tarsk
