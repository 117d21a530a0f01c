#include "data/security_preferences.hpp"

#include <charconv>
#include <cmath>

#include "platform/app/settings.hpp"
#include "platform/crypto/base64.hpp"
#include "platform/crypto/md5.hpp"
#include "platform/crypto/pbkdf2.hpp"
#include "platform/json/json_number.hpp"
#include "platform/log/log.hpp"

namespace Tarsk {

using namespace engine::crypto;

bool SecurityPreferences::s_Ready = false;
std::string SecurityPreferences::_saltForKey;
Aes256Cbc::Key SecurityPreferences::_keys{};
Aes256Cbc::Iv SecurityPreferences::_iv{};

bool SecurityPreferences::Initialise(ByteView salt, std::string_view keyPassphrase,
                                     std::string_view dataPassphrase) {
  auto suffix = Pbkdf2::HmacSha1(AsBytes(keyPassphrase), salt, kIterations, 16);
  auto material = Pbkdf2::DeriveAesKeyAndIv(AsBytes(dataPassphrase), salt, kIterations);
  if (!suffix || !material) {
    engine::Log::Error("secure store: the key derivation failed");
    return false;
  }
  _saltForKey = Base64::Encode(*suffix);
  _keys = material->key;
  _iv = material->iv;
  s_Ready = true;
  return true;
}

std::optional<std::string> SecurityPreferences::InitialiseFromSettings(const engine::Settings& settings) {
  auto saltText = settings.GetString(engine::Settings::kSecureStoreSaltBase64);
  if (!saltText) return saltText.error();
  auto salt = Base64::Decode(saltText.value());
  if (!salt || salt->size() != 8)
    return "settings file \"" + settings.file().string() + "\": key \"" +
           std::string(engine::Settings::kSecureStoreSaltBase64) + "\" must be 8 bytes written in Base64";
  auto keyPhrase = settings.GetString(engine::Settings::kSecureStoreKeyPassphrase);
  if (!keyPhrase) return keyPhrase.error();
  auto dataPhrase = settings.GetString(engine::Settings::kSecureStoreDataPassphrase);
  if (!dataPhrase) return dataPhrase.error();
  if (!Initialise(*salt, keyPhrase.value(), dataPhrase.value()))
    return std::string("secure store: key derivation failed");
  return std::nullopt;
}

void SecurityPreferences::Forget() {
  Wipe(_keys);
  Wipe(_iv);
  _saltForKey.clear();
  s_Ready = false;
}

std::string SecurityPreferences::MakeHash(std::string_view text) {
  return Md5::HexOf(text).value_or(std::string());
}

std::optional<std::string> SecurityPreferences::Encrypt(std::string_view input) {
  if (!s_Ready) return std::nullopt;
  auto cipher = Aes256Cbc::Encrypt(_keys, _iv, AsBytes(input));
  if (!cipher) return std::nullopt;
  return Base64::Encode(*cipher);
}

std::optional<std::string> SecurityPreferences::Decrypt(std::string_view input) {
  if (!s_Ready) return std::nullopt;
  auto cipher = Base64::Decode(input);
  if (!cipher) return std::nullopt;
  auto plain = Aes256Cbc::Decrypt(_keys, _iv, *cipher);
  if (!plain) return std::nullopt;
  return AsText(*plain);
}

std::string SecurityPreferences::StoredKey(std::string_view key) { return MakeHash(key) + _saltForKey; }

bool SecurityPreferences::SetSecurityValue(std::string_view key, std::string_view value) {
  std::string plain(value);
  plain += MakeHash(value);
  auto cipher = Encrypt(plain);
  if (!cipher) {
    engine::Log::Error("Could not store preference value");
    return false;
  }
  store().SetString(StoredKey(key), *cipher);
  return true;
}

std::string SecurityPreferences::GetSecurityValue(std::string_view key, std::string* error) {
  if (!s_Ready) {
    if (error) *error = "the secure store is not set up";
    return {};
  }
  const std::string stored = store().GetString(StoredKey(key), "");
  if (stored.empty()) return {};
  auto plain = Decrypt(stored);
  if (!plain) {
    if (error) *error = "the stored value cannot be decrypted";
    return {};
  }
  // A value whose hash does not match was changed behind the game's back: read as absent,
  // and `error` says so, so that the caller can keep the damaged value rather than lose it.
  const size_t body = plain->size() >= static_cast<size_t>(_hashLen) ? plain->size() - _hashLen : 0;
  if (plain->size() < static_cast<size_t>(_hashLen) ||
      MakeHash(std::string_view(*plain).substr(0, body)) != std::string_view(*plain).substr(body)) {
    if (error) *error = "the stored value does not match its integrity hash";
    return {};
  }
  return plain->substr(0, body);
}

std::string SecurityPreferences::FloatText(float value) {
  std::string text;
  engine::json::JsonNumber::AppendFloat(text, value);
  return text;
}

std::optional<float> SecurityPreferences::ParseFloat(std::string_view text) {
  if (text.empty()) return std::nullopt;
  float v = 0.0f;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<std::int64_t> SecurityPreferences::ParseLong(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

bool SecurityPreferences::SetInt(std::string_view key, int value) {
  return SetSecurityValue(key, std::to_string(value));
}

int SecurityPreferences::GetInt(std::string_view key, int defaultValue) {
  auto v = ParseLong(GetSecurityValue(key));
  if (!v || *v < INT32_MIN || *v > INT32_MAX) return defaultValue;
  return static_cast<int>(*v);
}

bool SecurityPreferences::SetLong(std::string_view key, std::int64_t value) {
  return SetSecurityValue(key, std::to_string(value));
}

std::int64_t SecurityPreferences::GetLong(std::string_view key, std::int64_t defaultValue) {
  return ParseLong(GetSecurityValue(key)).value_or(defaultValue);
}

bool SecurityPreferences::SetFloat(std::string_view key, float value) {
  return SetSecurityValue(key, FloatText(value));
}

float SecurityPreferences::GetFloat(std::string_view key, float defaultValue) {
  return ParseFloat(GetSecurityValue(key)).value_or(defaultValue);
}

std::string SecurityPreferences::GetString(std::string_view key, std::string_view defaultValue) {
  std::string v = GetSecurityValue(key);
  return v.empty() ? std::string(defaultValue) : v;
}

}  // namespace Tarsk
