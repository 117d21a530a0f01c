#pragma once

#include <utility>

namespace engine {

// State a component keeps for itself while it runs (playback clocks, live particles,
// registry membership): a copy made by Instantiate starts again from `T{}`, while the
// authored settings next to it are copied as usual.
template <class T>
class NotCopied {
 public:
  NotCopied() = default;
  NotCopied(const NotCopied&) {}
  NotCopied& operator=(const NotCopied&) {
    value = T{};
    return *this;
  }

  T value{};
};

}  // namespace engine
