/*
 * Answers requests for a device identifier after a delay in virtual time. The identifier is
 * settled once in the constructor; a request only decides whether its answer carries it, an error
 * or a blank, then queues that answer on the dispatcher.
 */
#include "platform/sdk/advertising_id_sdk.hpp"

#include <fmt/format.h>

#include <random>

#include "platform/sdk/sdk_seed.hpp"

namespace engine::sdk {

AdvertisingIdSdk::AdvertisingIdSdk(AdvertisingIdConfig config)
    : m_Config(std::move(config)),
      m_Identifier(m_Config.identifier ? *m_Config.identifier : MakeIdentifier(m_Config.seed)),
      m_CallLog(m_Config.callLogCapacity),
      m_Dispatcher("advertising id SDK") {}

AdvertisingIdSdk::~AdvertisingIdSdk() { m_Dispatcher.Shutdown(); }

std::string AdvertisingIdSdk::MakeIdentifier(std::uint32_t seed) {
  // mt19937's output is fixed by the standard, unlike the distributions.
  std::mt19937 rng(SeedFor(seed, "advertising_id"));
  // Separate declarators fix the order of the four draws; as arguments of one call their order
  // would be unspecified.
  const std::uint32_t a = rng(), b = rng(), c = rng(), d = rng();
  // b and c are each split in two: b = 0x12345678 prints as 1234-5678.
  return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:04x}{:08x}", a, b >> 16, b & 0xFFFFu, c >> 16,
                     c & 0xFFFFu, d);
}

void AdvertisingIdSdk::RequestAdvertisingIdentifier(Callback onAnswer) {
  m_CallLog.Record("RequestAdvertisingIdentifier");
  if (!onAnswer) return;
  AdvertisingIdAnswer answer;
  if (!m_Config.errorText.empty()) {
    answer.error = m_Config.errorText;
  } else {
    answer.trackingEnabled = m_Config.trackingEnabled;
    if (m_Config.trackingEnabled) answer.advertisingId = m_Identifier;
  }
  m_Dispatcher.Schedule(m_Config.latencySeconds,
                        [answer = std::move(answer), done = std::move(onAnswer)] { done(answer); });
}

}  // namespace engine::sdk
