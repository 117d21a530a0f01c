#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/log/log.hpp"

namespace Tarsk::Linq {

// List queries that do not allocate behind the caller's back: the ones that produce a list fill the
// `results` list they are given (cleared first), so a caller can keep one list and reuse its storage.
// Lookups that may find nothing return a pointer, null for nothing.
class LinqHelper {
 public:
  template <class T, class Action>
  static void Foreach(std::vector<T>& items, Action action) {
    for (auto&& item : items) action(item);
  }
  template <class T, class Action>
  static void Foreach(const std::vector<T>& items, Action action) {
    for (const auto& item : items) action(item);
  }

  template <class T, class Predicate>
  static std::vector<T>& Where(const std::vector<T>& items, std::vector<T>& results, Predicate predicate) {
    results.clear();
    for (const auto& item : items) {
      if (predicate(item)) results.push_back(item);
    }
    return results;
  }

  template <class T, class R, class Func>
  static std::vector<R>& Select(const std::vector<T>& items, std::vector<R>& results, Func func) {
    results.clear();
    results.reserve(items.size());
    for (const auto& item : items) results.push_back(func(item));
    return results;
  }

  template <class T>
  static std::vector<T>& ToList(const std::vector<T>& source, std::vector<T>& results) {
    if (&source == &results) return results;
    results.assign(source.begin(), source.end());
    return results;
  }

  // Clears the map, then adds every item under its key. A repeated key is the caller's mistake: it is
  // logged and the first item keeps the key.
  template <class T, class Map, class KeySelector>
  static Map& ToDictionary(const std::vector<T>& items, Map& dictionary, KeySelector keySelector) {
    dictionary.clear();
    for (const auto& item : items) {
      if (!dictionary.try_emplace(keySelector(item), item).second) {
        engine::Log::Error("LinqHelper.ToDictionary: the same key was given twice; the first item keeps it");
      }
    }
    return dictionary;
  }

  template <class T, class Acc, class Accumulator>
  static Acc Aggregate(const std::vector<T>& items, Acc seed, Accumulator accumulator) {
    for (const auto& item : items) seed = accumulator(std::move(seed), item);
    return seed;
  }

  // True for an empty list.
  template <class T, class Predicate>
  static bool All(const std::vector<T>& items, Predicate predicate) {
    for (const auto& item : items) {
      if (!predicate(item)) return false;
    }
    return true;
  }

  template <class T, class Predicate>
  static bool Any(const std::vector<T>& items, Predicate predicate) {
    for (const auto& item : items) {
      if (predicate(item)) return true;
    }
    return false;
  }

  // The first match, or null.
  template <class T, class Predicate>
  static T* Find(std::vector<T>& items, Predicate predicate) {
    int index = FindIndex(items, predicate);
    return index < 0 ? nullptr : &items[static_cast<std::size_t>(index)];
  }
  template <class T, class Predicate>
  static const T* Find(const std::vector<T>& items, Predicate predicate) {
    int index = FindIndex(items, predicate);
    return index < 0 ? nullptr : &items[static_cast<std::size_t>(index)];
  }

  // The index of the first match, or -1.
  template <class T, class Predicate>
  static int FindIndex(const std::vector<T>& items, Predicate predicate) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (predicate(items[i])) return static_cast<int>(i);
    }
    return -1;
  }

  // Entry 0 / the last entry; null for an empty list.
  template <class T>
  static auto* First(T& items) {
    return items.empty() ? nullptr : &items.front();
  }
  template <class T>
  static auto* Last(T& items) {
    return items.empty() ? nullptr : &items.back();
  }

  // The smallest / largest key, starting from the first entry's key. An empty list has no key to start
  // from; it gives a zero key.
  template <class T, class Func>
  static auto Min(const std::vector<T>& items, Func func) {
    using Key = std::decay_t<decltype(func(items.front()))>;
    if (items.empty()) return Key{};
    Key best = func(items.front());
    for (std::size_t i = 1; i < items.size(); ++i) {
      Key key = func(items[i]);
      if (key < best) best = key;
    }
    return best;
  }
  template <class T, class Func>
  static auto Max(const std::vector<T>& items, Func func) {
    using Key = std::decay_t<decltype(func(items.front()))>;
    if (items.empty()) return Key{};
    Key best = func(items.front());
    for (std::size_t i = 1; i < items.size(); ++i) {
      Key key = func(items[i]);
      if (key > best) best = key;
    }
    return best;
  }

  template <class T, class Func>
  static float Sum(const std::vector<T>& items, Func func) {
    float sum = 0.f;
    for (const auto& item : items) sum += static_cast<float>(func(item));
    return sum;
  }

  // Ascending by key, in place, by exchange: each position in turn is compared with every later entry and
  // swapped with any whose key is smaller, after which the swapped-in key is the one compared. Equal keys
  // may change order.
  template <class T, class Func>
  static std::vector<T>& OrderBy(std::vector<T>& items, Func func) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      float key = func(items[i]);
      for (std::size_t j = i + 1; j < items.size(); ++j) {
        float later = func(items[j]);
        if (later < key) {
          std::swap(items[i], items[j]);
          key = later;
        }
      }
    }
    return items;
  }
};

}  // namespace Tarsk::Linq
