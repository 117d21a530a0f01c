#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "helper_store.hpp"
#include "rate_limiter.hpp"

namespace skarrow::helper {

struct HelperRequest {
  std::string method;  // "GET", "POST", ...
  std::string path;    // without the query
  // Query values, and the fields of a form body, decoded.
  std::multimap<std::string, std::string> params;
  std::string remoteAddr;
};

struct HelperReply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  // Seconds, for a 429.
  std::optional<int> retryAfter;
};

// What the helper answers, apart from the sockets: the game's clock, its gift codes, the
// support pastes and the address table. Thread-safe; every answer is decided here, so the
// same rules hold however the request arrived.
class HelperApi {
 public:
  struct Options {
    // Gift-code checks per client address per window.
    int checksPerWindow = 30;
    double checkWindowSeconds = 60.0;
    // When not empty, a paste must carry this developer key.
    std::string pasteKey;
    std::size_t maxPasteBytes = 512 * 1024;
  };
  using UnixClock = std::function<std::int64_t()>;
  using SteadyClock = std::function<double()>;

  static constexpr std::size_t kMaxCodeLength = 64;

  // Null clocks read the system's.
  HelperApi(HelperStore& store, Options options, UnixClock unixNow = nullptr,
            SteadyClock steadyNow = nullptr);

  HelperReply Handle(const HelperRequest& request);

 private:
  HelperReply Time();
  HelperReply CheckGiftCode(const HelperRequest& request);
  HelperReply UseGiftCode(const HelperRequest& request);
  HelperReply Paste(const HelperRequest& request);
  HelperReply Geo(const HelperRequest& request);
  static std::optional<std::string> Param(const HelperRequest& request, const std::string& name);

  HelperStore& m_Store;
  Options m_Options;
  UnixClock m_UnixNow;
  SteadyClock m_SteadyNow;
  RateLimiter m_CheckLimiter;
};

}  // namespace skarrow::helper
