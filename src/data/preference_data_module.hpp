#pragma once

#include <memory>

#include "data/i_data_service.hpp"
#include "platform/store/preference_store.hpp"

namespace Tarsk {

// Values stored in the preference store as they are; bools as the int 1 or 0.
class PreferenceDataModule : public IDataService {
 public:
  explicit PreferenceDataModule(std::shared_ptr<IJsonService> json, engine::PreferenceStore* store = nullptr)
      : m_Json(std::move(json)), m_Store(store) {}

  void SetInt(std::string_view key, int value) override { store().SetInt(key, value); }
  void SetBool(std::string_view key, bool value) override { store().SetInt(key, value ? 1 : 0); }
  void SetFloat(std::string_view key, float value) override { store().SetFloat(key, value); }
  void SetString(std::string_view key, std::string_view value) override { store().SetString(key, value); }
  int GetInt(std::string_view key, int defaultValue) override { return store().GetInt(key, defaultValue); }
  bool GetBool(std::string_view key, bool defaultValue) override;
  float GetFloat(std::string_view key, float defaultValue) override {
    return store().GetFloat(key, defaultValue);
  }
  std::string GetString(std::string_view key, std::string_view defaultValue) override {
    return store().GetString(key, defaultValue);
  }
  void GetStringInto(std::string_view key, std::string& out, std::string_view defaultValue) override {
    store().GetStringInto(key, out, defaultValue);
  }
  bool HasKey(std::string_view key) override { return store().HasKey(key); }
  bool Save() override { return store().Save(); }
  std::string StoredText(std::string_view key) override { return store().GetString(key, ""); }

 protected:
  IJsonService& json() override { return *m_Json; }
  std::string ReadText(std::string_view key, std::string*) override { return store().GetString(key, ""); }

 private:
  // The store the game runs on, unless one was given (tests).
  engine::PreferenceStore& store() { return m_Store ? *m_Store : engine::PreferenceStore::Current(); }

  std::shared_ptr<IJsonService> m_Json;
  engine::PreferenceStore* m_Store;
};

}  // namespace Tarsk
