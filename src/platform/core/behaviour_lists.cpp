#include "platform/core/behaviour_lists.hpp"

#include <algorithm>

#include "platform/core/behaviour.hpp"
#include "platform/core/game_object.hpp"

namespace engine {

namespace {

constexpr std::uint8_t Bit(BehaviourLists::Callback c) { return static_cast<std::uint8_t>(1u << c); }

#if defined(__GNUC__) && !defined(__clang__)
// GCC resolves a member function bound to an object to the function its class uses, so a
// class that keeps Behaviour's empty callback is never listed for it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
#pragma GCC diagnostic ignored "-Wpedantic"
#define SKARROW_PMF_WARNINGS_OFF
// The callback must be a constant: only then does the cast name Behaviour's own function.
template <auto Callback, class Fn>
bool Differs(Behaviour& b) {
  return (Fn)(b.*Callback) != (Fn)(Callback);
}
#else
// Without a way to tell, every behaviour is listed for every callback: slower, same calls.
template <auto Callback, class Fn>
bool Differs(Behaviour&) {
  return true;
}
#endif

}  // namespace

std::uint8_t BehaviourLists::OverriddenCallbacks(const Behaviour& constB) {
  auto& b = const_cast<Behaviour&>(constB);
  std::uint8_t mask = Bit(kStart);
  using Plain = void (*)(Behaviour*);
  using PlainPause = void (*)(Behaviour*, bool);
  if (Differs<&Behaviour::Start, Plain>(b)) mask |= kStartOverridden;
  if (Differs<&Behaviour::FixedUpdate, Plain>(b)) mask |= Bit(kFixedUpdate);
  if (Differs<&Behaviour::Update, Plain>(b)) mask |= Bit(kUpdate);
  if (Differs<&Behaviour::LateUpdate, Plain>(b)) mask |= Bit(kLateUpdate);
  if (Differs<&Behaviour::OnApplicationPause, PlainPause>(b)) mask |= Bit(kPause);
  if (Differs<&Behaviour::OnApplicationQuit, Plain>(b)) mask |= Bit(kQuit);
  return mask;
}
#ifdef SKARROW_PMF_WARNINGS_OFF
#pragma GCC diagnostic pop
#endif

bool BehaviourLists::Wanted(const Behaviour& b, Callback c) {
  if (!b.m_Listed || !(b.m_Overrides & Bit(c))) return false;
  if (!b.m_Enabled || !b.gameObject() || !b.gameObject()->activeInHierarchy()) return false;
  switch (c) {
    case kStart:
      return !b.m_Started;
    case kFixedUpdate:
    case kUpdate:
    case kLateUpdate:
      return b.m_Started;
    default:
      return true;
  }
}

void BehaviourLists::Refresh(Behaviour* b) {
  for (std::uint8_t c = 0; c < kCount; ++c) {
    const auto callback = static_cast<Callback>(c);
    const bool in = (b->m_InLists & Bit(callback)) != 0;
    const bool wanted = Wanted(*b, callback);
    if (wanted == in) continue;
    if (wanted) {
      Insert(m_Lists[c], b);
      b->m_InLists |= Bit(callback);
    } else {
      Erase(m_Lists[c], b);
      b->m_InLists &= static_cast<std::uint8_t>(~Bit(callback));
    }
  }
}

void BehaviourLists::Remove(Behaviour* b) {
  b->m_Listed = false;
  Refresh(b);
}

void BehaviourLists::Clear() {
  for (List& list : m_Lists) {
    for (const Entry& e : list.entries)
      if (e.behaviour) e.behaviour->m_InLists = 0;
    list.entries.clear();
    list.holes = 0;
  }
}

void BehaviourLists::Insert(List& list, Behaviour* b) {
  auto it = std::lower_bound(list.entries.begin(), list.entries.end(), b->m_Order,
                             [](const Entry& e, std::uint64_t order) { return e.order < order; });
  if (it != list.entries.end() && it->order == b->m_Order) {  // its own hole, left this walk
    it->behaviour = b;
    --list.holes;
    return;
  }
  const auto at = static_cast<size_t>(it - list.entries.begin());
  list.entries.insert(it, Entry{b->m_Order, b});
  // A walk past this place keeps its place: the one it is calling moved up by one.
  for (size_t* cursor : list.cursors)
    if (at <= *cursor) ++*cursor;
}

void BehaviourLists::Erase(List& list, Behaviour* b) {
  auto it = std::lower_bound(list.entries.begin(), list.entries.end(), b->m_Order,
                             [](const Entry& e, std::uint64_t order) { return e.order < order; });
  if (it == list.entries.end() || it->behaviour != b) return;
  if (list.cursors.empty() && it + 1 == list.entries.end()) {
    list.entries.pop_back();
    return;
  }
  it->behaviour = nullptr;
  ++list.holes;
  if (list.cursors.empty() && list.holes * 2 > list.entries.size()) Compact(list);
}

void BehaviourLists::Compact(List& list) {
  list.entries.erase(std::remove_if(list.entries.begin(), list.entries.end(),
                                    [](const Entry& e) { return e.behaviour == nullptr; }),
                     list.entries.end());
  list.holes = 0;
}

}  // namespace engine
