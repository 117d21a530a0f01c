#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine::sdk {

// One call the game made on a simulated SDK, with its arguments as text.
struct SdkCall {
  std::string name;
  std::vector<std::string> args;

  // "Name(a, b)", for failure messages.
  std::string ToString() const;
  friend bool operator==(const SdkCall&, const SdkCall&) = default;
};

// Every call the game makes on a simulated SDK, for tests to read back. Bounded, so a long
// headless run does not grow without end; the oldest calls go first.
class SdkCallLog {
 public:
  static constexpr std::size_t kDefaultCapacity = 4096;

  explicit SdkCallLog(std::size_t capacity = kDefaultCapacity) : m_Capacity(capacity == 0 ? 1 : capacity) {}

  void Record(std::string name, std::vector<std::string> args = {});

  // A copy, oldest first, so readers never hold the lock.
  std::vector<SdkCall> Calls() const;
  // The calls of one name, oldest first.
  std::vector<SdkCall> CallsNamed(std::string_view name) const;
  std::size_t Count(std::string_view name) const;
  // Everything ever recorded, including calls the bound pushed out.
  std::size_t TotalRecorded() const;
  void Clear();

 private:
  const std::size_t m_Capacity;
  mutable std::mutex m_Mutex;
  std::deque<SdkCall> m_Calls;
  std::size_t m_Total = 0;
};

}  // namespace engine::sdk
