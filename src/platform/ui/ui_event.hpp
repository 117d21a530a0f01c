#pragma once

#include <functional>
#include <memory>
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

  UiEvent() = default;
  // A copy shares the handlers (and copies them before its first change), not the spare list.
  UiEvent(const UiEvent& other) : m_Handlers(other.m_Handlers) {}
  UiEvent& operator=(const UiEvent& other) {
    m_Handlers = other.m_Handlers;
    return *this;
  }
  UiEvent(UiEvent&&) noexcept = default;
  UiEvent& operator=(UiEvent&&) noexcept = default;

  void AddListener(Handler h) { Edit().push_back(std::move(h)); }
  void RemoveAllListeners() {
    if (m_Handlers.use_count() > 1)
      m_Spare = std::move(m_Handlers);  // a call under way keeps it; it serves again afterwards
    else if (m_Handlers)
      m_Handlers->clear();
  }
  int listenerCount() const { return m_Handlers ? static_cast<int>(m_Handlers->size()) : 0; }

  // Each handler runs on its own: one that throws is logged and the rest still run. Once a
  // handler has destroyed the owner outright, the rest are skipped.
  void Invoke(const Object* owner, Args... args) const {
    if (!m_Handlers) return;
    // Runs over the list as it was: a handler that changes the list while it runs gets a
    // fresh one (see Edit), so the call itself copies nothing.
    const std::shared_ptr<const std::vector<Handler>> handlers = m_Handlers;
    const Ref<const Object> alive(owner);
    for (const auto& h : *handlers) {
      if (owner && !alive) break;
      SafeCall(owner, [&] { h(args...); });
    }
  }

 private:
  // The list to change: shared with a call under way (or a copy of this event), it is
  // copied first.
  std::vector<Handler>& Edit() {
    if (!m_Handlers && m_Spare.use_count() == 1) {
      m_Handlers = std::move(m_Spare);  // the list dropped while a call ran, done with now
      m_Handlers->clear();
    } else if (!m_Handlers) {
      m_Handlers = std::make_shared<std::vector<Handler>>();
    } else if (m_Handlers.use_count() > 1) {
      m_Handlers = std::make_shared<std::vector<Handler>>(*m_Handlers);
    }
    return *m_Handlers;
  }

  std::shared_ptr<std::vector<Handler>> m_Handlers;
  std::shared_ptr<std::vector<Handler>> m_Spare;
};

}  // namespace engine
