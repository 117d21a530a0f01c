// Requests per second the helper server answers over loopback: the clock, gift-code checks
// (one client, kept-alive connection), and checks from several clients at once.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "helper_api.hpp"
#include "helper_server.hpp"
#include "helper_store.hpp"

namespace {

using skarrow::helper::HelperApi;
using skarrow::helper::HelperServer;
using skarrow::helper::HelperStore;

struct Helper {
  Helper() {
    dir = std::filesystem::temp_directory_path() / ("bench-helper-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    store = HelperStore::Open((dir / "h.db").string(), nullptr);
    HelperStore::Code c;
    c.code = "BENCHCODE";
    c.kind = HelperStore::Kind::Gold;
    c.amount = 1;
    c.usesTotal = 1000000000;
    store->AddCode(c, nullptr);
    HelperApi::Options o;
    o.checksPerWindow = 1000000000;
    api = std::make_unique<HelperApi>(*store, o);
    HelperServer::Options so;
    // Port 0 lets the system pick a free one; Bind returns the number the clients connect to.
    so.port = 0;
    server = std::make_unique<HelperServer>(*api, so, nullptr);
    port = server->Bind();
    // Listen occupies its thread until Stop, so it gets its own, and the constructor waits for
    // readiness before a client can connect.
    thread = std::thread([this] { server->Listen(); });
    server->WaitUntilReady();
  }
  ~Helper() {
    // Stop comes first, because join waits for Listen to return.
    server->Stop();
    thread.join();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  // Declared in dependency order: members are destroyed in reverse, so the server goes before the
  // api it was given, and the api before the store.
  std::unique_ptr<HelperStore> store;
  std::unique_ptr<HelperApi> api;
  std::unique_ptr<HelperServer> server;
  int port = 0;
  std::thread thread;
};

Helper& Shared() {
  // Initialised once even when eight benchmark threads arrive together, so they share one server.
  static Helper helper;
  return helper;
}

void Run(benchmark::State& state, const char* path) {
  httplib::Client client("127.0.0.1", Shared().port);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  for (auto _ : state) {
    auto res = client.Get(path);
    if (!res || res->status != 200) state.SkipWithError("request failed");
  }
  // One item per request, which makes the reported items per second the request rate.
  state.SetItemsProcessed(state.iterations());
}

void BM_HelperTime(benchmark::State& state) { Run(state, "/helper/get_time_utc"); }
void BM_HelperCheckGiftCode(benchmark::State& state) { Run(state, "/helper/check_giftcode?code=BENCHCODE"); }

// Each thread is one client with its own connection.
void BM_HelperCheckGiftCodeClients(benchmark::State& state) {
  Run(state, "/helper/check_giftcode?code=BENCHCODE");
}

}  // namespace

// Wall time, because requests are handled on the server's side and the client thread's CPU time
// would leave that out.
BENCHMARK(BM_HelperTime)->UseRealTime();
BENCHMARK(BM_HelperCheckGiftCode)->UseRealTime();
BENCHMARK(BM_HelperCheckGiftCodeClients)->Threads(8)->UseRealTime();
BENCHMARK_MAIN();
