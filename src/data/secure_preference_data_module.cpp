#include "data/secure_preference_data_module.hpp"

#include "data/security_preferences.hpp"

namespace Tarsk {

void SecurePreferenceDataModule::SetInt(std::string_view key, int value) {
  SecurityPreferences::SetSecurityValue(key, std::to_string(value));
}

void SecurePreferenceDataModule::SetFloat(std::string_view key, float value) {
  SecurityPreferences::SetSecurityValue(key, SecurityPreferences::FloatText(value));
}

void SecurePreferenceDataModule::SetString(std::string_view key, std::string_view value) {
  SecurityPreferences::SetSecurityValue(key, value);
}

int SecurePreferenceDataModule::GetInt(std::string_view key, int defaultValue) {
  auto v = SecurityPreferences::ParseLong(SecurityPreferences::GetSecurityValue(key));
  if (!v || *v < INT32_MIN || *v > INT32_MAX) return defaultValue;
  return static_cast<int>(*v);
}

bool SecurePreferenceDataModule::GetBool(std::string_view key, bool defaultValue) {
  const int v = GetInt(key, -1);
  if (v == -1) return defaultValue;
  return v != 0;
}

float SecurePreferenceDataModule::GetFloat(std::string_view key, float defaultValue) {
  return SecurityPreferences::ParseFloat(SecurityPreferences::GetSecurityValue(key)).value_or(defaultValue);
}

std::string SecurePreferenceDataModule::GetString(std::string_view key, std::string_view defaultValue) {
  std::string v = SecurityPreferences::GetSecurityValue(key);
  return v.empty() ? std::string(defaultValue) : v;
}

bool SecurePreferenceDataModule::HasKey(std::string_view key) {
  return !SecurityPreferences::GetSecurityValue(key).empty();
}

bool SecurePreferenceDataModule::Save() { return SecurityPreferences::Save(); }

std::string SecurePreferenceDataModule::StoredText(std::string_view key) {
  return SecurityPreferences::StoredText(key);
}

std::string SecurePreferenceDataModule::ReadText(std::string_view key, std::string* error) {
  return SecurityPreferences::GetSecurityValue(key, error);
}

}  // namespace Tarsk
