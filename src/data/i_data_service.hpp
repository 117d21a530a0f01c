#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/utils/i_json_service.hpp"

namespace Tarsk {

// Where the game keeps values between runs. Objects go through the JSON service.
class IDataService {
 public:
  virtual ~IDataService() = default;

  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetBool(std::string_view key, bool value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual int GetInt(std::string_view key, int defaultValue) = 0;
  virtual bool GetBool(std::string_view key, bool defaultValue) = 0;
  virtual float GetFloat(std::string_view key, float defaultValue) = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue) = 0;
  // GetString written into `out`, in the storage it already has (for values read often).
  virtual void GetStringInto(std::string_view key, std::string& out, std::string_view defaultValue) {
    out = GetString(key, defaultValue);
  }
  virtual bool HasKey(std::string_view key) = 0;
  // Flushes to the device's storage; false when the store could not take the values.
  virtual bool Save() = 0;
  // The value under `key` exactly as the store keeps it (encrypted in the secure service);
  // empty when absent. For keeping an unreadable value aside.
  virtual std::string StoredText(std::string_view key) = 0;
  // Neither implementation loads anything remotely: the callback is never called.
  virtual void Load(std::function<void()> callback) {}

  template <engine::json::JsonRecord T>
  void SetObject(std::string_view key, const T& obj) {
    SetString(key, json().ToJson(obj));
  }

  // The stored object, or `defaultValue` when there is none. A stored text that cannot be
  // read back (undecryptable, not JSON, not a T) also gives `defaultValue`, and `error`
  // says why; an entry that is simply absent leaves `error` empty.
  template <engine::json::JsonRecord T>
  std::shared_ptr<T> GetObject(std::string_view key, std::shared_ptr<T> defaultValue,
                               std::string* error = nullptr) {
    std::string readError;
    const std::string text = ReadText(key, &readError);
    if (!readError.empty()) {
      if (error) *error = readError;
      return defaultValue;
    }
    if (text.empty()) return defaultValue;
    std::shared_ptr<T> obj = json().template FromJson<T>(text, &readError);
    if (!obj) {
      if (error) *error = readError.empty() ? std::string("not a readable record") : readError;
      return defaultValue;
    }
    return obj;
  }

 protected:
  virtual IJsonService& json() = 0;
  // The stored text under `key` (empty when absent); `error` set when it exists but cannot be read.
  virtual std::string ReadText(std::string_view key, std::string* error) = 0;
};

}  // namespace Tarsk
