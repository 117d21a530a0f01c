/*
 * Records what the game asks of a simulated analytics SDK and appends accepted events and user
 * properties to a JSON lines file. One flag under m_Mutex gates both: it starts false and is set
 * only when a dependency check falls due, so CheckAndFixDependenciesAsync and enough ticks must
 * come first. Calls enter the call log before that gate, so dropped ones can be read back too.
 * File lines carry the dispatcher's virtual time, not the wall clock.
 */
#include "platform/sdk/event_analytics_sdk.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "platform/log/log.hpp"

namespace engine::sdk {
namespace {

constexpr std::string_view kSdkName = "analytics";

// Strings are quoted so the call log tells the text "5" from the number 5.
std::string ValueText(const AnalyticsParameter& p) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>)
          return '"' + v + '"';
        else
          return fmt::format("{}", v);
      },
      p.value);
}

}  // namespace

std::string_view ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired:
      return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "UnavailableOther";
}

EventAnalyticsSdk::EventAnalyticsSdk(EventAnalyticsConfig config)
    : m_Config(std::move(config)),
      m_CallLog(m_Config.callLogCapacity),
      m_File(JsonLinesFile::Open(m_Config.eventsFile)),
      m_Dispatcher("event analytics SDK") {}

// Stops the worker before any member goes, since a waiting delivery captures `this`.
EventAnalyticsSdk::~EventAnalyticsSdk() { m_Dispatcher.Shutdown(); }

// Length counts bytes. "level_1" passes; "_level" fails on its first character and "1up" likewise.
// The casts matter because the character functions are undefined for negative char values.
bool EventAnalyticsSdk::IsValidName(std::string_view name, std::size_t maxLength) {
  if (name.empty() || name.size() > maxLength) return false;
  if (!std::isalpha(static_cast<unsigned char>(name.front()))) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x80 && (std::isalnum(u) || c == '_');
  });
}

void EventAnalyticsSdk::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) {
  m_CallLog.Record("CheckAndFixDependenciesAsync");
  const DependencyStatus status = m_Config.dependencyStatus;
  // Nothing happens until Tick moves time far enough, even at zero latency. With 0.2 s, two ticks
  // of 0.1 s reach the due time of 200000 microseconds and the second one runs this.
  m_Dispatcher.ScheduleDue(m_Config.checkLatencySeconds,
                           [this, status, onDone = std::move(onDone)]() mutable -> SdkDispatcher::Delivery {
                             {
                               // Runs on the ticking thread before the callback is posted to the
                               // worker, so the game already finds IsAvailable updated when its
                               // callback runs.
                               std::lock_guard lock(m_Mutex);
                               m_Available = status == DependencyStatus::Available;
                             }
                             // An empty delivery posts nothing, yet the flag above has still been
                             // set.
                             if (!onDone) return {};
                             return [status, onDone = std::move(onDone)] { onDone(status); };
                           });
}

bool EventAnalyticsSdk::IsAvailable() const {
  m_CallLog.Record("IsAvailable");
  std::lock_guard lock(m_Mutex);
  return m_Available;
}

void EventAnalyticsSdk::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  std::vector<std::string> args{name};
  for (const auto& p : parameters) args.push_back(p.name + "=" + ValueText(p));
  m_CallLog.Record("LogEvent", std::move(args));
  {
    std::lock_guard lock(m_Mutex);
    if (!m_Available) {
      Log::Warning(fmt::format("Analytics SDK: not available, event dropped: {}", name));
      return;
    }
  }
  // Checked after the lock is released, as this and the file write need nothing that m_Mutex
  // guards.
  if (!IsValidName(name, kMaxNameLength)) {
    Log::Warning(fmt::format("Analytics SDK: invalid event name, event dropped: '{}'", name));
    return;
  }
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const auto& p : parameters) {
    if (!IsValidName(p.name, kMaxNameLength)) {
      Log::Warning(fmt::format("Analytics SDK: invalid parameter name dropped from {}: '{}'", name, p.name));
      continue;
    }
    // Stored with its own type, so numbers stay numbers in the file; a repeated name keeps its
    // first place and takes the last value.
    std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  }
  if (m_File) m_File->AppendEvent(kSdkName, "LogEvent", name, std::move(params), Now());
}

void EventAnalyticsSdk::SetUserProperty(const std::string& name, const std::string& value) {
  m_CallLog.Record("SetUserProperty", {name, value});
  {
    std::lock_guard lock(m_Mutex);
    if (!m_Available) {
      Log::Warning(fmt::format("Analytics SDK: not available, user property dropped: {}", name));
      return;
    }
    if (!IsValidName(name, kMaxUserPropertyNameLength)) {
      Log::Warning(fmt::format("Analytics SDK: invalid user property name, dropped: '{}'", name));
      return;
    }
    // A linear search over a vector keeps the order of first setting, which a sorted map would
    // lose.
    auto it = std::find_if(m_UserProperties.begin(), m_UserProperties.end(),
                           [&](const auto& e) { return e.first == name; });
    if (it != m_UserProperties.end())
      it->second = value;
    else
      m_UserProperties.emplace_back(name, value);
  }
  if (m_File)
    m_File->AppendEvent(kSdkName, "SetUserProperty", name, {{std::string(kParameterValue), value}}, Now());
}

std::vector<std::pair<std::string, std::string>> EventAnalyticsSdk::UserProperties() const {
  std::lock_guard lock(m_Mutex);
  return m_UserProperties;
}

}  // namespace engine::sdk
