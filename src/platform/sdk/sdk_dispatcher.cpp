#include "platform/sdk/sdk_dispatcher.hpp"

#include <algorithm>
#include <cmath>

namespace engine::sdk {
namespace {

// Later (due, order) first, so the heap's top is the earliest result.
bool Later(std::int64_t aDue, std::uint64_t aOrder, std::int64_t bDue, std::uint64_t bOrder) {
  return aDue != bDue ? aDue > bDue : aOrder > bOrder;
}

}  // namespace

SdkDispatcher::SdkDispatcher(std::string name) : m_Name(name), m_Worker(std::move(name)) {}

SdkDispatcher::~SdkDispatcher() { Shutdown(); }

std::int64_t SdkDispatcher::ToMicros(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0f) return 0;
  constexpr double kMaxSeconds = 1.0e9;  // about 30 years; far beyond any latency
  return std::llround(std::min(static_cast<double>(seconds), kMaxSeconds) * 1.0e6);
}

void SdkDispatcher::ScheduleDue(float latencySeconds, DueAction onDue) {
  if (!onDue) return;
  std::lock_guard lock(m_Mutex);
  if (m_ShutDown) return;
  auto heapOrder = [](const Pending& a, const Pending& b) {
    return Later(a.dueMicros, a.order, b.dueMicros, b.order);
  };
  m_Pending.push_back({m_NowMicros + ToMicros(latencySeconds), m_NextOrder++, std::move(onDue)});
  std::push_heap(m_Pending.begin(), m_Pending.end(), heapOrder);
}

void SdkDispatcher::Schedule(float latencySeconds, Delivery deliver) {
  if (!deliver) return;
  ScheduleDue(latencySeconds, [d = std::move(deliver)]() mutable { return std::move(d); });
}

void SdkDispatcher::Tick(float seconds) {
  const std::int64_t step = ToMicros(seconds);
  {
    // Most ticks hand nothing over: with no other tick under way, time moves on under the
    // one lock, exactly as the full hand-over below would move it.
    std::lock_guard lock(m_Mutex);
    if (m_ShutDown) return;
    if (!m_Ticking && (m_Pending.empty() || m_Pending.front().dueMicros > m_NowMicros + step)) {
      m_NowMicros += step;
      return;
    }
  }
  std::lock_guard tickLock(m_TickMutex);
  std::vector<DueAction> due;
  {
    std::lock_guard lock(m_Mutex);
    if (m_ShutDown) return;
    m_Ticking = true;
    m_NowMicros += step;
    auto heapOrder = [](const Pending& a, const Pending& b) {
      return Later(a.dueMicros, a.order, b.dueMicros, b.order);
    };
    while (!m_Pending.empty() && m_Pending.front().dueMicros <= m_NowMicros) {
      std::pop_heap(m_Pending.begin(), m_Pending.end(), heapOrder);
      due.push_back(std::move(m_Pending.back().onDue));
      m_Pending.pop_back();
    }
  }
  // Cleared however the due actions end, so later ticks can take the short way again.
  struct Done {
    SdkDispatcher& d;
    ~Done() {
      std::lock_guard lock(d.m_Mutex);
      d.m_Ticking = false;
    }
  } done{*this};
  for (auto& onDue : due) {
    if (Delivery d = onDue()) m_Worker.Post(std::move(d));
  }
}

double SdkDispatcher::Now() const {
  std::lock_guard lock(m_Mutex);
  return static_cast<double>(m_NowMicros) / 1.0e6;
}

std::size_t SdkDispatcher::PendingCount() const {
  std::lock_guard lock(m_Mutex);
  return m_Pending.size();
}

void SdkDispatcher::Shutdown() {
  std::vector<Pending> dropped;
  {
    std::lock_guard tickLock(m_TickMutex);
    std::lock_guard lock(m_Mutex);
    m_ShutDown = true;
    dropped.swap(m_Pending);
  }
  dropped.clear();  // captured state dies outside the locks
  m_Worker.Stop();
}

}  // namespace engine::sdk
