#pragma once

#include <cstddef>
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

// The recent calls the game made on a simulated SDK, for tests to read back. A ring of fixed
// size: once full, each call takes the slot (and the string buffers) of the oldest, so a long
// headless run keeps the same memory from its first levels on.
class SdkCallLog {
 public:
  // A few levels' worth of calls; a test that needs more asks for more.
  static constexpr std::size_t kDefaultCapacity = 256;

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
  template <class F>
  void ForEachOldestFirst(F&& f) const;

  const std::size_t m_Capacity;
  mutable std::mutex m_Mutex;
  std::vector<SdkCall> m_Ring;  // grows to m_Capacity, then wraps
  std::size_t m_Next = 0;       // the slot the next call takes once the ring is full
  std::size_t m_Total = 0;
};

}  // namespace engine::sdk
