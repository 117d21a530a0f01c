#pragma once

#include <cstddef>
#include <map>

namespace Tarsk {

// A map from K1 to a map from K2 to V.
template <class K1, class K2, class V>
class MultiKeyDictionary {
 public:
  using Inner = std::map<K2, V>;

  // The inner map of k1, created empty on first use.
  Inner& operator[](const K1& k1) { return m_Map[k1]; }

  // True when k1 has an inner map holding k2; never creates an inner map.
  bool ContainsKey(const K1& k1, const K2& k2) const {
    auto it = m_Map.find(k1);
    return it != m_Map.end() && it->second.find(k2) != it->second.end();
  }

  // The value under (k1, k2), or null.
  V* Find(const K1& k1, const K2& k2) {
    auto it = m_Map.find(k1);
    if (it == m_Map.end()) return nullptr;
    auto inner = it->second.find(k2);
    return inner == it->second.end() ? nullptr : &inner->second;
  }

  bool Remove(const K1& k1, const K2& k2) {
    auto it = m_Map.find(k1);
    return it != m_Map.end() && it->second.erase(k2) > 0;
  }

  void Clear() { m_Map.clear(); }
  std::size_t Count() const { return m_Map.size(); }  // number of K1 keys

  auto begin() { return m_Map.begin(); }
  auto end() { return m_Map.end(); }
  auto begin() const { return m_Map.begin(); }
  auto end() const { return m_Map.end(); }

 private:
  std::map<K1, Inner> m_Map;
};

}  // namespace Tarsk
