// The region table and the location lookup against the helper's geolocation answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "framework/utils/json_text_module.hpp"
#include "helper_api.hpp"
#include "helper_server.hpp"
#include "helper_store.hpp"
#include "platform/app/application.hpp"
#include "platform/log/log.hpp"
#include "services/country_region_db.hpp"
#include "services/main_thread_dispatcher.hpp"
#include "services/user_location_ip.hpp"

namespace {

using Tarsk::CountryRegionDB;
using Tarsk::UserLocationIP;
using namespace std::chrono_literals;

// Order is checked along with size because RegionOf takes the first region that holds a code.
// Moving a region could change the answer for a country listed in two of them.
TEST(CountryRegionDB, EightRegionsInOrderWithTheirSizes) {
  const std::pair<const char*, std::size_t> expected[] = {
      {"gdpr", 29}, {"europe", 43},        {"oceania", 15},       {"africa", 53},
      {"asia", 37}, {"north america", 30}, {"south america", 15}, {"middle east", 13}};
  auto regions = CountryRegionDB::Regions();
  // The loop indexes all eight entries, so a shorter table must end the test here.
  ASSERT_EQ(regions.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(regions[i].name, expected[i].first);
    EXPECT_EQ(regions[i].countries.size(), expected[i].second) << expected[i].first;
  }
  EXPECT_EQ(regions[0].countries.front().code, "ch");
  EXPECT_EQ(regions[0].countries.back().name, "united kingdom");
  EXPECT_EQ(regions[7].countries.back().code, "sa");
}

// DE, de and De agree, so letter case is ignored. The whole code has to match, as deu finds
// nothing, and an unknown or empty code gives an empty string.
TEST(CountryRegionDB, TheFirstRegionHoldingTheCodeWins) {
  struct Case {
    const char* code;
    const char* region;
  } cases[] = {{"DE", "gdpr"},
               {"de", "gdpr"},
               {"De", "gdpr"},
               {"NO", "europe"},
               {"NA", "oceania"},
               {"GD", "north america"},
               {"AM", "europe"},
               {"ge", "europe"},
               {"py", "south america"},
               {"ae", "middle east"},
               {"jp", "asia"},
               {"za", "africa"},
               {"nz", "oceania"},
               {"us", "north america"},
               {"xx", ""},
               {"", ""},
               {"deu", ""}};
  for (const Case& c : cases) EXPECT_EQ(CountryRegionDB::RegionOf(c.code), c.region) << c.code;
}

TEST(UserLocationIP, RegionAndGdprFromTheKnownCountry) {
  // SetInfo supplies the answer directly, so no request is made and the JSON module, client and
  // address can stay empty.
  UserLocationIP location(nullptr, nullptr, "");
  EXPECT_EQ(location.GetRegion(), "");
  location.SetInfo({"1.2.3.4", "DE", "Germany", "Europe"});
  EXPECT_EQ(location.GetRegion(), "gdpr");
  // The environment is shared by the whole process, so it is set explicitly before each check and
  // left at Device for the tests that follow.
  engine::Application::set_environment(engine::Environment::Device);
  EXPECT_TRUE(location.IsRegionGDPR());
  location.SetInfo({"1.2.3.4", "ZZ", "Nowhere", ""});
  EXPECT_FALSE(location.IsRegionGDPR());
  engine::Application::set_environment(engine::Environment::Development);
  EXPECT_TRUE(location.IsRegionGDPR()) << "development counts as a consent region";
  engine::Application::set_environment(engine::Environment::Device);
}

// The client hands its callbacks to MainThreadDispatcher, so they run when Ask() calls
// RunPending() on the test's own thread.
class LocationLookupTest : public ::testing::Test {
 protected:
  LocationLookupTest() {
    engine::Log::SetConsoleEcho(false);
    engine::Log::SetFilter(engine::LogType::Log);
    // The dispatcher is prepared before the client exists, because the client posts to it. The
    // destructor goes the opposite way and drops the client first.
    Tarsk::MainThreadDispatcher::Reset();
    Tarsk::MainThreadDispatcher::SetMainThread();
    http = std::make_shared<engine::net::HttpClient>(
        [](std::function<void()> a) { Tarsk::MainThreadDispatcher::Post(std::move(a)); });
  }
  ~LocationLookupTest() override {
    http.reset();
    Tarsk::MainThreadDispatcher::Reset();
  }
  // Runs pending callbacks until the answer arrives or five seconds pass. A timeout returns false
  // like a failed lookup, but it also fails the expectation on has_value().
  bool Ask(UserLocationIP& location) {
    // Empty means no answer yet, while false means the lookup failed; the loop needs that
    // difference to know when to stop.
    std::optional<bool> answer;
    location.RequestInfo([&](bool ok) { answer = ok; });
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (!answer && std::chrono::steady_clock::now() < end) {
      Tarsk::MainThreadDispatcher::RunPending();
      std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(answer.has_value());
    return answer.value_or(false);
  }
  std::shared_ptr<engine::net::HttpClient> http;
};

// The whole chain on one machine: the helper's address table says loopback is in Germany.
TEST_F(LocationLookupTest, TheHelpersAnswerFillsTheInfo) {
  // The process id keeps test programs running at the same time from sharing a database.
  const auto dir = std::filesystem::temp_directory_path() / ("location-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto store = skarrow::helper::HelperStore::Open((dir / "h.db").string(), nullptr);
  ASSERT_TRUE(store->AddGeoRange(0x7F000000u, 0x7FFFFFFFu, {"DE", "Germany", "Europe"}, nullptr));
  skarrow::helper::HelperApi api(*store, {});
  skarrow::helper::HelperServer::Options o;
  // Port 0 lets the system pick a free port. Bind() returns the real number, which the URL below
  // needs.
  o.port = 0;
  skarrow::helper::HelperServer server(api, o, nullptr);
  const int port = server.Bind();
  // Listen() blocks while it serves, so it gets its own thread, and the test waits for readiness
  // before it sends a request.
  std::thread serving([&] { server.Listen(); });
  server.WaitUntilReady();

  UserLocationIP location(std::make_shared<Tarsk::JsonTextModule>(), http,
                          "http://127.0.0.1:" + std::to_string(port) + "/helper/geo");
  EXPECT_FALSE(location.IsHasInfo());
  EXPECT_TRUE(Ask(location));
  EXPECT_TRUE(location.IsHasInfo());
  EXPECT_EQ(location.GetAddressInfo(), "127.0.0.1");
  EXPECT_EQ(location.GetCountryCode(), "DE");
  EXPECT_EQ(location.GetCountryName(), "Germany");
  EXPECT_EQ(location.GetRegion(), "gdpr");

  // Stop() lets Listen() return so that join() can finish. The thread must be joined before it is
  // destroyed, or the program would terminate.
  server.Stop();
  serving.join();
  std::filesystem::remove_all(dir);

  // The helper is gone: the lookup fails and what was known stays.
  engine::Log::ClearRecent();
  EXPECT_FALSE(Ask(location));
  EXPECT_EQ(location.GetCountryCode(), "DE");
  // The log was cleared just before the second lookup, so this line must come from that attempt.
  EXPECT_TRUE(engine::Log::RecentContains("Error get location info: "));
}

}  // namespace
