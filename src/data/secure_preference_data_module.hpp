#pragma once

#include <memory>

#include "data/i_data_service.hpp"

namespace Tarsk {

// Every value as text through SecurityPreferences: hashed key, encrypted value.
class SecurePreferenceDataModule : public IDataService {
 public:
  explicit SecurePreferenceDataModule(std::shared_ptr<IJsonService> json) : m_Json(std::move(json)) {}

  void SetInt(std::string_view key, int value) override;
  void SetBool(std::string_view key, bool value) override { SetInt(key, value ? 1 : 0); }
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  int GetInt(std::string_view key, int defaultValue) override;
  bool GetBool(std::string_view key, bool defaultValue) override;
  float GetFloat(std::string_view key, float defaultValue) override;
  std::string GetString(std::string_view key, std::string_view defaultValue) override;
  bool HasKey(std::string_view key) override;
  bool Save() override;
  std::string StoredText(std::string_view key) override;

 protected:
  IJsonService& json() override { return *m_Json; }
  std::string ReadText(std::string_view key, std::string* error) override;

 private:
  std::shared_ptr<IJsonService> m_Json;
};

}  // namespace Tarsk
