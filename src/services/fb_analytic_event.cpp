/*
 * Forwards analytics events to the social SDK, or queues them while it is absent or not
 * initialised. PushEvent chooses between the two, and PushCachedEvents drains the queue through
 * the same Send, so late events take the same form as immediate ones. An event pushed after
 * initialisation but before that drain goes out ahead of the older queued ones.
 */
#include "services/fb_analytic_event.hpp"

#include <fmt/format.h>

#include <string>

#include "platform/log/log.hpp"

namespace Tarsk {

namespace {

// The social SDK takes every value as it is; only the widths differ.
engine::sdk::SocialValue ToSocial(const AnalyticValue& value) {
  return std::visit(
      [](const auto& v) -> engine::sdk::SocialValue {
        using T = std::decay_t<decltype(v)>;
        // Bool is tested first because it also counts as integral and would otherwise be sent as 0
        // or 1.
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
          return v;
        } else if constexpr (std::is_integral_v<T>) {
          return static_cast<std::int64_t>(v);
        } else {
          return static_cast<double>(v);
        }
      },
      value);
}

}  // namespace

void FBAnalyticEvent::PushEvent(std::string_view name, float value,
                                const std::shared_ptr<AnalyticParams>& params) {
  if (!IsInitialized()) {
    engine::Log::Info("Push Facebook Event Failed: " + std::string(name));
    // The parameter map is shared, not copied, so changes made to it before the drain reach the
    // sent event.
    m_ListCachedEvents.push_back({std::string(name), value, params});
    return;
  }
  Send({std::string(name), value, params});
}

void FBAnalyticEvent::Send(const AnalyticEventData& event) {
  engine::Log::Info("Push Facebook Event: " + event.eventName + ", " + fmt::format("{}", event.value));
  engine::sdk::SocialParameters parameters;
  if (event.param) {
    for (const auto& [key, v] : *event.param) parameters.emplace_back(key, ToSocial(v));
  }
  m_Sdk->LogAppEvent(event.eventName, static_cast<double>(event.value), parameters);
}

void FBAnalyticEvent::PushCachedEvents() {
  if (!IsInitialized() || m_ListCachedEvents.empty()) return;
  engine::Log::Info("Push Facebook CachedEvents: " + std::to_string(m_ListCachedEvents.size()));
  std::vector<AnalyticEventData> cached;
  cached.swap(m_ListCachedEvents);
  for (const AnalyticEventData& event : cached) Send(event);
}

}  // namespace Tarsk
