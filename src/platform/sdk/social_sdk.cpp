/*
 * Simulates initialisation and app events of a social SDK, with outcomes fixed by the
 * configuration. Init sets the state to Initializing and schedules a due action; when virtual time
 * reaches the latency, that action settles the state on the ticking thread and returns the
 * callback for the worker. Event calls go into the call log first, even when they are then
 * dropped, and reach the events file only in the Initialized state.
 */
#include "platform/sdk/social_sdk.hpp"

#include <fmt/format.h>

#include "platform/log/log.hpp"

namespace engine::sdk {
namespace {

constexpr std::string_view kSdkName = "social";

// Strings are quoted so that the call log tells the text "1" from the number 1.
std::string ValueText(const SocialValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>)
          return '"' + v + '"';
        else if constexpr (std::is_same_v<T, bool>)
          return v ? "true" : "false";
        else
          return fmt::format("{}", v);
      },
      value);
}

}  // namespace

SocialSdk::SocialSdk(SocialSdkConfig config)
    : m_Config(std::move(config)),
      m_CallLog(m_Config.callLogCapacity),
      m_File(JsonLinesFile::Open(m_Config.eventsFile)),
      m_Dispatcher("social SDK") {}

SocialSdk::~SocialSdk() { m_Dispatcher.Shutdown(); }

void SocialSdk::Init(std::function<void()> onInitComplete) {
  Init(m_Config.settings, std::move(onInitComplete));
}

void SocialSdk::Init(const SocialSettings& settings, std::function<void()> onInitComplete) {
  m_CallLog.Record("Init", {settings.appId, settings.locale});
  std::lock_guard lock(m_Mutex);
  if (m_State == State::Initializing) {
    Log::Warning("Social SDK: Init while initialising; ignored");
    return;
  }
  if (m_State == State::Initialized) {
    // Scheduled rather than called, so the callback does not run here with m_Mutex held;
    // IsInitialized() inside it would lock the same mutex again.
    if (onInitComplete) m_Dispatcher.Schedule(0.0f, std::move(onInitComplete));
    return;
  }
  // Decided now from the settings given; the due action only applies it. An empty application id
  // fails even when initSucceeds is true, and still takes the full latency.
  const bool succeeds = m_Config.initSucceeds && !settings.appId.empty();
  if (settings.appId.empty()) Log::Error("Social SDK: no application id; initialisation fails");
  m_State = State::Initializing;
  m_Dispatcher.ScheduleDue(
      m_Config.initLatencySeconds,
      [this, succeeds, done = std::move(onInitComplete)]() mutable -> SdkDispatcher::Delivery {
        {
          std::lock_guard lock(m_Mutex);
          // Set before the callback is handed on, so a callback asking IsInitialized() sees the
          // outcome. Failure returns to NotInit, which lets a later Init try again.
          m_State = succeeds ? State::Initialized : State::NotInit;
        }
        return std::move(done);
      });
}

bool SocialSdk::IsInitialized() const {
  m_CallLog.Record("IsInitialized");
  return IsInitializedQuiet();
}

bool SocialSdk::IsInitializedQuiet() const {
  std::lock_guard lock(m_Mutex);
  return m_State == State::Initialized;
}

void SocialSdk::ActivateApp() {
  m_CallLog.Record("ActivateApp");
  if (!IsInitializedQuiet()) {
    Log::Warning("Social SDK: ActivateApp before initialisation; dropped");
    return;
  }
  if (m_File) m_File->AppendEvent(kSdkName, "ActivateApp", "", nlohmann::ordered_json::object(), Now());
}

void SocialSdk::LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                            const SocialParameters& parameters) {
  std::vector<std::string> args{name, valueToSum ? fmt::format("{}", *valueToSum) : "none"};
  for (const auto& [key, value] : parameters) args.push_back(key + "=" + ValueText(value));
  m_CallLog.Record("LogAppEvent", std::move(args));
  if (!IsInitializedQuiet()) {
    Log::Warning(fmt::format("Social SDK: app event before initialisation; dropped: {}", name));
    return;
  }
  if (name.empty()) {
    Log::Warning("Social SDK: app event without a name; dropped");
    return;
  }
  // An explicit object, so an event without parameters is written as {} and not as null. A key
  // given twice keeps its last value.
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  // Named in the capture: clang 14 cannot capture a structured binding itself.
  for (const auto& [key, value] : parameters)
    std::visit([&params, &name = key](const auto& v) { params[name] = v; }, value);
  if (!m_File) return;
  nlohmann::ordered_json line = {{"sdk", kSdkName},
                                 {"call", "LogAppEvent"},
                                 {"name", name},
                                 {"params", std::move(params)},
                                 {"time", Now()}};
  // Left out when not given, so a reader can tell no value from a value of 0.
  if (valueToSum) line["value"] = *valueToSum;
  m_File->Append(line);
}

}  // namespace engine::sdk
