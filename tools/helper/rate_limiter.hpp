#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace skarrow::helper {

// At most `limit` hits per client address in any `windowSeconds`: a guard against guessing
// gift codes. Time is handed in, so tests can move it.
class RateLimiter {
 public:
  RateLimiter(int limit, double windowSeconds) : m_Limit(limit), m_Window(windowSeconds) {}

  // Counts the hit when it is allowed; a refused hit is not counted, so a client that keeps
  // trying is let in again once its old hits leave the window.
  bool Allow(std::string_view address, double now);
  // Seconds until `address` may hit again (0 when it may now).
  double RetryAfter(std::string_view address, double now);
  std::size_t TrackedAddresses();

 private:
  void Forget(double now);

  const int m_Limit;
  const double m_Window;
  std::mutex m_Mutex;
  std::unordered_map<std::string, std::deque<double>> m_Hits;
  double m_LastSweep = 0.0;
};

}  // namespace skarrow::helper
