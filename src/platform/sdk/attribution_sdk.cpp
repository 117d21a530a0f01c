/*
 * Simulates a tracker that has to be initialised before it takes events. Initialize settles the
 * outcome at once but moves the state to Initialized or Failed only when virtual time reaches the
 * latency. SendStandardEvent looks at that state and either drops the event or appends it to the
 * JSON lines file. Setters, queries and the delayed step share their state under m_Mutex.
 */
#include "platform/sdk/attribution_sdk.hpp"

#include <fmt/format.h>

#include "platform/log/log.hpp"

namespace engine::sdk {
namespace {

constexpr std::string_view kSdkName = "attribution";

}  // namespace

std::string_view ToString(AttributionLogLevel level) {
  switch (level) {
    case AttributionLogLevel::None:
      return "None";
    case AttributionLogLevel::Error:
      return "Error";
    case AttributionLogLevel::Warn:
      return "Warn";
    case AttributionLogLevel::Info:
      return "Info";
    case AttributionLogLevel::Debug:
      return "Debug";
    case AttributionLogLevel::Trace:
      return "Trace";
  }
  return "?";
}

std::string_view ToString(AttributionEventType type) {
  switch (type) {
    case AttributionEventType::AdView:
      return "AdView";
    case AttributionEventType::Achievement:
      return "Achievement";
  }
  return "?";
}

AttributionSdk::AttributionSdk(AttributionConfig config)
    : m_Config(std::move(config)),
      m_CallLog(m_Config.callLogCapacity),
      m_File(JsonLinesFile::Open(m_Config.eventsFile)),
      m_Dispatcher("attribution SDK") {}

AttributionSdk::~AttributionSdk() { m_Dispatcher.Shutdown(); }

void AttributionSdk::SetApplicationId(std::string applicationId) {
  m_CallLog.Record("SetApplicationId", {applicationId});
  std::lock_guard lock(m_Mutex);
  // NotStarted and Failed still take an id, so after a failure for want of one the caller can set
  // it and call Initialize again.
  if (m_State == State::Initializing || m_State == State::Initialized) {
    Log::Warning("Attribution SDK: application id changed after initialisation began; ignored");
    return;
  }
  m_ApplicationId = std::move(applicationId);
}

void AttributionSdk::SetLogLevel(AttributionLogLevel level) {
  m_CallLog.Record("SetLogLevel", {std::string(ToString(level))});
  std::lock_guard lock(m_Mutex);
  m_LogLevel = level;
}

void AttributionSdk::SetRetrieveAttribution(bool retrieve) {
  m_CallLog.Record("SetRetrieveAttribution", {retrieve ? "true" : "false"});
  std::lock_guard lock(m_Mutex);
  m_RetrieveAttribution = retrieve;
}

void AttributionSdk::Initialize(std::function<void(bool)> onDone) {
  m_CallLog.Record("Initialize");
  std::lock_guard lock(m_Mutex);
  if (m_State == State::Initializing) {
    Log::Warning("Attribution SDK: Initialize while initialising; ignored");
    return;
  }
  if (m_State == State::Initialized) {
    // Queued even with no latency: calling done here would run it with m_Mutex held, and a
    // callback that asks IsInitialized would lock the same mutex twice.
    if (onDone) m_Dispatcher.Schedule(0.0f, [done = std::move(onDone)] { done(true); });
    return;
  }
  // Decided here and carried in the lambda; an empty id fails even with initSucceeds set.
  const bool succeeds = m_Config.initSucceeds && !m_ApplicationId.empty();
  if (m_ApplicationId.empty()) Log::Error("Attribution SDK: no application id; initialisation fails");
  m_State = State::Initializing;
  // The state changes first, and the inner braces release m_Mutex before the callback is handed
  // back, so a callback that calls IsInitialized or SendStandardEvent sees the new state and can
  // take the lock. With no callback this step is still needed for the state change.
  m_Dispatcher.ScheduleDue(m_Config.initLatencySeconds,
                           [this, succeeds, done = std::move(onDone)]() mutable -> SdkDispatcher::Delivery {
                             {
                               std::lock_guard lock(m_Mutex);
                               m_State = succeeds ? State::Initialized : State::Failed;
                             }
                             if (!done) return {};
                             return [succeeds, done = std::move(done)] { done(succeeds); };
                           });
}

bool AttributionSdk::IsInitialized() const {
  m_CallLog.Record("IsInitialized");
  std::lock_guard lock(m_Mutex);
  return m_State == State::Initialized;
}

void AttributionSdk::SendStandardEvent(AttributionEventType type) {
  m_CallLog.Record("SendStandardEvent", {std::string(ToString(type))});
  {
    std::lock_guard lock(m_Mutex);
    if (m_State != State::Initialized) {
      Log::Warning(fmt::format("Attribution SDK: event before initialisation; dropped: {}", ToString(type)));
      return;
    }
  }
  // The lock is released by now, so file output does not hold up other callers. m_File may be
  // null, and then the event is accepted but written nowhere.
  if (m_File)
    m_File->AppendEvent(kSdkName, "SendStandardEvent", ToString(type), nlohmann::ordered_json::object(),
                        Now());
}

AttributionLogLevel AttributionSdk::logLevel() const {
  std::lock_guard lock(m_Mutex);
  return m_LogLevel;
}

bool AttributionSdk::retrievesAttribution() const {
  std::lock_guard lock(m_Mutex);
  return m_RetrieveAttribution;
}

}  // namespace engine::sdk
