/*
 * Keeps each address's hit times in a queue, oldest first, and counts those still inside the
 * window. Public methods take the mutex; Forget and DropOld rely on their caller holding it.
 */
#include "rate_limiter.hpp"

#include <algorithm>

namespace skarrow::helper {

namespace {
void DropOld(std::deque<double>& hits, double now, double window) {
  while (!hits.empty() && hits.front() <= now - window) hits.pop_front();
}
}  // namespace

bool RateLimiter::Allow(std::string_view address, double now) {
  std::lock_guard lock(m_Mutex);
  Forget(now);
  // Taken after Forget, whose sweep may erase entries and would leave this reference dangling.
  auto& hits = m_Hits[std::string(address)];
  DropOld(hits, now, m_Window);
  if (static_cast<int>(hits.size()) >= m_Limit) return false;
  hits.push_back(now);
  return true;
}

double RateLimiter::RetryAfter(std::string_view address, double now) {
  std::lock_guard lock(m_Mutex);
  auto it = m_Hits.find(std::string(address));
  if (it == m_Hits.end()) return 0.0;
  DropOld(it->second, now, m_Window);
  if (static_cast<int>(it->second.size()) < m_Limit) return 0.0;
  // The oldest hit frees the next place: with a window of 60, a full queue starting at 10 gives 20
  // at time 50.
  return std::max(0.0, it->second.front() + m_Window - now);
}

std::size_t RateLimiter::TrackedAddresses() {
  std::lock_guard lock(m_Mutex);
  return m_Hits.size();
}

void RateLimiter::Forget(double now) {
  // Addresses that went quiet leave the table, so many passers-by cannot grow it for ever.
  if (now - m_LastSweep < m_Window) return;
  m_LastSweep = now;
  for (auto it = m_Hits.begin(); it != m_Hits.end();) {
    DropOld(it->second, now, m_Window);
    it = it->second.empty() ? m_Hits.erase(it) : std::next(it);
  }
}

}  // namespace skarrow::helper
