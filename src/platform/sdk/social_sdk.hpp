#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "platform/sdk/json_lines_file.hpp"
#include "platform/sdk/sdk_call_log.hpp"
#include "platform/sdk/sdk_dispatcher.hpp"

namespace engine::sdk {

// A parameter value of an app event; the social SDK takes the game's values as they are.
using SocialValue = std::variant<bool, std::int64_t, double, std::string>;
using SocialParameters = std::vector<std::pair<std::string, SocialValue>>;

// What the SDK's own settings asset holds, handed to Init.
struct SocialSettings {
  std::string appId;
  std::string clientToken;
  bool cookie = true;
  bool logging = true;
  bool status = true;
  bool xfbml = false;
  bool frictionlessRequests = true;
  std::string locale = "en_US";
};

struct SocialSdkConfig {
  bool initSucceeds = true;
  float initLatencySeconds = 0.3f;
  // Used by Init() without settings, as the SDK's settings asset would be.
  SocialSettings settings{"skarrow-social-app", "skarrow-client-token"};
  // Where received app events are appended as JSON lines; empty writes nothing.
  std::filesystem::path eventsFile;
  std::size_t callLogCapacity = SdkCallLog::kDefaultCapacity;
};

// The simulated social SDK with app events. Init answers on the worker thread after the
// configured latency; success needs the configuration to allow it and an application id.
// App events and app activations before it is initialised are dropped with a warning.
//
// Any thread may call it. Destruction drops an Init still waiting for virtual time and joins
// the worker. Nothing here is random, so there is no seed.
class SocialSdk {
 public:
  explicit SocialSdk(SocialSdkConfig config = {});
  ~SocialSdk();
  SocialSdk(const SocialSdk&) = delete;
  SocialSdk& operator=(const SocialSdk&) = delete;

  // `onInitComplete` runs once, on the worker thread, whatever the outcome; the SDK tells
  // the outcome through IsInitialized(). While one Init is in flight a second is ignored
  // (its callback never runs); once initialised, Init only calls its callback again.
  void Init(const SocialSettings& settings, std::function<void()> onInitComplete);
  void Init(std::function<void()> onInitComplete);
  bool IsInitialized() const;

  void ActivateApp();
  void LogAppEvent(const std::string& name, std::optional<double> valueToSum = std::nullopt,
                   const SocialParameters& parameters = {});

  void Tick(float seconds) { m_Dispatcher.Tick(seconds); }
  void WaitIdle() { m_Dispatcher.WaitIdle(); }
  double Now() const { return m_Dispatcher.Now(); }
  std::thread::id WorkerThreadId() const { return m_Dispatcher.WorkerThreadId(); }
  const SdkCallLog& callLog() const { return m_CallLog; }

 private:
  enum class State { NotInit, Initializing, Initialized };

  // IsInitialized() without a call-log entry, for the SDK's own checks.
  bool IsInitializedQuiet() const;

  const SocialSdkConfig m_Config;
  mutable SdkCallLog m_CallLog;  // queries are calls too
  std::shared_ptr<JsonLinesFile> m_File;

  mutable std::mutex m_Mutex;
  State m_State = State::NotInit;

  SdkDispatcher m_Dispatcher;  // last: shut down before what its deliveries touch
};

}  // namespace engine::sdk
