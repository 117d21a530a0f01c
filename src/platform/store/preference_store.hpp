#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The key-value preference store: int, float and string values under string keys,
// written through on Save().
class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  virtual void SetInt(std::string_view key, int value) = 0;
  virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
  // GetString written into `out`, in the storage it already has (for values read often).
  virtual void GetStringInto(std::string_view key, std::string& out,
                             std::string_view defaultValue = {}) const {
    out = GetString(key, defaultValue);
  }
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  virtual bool Save() = 0;
  // Why the last Save() failed; empty after a save that worked (or for stores that cannot fail).
  virtual std::string lastSaveError() const { return {}; }

  // The store the running game uses; an in-memory one until the host installs another.
  static PreferenceStore& Current();
  static void SetCurrent(std::shared_ptr<PreferenceStore> store);
};

}  // namespace engine
