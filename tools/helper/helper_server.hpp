#pragma once

// HelperServer: the helper's sockets.
//
// Model. cpp-httplib accepts connections on one thread and answers them on a pool of
// workers; each request is turned into a HelperRequest and answered by HelperApi, which owns
// every rule. The server adds only what belongs to the wire: a cap on body sizes, read and
// write timeouts, and one log line per request.
//
// Never: it binds to 127.0.0.1 unless told otherwise; it never logs a query string (a gift
// code in a log is a code anyone can redeem) nor a body (pastes carry player data).

#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>

#include "helper_api.hpp"

namespace httplib {
class Server;
}

namespace skarrow::helper {

class HelperServer {
 public:
  struct Options {
    std::string bindAddress = "127.0.0.1";
    int port = 8765;  // 0: any free port
    std::size_t maxBodyBytes = 1024 * 1024;
    int readTimeoutSeconds = 5;
    int writeTimeoutSeconds = 5;
    // An idle kept-alive connection holds a worker; it is let go soon.
    int keepAliveSeconds = 2;
    // 0: four per processor, at least 16.
    std::size_t workers = 0;
  };

  // `log` (may be null) gets one line per request; the server writes it under its own lock.
  HelperServer(HelperApi& api, Options options, std::ostream* log);
  ~HelperServer();
  HelperServer(const HelperServer&) = delete;
  HelperServer& operator=(const HelperServer&) = delete;

  // The port bound, or -1 when the address cannot be bound.
  int Bind();
  // Serves until Stop(); returns false when it could not serve.
  bool Listen();
  // From any thread; Listen() returns once the requests in hand are answered.
  void Stop();
  void WaitUntilReady();

 private:
  HelperApi& m_Api;
  Options m_Options;
  std::ostream* m_Log;
  std::mutex m_LogMutex;
  std::unique_ptr<httplib::Server> m_Server;
};

}  // namespace skarrow::helper
