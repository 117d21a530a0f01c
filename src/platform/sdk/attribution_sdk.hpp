#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/sdk/json_lines_file.hpp"
#include "platform/sdk/sdk_call_log.hpp"
#include "platform/sdk/sdk_dispatcher.hpp"

namespace engine::sdk {

enum class AttributionLogLevel { None, Error, Warn, Info, Debug, Trace };
// The standard event types the game sends.
enum class AttributionEventType { AdView, Achievement };

std::string_view ToString(AttributionLogLevel level);
std::string_view ToString(AttributionEventType type);

// Nothing here is random, so there is no seed.
struct AttributionConfig {
  bool initSucceeds = true;
  float initLatencySeconds = 0.3f;
  // Where sent events are appended as JSON lines; empty writes nothing.
  std::filesystem::path eventsFile;
  std::size_t callLogCapacity = SdkCallLog::kDefaultCapacity;
};

// The simulated attribution tracker. Set the application id, then Initialize; it reports
// itself initialised once the configured latency has passed in virtual time (and the
// configuration lets it succeed). Events sent before that are dropped with a warning.
//
// Any thread may call it. Destruction drops an initialisation still waiting for virtual time
// and joins the worker.
class AttributionSdk {
 public:
  explicit AttributionSdk(AttributionConfig config = {});
  ~AttributionSdk();
  AttributionSdk(const AttributionSdk&) = delete;
  AttributionSdk& operator=(const AttributionSdk&) = delete;

  // Ignored (with a warning) once initialisation has begun.
  void SetApplicationId(std::string applicationId);
  void SetLogLevel(AttributionLogLevel level);
  void SetRetrieveAttribution(bool retrieve);
  // `onDone` (may be empty) gets the outcome on the worker thread. Without an application id
  // it fails. A second call while initialising is ignored; once initialised it only answers
  // true again.
  void Initialize(std::function<void(bool)> onDone = nullptr);
  bool IsInitialized() const;
  void SendStandardEvent(AttributionEventType type);

  AttributionLogLevel logLevel() const;
  bool retrievesAttribution() const;

  void Tick(float seconds) { m_Dispatcher.Tick(seconds); }
  void WaitIdle() { m_Dispatcher.WaitIdle(); }
  double Now() const { return m_Dispatcher.Now(); }
  std::thread::id WorkerThreadId() const { return m_Dispatcher.WorkerThreadId(); }
  const SdkCallLog& callLog() const { return m_CallLog; }

 private:
  enum class State { NotStarted, Initializing, Initialized, Failed };

  const AttributionConfig m_Config;
  mutable SdkCallLog m_CallLog;  // queries are calls too
  std::shared_ptr<JsonLinesFile> m_File;

  mutable std::mutex m_Mutex;
  State m_State = State::NotStarted;
  std::string m_ApplicationId;
  AttributionLogLevel m_LogLevel = AttributionLogLevel::Error;
  bool m_RetrieveAttribution = false;

  SdkDispatcher m_Dispatcher;  // last: shut down before what its deliveries touch
};

}  // namespace engine::sdk
