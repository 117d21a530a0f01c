/*
 * Turns game events and user properties into event-analytics SDK calls, holding them back while
 * the set-up service is not ready. PushEvent and SetUserProperty each check readiness and either
 * send or cache. PushCachedEvents replays both caches through those same two methods, so an entry
 * that still cannot go out is cached again. Events are replayed before properties.
 */
#include "services/firebase_analytic_module.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "platform/log/log.hpp"

namespace Tarsk {

namespace {

std::string_view TypeName(const AnalyticValue& value) {
  return std::visit(
      [](const auto& v) -> std::string_view {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int>)
          return "int";
        else if constexpr (std::is_same_v<T, std::int64_t>)
          return "long";
        else if constexpr (std::is_same_v<T, float>)
          return "float";
        else if constexpr (std::is_same_v<T, double>)
          return "double";
        else if constexpr (std::is_same_v<T, bool>)
          return "bool";
        else
          return "string";
      },
      value);
}

}  // namespace

std::string FirebaseAnalyticModule::SdkEventName(std::string_view name) {
  std::string out(name);
  // Only spaces and hyphens are replaced: "level-up 2" becomes "level_up_2". Names differing only
  // in these characters merge, so "a b" and "a-b" both arrive as "a_b".
  std::replace(out.begin(), out.end(), ' ', '_');
  std::replace(out.begin(), out.end(), '-', '_');
  return out;
}

void FirebaseAnalyticModule::PushEvent(std::string_view name, float value,
                                       const std::shared_ptr<AnalyticParams>& params) {
  if (!IsReady()) {
    engine::Log::Info("Push Firebase Event Failed: " + std::string(name));
    // The name is cached as given and converted only when sent, so replaying it goes through the
    // same path as a fresh event.
    m_ListCachedEvents.push_back({std::string(name), value, params});
    return;
  }
  std::vector<engine::sdk::AnalyticsParameter> parameters;
  // The event's own value goes in first, so the list has one entry even when params is null.
  parameters.emplace_back(std::string(engine::sdk::EventAnalyticsSdk::kParameterValue),
                          static_cast<double>(value));
  if (params) {
    for (const auto& [key, v] : *params) {
      engine::Log::Info(std::string(TypeName(v)));
      // Named in the capture: clang 14 cannot capture a structured binding itself.
      std::visit(
          [&parameters, &key = key](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            // Integers widen to 64 bits and floats to double, leaving three parameter types to
            // send.
            if constexpr (std::is_same_v<T, int> || std::is_same_v<T, std::int64_t>) {
              parameters.emplace_back(key, static_cast<std::int64_t>(x));
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
              parameters.emplace_back(key, static_cast<double>(x));
            } else if constexpr (std::is_same_v<T, std::string>) {
              parameters.emplace_back(key, x);
            }
            // The SDK has no bool parameter: such values stay out.
          },
          v);
    }
  }
  engine::Log::Info("Push Firebase Event: " + std::string(name) + ", " + fmt::format("{}", value));
  m_Sdk->LogEvent(SdkEventName(name), parameters);
}

void FirebaseAnalyticModule::SetUserProperty(std::string_view name, std::string_view property) {
  if (IsReady()) {
    m_Sdk->SetUserProperty(std::string(name), std::string(property));
    return;
  }
  // Keyed by name, so the replay runs in name order rather than in the order the properties were
  // set.
  m_CacheSetProperty[std::string(name)] = std::string(property);
}

void FirebaseAnalyticModule::PushCachedEvents() {
  if (!m_ListCachedEvents.empty()) {
    engine::Log::Info("Push Firebase Cached Events: " + std::to_string(m_ListCachedEvents.size()));
    std::vector<AnalyticEventData> cached;
    // PushEvent may append to the member while this loop runs. Iterating over a swapped-out copy
    // keeps the iterators valid and makes each event be tried once per call.
    cached.swap(m_ListCachedEvents);
    // Still not ready: each goes back into the cache, in the same order.
    for (const AnalyticEventData& event : cached) PushEvent(event.eventName, event.value, event.param);
  }
  if (!m_CacheSetProperty.empty()) {
    engine::Log::Info("Set Firebase Cached Property: " + std::to_string(m_CacheSetProperty.size()));
    std::map<std::string, std::string> cached;
    // Swapped out for the same reason: SetUserProperty writes back into the member map when the
    // SDK is not ready.
    cached.swap(m_CacheSetProperty);
    for (const auto& [name, property] : cached) SetUserProperty(name, property);
  }
}

}  // namespace Tarsk
