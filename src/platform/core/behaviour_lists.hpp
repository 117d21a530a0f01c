#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;

// The engine's per-callback lists of behaviours that can receive that callback now: enabled,
// on an object active in the hierarchy, and overriding it (Start waits for every behaviour,
// since it also opens the way to the per-frame calls). Each list is in registration order, so
// a frame calls exactly the behaviours a walk over all of them would, in the same order.
// A list may change while it is walked: an entry gained behind the walk is not called this
// pass, one gained ahead is; a lost entry leaves a hole until the walk is over.
class BehaviourLists {
 public:
  enum Callback : std::uint8_t { kStart, kFixedUpdate, kUpdate, kLateUpdate, kPause, kQuit, kCount };

  // Beside the list bits: the class has a Start of its own.
  static constexpr std::uint8_t kStartOverridden = 1u << kCount;

  // The callbacks `b`'s class overrides (the Start list takes every behaviour).
  static std::uint8_t OverriddenCallbacks(const Behaviour& b);

  // Puts `b` in or out of each list after its enabled, active, started or destroyed state
  // changed.
  void Refresh(Behaviour* b);
  void Remove(Behaviour* b);
  void Clear();

  // Calls `f` on each behaviour of the list in order, including those added ahead of the walk.
  template <class F>
  void ForEach(Callback c, F&& f) {
    List& list = m_Lists[c];
    std::size_t i = 0;
    list.cursors.push_back(&i);
    for (; i < list.entries.size(); ++i)
      if (Behaviour* b = list.entries[i].behaviour) f(b);
    list.cursors.pop_back();
    if (list.cursors.empty() && list.holes > 0) Compact(list);
  }

  std::size_t size(Callback c) const { return m_Lists[c].entries.size() - m_Lists[c].holes; }

 private:
  struct Entry {
    std::uint64_t order;
    Behaviour* behaviour;
  };
  struct List {
    std::vector<Entry> entries;
    std::size_t holes = 0;
    std::vector<std::size_t*> cursors;  // the walks in progress over this list
  };
  static bool Wanted(const Behaviour& b, Callback c);
  void Insert(List& list, Behaviour* b);
  void Erase(List& list, Behaviour* b);
  static void Compact(List& list);

  std::array<List, kCount> m_Lists;
};

}  // namespace engine
