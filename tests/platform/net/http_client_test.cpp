// The HTTP client against real servers on the loopback interface.
#include "platform/net/http_client.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using engine::net::HttpClient;
using engine::net::HttpRequest;
using engine::net::HttpRequestHandle;
using engine::net::HttpResponse;
using namespace std::chrono_literals;

// The test's "main thread": results wait here until the test drains them.
class MainQueue {
 public:
  // The client calls the returned function from its own threads, hence the lock. It captures
  // `this`, so the queue must outlive the client; the tests declare `main` first, and locals are
  // destroyed in reverse order.
  HttpClient::Poster Poster() {
    return [this](std::function<void()> action) {
      std::lock_guard lock(m_Mutex);
      m_Queue.push_back(std::move(action));
    };
  }
  // Takes the whole queue under the lock but runs the actions without it, so one that posts again
  // does not deadlock. What it posts waits for the next Drain.
  void Drain() {
    std::deque<std::function<void()>> ready;
    {
      std::lock_guard lock(m_Mutex);
      ready.swap(m_Queue);
    }
    for (auto& a : ready) a();
  }
  std::size_t Size() {
    std::lock_guard lock(m_Mutex);
    return m_Queue.size();
  }
  // Waits (real time) until something is queued; false after `limit`.
  bool WaitForResult(std::chrono::milliseconds limit = 5000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (Size() == 0) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(2ms);
    }
    return true;
  }

 private:
  std::mutex m_Mutex;
  std::deque<std::function<void()>> m_Queue;
};

class TestServer {
 public:
  TestServer() {
    server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hi there", "text/plain");
    });
    server.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_param_value("code"), "text/plain");
    });
    server.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_param_value("a") + "|" + req.get_param_value("b") + "|" +
                          req.get_header_value("Content-Type"),
                      "text/plain");
    });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such page", "text/plain");
    });
    server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(10000, 'x'), "text/plain");
    });
    // Holds the reply until ReleaseSlow, or for 3 s at most. The predicate covers a release that
    // came before the wait, and wake-ups without one.
    server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(m_Mutex);
      m_Release.wait_for(lock, 3s, [this] { return m_Released; });
      res.set_content("late", "text/plain");
    });
    server.Get("/redirect-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/hostname");
    });
    // Binding first makes the port known before the thread starts. The loop after it waits until
    // the server is running, so neither a request nor stop() comes too early.
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(1ms);
  }
  // The order matters: a handler still waiting in /slow would hold up the shutdown, and a
  // std::thread destroyed without join ends the program.
  ~TestServer() {
    ReleaseSlow();
    server.stop();
    thread.join();
  }
  void ReleaseSlow() {
    std::lock_guard lock(m_Mutex);
    m_Released = true;
    m_Release.notify_all();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

  httplib::Server server;
  int port = 0;
  std::thread thread;

 private:
  std::mutex m_Mutex;
  std::condition_variable m_Release;
  bool m_Released = false;
};

// A port that accepts connections (the kernel completes them) and never answers.
class SilentListener {
 public:
  SilentListener() {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname below reads which one it took.
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd, 8);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
  }
  ~SilentListener() { ::close(fd); }
  int fd = -1;
  int port = 0;
};

// A loopback port nobody listens on.
int ClosedPort() {
  SilentListener l;
  return l.port;  // closed again when `l` goes
}

// `response` stays empty until the callback runs, which tells no answer from an answer with an
// error.
struct Result {
  std::optional<HttpResponse> response;
  std::thread::id thread;
};

// The callback keeps a reference, so `r` must live until it runs or its handle is dropped. The
// tests declare the handle after the Result, so the handle goes first.
HttpClient::Callback Into(Result& r) {
  return [&r](const HttpResponse& response) {
    r.response = response;
    r.thread = std::this_thread::get_id();
  };
}

TEST(HttpClient, GetDeliversStatusAndBodyOnTheThreadThatDrains) {
  TestServer server;
  MainQueue main;
  HttpClient client(main.Poster());
  Result r;
  HttpRequestHandle h = client.Send(HttpRequest::Get(server.Url("/hello"), 3, 5), Into(r));
  // True even if the server has already answered, as delivery needs Drain on this thread.
  EXPECT_TRUE(h.IsPending());
  ASSERT_TRUE(main.WaitForResult());
  EXPECT_FALSE(r.response) << "nothing is delivered before the queue is drained";
  main.Drain();
  ASSERT_TRUE(r.response);
  EXPECT_EQ(r.thread, std::this_thread::get_id());
  EXPECT_TRUE(r.response->hasResponse);
  EXPECT_EQ(r.response->status, 200);
  EXPECT_EQ(r.response->body, "hi there");
  EXPECT_FALSE(r.response->IsError());
  EXPECT_EQ(r.response->error, "");
  EXPECT_FALSE(h.IsPending());
}

TEST(HttpClient, QueryValuesArriveAsTyped) {
  TestServer server;
  MainQueue main;
  HttpClient client(main.Poster());
  // Left unescaped, '&' would end the parameter and '#' the query, '+' would turn into a space and
  // %41 into 'A'.
  for (const std::string typed : {"GOLD500", "a b&c=d", "x+y/z?#", "caf\xC3\xA9 %41", ""}) {
    Result r;
    auto h = client.Send(HttpRequest::Get(server.Url("/echo?code=" + HttpClient::EscapeQueryValue(typed))),
                         Into(r));
    ASSERT_TRUE(main.WaitForResult()) << typed;
    main.Drain();
    ASSERT_TRUE(r.response);
    EXPECT_EQ(r.response->body, typed);
  }
}

TEST(HttpClient, EscapesByHand) {
  // Space becomes '+', while the other escaped bytes become '%' and two upper-case hex digits, so
  // a letter of two UTF-8 bytes gives %C3%A9.
  EXPECT_EQ(HttpClient::EscapeQueryValue("a b&c=d"), "a+b%26c%3Dd");
  EXPECT_EQ(HttpClient::EscapeQueryValue("Az09-_.~"), "Az09-_.~");
  EXPECT_EQ(HttpClient::EscapeQueryValue("\xC3\xA9/"), "%C3%A9%2F");
  EXPECT_EQ(HttpClient::EncodeForm({{"api_option", "paste"}, {"k y", "v&w"}}), "api_option=paste&k+y=v%26w");
}

TEST(HttpClient, FormPostSendsEncodedFields) {
  TestServer server;
  MainQueue main;
  HttpClient client(main.Poster());
  Result r;
  auto h = client.Send(
      HttpRequest::PostForm(server.Url("/form"), {{"a", "line one\nline two"}, {"b", "x&y=z"}}, 10), Into(r));
  ASSERT_TRUE(main.WaitForResult());
  main.Drain();
  ASSERT_TRUE(r.response);
  EXPECT_EQ(r.response->body, "line one\nline two|x&y=z|application/x-www-form-urlencoded");
}

// A 404 is still an answer: status and body arrive, and the request counts as a protocol error.
// Network errors stand for requests without a usable reply, as in the tests below.
TEST(HttpClient, ErrorStatusIsAResponseWithAProtocolError) {
  TestServer server;
  MainQueue main;
  HttpClient client(main.Poster());
  Result r;
  auto h = client.Send(HttpRequest::Get(server.Url("/missing")), Into(r));
  ASSERT_TRUE(main.WaitForResult());
  main.Drain();
  ASSERT_TRUE(r.response);
  EXPECT_TRUE(r.response->hasResponse);
  EXPECT_EQ(r.response->status, 404);
  EXPECT_EQ(r.response->body, "no such page");
  EXPECT_TRUE(r.response->IsProtocolError());
  EXPECT_FALSE(r.response->IsNetworkError());
  EXPECT_EQ(r.response->error, "HTTP/1.1 404");
}

TEST(HttpClient, FailuresWithoutAReply) {
  MainQueue main;
  HttpClient client(main.Poster());

  // Refused at once.
  {
    Result r;
    auto h = client.Send(HttpRequest::Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x", 3, 5),
                         Into(r));
    ASSERT_TRUE(main.WaitForResult(3000ms));
    main.Drain();
    ASSERT_TRUE(r.response);
    EXPECT_TRUE(r.response->IsNetworkError());
    EXPECT_FALSE(r.response->error.empty());
  }
  // Accepted and never answered: the total timeout ends it.
  {
    // The kernel completes the connection, so the wait is for a reply that does not come, and only
    // the limit on the whole request, 0.4 s, ends it.
    SilentListener silent;
    Result r;
    const auto start = std::chrono::steady_clock::now();
    auto h = client.Send(HttpRequest::Get("http://127.0.0.1:" + std::to_string(silent.port) + "/x", 0.2, 0.4),
                         Into(r));
    ASSERT_TRUE(main.WaitForResult(5000ms));
    // Slightly under 0.4 s to leave room for timer rounding, yet well past 0.2 s, so the shorter
    // limit did not end the request.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 350ms);
    main.Drain();
    ASSERT_TRUE(r.response);
    EXPECT_TRUE(r.response->IsNetworkError());
    EXPECT_NE(r.response->error.find("imed out"), std::string::npos) << r.response->error;
  }
  // Not a web address: no network at all.
  {
    Result r;
    // Send must refuse this before it returns: no transfer is active, and Drain follows without a
    // wait, so the failure is already queued.
    auto h = client.Send(HttpRequest::Get("file:///etc/hostname"), Into(r));
    EXPECT_EQ(client.ActiveCount(), 0u);
    main.Drain();
    ASSERT_TRUE(r.response);
    EXPECT_TRUE(r.response->IsNetworkError());
  }
}

// The server's reply is a real redirect over HTTP, yet the result is a network error, because
// following it would leave HTTP for a local file.
TEST(HttpClient, RedirectToAnotherSchemeIsRefused) {
  TestServer server;
  MainQueue main;
  HttpClient client(main.Poster());
  Result r;
  auto h = client.Send(HttpRequest::Get(server.Url("/redirect-file")), Into(r));
  ASSERT_TRUE(main.WaitForResult());
  main.Drain();
  ASSERT_TRUE(r.response);
  EXPECT_TRUE(r.response->IsNetworkError()) << r.response->body;
}

TEST(HttpClient, ReplyOverItsCapIsDroppedWhole) {
  TestServer server;
  MainQueue main;
  HttpClient client(main.Poster());
  HttpRequest small = HttpRequest::Get(server.Url("/big"));
  // The page has 10000 bytes. With a cap of 1000 the body comes back empty, not cut at 1000; the
  // second request shows that a reply exactly as long as its cap is accepted.
  small.maxReplyBytes = 1000;
  Result r;
  auto h = client.Send(small, Into(r));
  ASSERT_TRUE(main.WaitForResult());
  main.Drain();
  ASSERT_TRUE(r.response);
  EXPECT_TRUE(r.response->IsNetworkError());
  EXPECT_EQ(r.response->body, "");
  EXPECT_EQ(r.response->error, "Reply larger than 1000 bytes");

  HttpRequest enough = HttpRequest::Get(server.Url("/big"));
  enough.maxReplyBytes = 10000;
  Result ok;
  auto h2 = client.Send(enough, Into(ok));
  ASSERT_TRUE(main.WaitForResult());
  main.Drain();
  ASSERT_TRUE(ok.response);
  EXPECT_EQ(ok.response->body.size(), 10000u);
}

TEST(HttpClient, ADroppedHandleIsNeverAnswered) {
  TestServer server;
  MainQueue main;
  HttpClient client(main.Poster());

  // Dropped while the server is still thinking: the transfer is ended early.
  Result early;
  {
    HttpRequestHandle h = client.Send(HttpRequest::Get(server.Url("/slow")), Into(early));
    std::this_thread::sleep_for(50ms);
  }
  // The 2 s limit is shorter than the 3 s for which /slow can hold its reply, so reaching zero in
  // time shows that dropping the handle ended the transfer, not the server's answer.
  const auto end = std::chrono::steady_clock::now() + 2s;
  while (client.ActiveCount() > 0 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(5ms);
  EXPECT_EQ(client.ActiveCount(), 0u) << "the cancelled transfer still runs";
  server.ReleaseSlow();

  // Dropped after its result was queued, before the queue ran.
  Result late;
  HttpRequestHandle h = client.Send(HttpRequest::Get(server.Url("/hello")), Into(late));
  ASSERT_TRUE(main.WaitForResult());
  // The result already waits in the queue, so it must still be held back when Drain runs the
  // queued action.
  h.Reset();
  main.Drain();
  EXPECT_FALSE(early.response);
  EXPECT_FALSE(late.response);
}

TEST(HttpClient, ManyAtOnceAllComeBack) {
  TestServer server;
  MainQueue main;
  HttpClient client(main.Poster());
  constexpr int kCount = 40;
  // Sized once up front because the callbacks hold references to the elements, which growth would
  // invalidate.
  std::vector<Result> results(kCount);
  // Kept until the end, since dropping a handle cancels its request.
  std::vector<HttpRequestHandle> handles;
  for (int i = 0; i < kCount; ++i)
    handles.push_back(client.Send(HttpRequest::Get(server.Url("/echo?code=" + std::to_string(i))),
                                  Into(results[static_cast<size_t>(i)])));
  const auto end = std::chrono::steady_clock::now() + 10s;
  int got = 0;
  while (got < kCount && std::chrono::steady_clock::now() < end) {
    main.Drain();
    got = 0;
    for (auto& r : results) got += r.response ? 1 : 0;
    std::this_thread::sleep_for(2ms);
  }
  ASSERT_EQ(got, kCount);
  for (int i = 0; i < kCount; ++i)
    EXPECT_EQ(results[static_cast<size_t>(i)].response->body, std::to_string(i));
}

TEST(HttpClient, DestroyingTheClientWithTransfersInFlightIsClean) {
  TestServer server;
  MainQueue main;
  Result r;
  // Declared outside the block so that it outlives the client: the client's destruction ends the
  // request, and the handle is destroyed after its client is gone.
  HttpRequestHandle h;
  {
    HttpClient client(main.Poster());
    h = client.Send(HttpRequest::Get(server.Url("/slow")), Into(r));
    std::this_thread::sleep_for(20ms);
  }
  server.ReleaseSlow();
  // Runs whatever the client may have queued on its way out; none of it may reach the callback.
  main.Drain();
  EXPECT_FALSE(r.response);
}

}  // namespace
