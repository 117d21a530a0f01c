#pragma once

#include <functional>
#include <vector>

#include "platform/core/object.hpp"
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

  // Each handler runs on its own: one that throws is logged and the rest still run.
  void Invoke(const Object* owner, Args... args) const {
    // Copy: a handler may replace the list while it runs.
    const auto handlers = m_Handlers;
    for (const auto& h : handlers) SafeCall(owner, [&] { h(args...); });
  }

 private:
  std::vector<Handler> m_Handlers;
};

}  // namespace engine
