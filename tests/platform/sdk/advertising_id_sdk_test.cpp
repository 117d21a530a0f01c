/*
 * Drives an advertising identifier service on time the tests feed in by hand. A request leaves a
 * callback waiting, Tick moves the clock on, and the answer arrives on the service's own worker
 * thread. WaitIdle therefore comes between Tick and any look at the result, since the checks read
 * Received without taking its mutex.
 */
#include "platform/sdk/advertising_id_sdk.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <thread>

#include "platform/log/log.hpp"

using namespace engine::sdk;

namespace {

// The answer and the thread it came on, as the worker hands it over.
struct Received {
  std::mutex mutex;
  std::optional<AdvertisingIdAnswer> answer;
  std::thread::id thread;
  int count = 0;

  // The callback holds a plain pointer to this object, so the Received has to be alive whenever
  // the callback runs.
  AdvertisingIdSdk::Callback Callback() {
    return [this](const AdvertisingIdAnswer& a) {
      std::lock_guard lock(mutex);
      answer = a;
      thread = std::this_thread::get_id();
      ++count;
    };
  }
};

class AdvertisingIdSdkTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetConsoleEcho(false); }
};

TEST_F(AdvertisingIdSdkTest, TheAnswerComesOnTheWorkerOnceItsLatencyHasPassed) {
  AdvertisingIdConfig config;
  config.identifier = "38400000-8cf0-11bd-b23e-10b96e40000d";
  config.latencySeconds = 0.5f;
  AdvertisingIdSdk sdk(config);
  Received got;
  sdk.RequestAdvertisingIdentifier(got.Callback());

  // Leaves the request 0.1 s short of its 0.5 s; the next Tick makes up the difference.
  sdk.Tick(0.4f);
  sdk.WaitIdle();
  EXPECT_EQ(got.count, 0) << "not before the latency";

  sdk.Tick(0.1f);
  sdk.WaitIdle();
  // Stops the test here on failure, because the lines below dereference an optional that is empty
  // until the callback has run.
  ASSERT_EQ(got.count, 1);
  EXPECT_EQ(got.thread, sdk.WorkerThreadId());
  EXPECT_NE(got.thread, std::this_thread::get_id());
  EXPECT_EQ(got.answer->advertisingId, "38400000-8cf0-11bd-b23e-10b96e40000d");
  EXPECT_TRUE(got.answer->trackingEnabled);
  EXPECT_EQ(got.answer->error, "");

  sdk.Tick(1.0f);
  sdk.WaitIdle();
  EXPECT_EQ(got.count, 1) << "one answer per request";
  EXPECT_EQ(sdk.callLog().Count("RequestAdvertisingIdentifier"), 1u);
}

TEST_F(AdvertisingIdSdkTest, LimitedTrackingAndFailuresAnswerABlankIdentifier) {
  struct Case {
    const char* what;
    bool tracking;
    std::string error;
    bool expectTracking;
  };
  // The second row asks for tracking yet expects false: an error overrides the configured setting
  // as well as blanking the identifier.
  const Case cases[] = {
      {"limited tracking", false, "", false},
      {"a failed request", true, "service unavailable", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AdvertisingIdConfig config;
    config.trackingEnabled = c.tracking;
    config.errorText = c.error;
    config.latencySeconds = 0.0f;
    AdvertisingIdSdk sdk(config);
    Received got;
    sdk.RequestAdvertisingIdentifier(got.Callback());
    // With zero latency a Tick of no time at all is enough to make the request due.
    sdk.Tick(0.0f);
    sdk.WaitIdle();
    ASSERT_EQ(got.count, 1);
    EXPECT_EQ(got.answer->advertisingId, "");
    EXPECT_EQ(got.answer->trackingEnabled, c.expectTracking);
    EXPECT_EQ(got.answer->error, c.error);
    EXPECT_FALSE(sdk.deviceIdentifier().empty()) << "the device still has one";
  }
}

TEST_F(AdvertisingIdSdkTest, TheMadeIdentifierFollowsTheSeedAndTheUsualForm) {
  const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
  EXPECT_TRUE(std::regex_match(AdvertisingIdSdk::MakeIdentifier(1), form))
      << AdvertisingIdSdk::MakeIdentifier(1);
  EXPECT_EQ(AdvertisingIdSdk::MakeIdentifier(7), AdvertisingIdSdk::MakeIdentifier(7));
  EXPECT_NE(AdvertisingIdSdk::MakeIdentifier(7), AdvertisingIdSdk::MakeIdentifier(8));
  AdvertisingIdConfig config;
  config.seed = 7;
  // The identifier is left unset in the config, so the seed alone decides it.
  EXPECT_EQ(AdvertisingIdSdk(config).deviceIdentifier(), AdvertisingIdSdk::MakeIdentifier(7));
}

TEST_F(AdvertisingIdSdkTest, ARequestStillWaitingIsDroppedWithTheSdk) {
  // Declared outside the block so it outlives the sdk: a callback run during destruction would
  // still be counted.
  Received got;
  {
    AdvertisingIdConfig config;
    config.latencySeconds = 1.0f;
    AdvertisingIdSdk sdk(config);
    sdk.RequestAdvertisingIdentifier(got.Callback());
  }
  EXPECT_EQ(got.count, 0);
}

}  // namespace
