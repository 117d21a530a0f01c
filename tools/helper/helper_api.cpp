/*
 * Turns one request into one reply, apart from any socket. Handle matches the path and the method,
 * and the handler it picks reads its parameters, applies its limits, asks the store and answers in
 * JSON or plain text. Two clocks are kept apart: the Unix clock dates and expires what the store
 * holds, while the steady one feeds only the rate limiter, so setting the system's time does not
 * disturb the window. A gift code takes two calls: the check already spends a use in the store,
 * and the later use call marks that grant as confirmed.
 */
#include "helper_api.hpp"

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

namespace skarrow::helper {

namespace {

using Json = nlohmann::ordered_json;

// An indent of -1 keeps the body on one line, and the ordered JSON type writes the members in the
// order the handlers list them.
HelperReply JsonReply(int status, const Json& body) {
  HelperReply r;
  r.status = status;
  // Replace, not throw, on bad UTF-8 that came in with the request.
  r.body = body.dump(-1, ' ', false, Json::error_handler_t::replace);
  return r;
}

HelperReply Error(int status, const std::string& text) { return JsonReply(status, Json{{"error", text}}); }

}  // namespace

// The limiter reads m_Options, not the parameter, which has been moved from by then. This needs
// m_Options declared before m_CheckLimiter in the class.
HelperApi::HelperApi(HelperStore& store, Options options, UnixClock unixNow, SteadyClock steadyNow)
    : m_Store(store),
      m_Options(std::move(options)),
      m_UnixNow(std::move(unixNow)),
      m_SteadyNow(std::move(steadyNow)),
      m_CheckLimiter(m_Options.checksPerWindow, m_Options.checkWindowSeconds) {
  // An empty std::function throws when called, so a clock that was not given is filled in here,
  // before a request can arrive.
  if (!m_UnixNow)
    m_UnixNow = [] {
      return std::chrono::duration_cast<std::chrono::seconds>(
                 std::chrono::system_clock::now().time_since_epoch())
          .count();
    };
  if (!m_SteadyNow)
    m_SteadyNow = [] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
}

// Query and form values share one multimap. When a name occurs twice, find may return either
// value, so no handler may count on which one it gets.
std::optional<std::string> HelperApi::Param(const HelperRequest& request, const std::string& name) {
  auto it = request.params.find(name);
  if (it == request.params.end()) return std::nullopt;
  return it->second;
}

HelperReply HelperApi::Handle(const HelperRequest& request) {
  struct Route {
    const char* path;
    const char* method;
    HelperReply (HelperApi::*handler)(const HelperRequest&);
  };
  static const Route kRoutes[] = {
      {"/helper/check_giftcode", "GET", &HelperApi::CheckGiftCode},
      {"/helper/use_giftcode", "GET", &HelperApi::UseGiftCode},
      {"/helper/paste", "POST", &HelperApi::Paste},
      {"/helper/geo", "GET", &HelperApi::Geo},
  };
  // Time takes no request, so it does not fit the table's handler type and is matched by hand.
  if (request.path == "/helper/get_time_utc") {
    if (request.method != "GET") return Error(405, "method not allowed");
    return Time();
  }
  // Paths match exactly. A known path with the wrong method ends in 405 here; only a path with no
  // route falls through to 404.
  for (const Route& route : kRoutes) {
    if (request.path != route.path) continue;
    if (request.method != route.method) return Error(405, "method not allowed");
    return (this->*route.handler)(request);
  }
  return Error(404, "not found");
}

HelperReply HelperApi::Time() {
  HelperReply r;
  r.contentType = "text/plain";
  r.body = std::to_string(m_UnixNow());
  return r;
}

HelperReply HelperApi::CheckGiftCode(const HelperRequest& request) {
  // One reading serves both limiter calls, so the wait is worked out for the same instant as the
  // refusal.
  const double now = m_SteadyNow();
  if (!m_CheckLimiter.Allow(request.remoteAddr, now)) {
    HelperReply r = Error(429, "too many requests");
    // Rounded up and at least 1, so a client is not told to come back too early: 12.3 seconds left
    // gives 13, and 0 gives 1.
    r.retryAfter =
        std::max(1, static_cast<int>(std::ceil(m_CheckLimiter.RetryAfter(request.remoteAddr, now))));
    return r;
  }
  const std::optional<std::string> code = Param(request, "code");
  // The length is that of the raw text, before Normalise trims it.
  if (!code || code->size() > kMaxCodeLength) return Error(400, "bad code");
  const std::string key = HelperStore::Normalise(*code);
  // A malformed code gets the same 404 and text as one the store refuses, so the reply does not
  // tell which it was.
  if (!HelperStore::IsValidCode(key)) return Error(404, "invalid or expired");
  std::optional<HelperStore::Code> granted = m_Store.GrantUse(key, request.remoteAddr, m_UnixNow());
  if (!granted) return Error(404, "invalid or expired");
  return JsonReply(200, Json{{std::string(HelperStore::ReplyMember(granted->kind)), granted->amount}});
}

HelperReply HelperApi::UseGiftCode(const HelperRequest& request) {
  const std::optional<std::string> code = Param(request, "code");
  if (!code || code->size() > kMaxCodeLength) return Error(400, "bad code");
  // Confirming closes one open grant of this code for this address. A second call after a single
  // grant finds none left and gives 404 with "used" false.
  const bool confirmed = m_Store.ConfirmUse(*code, request.remoteAddr, m_UnixNow());
  return JsonReply(confirmed ? 200 : 404, Json{{"used", confirmed}});
}

HelperReply HelperApi::Paste(const HelperRequest& request) {
  auto text = [](std::string body) {
    HelperReply r;
    r.contentType = "text/plain";
    r.body = std::move(body);
    return r;
  };
  if (Param(request, "api_option").value_or("") != "paste") {
    HelperReply r = text("Bad API request, invalid api_option");
    r.status = 400;
    return r;
  }
  // An empty configured key turns the check off. A missing parameter reads as empty, which cannot
  // equal a key that is set.
  if (!m_Options.pasteKey.empty() && Param(request, "api_dev_key").value_or("") != m_Options.pasteKey) {
    HelperReply r = text("Bad API request, invalid api_dev_key");
    r.status = 401;
    return r;
  }
  const std::string content = Param(request, "api_paste_code").value_or("");
  if (content.empty() || content.size() > m_Options.maxPasteBytes) {
    HelperReply r = text(content.empty() ? "Bad API request, api_paste_code was empty"
                                         : "Bad API request, maximum paste file size exceeded");
    r.status = content.empty() ? 400 : 413;
    return r;
  }
  std::string name = Param(request, "api_paste_name").value_or("");
  if (name.size() > 200) name.resize(200);
  const std::int64_t id = m_Store.AddPaste(name, content, request.remoteAddr, m_UnixNow());
  // Row ids start at 1, which leaves 0 free to mean failure.
  if (id == 0) {
    HelperReply r = text("could not store the paste");
    r.status = 500;
    return r;
  }
  return text("/helper/paste/" + std::to_string(id));
}

HelperReply HelperApi::Geo(const HelperRequest& request) {
  // An address that does not parse as IPv4 skips the lookup and ends in the same 404 as one
  // outside the table.
  const std::optional<std::uint32_t> address = HelperStore::ParseIPv4(request.remoteAddr);
  std::optional<HelperStore::GeoEntry> entry;
  if (address) entry = m_Store.LookupGeo(*address);
  if (!entry) return JsonReply(404, Json{{"ipAddress", request.remoteAddr}, {"error", "unknown address"}});
  return JsonReply(200, Json{{"ipAddress", request.remoteAddr},
                             {"countryCode", entry->countryCode},
                             {"countryName", entry->countryName},
                             {"region", entry->region}});
}

}  // namespace skarrow::helper
