#pragma once

#include <functional>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/safe_call.hpp"

namespace engine {

// An ordered list of handlers that a widget calls (value changed, edit ended, ...).
template <class... Args>
class UiEvent {
 public:
  using Handler = std::function<void(Args...)>;

  void AddListener(Handler h) { m_Handlers.push_back(std::move(h)); }
  void RemoveAllListeners() { m_Handlers.clear(); }
  int listenerCount() const { return static_cast<int>(m_Handlers.size()); }

  // Each handler runs on its own: one that throws is logged and the rest still run. Once a
  // handler has destroyed the owner outright, the rest are skipped.
  void Invoke(const Object* owner, Args... args) const {
    // Copy: a handler may replace the list while it runs.
    const auto handlers = m_Handlers;
    const Ref<const Object> alive(owner);
    for (const auto& h : handlers) {
      if (owner && !alive) break;
      SafeCall(owner, [&] { h(args...); });
    }
  }

 private:
  std::vector<Handler> m_Handlers;
};

}  // namespace engine
