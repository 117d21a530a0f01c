// The helper answering over real loopback sockets, and the real program's command line.
#include "helper_server.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <thread>

#include "rate_limiter.hpp"
#include "support/helper_process.hpp"

namespace {

using skarrow::helper::HelperApi;
using skarrow::helper::HelperServer;
using skarrow::helper::HelperStore;
using skarrow::helper::RateLimiter;

// A helper server in this process on a free port, with its own database.
struct Running {
  // Builds the chain from the bottom up, since the API takes the store by reference and the server
  // takes the API. The clock handed to the API returns one fixed number, which lets tests compare
  // time replies exactly.
  explicit Running(HelperApi::Options apiOptions = {}, std::int64_t unixNow = 1766620800) {
    // The folder already exists here, because member initialisers run before the constructor body.
    store = HelperStore::Open((dir / "h.db").string(), nullptr);
    api = std::make_unique<HelperApi>(*store, apiOptions, [unixNow] { return unixNow; });
    HelperServer::Options o;
    // Port 0 lets the system pick a free port; Bind returns the one it got.
    o.port = 0;
    o.maxBodyBytes = 64 * 1024;
    server = std::make_unique<HelperServer>(*api, o, &log);
    // Binding happens before the thread starts, so the port is known to this thread without any
    // synchronisation, and the wait below keeps a test from connecting before the server is ready.
    port = server->Bind();
    thread = std::thread([this] { server->Listen(); });
    server->WaitUntilReady();
  }
  // Stop makes Listen return, and only then can join finish; destroying a thread that is still
  // joinable would terminate the process. The members, the store among them, are destroyed after
  // this body, so the folder goes first, which POSIX permits even for open files.
  ~Running() {
    server->Stop();
    thread.join();
    std::filesystem::remove_all(dir);
  }
  httplib::Client Client() const {
    httplib::Client c("127.0.0.1", port);
    c.set_connection_timeout(3);
    c.set_read_timeout(5);
    // The paths below are written already encoded, as the game sends them.
    c.set_url_encode(false);
    return c;
  }
  // A failing ASSERT leaves only this function, not the calling test, which then goes on with the
  // failure recorded.
  void AddCode(const std::string& code, HelperStore::Kind kind, std::int64_t amount, std::int64_t uses) {
    HelperStore::Code c;
    c.code = code;
    c.kind = kind;
    c.amount = amount;
    c.usesTotal = uses;
    ASSERT_TRUE(store->AddCode(c, nullptr));
  }
  // The order of these members matters. They are destroyed in reverse, so the server goes before
  // the log and the API it uses, and the API before its store.
  std::filesystem::path dir = test_support::MakeTempFolder("helper-server");
  std::unique_ptr<HelperStore> store;
  std::unique_ptr<HelperApi> api;
  std::stringstream log;
  std::unique_ptr<HelperServer> server;
  int port = 0;
  std::thread thread;
};

TEST(HelperServer, TimeIsPlainUnixSeconds) {
  Running helper;
  auto res = helper.Client().Get("/helper/get_time_utc");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "1766620800");
  EXPECT_EQ(res->get_header_value("Content-Type"), "text/plain");
}

TEST(HelperServer, CheckRepliesNameWhatTheCodeGrants) {
  Running helper;
  helper.AddCode("GOLD500", HelperStore::Kind::Gold, 500, 1);
  helper.AddCode("SKIPTHREE", HelperStore::Kind::SkipLevel, 3, 1);
  helper.AddCode("SUPPORTDATA", HelperStore::Kind::GameData, 100, 1);
  auto client = helper.Client();
  // The cases run in order and share one database. GOLD500 has a single use, so the first check
  // grants it and the identical second one gets 404. In a query a plus stands for a space, so
  // "+skipthree+" shows that surrounding spaces and letter case do not matter.
  struct Case {
    const char* path;
    int status;
    const char* body;
  } cases[] = {
      {"/helper/check_giftcode?code=GOLD500", 200, R"({"gold":500})"},
      {"/helper/check_giftcode?code=GOLD500", 404, R"({"error":"invalid or expired"})"},
      {"/helper/check_giftcode?code=+skipthree+", 200, R"({"skipLevel":3})"},
      {"/helper/check_giftcode?code=SupportData", 200, R"({"gamedata":100})"},
      {"/helper/check_giftcode?code=NOPE1234", 404, R"({"error":"invalid or expired"})"},
      {"/helper/check_giftcode?code=%27%3B+DROP+TABLE+codes", 404, R"({"error":"invalid or expired"})"},
      {"/helper/check_giftcode", 400, R"({"error":"bad code"})"},
      {"/helper/nothing", 404, R"({"error":"not found"})"},
  };
  for (const Case& c : cases) {
    auto res = client.Get(c.path);
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, c.status) << c.path;
    EXPECT_EQ(res->body, c.body) << c.path;
  }
  // The path exists but the method does not fit, hence 405 and not the 404 of an unknown path.
  auto wrongMethod = client.Post("/helper/check_giftcode?code=GOLD500", "", "text/plain");
  ASSERT_TRUE(wrongMethod);
  EXPECT_EQ(wrongMethod->status, 405);
  EXPECT_EQ(helper.store->ListCodes().size(), 3u) << "the codes table is still there";
}

TEST(HelperServer, UseConfirmsOnlyAGrantedCheck) {
  Running helper;
  helper.AddCode("ONCEONLY", HelperStore::Kind::Gold, 5, 1);
  auto client = helper.Client();
  // Confirming before a check is refused and must not cost anything: the code has one use, and the
  // check that follows is still granted.
  auto early = client.Get("/helper/use_giftcode?code=ONCEONLY");
  ASSERT_TRUE(early);
  EXPECT_EQ(early->status, 404);
  EXPECT_EQ(early->body, R"({"used":false})");
  ASSERT_EQ(client.Get("/helper/check_giftcode?code=ONCEONLY")->status, 200);
  auto use = client.Get("/helper/use_giftcode?code=ONCEONLY");
  EXPECT_EQ(use->status, 200);
  EXPECT_EQ(use->body, R"({"used":true})");
}

TEST(HelperServer, ChecksAreLimitedPerAddress) {
  HelperApi::Options o;
  // All requests come from the loopback address and so share one count. The three guesses fail
  // with 404 but still use up the limit, and the fourth check gets 429.
  o.checksPerWindow = 3;
  Running helper(o);
  auto client = helper.Client();
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(client.Get("/helper/check_giftcode?code=GUESS" + std::to_string(i))->status, 404);
  auto refused = client.Get("/helper/check_giftcode?code=GUESS9");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 429);
  EXPECT_EQ(refused->body, R"({"error":"too many requests"})");
  // The header must hold a whole number of seconds; std::stoi throws if it is missing or not
  // numeric, which fails the test.
  const int retry = std::stoi(refused->get_header_value("Retry-After"));
  EXPECT_GE(retry, 1);
  EXPECT_LE(retry, 60);
  // Other requests are not limited.
  EXPECT_EQ(client.Get("/helper/get_time_utc")->status, 200);
}

// Times are passed in as plain seconds, so the window can be traced without waiting. With limit 2
// and window 60, the hits at 0 and 10 fill the window for "a".
TEST(RateLimiter, AllowsLimitPerWindowAndForgetsOldHits) {
  RateLimiter limiter(2, 60.0);
  EXPECT_TRUE(limiter.Allow("a", 0.0));
  EXPECT_TRUE(limiter.Allow("a", 10.0));
  EXPECT_FALSE(limiter.Allow("a", 20.0));
  EXPECT_TRUE(limiter.Allow("b", 20.0)) << "another address has its own count";
  // The oldest hit, at 0, leaves the window at 60, and 60 - 20 = 40.
  EXPECT_DOUBLE_EQ(limiter.RetryAfter("a", 20.0), 40.0);
  EXPECT_FALSE(limiter.Allow("a", 59.9));
  // This also shows that refused attempts are not counted: the ones at 20 and 59.9 would otherwise
  // still fill the window. Now the hits at 10 and 60 count, so 60.5 is refused and 70, when the
  // hit at 10 leaves, is allowed.
  EXPECT_TRUE(limiter.Allow("a", 60.0)) << "the hit at 0 has left the window";
  EXPECT_FALSE(limiter.Allow("a", 60.5));
  EXPECT_TRUE(limiter.Allow("a", 70.0));
  // Quiet addresses are dropped.
  EXPECT_TRUE(limiter.Allow("c", 500.0));
  // At 500 the hits of "a" and "b" are long out of the window, so "c" is the one address left.
  EXPECT_EQ(limiter.TrackedAddresses(), 1u);
}

TEST(HelperServer, PasteStoresTheSupportForm) {
  HelperApi::Options o;
  o.pasteKey = "0123456789abcdef0123456789abcdef";
  // Two limits apply: this one on the paste text and Running's 64 * 1024 = 65536 bytes on the
  // whole body. The 20000-character record passes both, 40000 breaks only the first, and 100000
  // breaks both.
  o.maxPasteBytes = 30000;
  Running helper(o);
  auto client = helper.Client();
  const std::string record(20000, 'r');  // larger than a library-read form may be
  httplib::Params form{{"api_dev_key", o.pasteKey},
                       {"api_option", "paste"},
                       {"api_paste_code", "\nPlayer Secret: \n" + record},
                       {"api_paste_name", "Debug Data None"},
                       {"api_paste_expire_date", "N"},
                       {"api_user_key", "fedcba9876543210fedcba9876543210"}};
  auto res = client.Post("/helper/paste", form);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200) << res->body;
  // The number is the id of the stored paste, 1 because the database is new; GetPaste below reads
  // it back by that id.
  EXPECT_EQ(res->body, "/helper/paste/1");
  auto stored = helper.store->GetPaste(1);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->info.name, "Debug Data None");
  EXPECT_EQ(stored->content, "\nPlayer Secret: \n" + record);

  httplib::Params wrongKey = form;
  // Each bad form is a copy of the good one with a single field changed, so the status can be
  // traced to that field.
  wrongKey.find("api_dev_key")->second = "nope";
  EXPECT_EQ(client.Post("/helper/paste", wrongKey)->status, 401);
  httplib::Params wrongOption = form;
  wrongOption.find("api_option")->second = "list";
  EXPECT_EQ(client.Post("/helper/paste", wrongOption)->status, 400);
  httplib::Params overPasteCap = form;
  overPasteCap.find("api_paste_code")->second = std::string(40000, 'x');
  EXPECT_EQ(client.Post("/helper/paste", overPasteCap)->status, 413);
  httplib::Params overBodyCap = form;
  overBodyCap.find("api_paste_code")->second = std::string(100000, 'x');
  auto refused = client.Post("/helper/paste", overBodyCap);
  // A server may close the connection before the client has sent an oversized body, and the client
  // then has no response at all. Both outcomes are accepted; the paste count below proves that
  // nothing was stored.
  if (refused) {
    EXPECT_GE(refused->status, 400);
  }
  EXPECT_EQ(helper.store->ListPastes().size(), 1u);

  // The log names each request and its status, never a body or a query.
  const std::string log = helper.log.str();
  EXPECT_NE(log.find("POST /helper/paste 200"), std::string::npos) << log;
  EXPECT_NE(log.find("POST /helper/paste 401"), std::string::npos) << log;
  EXPECT_EQ(log.find("Player Secret"), std::string::npos);
  EXPECT_EQ(log.find(o.pasteKey), std::string::npos);
}

TEST(HelperServer, GeolocationAnswersForTheCallersAddress) {
  Running helper;
  auto client = helper.Client();
  auto unknown = client.Get("/helper/geo");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->status, 404);
  ASSERT_TRUE(helper.store->AddGeoRange(0x7F000000u, 0x7FFFFFFFu, {"DE", "Germany", "Europe"}, nullptr));
  auto known = client.Get("/helper/geo");
  ASSERT_TRUE(known);
  EXPECT_EQ(known->status, 200);
  EXPECT_EQ(known->body,
            R"({"ipAddress":"127.0.0.1","countryCode":"DE","countryName":"Germany","region":"Europe"})");
}

// Many devices redeeming one code at the same moment: each use goes to exactly one of them.
TEST(HelperServer, ManyClientsOneCodeExactlyItsUses) {
  HelperApi::Options o;
  // The 32 clients make 3 checks each, 96 in all from one address, so the limit is raised well out
  // of their way.
  o.checksPerWindow = 100000;
  Running helper(o);
  constexpr int kUses = 7;
  helper.AddCode("LASTFEW", HelperStore::Kind::Gold, 50, kUses);
  constexpr int kClients = 32;
  std::atomic<int> granted{0}, refused{0}, failed{0};
  // Holds the threads back until the last one has been created, so that their checks really
  // overlap.
  std::atomic<bool> go{false};
  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i)
    clients.emplace_back([&] {
      // Each thread has its own client and connection, so the requests do not queue behind one
      // another on the client side.
      auto client = helper.Client();
      while (!go) std::this_thread::yield();
      for (int attempt = 0; attempt < 3; ++attempt) {
        auto res = client.Get("/helper/check_giftcode?code=LASTFEW");
        if (!res)
          ++failed;
        else if (res->status == 200 && res->body == R"({"gold":50})")
          ++granted;
        else if (res->status == 404)
          ++refused;
        else
          ++failed;
      }
    });
  go = true;
  // The counters are read and the captured locals go away only after the threads have ended.
  for (auto& t : clients) t.join();
  EXPECT_EQ(failed.load(), 0);
  EXPECT_EQ(granted.load(), kUses);
  // 96 checks less the 7 granted leaves 89 refusals.
  EXPECT_EQ(refused.load(), kClients * 3 - kUses);
  EXPECT_EQ(helper.store->FindCode("LASTFEW")->usesLeft, 0);
}

// --- The program ---

TEST(HelperProgram, HelpAndBadArguments) {
  auto help = test_support::RunHelper({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("serve"), std::string::npos);
  EXPECT_NE(help.out.find("codes"), std::string::npos);
  // Each entry breaks one rule: no command, an unknown one, a missing database, a port above
  // 65535, no grant, two grants, a negative amount, a day that February does not have, and a space
  // in the code.
  struct Case {
    std::vector<std::string> args;
  } bad[] = {{{}},
             {{"fly"}},
             {{"serve"}},
             {{"serve", "--db", "x.db", "--port", "70000"}},
             {{"codes", "add", "--db", "x.db"}},
             {{"codes", "add", "--db", "x.db", "--gold", "5", "--skip-level", "2"}},
             {{"codes", "add", "--db", "x.db", "--gold", "-5"}},
             {{"codes", "add", "--db", "x.db", "--gold", "5", "--expires", "2027-02-30"}},
             {{"codes", "add", "--db", "x.db", "--gold", "5", "--code", "a b"}}};
  for (const Case& c : bad) {
    auto r = test_support::RunHelper(c.args);
    std::string joined;
    for (auto& a : c.args) joined += a + " ";
    // Status 2 stands for a bad command line; a well-formed command that cannot be carried out
    // ends with 1, as the next test shows.
    EXPECT_EQ(r.status, 2) << joined << r.err;
  }
  // The path is relative to the working directory, so this clears away a database that one of the
  // commands may have created there.
  std::filesystem::remove("x.db");
}

TEST(HelperProgram, CodesAddListRevoke) {
  const auto dir = test_support::MakeTempFolder("helper-cli");
  const std::string db = (dir / "h.db").string();
  auto made = test_support::RunHelper({"codes", "add", "--db", db, "--gold", "500", "--uses", "3"});
  ASSERT_EQ(made.status, 0) << made.err;
  // The new code is the first line of the output.
  const std::string code = made.out.substr(0, made.out.find('\n'));
  EXPECT_GE(code.size(), 10u);
  EXPECT_TRUE(HelperStore::IsValidCode(code)) << code;
  auto named = test_support::RunHelper(
      {"codes", "add", "--db", db, "--code", "summer-sail", "--skip-level", "2", "--expires", "2030-06-30"});
  ASSERT_EQ(named.status, 0) << named.err;
  // The name is turned to upper case, which is why adding "SUMMER-SAIL" next counts as a duplicate
  // and ends with 1.
  EXPECT_EQ(named.out, "SUMMER-SAIL\n");
  EXPECT_EQ(
      test_support::RunHelper({"codes", "add", "--db", db, "--code", "SUMMER-SAIL", "--gold", "1"}).status,
      1);

  auto list = test_support::RunHelper({"codes", "list", "--db", db});
  ASSERT_EQ(list.status, 0);
  EXPECT_NE(list.out.find(code), std::string::npos);
  EXPECT_NE(list.out.find("3/3"), std::string::npos) << list.out;
  // The expiry day is included, so 2030-06-30 is listed as the midnight that ends it.
  EXPECT_NE(list.out.find("2030-07-01 00:00:00"), std::string::npos) << "grants through the last day\n"
                                                                     << list.out;

  EXPECT_EQ(test_support::RunHelper({"codes", "revoke", "--db", db, "summer-sail"}).status, 0);
  EXPECT_EQ(test_support::RunHelper({"codes", "revoke", "--db", db, "NOTACODE"}).status, 1);
  // Revoking does not delete: the code stays in the list with a mark.
  EXPECT_NE(test_support::RunHelper({"codes", "list", "--db", db}).out.find("revoked"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(HelperProgram, ServesUntilSigtermAndLogsWithoutQueries) {
  test_support::HelperProcess helper;
  ASSERT_TRUE(helper.ok()) << helper.Output();
  // A second process writes to the database the server has open, and the check below shows that
  // the running server picks up the new code.
  auto code = test_support::RunHelper({"codes", "add", "--db", helper.db(), "--gold", "500"});
  ASSERT_EQ(code.status, 0);
  const std::string value = code.out.substr(0, code.out.find('\n'));
  httplib::Client client("127.0.0.1", helper.port());
  auto res = client.Get(("/helper/check_giftcode?code=" + value).c_str());
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, R"({"gold":500})");
  EXPECT_EQ(helper.Stop(SIGTERM), 0);
  // Read after the stop, so that the closing message is part of it.
  const std::string out = helper.Output();
  EXPECT_NE(out.find("GET /helper/check_giftcode 200"), std::string::npos) << out;
  EXPECT_EQ(out.find(value), std::string::npos) << "a code in the log can be redeemed by anyone who reads it";
  EXPECT_NE(out.find("stopped"), std::string::npos);
}

TEST(HelperProgram, StopsOnSigint) {
  test_support::HelperProcess helper;
  ASSERT_TRUE(helper.ok());
  // SIGINT is what Ctrl+C in a terminal sends; it has to end the program with status 0 just as
  // SIGTERM does.
  EXPECT_EQ(helper.Stop(SIGINT), 0);
}

}  // namespace
