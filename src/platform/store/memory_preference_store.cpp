/*
 * Keeps preferences in a map in memory and holds the store that the whole process shares through
 * Current(). Typed reads look the key up with ValueAt and fall back to the default; a write reuses
 * the entry when the key exists. Nothing here locks, so callers must not let a write overlap other
 * use.
 */
#include "platform/store/memory_preference_store.hpp"

namespace engine {
namespace {
std::shared_ptr<PreferenceStore>& CurrentStore() {
  static std::shared_ptr<PreferenceStore> s = std::make_shared<MemoryPreferenceStore>();
  return s;
}
}  // namespace

PreferenceStore& PreferenceStore::Current() { return *CurrentStore(); }
void PreferenceStore::SetCurrent(std::shared_ptr<PreferenceStore> store) {
  // Drops this reference to the old store, which is destroyed if nobody else shares it, so a
  // reference from Current() must not be kept across the call. Null installs a fresh, empty store,
  // so Current() has one to dereference.
  CurrentStore() = store ? std::move(store) : std::make_shared<MemoryPreferenceStore>();
}

// Like the engines players know, reading a key under the wrong type gives the default.
int MemoryPreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  const int* v = ValueAt<int>(m_Values, key);
  return v ? *v : defaultValue;
}

float MemoryPreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  const float* v = ValueAt<float>(m_Values, key);
  return v ? *v : defaultValue;
}

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* v = ValueAt<std::string>(m_Values, key);
  return v ? *v : std::string(defaultValue);
}

void MemoryPreferenceStore::GetStringInto(std::string_view key, std::string& out,
                                          std::string_view defaultValue) const {
  const std::string* v = ValueAt<std::string>(m_Values, key);
  out.assign(v ? std::string_view(*v) : defaultValue);
}

void MemoryPreferenceStore::Put(std::string_view key, Value value) {
  auto it = m_Values.find(key);
  if (it == m_Values.end())
    m_Values.emplace(std::string(key), std::move(value));
  else
    it->second = std::move(value);
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
  // Null also when the key holds an int or float; Put then replaces that value and its type.
  if (std::string* v = ValueAt<std::string>(m_Values, key))
    v->assign(value);
  else
    Put(key, std::string(value));
}

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
  auto it = m_Values.find(key);
  if (it != m_Values.end()) m_Values.erase(it);
}

}  // namespace engine
