// The server clock against a real server on loopback, in a fixed time zone (UTC+2).
#include "services/time_server_module.hpp"

#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "framework/utils/json_text_module.hpp"
#include "platform/backend/headless_backend.hpp"
#include "platform/log/log.hpp"
#include "services/main_thread_dispatcher.hpp"

namespace {

using Tarsk::DateTime;
using Tarsk::TimeCheckType;
using Tarsk::TimeServerModule;
using namespace std::chrono_literals;

// 1970-01-01 00:00:00 in ticks, and two hours.
constexpr std::int64_t kEpoch = 621'355'968'000'000'000;
constexpr std::int64_t kTwoHours = 2LL * 3600 * 10'000'000;

// Sets TZ for as long as the object lives, then puts the old state back. TZ belongs to the whole
// process, so two of these must be destroyed in reverse order of creation.
class FixedZone {
 public:
  explicit FixedZone(const char* tz) {
    if (const char* old = getenv("TZ")) m_Old = old;
    setenv("TZ", tz, 1);
    // Makes the C library read the changed TZ; the destructor does the same after restoring it.
    tzset();
  }
  ~FixedZone() {
    if (m_Old)
      setenv("TZ", m_Old->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  // Empty when TZ was not set at all, so the destructor unsets it again instead of leaving an
  // empty value.
  std::optional<std::string> m_Old;
};

// Answers the clock path with whatever body the test sets; counts requests.
class ClockServer {
 public:
  ClockServer() {
    server.Get("/helper/get_time_utc", [this](const httplib::Request&, httplib::Response& res) {
      // Counted before the wait, so a request that is being held already shows in hits.
      ++hits;
      std::unique_lock lock(m_Mutex);
      // Holds the answer until Release, or for 3 s at most, so a forgotten Release delays a test
      // but cannot hang it.
      m_Gate.wait_for(lock, 3s, [this] { return !hold; });
      res.status = status;
      res.set_content(body, "text/plain");
    });
    // One request per connection, so stopping never waits on a kept-alive one.
    server.set_keep_alive_max_count(1);
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~ClockServer() {
    // A handler still waiting at the gate would keep stop and join waiting with it, so the gate
    // opens first.
    Release();
    server.stop();
    thread.join();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port); }
  void Release() {
    // The flag changes under the mutex so that a handler between checking it and going to sleep
    // cannot miss the notification.
    std::lock_guard lock(m_Mutex);
    hold = false;
    m_Gate.notify_all();
  }
  httplib::Server server;
  int port = 0;
  std::thread thread;
  std::atomic<int> hits{0};
  // A test sets body, status and hold while no request is running; the handler reads them on the
  // server's thread.
  std::string body = "0";
  int status = 200;
  bool hold = false;

 private:
  std::mutex m_Mutex;
  std::condition_variable m_Gate;
};

// Adds nothing to the base behaviour. It is the scene component handed to the module for automatic
// requests; the other tests pass null in its place.
class Runner : public engine::Behaviour {
  ENGINE_COMPONENT(Runner)
};

class TimeServerTest : public ::testing::Test {
 protected:
  // POSIX zone strings count westward, so "EET-2" means two hours ahead of UTC: 00:00 UTC is 02:00
  // here.
  TimeServerTest() : zone("EET-2") {
    engine::Log::SetConsoleEcho(false);
    engine::Log::SetFilter(engine::LogType::Log);
    engine::Log::ClearRecent();
    Tarsk::MainThreadDispatcher::Reset();
    Tarsk::MainThreadDispatcher::SetMainThread();
    // The client hands its actions to the main-thread queue, so answers arrive only when a test
    // calls RunPending, as WaitFor does.
    http = std::make_shared<engine::net::HttpClient>(
        [](std::function<void()> a) { Tarsk::MainThreadDispatcher::Post(std::move(a)); });
    // The device clock: 2026-03-01 08:00:00 UTC.
    deviceMicros = (1772323200LL + 8 * 3600) * 1'000'000;
  }
  ~TimeServerTest() override { Tarsk::MainThreadDispatcher::Reset(); }

  // The module gets a clock that reads deviceMicros through the fixture at each call, so it must
  // not outlive the fixture. Without a runner it serves single requests only.
  std::unique_ptr<TimeServerModule> Make(const std::string& base, TimeCheckType mode) {
    auto m = std::make_unique<TimeServerModule>(nullptr, std::make_shared<Tarsk::JsonTextModule>(), http,
                                                base, [this] { return deviceMicros; });
    m->SetCheckType(mode);
    return m;
  }
  // Drains the main-thread queue until `done` holds (real time, the network is real).
  bool WaitFor(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      // Callbacks run here, on the test's own thread, so the locals they capture need no lock.
      Tarsk::MainThreadDispatcher::RunPending();
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  FixedZone zone;
  std::shared_ptr<engine::net::HttpClient> http;
  std::int64_t deviceMicros = 0;
};

TEST_F(TimeServerTest, TheDefaultUrlIsTheHelpersClockPath) {
  auto m = Make("http://helper.example:8765", TimeCheckType::AllOffline);
  EXPECT_EQ(m->serverURL(), "http://helper.example:8765/helper/get_time_utc");
  // The given address replaces the whole URL; the clock path is added only to the base passed at
  // construction.
  m->SetServerURL("http://other:1/t");
  EXPECT_EQ(m->serverURL(), "http://other:1/t");
  EXPECT_TRUE(engine::Log::RecentContains("Set server url: http://other:1/t"));
}

TEST_F(TimeServerTest, ServerAnswersBecomeNow) {
  ClockServer server;
  struct Case {
    const char* body;
    std::int64_t utcTicks;
  } cases[] = {
      {"0", kEpoch},
      {"86400", kEpoch + 86400LL * 10'000'000},
      {" 1772323200\n", kEpoch + 1772323200LL * 10'000'000},  // 2026-03-01 00:00:00
      {"-86400", kEpoch - 86400LL * 10'000'000},
  };
  for (const Case& c : cases) {
    server.body = c.body;
    // A fresh module for each case, so a time kept from the case before cannot make IsHaveTimeNow
    // true.
    auto m = Make(server.Base(), TimeCheckType::AllOnline);
    // Empty means not answered yet, which a plain bool could not tell from a false answer.
    std::optional<bool> answer;
    m->RequestTimeNow([&](bool ok) { answer = ok; });
    ASSERT_TRUE(WaitFor([&] { return answer.has_value(); })) << c.body;
    EXPECT_TRUE(*answer) << c.body;
    EXPECT_TRUE(m->IsHaveTimeNow());
    EXPECT_EQ(m->GetTimeNow().ticks, c.utcTicks) << c.body;
    EXPECT_EQ(m->GetTimeNow().kind, DateTime::Kind::Utc);
    // For "86400" UTC is 1970-01-02 00:00, and the local value is 72,000,000,000 ticks more, 02:00
    // the same day.
    EXPECT_EQ(m->GetTimeNowToLocal().ticks, c.utcTicks + kTwoHours) << c.body;
    EXPECT_EQ(m->GetTimeNowToLocal().kind, DateTime::Kind::Local);
  }
  EXPECT_TRUE(engine::Log::RecentContains("Time Server now:1970-01-02 00:00:00"));
  EXPECT_TRUE(engine::Log::RecentContains("Time Server to Local now:1970-01-02 02:00:00"));
}

TEST_F(TimeServerTest, WhatIsNotAWholeNumberIsAFailure) {
  ClockServer server;
  for (const char* body :
       {"{\"time\":1772323200}", "1772323200 UTC", "12.5", "", "99999999999999999999", "0x10"}) {
    // The request itself succeeds with status 200, so each failure comes from the text: JSON,
    // trailing words, a fraction, nothing, 20 digits that overflow 64 bits, and hexadecimal.
    server.body = body;
    engine::Log::ClearRecent();
    auto m = Make(server.Base(), TimeCheckType::AllOnline);
    std::optional<bool> answer;
    m->RequestTimeNow([&](bool ok) { answer = ok; });
    ASSERT_TRUE(WaitFor([&] { return answer.has_value(); })) << body;
    EXPECT_FALSE(*answer) << body;
    EXPECT_FALSE(m->IsHaveTimeNow());
    EXPECT_TRUE(engine::Log::RecentContains("error to long")) << body;
  }
}

TEST_F(TimeServerTest, ParsesLikeAWholeNumberOfSeconds) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> value;
  } cases[] = {{"0", 0},
               {"+12", 12},
               {"-12", -12},
               {"\t 42 \r\n", 42},
               {"9223372036854775807", INT64_MAX},
               {"-9223372036854775808", INT64_MIN},
               {"9223372036854775808", std::nullopt},
               {"4 2", std::nullopt},
               {"-", std::nullopt},
               {"", std::nullopt},
               {"1e5", std::nullopt},
               {"[1]", std::nullopt}};
  // White space is accepted around the number but not inside it, and a sign needs a digit after
  // it. Both 64-bit limits parse, while one above the maximum gives no value instead of being
  // clamped to it.
  for (const Case& c : cases) EXPECT_EQ(TimeServerModule::ParseUnixSeconds(c.text), c.value) << c.text;
}

// What each mode tells the caller, for an answer and for a server that is down.
TEST_F(TimeServerTest, CheckModes) {
  ClockServer server;
  server.body = "86400";
  // Nothing is expected to listen on port 1, so the connection is refused at once rather than
  // timing out.
  const std::string down = "http://127.0.0.1:1";
  struct Case {
    TimeCheckType mode;
    bool serverUp;
    // AllOffline answers true without asking. AllOnline passes the server's failure on as false.
    // Mix asks first but still answers true when the server is down, leaving the device clock in
    // use.
    bool expected;
    int hits;
  } cases[] = {
      {TimeCheckType::AllOffline, true, true, 0}, {TimeCheckType::AllOffline, false, true, 0},
      {TimeCheckType::AllOnline, true, true, 1},  {TimeCheckType::AllOnline, false, false, 0},
      {TimeCheckType::Mix, true, true, 1},        {TimeCheckType::Mix, false, true, 0},
  };
  for (const Case& c : cases) {
    // All cases share one server, so its count starts again for each.
    server.hits = 0;
    auto m = Make(c.serverUp ? server.Base() : down, c.mode);
    std::optional<bool> answer;
    m->RequestTimeNow([&](bool ok) { answer = ok; });
    ASSERT_TRUE(WaitFor([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, c.expected) << static_cast<int>(c.mode) << " up=" << c.serverUp;
    EXPECT_EQ(server.hits.load(), c.hits) << static_cast<int>(c.mode);
    EXPECT_EQ(m->IsHaveTimeNow(), c.serverUp && c.mode != TimeCheckType::AllOffline);
    if (!m->IsHaveTimeNow()) {
      // The device clock: 2026-03-01 08:00:00 UTC, 10:00 here.
      EXPECT_EQ(m->GetTimeNow().ticks, kEpoch + (1772323200LL + 8 * 3600) * 10'000'000);
      EXPECT_EQ(m->GetTimeNowToLocal().ticks, kEpoch + (1772323200LL + 10 * 3600) * 10'000'000);
    }
  }
}

TEST_F(TimeServerTest, ARequestAskedWhileOneRunsIsDropped) {
  ClockServer server;
  server.body = "86400";
  // Set before the first request, so that one is certain to be still running when the second is
  // made.
  server.hold = true;
  auto m = Make(server.Base(), TimeCheckType::AllOnline);
  int first = 0, second = 0;
  m->RequestTimeNow([&](bool) { ++first; });
  EXPECT_TRUE(m->IsRequesting());
  m->RequestTimeNow([&](bool) { ++second; });
  server.Release();
  ASSERT_TRUE(WaitFor([&] { return first == 1; }));
  // Gives a wrongly sent second request real time to be answered before the counts are checked.
  std::this_thread::sleep_for(50ms);
  Tarsk::MainThreadDispatcher::RunPending();
  EXPECT_EQ(second, 0);
  EXPECT_EQ(server.hits.load(), 1);
  EXPECT_FALSE(m->IsRequesting());
  // Once it has ended, the next request goes out.
  m->RequestTimeNow([&](bool) { ++second; });
  ASSERT_TRUE(WaitFor([&] { return second == 1; }));
}

TEST_F(TimeServerTest, ADestroyedModuleHearsNothing) {
  ClockServer server;
  server.hold = true;
  int answers = 0;
  {
    auto m = Make(server.Base(), TimeCheckType::AllOnline);
    m->RequestTimeNow([&](bool) { ++answers; });
  }
  server.Release();
  // Long enough for the released answer to travel back and be posted, so that zero answers means
  // it was dropped and not merely late.
  std::this_thread::sleep_for(100ms);
  Tarsk::MainThreadDispatcher::RunPending();
  EXPECT_EQ(answers, 0);
}

// The automatic refresh: one frame after the call, then every interval from the start of
// the previous request.
TEST_F(TimeServerTest, AutomaticRequestsComeOnTheInterval) {
  engine::HeadlessBackend backend(engine::HeadlessBackend::Options{1080, 1920, 0.1f});
  engine::Scene& scene = backend.scene();
  scene.BeginBuild();
  auto* runner = scene.CreateGameObject("Runner")->AddComponent<Runner>();
  scene.EndBuild();
  backend.StepFrame();
  // Declared after the backend, so the module is destroyed before the runner it uses. No check
  // type is set, and the answers must still be true although the address has no server.
  auto m = std::make_unique<TimeServerModule>(runner, nullptr, http, "http://127.0.0.1:1",
                                              [this] { return deviceMicros; });
  int calls = 0;
  m->RequestTimeAuto(60.0f, [&](bool ok) { calls += ok; });
  EXPECT_EQ(calls, 0);
  backend.StepFrame();
  EXPECT_EQ(calls, 1);
  // The first request went out in the frame above, so the next is due 60 s after it. 59 s is too
  // early, 59 + 1.1 = 60.1 s is past it, and 60 s more gives 120.1 s, just past the third at 120
  // s.
  backend.StepSeconds(59.0f);
  EXPECT_EQ(calls, 1);
  backend.StepSeconds(1.1f);
  EXPECT_EQ(calls, 2);
  backend.StepSeconds(60.0f);
  EXPECT_EQ(calls, 3);
}

}  // namespace
