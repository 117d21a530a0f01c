// skarrow-helper: the game's helper server and its operator's command line.
#include <openssl/rand.h>
#include <pthread.h>
#include <signal.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "helper_api.hpp"
#include "helper_server.hpp"
#include "helper_store.hpp"

namespace {

using skarrow::helper::HelperApi;
using skarrow::helper::HelperServer;
using skarrow::helper::HelperStore;

// Exit statuses: 2 for a command line or ranges file that cannot be used, 1 when the work itself
// fails. Scripts can tell the two apart.
constexpr int kBadArguments = 2;
constexpr int kFailure = 1;

// Whole seconds, the unit of createdAt and expiresAt in the store.
std::int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Formats in UTC whatever the machine's time zone, so 86400 gives "1970-01-02 00:00:00". gmtime_r
// fills the caller's tm rather than a shared static one.
std::string UtcText(std::int64_t unix) {
  const std::time_t t = static_cast<std::time_t>(unix);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  return text;
}

// "YYYY-MM-DD": the code grants through the whole of that day (UTC).
std::optional<std::int64_t> EndOfDay(const std::string& date) {
  // Zeroed because strptime fills in only the date fields; the hours, minutes and seconds must
  // stay 0 for timegm to give midnight.
  std::tm tm{};
  const char* end = strptime(date.c_str(), "%Y-%m-%d", &tm);
  // strptime takes months and days without a leading zero, so the length check is what refuses
  // "2027-3-1"; the end check refuses text left over after the date.
  if (!end || *end != '\0' || date.size() != 10) return std::nullopt;
  // Kept aside because timegm writes its normalised date back into tm, and the check below
  // compares the two.
  const int month = tm.tm_mon, day = tm.tm_mday;
  const std::time_t start = timegm(&tm);
  // timegm normalises 2027-02-30 into March; such a date is refused.
  if (tm.tm_mon != month || tm.tm_mday != day) return std::nullopt;
  // The result is the first second that no longer grants: "2027-03-01" becomes 2027-03-02
  // 00:00:00, which is also what the list command prints as the expiry.
  return static_cast<std::int64_t>(start) + 24 * 3600;
}

// 12 symbols from 32 that cannot be mistaken for one another (no 0/O, 1/I).
std::optional<std::string> RandomCode() {
  static constexpr char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  unsigned char bytes[12];
  if (RAND_bytes(bytes, sizeof bytes) != 1) return std::nullopt;
  std::string code;
  // The mask keeps the low five bits, an index from 0 to 31. As 256 is a multiple of 32, each
  // symbol is equally likely; a byte of 42 gives index 10, the letter L. The alphabet must keep
  // exactly 32 symbols for this to hold.
  for (unsigned char b : bytes) code += kAlphabet[b & 31];
  return code;
}

// Prints the reason itself, so callers only test for null and return kFailure.
std::unique_ptr<HelperStore> OpenStore(const std::string& path) {
  std::string error;
  auto store = HelperStore::Open(path, &error);
  if (!store) std::cerr << "skarrow-helper: " << error << "\n";
  return store;
}

// Runs the server until a signal stops it or Listen ends by itself. The store, api and server are
// locals declared in that order, so they are destroyed in reverse and each outlives what was built
// on it.
int Serve(const std::string& db, const std::string& bind, int port, int checkLimit) {
  auto store = OpenStore(db);
  if (!store) return kFailure;

  // The signals are taken by one thread that stops the server; every other thread (the
  // server's workers included) is made with them blocked.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  HelperApi::Options apiOptions;
  apiOptions.checksPerWindow = checkLimit;
  // The paste key is read from the environment, so it never shows in a process list.
  if (const char* key = std::getenv("SKARROW_HELPER_PASTE_KEY")) apiOptions.pasteKey = key;
  HelperApi api(*store, apiOptions);
  HelperServer::Options serverOptions;
  serverOptions.bindAddress = bind;
  serverOptions.port = port;
  HelperServer server(api, serverOptions, &std::cout);
  // Binding is apart from listening so that a port in use is reported before the waiter thread
  // exists; returning early with that thread unjoined would end the process. The port printed
  // below is the bound one, which matters when --port is 0.
  const int bound = server.Bind();
  if (bound < 0) {
    std::cerr << "skarrow-helper: cannot listen on " << bind << ":" << port << "\n";
    return kFailure;
  }
  std::cout << "skarrow-helper listening on " << bind << ":" << bound << std::endl;

  std::thread waiter([&] {
    int signal = 0;
    // sigwait needs these signals blocked in the calling thread; the waiter inherits that mask
    // from the thread that creates it. The name printed next is SIGTERM also when Listen ended by
    // itself, since that is the signal used to wake the waiter.
    sigwait(&signals, &signal);
    std::cout << "skarrow-helper: stopping (" << (signal == SIGINT ? "SIGINT" : "SIGTERM") << ")"
              << std::endl;
    server.Stop();
  });
  const bool served = server.Listen();
  // Listen ends on a signal; when it ended by itself, the waiter is woken the same way.
  pthread_kill(waiter.native_handle(), SIGTERM);
  // The waiter uses `signals` and `server` by reference, so it must finish before they go out of
  // scope.
  waiter.join();
  std::cout << "skarrow-helper: stopped" << std::endl;
  return served ? 0 : kFailure;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"skarrow-helper: server time, gift codes, support pastes and a geolocation table for Skarrow"};
  app.require_subcommand(1);

  // Shared by the subcommands as the target of --db. Exactly one subcommand runs per call, so they
  // do not overwrite one another; `code` is shared in the same way by add and revoke.
  std::string db;
  std::string bind = "127.0.0.1";
  int port = 8765;
  int checkLimit = 30;
  CLI::App* serve = app.add_subcommand("serve", "answer the game's requests");
  serve->add_option("--db", db, "the SQLite database file (made when missing)")->required();
  serve->add_option("--port", port, "TCP port; 0 picks a free one")->check(CLI::Range(0, 65535));
  serve->add_option("--bind", bind, "address to listen on")->capture_default_str();
  serve->add_option("--check-limit", checkLimit, "gift-code checks per client address per minute")
      ->check(CLI::Range(1, 100000))
      ->capture_default_str();

  CLI::App* codes = app.add_subcommand("codes", "manage gift codes");
  codes->require_subcommand(1);
  std::string code;
  // Optional, so that an option not given can be told from one that was; the kind is chosen from
  // which of them holds a value.
  std::optional<std::int64_t> gold, skipLevel, gamedata;
  std::int64_t uses = 1;
  std::string expires;
  CLI::App* add =
      codes->add_subcommand("add", "add a gift code (a random one is printed when --code is not given)");
  add->add_option("--db", db, "the SQLite database file")->required();
  add->add_option("--code", code, "the code, 4 to 64 of A-Z 0-9 - _ (kept upper-case)");
  auto* goldOpt = add->add_option("--gold", gold, "grants this much gold")->check(CLI::Range(1, 1000000000));
  auto* skipOpt =
      add->add_option("--skip-level", skipLevel, "skips this many levels")->check(CLI::Range(1, 100000));
  auto* dataOpt =
      add->add_option("--gamedata", gamedata, "grants this much gold and asks for a support upload")
          ->check(CLI::Range(1, 1000000000));
  // With the next line this covers all three pairs, so at most one grant can be given. That at
  // least one is given is checked after parsing.
  goldOpt->excludes(skipOpt)->excludes(dataOpt);
  skipOpt->excludes(dataOpt);
  add->add_option("--uses", uses, "how many times it may be redeemed")->check(CLI::Range(1, 100000000));
  add->add_option("--expires", expires, "last day it grants, YYYY-MM-DD (UTC)");

  CLI::App* list = codes->add_subcommand("list", "list gift codes");
  list->add_option("--db", db, "the SQLite database file")->required();
  CLI::App* revoke = codes->add_subcommand("revoke", "stop a gift code from granting");
  revoke->add_option("--db", db, "the SQLite database file")->required();
  revoke->add_option("CODE", code, "the code")->required();

  std::int64_t pasteId = 0;
  CLI::App* pastes = app.add_subcommand("pastes", "read support uploads");
  pastes->require_subcommand(1);
  CLI::App* pastesList = pastes->add_subcommand("list", "list uploads");
  pastesList->add_option("--db", db, "the SQLite database file")->required();
  CLI::App* pastesShow = pastes->add_subcommand("show", "print one upload");
  pastesShow->add_option("--db", db, "the SQLite database file")->required();
  pastesShow->add_option("ID", pasteId, "the upload's id")->required();

  std::string csv;
  CLI::App* geo = app.add_subcommand("geo", "the address table the geolocation answer comes from");
  geo->require_subcommand(1);
  CLI::App* geoLoad =
      geo->add_subcommand("load", "add ranges from a file of lines first,last,code,name,region");
  geoLoad->add_option("--db", db, "the SQLite database file")->required();
  geoLoad->add_option("FILE", csv, "the ranges")->required()->check(CLI::ExistingFile);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // A request for help also arrives as a ParseError; exit prints the text and returns 0 for it.
    // The library's other codes are folded into kBadArguments.
    const int status = app.exit(e);
    return status == 0 ? 0 : kBadArguments;
  }

  if (serve->parsed()) return Serve(db, bind, port, checkLimit);

  if (add->parsed()) {
    if (!gold && !skipLevel && !gamedata) {
      std::cerr << "skarrow-helper: codes add needs one of --gold, --skip-level, --gamedata\n";
      return kBadArguments;
    }
    HelperStore::Code c;
    // A random code skips Normalise and IsValidCode: its 12 symbols are already upper-case and
    // within the allowed set.
    if (code.empty()) {
      auto made = RandomCode();
      if (!made) {
        std::cerr << "skarrow-helper: no random source\n";
        return kFailure;
      }
      c.code = *made;
    } else {
      // Normalised before it is checked, so " ab-12 " is accepted and kept as "AB-12".
      c.code = HelperStore::Normalise(code);
      if (!HelperStore::IsValidCode(c.code)) {
        std::cerr << "skarrow-helper: a code is 4 to 64 of A-Z a-z 0-9 - _\n";
        return kBadArguments;
      }
    }
    c.kind = gold        ? HelperStore::Kind::Gold
             : skipLevel ? HelperStore::Kind::SkipLevel
                         : HelperStore::Kind::GameData;
    // Tests the options in the same order as the kind above; keep the two in step, or an amount
    // could be stored under the wrong kind.
    c.amount = gold ? *gold : skipLevel ? *skipLevel : *gamedata;
    c.usesTotal = uses;
    if (!expires.empty()) {
      c.expiresAt = EndOfDay(expires);
      if (!c.expiresAt) {
        std::cerr << "skarrow-helper: --expires wants a date YYYY-MM-DD\n";
        return kBadArguments;
      }
    }
    c.createdAt = UnixNow();
    // Opened only once the arguments have passed, because opening creates a missing database file.
    auto store = OpenStore(db);
    if (!store) return kFailure;
    std::string error;
    if (!store->AddCode(c, &error)) {
      std::cerr << "skarrow-helper: " << c.code << ": " << error << "\n";
      return kFailure;
    }
    // Only the code goes to standard output, and errors go to standard error, so a script can
    // capture a random code directly.
    std::cout << c.code << "\n";
    return 0;
  }

  if (list->parsed()) {
    auto store = OpenStore(db);
    if (!store) return kFailure;
    std::cout << std::left << std::setw(24) << "CODE" << std::setw(12) << "KIND" << std::setw(12) << "AMOUNT"
              << std::setw(12) << "USES LEFT" << std::setw(22) << "EXPIRES (UTC)"
              << "STATE\n";
    for (const auto& c : store->ListCodes()) {
      // Joined into one string first, since setw pads only the next item written.
      const std::string usesText = std::to_string(c.usesLeft) + "/" + std::to_string(c.usesTotal);
      // std::left stays in force from the header line, but the width must be set again for each
      // field. A revoked code shows as "revoked" even when its uses have run out, because that
      // test comes first.
      std::cout << std::setw(24) << c.code << std::setw(12) << HelperStore::KindName(c.kind) << std::setw(12)
                << c.amount << std::setw(12) << usesText << std::setw(22)
                << (c.expiresAt ? UtcText(*c.expiresAt) : std::string("never")) << std::setw(0)
                << (c.revoked         ? "revoked"
                    : c.usesLeft == 0 ? "used up"
                                      : "live")
                << "\n";
    }
    return 0;
  }

  if (revoke->parsed()) {
    auto store = OpenStore(db);
    if (!store) return kFailure;
    if (!store->RevokeCode(code)) {
      std::cerr << "skarrow-helper: no such code\n";
      return kFailure;
    }
    // Shows the code in its stored form, so "ab-12" is reported as "AB-12".
    std::cout << "revoked " << HelperStore::Normalise(code) << "\n";
    return 0;
  }

  if (pastesList->parsed()) {
    auto store = OpenStore(db);
    if (!store) return kFailure;
    std::cout << std::left << std::setw(8) << "ID" << std::setw(22) << "RECEIVED (UTC)" << std::setw(18)
              << "FROM" << std::setw(10) << "BYTES"
              << "NAME\n";
    for (const auto& p : store->ListPastes())
      std::cout << std::setw(8) << p.id << std::setw(22) << UtcText(p.receivedAt) << std::setw(18) << p.client
                << std::setw(10) << p.size << p.name << "\n";
    return 0;
  }

  if (pastesShow->parsed()) {
    auto store = OpenStore(db);
    if (!store) return kFailure;
    auto paste = store->GetPaste(pasteId);
    if (!paste) {
      std::cerr << "skarrow-helper: no such paste\n";
      return kFailure;
    }
    // The added newline is not part of the upload, so redirected output ends with one byte more
    // than was stored.
    std::cout << paste->content << "\n";
    return 0;
  }

  if (geoLoad->parsed()) {
    auto store = OpenStore(db);
    if (!store) return kFailure;
    std::string error;
    auto loaded = store->LoadGeoCsv(csv, &error);
    if (!loaded) {
      std::cerr << "skarrow-helper: " << error << "\n";
      // A failed load counts as bad input, hence status 2. A bad line loads nothing, so the file
      // can be corrected and loaded again without doubling ranges.
      return kBadArguments;
    }
    std::cout << "loaded " << *loaded << " ranges\n";
    return 0;
  }
  // Not reached in normal use: require_subcommand at each level makes parse throw when no command
  // is chosen.
  return kBadArguments;
}
