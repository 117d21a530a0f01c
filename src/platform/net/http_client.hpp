#pragma once

// HttpClient: the game's one way onto the network.
//
// Model. A request is a plain record (GET, or a form POST) with its own connect and total
// timeouts and a cap on the reply size. Send() hands it to the client and returns at once with
// a handle; the result (a reply with its status and body, or the error text of a transfer that
// got no reply) comes back later through the poster the client was made with, which the game
// points at its main-thread queue. So a callback never runs inside Send(), and never on the
// network thread.
//
// Threads. One network thread, started on the first request, runs every transfer at once on
// a libcurl multi handle. The main thread only queues requests and cancellations; they meet
// under one lock.
//
// Lifetime. A handle cancels its request when it is destroyed or reset, so an object that
// keeps the handle of its request as a member never hears a reply after it is gone. A
// cancelled request's callback is never called, even when its result is already queued on the
// main thread. Destroying the client cancels every request and joins the thread.
//
// Never: verification of TLS certificates and host names is always on and cannot be turned
// off; only http and https are spoken (also after a redirect); no cookies are kept; bodies
// are not logged; a reply larger than its cap is dropped with an error, not cut short.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine::net {

struct HttpRequest {
  enum class Method { Get, Post };

  Method method = Method::Get;
  std::string url;
  // Sent as application/x-www-form-urlencoded when the method is Post.
  std::vector<std::pair<std::string, std::string>> form;
  // Seconds; 0 keeps the client's defaults below.
  double connectTimeoutSeconds = 0.0;
  double totalTimeoutSeconds = 0.0;
  std::size_t maxReplyBytes = 1 << 20;

  static constexpr double kDefaultConnectTimeoutSeconds = 10.0;
  static constexpr double kDefaultTotalTimeoutSeconds = 60.0;

  static HttpRequest Get(std::string url, double connectTimeout = 0.0, double totalTimeout = 0.0);
  static HttpRequest PostForm(std::string url, std::vector<std::pair<std::string, std::string>> form,
                              double totalTimeout = 0.0);
};

struct HttpResponse {
  // A reply arrived (whatever its status). False for a network failure, a timeout, a refused
  // connection, a reply over the size cap.
  bool hasResponse = false;
  long status = 0;
  std::string body;
  // Empty when the transfer ended with a reply of status below 400.
  std::string error;

  // A network error, or a reply whose status says the request failed.
  bool IsNetworkError() const { return !hasResponse; }
  bool IsProtocolError() const { return hasResponse && status >= 400; }
  bool IsError() const { return IsNetworkError() || IsProtocolError(); }
};

class HttpClient;

// Owns one request: destroying or resetting it cancels the request.
class HttpRequestHandle {
 public:
  HttpRequestHandle() = default;
  ~HttpRequestHandle() { Reset(); }
  HttpRequestHandle(HttpRequestHandle&& other) noexcept { *this = std::move(other); }
  HttpRequestHandle& operator=(HttpRequestHandle&& other) noexcept;
  HttpRequestHandle(const HttpRequestHandle&) = delete;
  HttpRequestHandle& operator=(const HttpRequestHandle&) = delete;

  // Cancels the request (if it has not been delivered yet) and forgets it.
  void Reset();
  // Sent and neither delivered nor cancelled yet.
  bool IsPending() const;

 private:
  friend class HttpClient;
  struct Shared;
  explicit HttpRequestHandle(std::shared_ptr<Shared> shared) : m_Shared(std::move(shared)) {}
  std::shared_ptr<Shared> m_Shared;
};

class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;
  // Runs an action on the thread where results are wanted.
  using Poster = std::function<void(std::function<void()>)>;

  explicit HttpClient(Poster poster);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Queues the request; `onDone` (may be null) gets its result through the poster, unless
  // the returned handle is destroyed or reset first. A request whose URL is not http or
  // https fails without touching the network.
  [[nodiscard]] HttpRequestHandle Send(HttpRequest request, Callback onDone);

  // Transfers running or waiting on the network thread.
  std::size_t ActiveCount() const;

  // A query value: the UTF-8 bytes form-encoded ("+" for a space, A-Z a-z 0-9 - _ . ~ kept,
  // the rest %XX).
  static std::string EscapeQueryValue(std::string_view value);
  // name=value pairs joined by "&", each side escaped as above.
  static std::string EncodeForm(const std::vector<std::pair<std::string, std::string>>& form);

 private:
  struct Job;
  void Run();
  void Deliver(const std::shared_ptr<Job>& job, HttpResponse response);

  Poster m_Poster;
  mutable std::mutex m_Mutex;
  std::vector<std::shared_ptr<Job>> m_Incoming;
  bool m_Stopping = false;
  void* m_Multi = nullptr;  // CURLM*, touched by the network thread only once it runs
  std::atomic<std::size_t> m_Active{0};
  std::thread m_Thread;
};

}  // namespace engine::net
