// The services controller's server clock: the stored "ServerUrl", the stored check mode, the
// refresh after start-up with "Service.UPDATE_TIME_SERVER", and the counters on events.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <variant>

#include "data/preference_data_module.hpp"
#include "data/secure_preference_data_module.hpp"
#include "framework/event_list.hpp"
#include "framework/utils/json_text_module.hpp"
#include "services/retention_module.hpp"
#include "services/service_data.hpp"
#include "services/time_server_module.hpp"
#include "support/services_fixture.hpp"

namespace {

using Service = Tarsk::EventList::Service;
using namespace std::chrono_literals;

class ServicesServerClockTest : public test::ServicesTest {
 protected:
  ServicesServerClockTest() {
    // Local time is UTC here, so the server's day is the local one.
    if (const char* old = getenv("TZ")) m_Zone = old;
    // The old value is copied before this call because setenv may overwrite the string that getenv
    // pointed to.
    setenv("TZ", "UTC", 1);
    tzset();
    // One request per connection: with no kept-alive connection left open, stop and join in the
    // destructor finish promptly.
    server.set_keep_alive_max_count(1);
    server.Get("/clock", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      res.set_content("86400", "text/plain");
    });
    // Binding comes before the thread starts, so the port is known here and the thread only has to
    // serve it.
    port = server.bind_to_any_port("127.0.0.1");
    serving = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~ServicesServerClockTest() override {
    // The game goes first, while the server still runs. The base class resets the backend too, but
    // only after this destructor has ended and the server member is gone.
    backend.reset();
    server.stop();
    serving.join();
    if (m_Zone)
      setenv("TZ", m_Zone->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  // Call it before BuildGame, which resets the registries but keeps the preference store, so the
  // scene wakes with these values in place. An empty url leaves its key unwritten; the mode is
  // written either way.
  void Store(const std::string& url, Tarsk::TimeCheckType mode) {
    Tarsk::SecurePreferenceDataModule secure(std::make_shared<Tarsk::JsonTextModule>());
    if (!url.empty()) secure.SetString(Tarsk::ServicesController::SERVER_URL_KEY, url);
    Tarsk::ServiceData data;
    data.timeCheckType = mode;
    secure.SetObject(Tarsk::ServicesController::SERVICE_DATA_KEY, data);
  }
  // Real network: frames go on until the refresh is heard.
  bool WaitForRefresh() {
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (recorder->CountOf(Service::UPDATE_TIME_SERVER) == 0) {
      if (std::chrono::steady_clock::now() > end) return false;
      backend->StepFrame();
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  httplib::Server server;
  int port = 0;
  std::thread serving;
  // Counted on the server's thread and read on the test's, hence atomic.
  std::atomic<int> hits{0};
  std::optional<std::string> m_Zone;
};

TEST_F(ServicesServerClockTest, TheStoredUrlIsAskedAfterStartAndTheRefreshIsAnnounced) {
  Store("http://127.0.0.1:" + std::to_string(port) + "/clock", Tarsk::TimeCheckType::AllOnline);
  Tarsk::PreferenceDataModule normal(std::make_shared<Tarsk::JsonTextModule>());
  // First and last use are both set to 1970-01-01 00:00 UTC, exactly one day before the time the
  // server gives.
  normal.SetString(Tarsk::RetentionModule::kFirstTime, "621355968000000000");
  normal.SetString(Tarsk::RetentionModule::kLastTime, "621355968000000000");
  BuildGame(DeviceConfig());
  ASSERT_TRUE(WaitForRefresh());
  EXPECT_EQ(hits.load(), 1);
  for (const auto& h : recorder->heard) {
    if (h.name == Service::UPDATE_TIME_SERVER) {
      EXPECT_EQ(h.sender, nullptr) << "raised with no sender";
    }
  }
  auto time = services->TimeServer();
  ASSERT_TRUE(time->IsHaveTimeNow());
  // 1970-01-02 00:00:00 UTC in ticks.
  EXPECT_EQ(time->GetTimeNow().ticks, 621355968000000000LL + 86400LL * 10'000'000);

  // Every event carries the counters of the history, counted to the server's day: first use
  // 1970-01-01 00:00, now the next day at the same hour.
  services->PushEvent("probe", 1.0f, nullptr);
  // Read straight after the push, while the probe is still the newest event.
  const auto& pushed = Analytics()->events.back();
  EXPECT_EQ(std::get<int>(pushed.params->at("Dx")), 2);
  EXPECT_EQ(std::get<int>(pushed.params->at("Dy")), 2);

  // Not again within the minute.
  Seconds(30.0f);
  EXPECT_EQ(hits.load(), 1);
}

TEST_F(ServicesServerClockTest, WithTheDefaultModeNoRequestIsMadeAndTheDeviceClockCounts) {
  // The URL points at the running server, so a request made in spite of the mode would show up in
  // hits.
  Store("http://127.0.0.1:" + std::to_string(port) + "/clock", Tarsk::TimeCheckType::AllOffline);
  BuildGame(DeviceConfig());
  Settle();
  EXPECT_EQ(recorder->CountOf(Service::UPDATE_TIME_SERVER), 1);
  EXPECT_FALSE(services->TimeServer()->IsHaveTimeNow());
  // 61 s passes the second refresh at 60 s and stays well short of a third at 120 s.
  Seconds(61.0f);
  EXPECT_EQ(recorder->CountOf(Service::UPDATE_TIME_SERVER), 2) << "every 60 s";
  EXPECT_EQ(hits.load(), 0);
}

TEST_F(ServicesServerClockTest, WithoutAStoredUrlTheHelpersClockPathIsUsed) {
  // Only the mode is stored, and AllOffline keeps the test from asking the fallback address.
  Store("", Tarsk::TimeCheckType::AllOffline);
  engine::Log::ClearRecent();
  BuildGame(DeviceConfig());
  auto* time = dynamic_cast<Tarsk::TimeServerModule*>(services->TimeServer().get());
  ASSERT_TRUE(time);
  EXPECT_EQ(time->serverURL(), "http://127.0.0.1:8765/helper/get_time_utc");
}

}  // namespace
