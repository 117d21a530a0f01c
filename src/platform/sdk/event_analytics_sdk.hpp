#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "platform/sdk/json_lines_file.hpp"
#include "platform/sdk/sdk_call_log.hpp"
#include "platform/sdk/sdk_dispatcher.hpp"

namespace engine::sdk {

// The answer of the dependency check; anything but Available leaves the SDK unusable.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdateRequired,
  UnavailableUpdating,
  UnavailableOther,
};

// The status's name as the game writes it into its log ("UnavailableMissing").
std::string_view ToString(DependencyStatus status);

// One typed parameter of an event. The SDK carries only these three types.
struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, std::int64_t, double> value;

  AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
  AnalyticsParameter(std::string n, std::int64_t v) : name(std::move(n)), value(v) {}
  AnalyticsParameter(std::string n, int v) : name(std::move(n)), value(static_cast<std::int64_t>(v)) {}
  AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}
};

// Nothing here is random, so there is no seed: the same calls give the same answers.
struct EventAnalyticsConfig {
  DependencyStatus dependencyStatus = DependencyStatus::Available;
  float checkLatencySeconds = 0.2f;
  // Where received events are appended as JSON lines; empty writes nothing.
  std::filesystem::path eventsFile;
  std::size_t callLogCapacity = SdkCallLog::kDefaultCapacity;
};

// The simulated event-analytics SDK. Usable once its dependency check has answered
// Available; before that (or after any other answer) events and user properties are dropped
// with a warning, as the game is expected to hold them back itself.
//
// Names follow the usual analytics rules and are checked: 1 to 40 characters (24 for user
// properties) of letters, digits and '_', starting with a letter. A bad event name drops the
// event; a bad parameter name drops that parameter.
//
// Any thread may call it. The check's answer comes on the worker thread. Destruction drops a
// check still waiting for virtual time and joins the worker.
class EventAnalyticsSdk {
 public:
  static constexpr std::string_view kParameterValue = "value";
  static constexpr std::size_t kMaxNameLength = 40;
  static constexpr std::size_t kMaxUserPropertyNameLength = 24;

  explicit EventAnalyticsSdk(EventAnalyticsConfig config = {});
  ~EventAnalyticsSdk();
  EventAnalyticsSdk(const EventAnalyticsSdk&) = delete;
  EventAnalyticsSdk& operator=(const EventAnalyticsSdk&) = delete;

  // Each call ends in one answer after the configured latency.
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone);
  // True once a check has answered Available.
  bool IsAvailable() const;

  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {});
  void SetUserProperty(const std::string& name, const std::string& value);

  // The user properties taken in, in the order first set; a later value replaces the earlier.
  std::vector<std::pair<std::string, std::string>> UserProperties() const;

  static bool IsValidName(std::string_view name, std::size_t maxLength);

  void Tick(float seconds) { m_Dispatcher.Tick(seconds); }
  void WaitIdle() { m_Dispatcher.WaitIdle(); }
  double Now() const { return m_Dispatcher.Now(); }
  std::thread::id WorkerThreadId() const { return m_Dispatcher.WorkerThreadId(); }
  const SdkCallLog& callLog() const { return m_CallLog; }

 private:
  const EventAnalyticsConfig m_Config;
  mutable SdkCallLog m_CallLog;  // queries are calls too
  std::shared_ptr<JsonLinesFile> m_File;

  mutable std::mutex m_Mutex;
  bool m_Available = false;
  std::vector<std::pair<std::string, std::string>> m_UserProperties;

  SdkDispatcher m_Dispatcher;  // last: shut down before what its deliveries touch
};

}  // namespace engine::sdk
