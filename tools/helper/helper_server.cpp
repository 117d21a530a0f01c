/*
 * Puts a HelperApi behind an HTTP server: the constructor sets the limits and installs handlers
 * that copy a request into a HelperRequest and the reply back out. Bind comes first, then Listen,
 * which blocks its thread until Stop is called from another. Handlers run on the pool's workers,
 * so the API is called from several threads at once, and the log has a lock of its own. The
 * handlers keep a pointer to this object and a reference to the API, so both must outlive Listen.
 */
#include "helper_server.hpp"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

namespace skarrow::helper {

namespace {
// gmtime_r fills the local tm instead of a buffer shared between threads. The stamp takes 20
// characters and its final zero.
std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}
}  // namespace

HelperServer::HelperServer(HelperApi& api, Options options, std::ostream* log)
    : m_Api(api), m_Options(std::move(options)), m_Log(log), m_Server(std::make_unique<httplib::Server>()) {
  httplib::Server& s = *m_Server;
  s.set_payload_max_length(m_Options.maxBodyBytes);
  s.set_read_timeout(m_Options.readTimeoutSeconds, 0);
  s.set_write_timeout(m_Options.writeTimeoutSeconds, 0);
  s.set_keep_alive_max_count(100);
  s.set_keep_alive_timeout(m_Options.keepAliveSeconds);
  // Small replies go out at once instead of waiting on the peer's delayed acknowledgement.
  s.set_tcp_nodelay(true);
  std::size_t workers = m_Options.workers;
  // hardware_concurrency may return 0 when it cannot tell, hence the inner max. Two processors
  // give 8, raised to 16; eight give 32.
  if (workers == 0)
    workers = std::max<std::size_t>(16, 4 * std::max(1u, std::thread::hardware_concurrency()));
  // The library owns the queue this returns and deletes it when serving ends.
  s.new_task_queue = [workers] { return new httplib::ThreadPool(workers); };

  auto answer = [this](const httplib::Request& req, httplib::Response& res, const httplib::Params* form) {
    HelperRequest request;
    request.method = req.method;
    request.path = req.path;
    // Inserting into a multimap overwrites nothing: a name in both the query and the form keeps
    // both values.
    request.params.insert(req.params.begin(), req.params.end());
    if (form) request.params.insert(form->begin(), form->end());
    request.remoteAddr = req.remote_addr;
    HelperReply reply = m_Api.Handle(request);
    res.status = reply.status;
    if (reply.retryAfter) res.set_header("Retry-After", std::to_string(*reply.retryAfter));
    res.set_content(reply.body, reply.contentType.c_str());
  };
  // Bodies are read here rather than by the library, whose own form reading stops at 8 KiB,
  // less than a player's record.
  auto withBody = [this, answer](const httplib::Request& req, httplib::Response& res,
                                 const httplib::ContentReader& reader) {
    std::string body;
    bool tooLarge = false;
    if (req.is_multipart_form_data()) {
      res.status = 415;
      res.set_content("{\"error\":\"multipart forms are not taken\"}", "application/json");
      return;
    }
    // Chunks are checked before they are appended, so the body stays within the cap. Returning
    // false ends the read, and tooLarge tells the code below why.
    reader([&](const char* data, size_t length) {
      if (body.size() + length > m_Options.maxBodyBytes) {
        tooLarge = true;
        return false;
      }
      body.append(data, length);
      return true;
    });
    if (tooLarge) {
      res.status = 413;
      res.set_content("{\"error\":\"request too large\"}", "application/json");
      return;
    }
    // rfind from position 0 is a prefix test, so a type followed by "; charset=utf-8" still counts
    // as a form. With other types the form stays empty and only the query's values reach the API.
    httplib::Params form;
    if (req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0)
      httplib::detail::parse_query_text(body, form);
    answer(req, res, &form);
  };
  // Every path goes through the API, which answers unknown ones itself.
  s.Get(".*", [answer](const httplib::Request& req, httplib::Response& res) { answer(req, res, nullptr); });
  s.Post(".*", withBody);
  s.Put(".*", withBody);
  s.Delete(".*", withBody);
  // An exception from a handler becomes a plain 500 that tells the client nothing of its cause.
  s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    res.status = 500;
    res.set_content("{\"error\":\"internal error\"}", "application/json");
  });
  s.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    if (!m_Log) return;
    // Workers finish requests side by side; without the lock their lines would mix.
    std::lock_guard lock(m_LogMutex);
    *m_Log << UtcStamp() << ' ' << req.remote_addr << ' ' << req.method << ' ' << req.path << ' '
           << res.status << std::endl;
  });
}

// Defined here, where httplib::Server is a complete type; the header only declares it, and
// unique_ptr could not delete it there.
HelperServer::~HelperServer() = default;

// bind_to_any_port gives the port it chose or -1, while bind_to_port gives only success or
// failure, turned here into the same form.
int HelperServer::Bind() {
  if (m_Options.port == 0) return m_Server->bind_to_any_port(m_Options.bindAddress);
  return m_Server->bind_to_port(m_Options.bindAddress, m_Options.port) ? m_Options.port : -1;
}

bool HelperServer::Listen() { return m_Server->listen_after_bind(); }

void HelperServer::Stop() { m_Server->stop(); }

// Meant for a thread other than the one in Listen. It has no timeout, so call it only once Bind
// has succeeded and Listen is on its way.
void HelperServer::WaitUntilReady() {
  while (!m_Server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace skarrow::helper
