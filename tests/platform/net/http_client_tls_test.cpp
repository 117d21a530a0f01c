// TLS with certificate verification always on: a server whose certificate no authority
// signed is refused, whatever it answers.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/net/http_client.hpp"

namespace {

using engine::net::HttpClient;
using engine::net::HttpRequest;
using engine::net::HttpResponse;
using namespace std::chrono_literals;

TEST(HttpClientTls, ASelfSignedServerIsRefused) {
  // The process id in the name keeps two runs at the same time out of each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("tls-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
  // -nodes leaves the key without a passphrase, so the server below can load it without being
  // asked for one.
  const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -days 1 -keyout '" +
                           key + "' -out '" + cert + "' >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "openssl could not make a certificate";

  httplib::SSLServer server(cert.c_str(), key.c_str());
  ASSERT_TRUE(server.is_valid());
  server.Get("/secret",
             [](const httplib::Request&, httplib::Response& res) { res.set_content("42", "text/plain"); });
  // Binding before the thread starts makes the port known here; listen_after_bind then blocks its
  // own thread.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(1ms);

  std::mutex mutex;
  std::deque<std::function<void()>> queue;
  {
    // What the client posts is queued under the mutex and run by the loop below, so result is
    // written and read on this thread. Mutex and queue stand outside the block and so outlive the
    // client.
    HttpClient client([&](std::function<void()> a) {
      std::lock_guard lock(mutex);
      queue.push_back(std::move(a));
    });
    std::optional<HttpResponse> result;
    auto h = client.Send(HttpRequest::Get("https://127.0.0.1:" + std::to_string(port) + "/secret", 3, 5),
                         [&](const HttpResponse& r) { result = r; });
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (!result && std::chrono::steady_clock::now() < end) {
      std::deque<std::function<void()>> ready;
      {
        // Swapped out under the lock and run without it: an action that posted another would
        // otherwise lock the same mutex twice.
        std::lock_guard lock(mutex);
        ready.swap(queue);
      }
      for (auto& a : ready) a();
      std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->IsNetworkError());
    EXPECT_EQ(result->body, "");
    // The text must name the certificate, so a timeout or a refused connection does not pass for a
    // refused certificate.
    EXPECT_NE(result->error.find("certificate"), std::string::npos) << result->error;
  }
  // The serving thread returns only after stop(); joining first would wait forever.
  server.stop();
  serving.join();
  std::filesystem::remove_all(dir);
}

}  // namespace
