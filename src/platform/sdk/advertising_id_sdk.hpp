#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "platform/sdk/sdk_call_log.hpp"
#include "platform/sdk/sdk_dispatcher.hpp"

namespace engine::sdk {

// What the platform answers when asked for the device's advertising identifier.
struct AdvertisingIdAnswer {
  std::string advertisingId;  // blank when tracking is limited or the request failed
  bool trackingEnabled = false;
  std::string error;  // empty on success
};

struct AdvertisingIdConfig {
  // The device's identifier; none makes one in the usual 8-4-4-4-12 hex form from the seed.
  std::optional<std::string> identifier;
  // Off: the player limited ad tracking, so the answer carries a blank identifier.
  bool trackingEnabled = true;
  // Not empty: every request fails with this text (and a blank identifier).
  std::string errorText;
  float latencySeconds = 0.2f;
  std::uint32_t seed = 1;
  std::size_t callLogCapacity = SdkCallLog::kDefaultCapacity;
};

// The simulated platform service behind the advertising identifier. A request is answered
// on the worker thread once the latency has passed in virtual time (moved on by Tick).
//
// Any thread may call it. Destruction drops requests still waiting and joins the worker.
class AdvertisingIdSdk {
 public:
  using Callback = std::function<void(const AdvertisingIdAnswer&)>;

  explicit AdvertisingIdSdk(AdvertisingIdConfig config = {});
  ~AdvertisingIdSdk();
  AdvertisingIdSdk(const AdvertisingIdSdk&) = delete;
  AdvertisingIdSdk& operator=(const AdvertisingIdSdk&) = delete;

  // A null callback still counts as a request but nothing is delivered.
  void RequestAdvertisingIdentifier(Callback onAnswer);

  // The identifier this device has, whether or not tracking lets it out.
  const std::string& deviceIdentifier() const { return m_Identifier; }

  void Tick(float seconds) { m_Dispatcher.Tick(seconds); }
  void WaitIdle() { m_Dispatcher.WaitIdle(); }
  double Now() const { return m_Dispatcher.Now(); }
  std::thread::id WorkerThreadId() const { return m_Dispatcher.WorkerThreadId(); }
  const SdkCallLog& callLog() const { return m_CallLog; }

  // The seeded identifier of `seed`, the same on every machine.
  static std::string MakeIdentifier(std::uint32_t seed);

 private:
  const AdvertisingIdConfig m_Config;
  const std::string m_Identifier;
  mutable SdkCallLog m_CallLog;

  SdkDispatcher m_Dispatcher;  // last: shut down before what its deliveries touch
};

}  // namespace engine::sdk
