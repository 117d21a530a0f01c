/*
 * Keeps the latest calls in a ring guarded by one mutex. Record appends until capacity, then
 * overwrites at m_Next, which is therefore also where the oldest call sits and where ordered reads
 * begin.
 */
#include "platform/sdk/sdk_call_log.hpp"

#include <algorithm>

namespace engine::sdk {

std::string SdkCall::ToString() const {
  std::string text = name + "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) text += ", ";
    text += args[i];
  }
  return text + ")";
}

// The caller must hold m_Mutex. An empty ring skips the loop, so the modulo never sees zero.
template <class F>
void SdkCallLog::ForEachOldestFirst(F&& f) const {
  // Before the ring wraps m_Next is 0 and this is plain order.
  for (std::size_t i = 0; i < m_Ring.size(); ++i) f(m_Ring[(m_Next + i) % m_Ring.size()]);
}

void SdkCallLog::Record(std::string name, std::vector<std::string> args) {
  std::lock_guard lock(m_Mutex);
  ++m_Total;
  if (m_Ring.size() < m_Capacity) {
    m_Ring.push_back({std::move(name), std::move(args)});
    return;
  }
  // With capacity 3, calls A, B, C, D put D in slot 0 and move m_Next to 1, so reading gives B, C,
  // D.
  SdkCall& slot = m_Ring[m_Next];
  m_Next = (m_Next + 1) % m_Capacity;
  // Assigned in place, so the slot's buffers are reused rather than freed and allocated again.
  slot.name.assign(name);
  slot.args.resize(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) slot.args[i].assign(args[i]);
}

std::vector<SdkCall> SdkCallLog::Calls() const {
  std::lock_guard lock(m_Mutex);
  std::vector<SdkCall> out;
  out.reserve(m_Ring.size());
  ForEachOldestFirst([&](const SdkCall& c) { out.push_back(c); });
  return out;
}

std::vector<SdkCall> SdkCallLog::CallsNamed(std::string_view name) const {
  std::lock_guard lock(m_Mutex);
  std::vector<SdkCall> out;
  ForEachOldestFirst([&](const SdkCall& c) {
    if (c.name == name) out.push_back(c);
  });
  return out;
}

std::size_t SdkCallLog::Count(std::string_view name) const {
  std::lock_guard lock(m_Mutex);
  return static_cast<std::size_t>(
      std::count_if(m_Ring.begin(), m_Ring.end(), [&](const SdkCall& c) { return c.name == name; }));
}

std::size_t SdkCallLog::TotalRecorded() const {
  std::lock_guard lock(m_Mutex);
  return m_Total;
}

// m_Total is kept. m_Next must return to 0 because the ring grows from empty again.
void SdkCallLog::Clear() {
  std::lock_guard lock(m_Mutex);
  m_Ring.clear();
  m_Next = 0;
}

}  // namespace engine::sdk
