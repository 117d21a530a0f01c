#pragma once

#include <string>

#include "platform/store/preference_store.hpp"
#include "platform/store/preference_values.hpp"

namespace engine {

// A preference store that lives only in memory (tests, headless runs without a data folder).
class MemoryPreferenceStore : public PreferenceStore {
 public:
  void SetInt(std::string_view key, int value) override { Put(key, value); }
  int GetInt(std::string_view key, int defaultValue = 0) const override;
  void SetFloat(std::string_view key, float value) override { Put(key, value); }
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  void SetString(std::string_view key, std::string_view value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  void GetStringInto(std::string_view key, std::string& out,
                     std::string_view defaultValue = {}) const override;
  bool HasKey(std::string_view key) const override { return m_Values.find(key) != m_Values.end(); }
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override { m_Values.clear(); }
  bool Save() override { return true; }

 private:
  using Value = PreferenceValue;
  // A key already there takes the value in its own entry.
  void Put(std::string_view key, Value value);
  PreferenceValues m_Values;
};

}  // namespace engine
