/*
 * Runs HTTP requests on one background thread per client, using a single curl multi handle. Send
 * queues a Job under m_Mutex and starts the thread on first use; Run takes the queue over, drives
 * the transfers and hands results to Deliver, which passes them to m_Poster together with the
 * callback. The Shared flags tie the caller's handle, the job and the posted function together, so
 * a request cancelled in time gets no callback. Easy handles and running jobs belong to the
 * network thread alone.
 */
#include "platform/net/http_client.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/app/url.hpp"

namespace engine::net {

namespace {

// How long the network thread waits for socket activity before it looks at cancellations.
constexpr int kPollMillis = 50;
constexpr long kMaxRedirects = 5;
constexpr long kMaxConnectionsPerHost = 6;

// curl_global_init has to come before the other curl calls and is shared by the process, while
// each client makes its own multi handle; call_once covers several clients.
void GlobalInitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Zero, negative, NaN and infinite values take the fallback: 2.5 gives 2500, and 0 with a fallback
// of 10 gives 10000.
long Millis(double seconds, double fallback) {
  const double s = (seconds > 0.0 && std::isfinite(seconds)) ? seconds : fallback;
  return static_cast<long>(std::lround(s * 1000.0));
}

bool IsWebUrl(const std::string& url) {
  auto startsWith = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

}  // namespace

// --- Requests ---

HttpRequest HttpRequest::Get(std::string url, double connectTimeout, double totalTimeout) {
  HttpRequest r;
  r.url = std::move(url);
  r.connectTimeoutSeconds = connectTimeout;
  r.totalTimeoutSeconds = totalTimeout;
  return r;
}

HttpRequest HttpRequest::PostForm(std::string url, std::vector<std::pair<std::string, std::string>> form,
                                  double totalTimeout) {
  HttpRequest r;
  r.method = Method::Post;
  r.url = std::move(url);
  r.form = std::move(form);
  r.totalTimeoutSeconds = totalTimeout;
  return r;
}

std::string HttpClient::EscapeQueryValue(std::string_view value) { return Url::Escape(value); }

std::string HttpClient::EncodeForm(const std::vector<std::pair<std::string, std::string>>& form) {
  std::string out;
  for (const auto& [name, value] : form) {
    if (!out.empty()) out += '&';
    out += Url::Escape(name);
    out += '=';
    out += Url::Escape(value);
  }
  return out;
}

// --- Handles ---

struct HttpRequestHandle::Shared {
  // Set by the handle or by the stopping client, read by the network thread and by the posted
  // function, hence atomic.
  std::atomic<bool> cancelled{false};
  std::atomic<bool> delivered{false};
};

HttpRequestHandle& HttpRequestHandle::operator=(HttpRequestHandle&& other) noexcept {
  if (this != &other) {
    // Assigning over a handle cancels the request it held; the test above keeps a self-move from
    // doing so.
    Reset();
    m_Shared = std::move(other.m_Shared);
  }
  return *this;
}

void HttpRequestHandle::Reset() {
  if (m_Shared) m_Shared->cancelled = true;
  m_Shared.reset();
}

bool HttpRequestHandle::IsPending() const { return m_Shared && !m_Shared->cancelled && !m_Shared->delivered; }

// --- The client ---

struct HttpClient::Job {
  HttpRequest request;
  Callback onDone;
  std::shared_ptr<HttpRequestHandle::Shared> shared;
  CURL* easy = nullptr;
  std::string body;
  // curl keeps pointers to this and to errorText instead of copying them, so the Job must live
  // until its easy handle is cleaned up.
  std::string postData;
  bool overCap = false;
  char errorText[CURL_ERROR_SIZE] = {};
};

HttpClient::HttpClient(Poster poster) : m_Poster(std::move(poster)) {}

HttpClient::~HttpClient() {
  {
    std::lock_guard lock(m_Mutex);
    m_Stopping = true;
    for (auto& job : m_Incoming) job->shared->cancelled = true;
    m_Incoming.clear();
    if (m_Multi) curl_multi_wakeup(static_cast<CURLM*>(m_Multi));
  }
  // The thread must have ended before the multi handle goes, and the join has to be outside the
  // lock, because Run takes m_Mutex to see m_Stopping.
  if (m_Thread.joinable()) m_Thread.join();
  if (m_Multi) curl_multi_cleanup(static_cast<CURLM*>(m_Multi));
}

std::size_t HttpClient::ActiveCount() const { return m_Active.load(); }

HttpRequestHandle HttpClient::Send(HttpRequest request, Callback onDone) {
  auto job = std::make_shared<Job>();
  job->shared = std::make_shared<HttpRequestHandle::Shared>();
  HttpRequestHandle handle(job->shared);
  job->onDone = std::move(onDone);
  job->request = std::move(request);

  if (!IsWebUrl(job->request.url)) {
    HttpResponse failed;
    failed.error = "Unsupported URL";
    Deliver(job, std::move(failed));
    return handle;
  }

  std::lock_guard lock(m_Mutex);
  if (m_Stopping) {
    job->shared->cancelled = true;
    return handle;
  }
  if (!m_Multi) {
    GlobalInitOnce();
    // Set before the thread starts and left alone until it has been joined, so Run can read it
    // without the lock.
    m_Multi = curl_multi_init();
    // Like a browser: a few connections per server, kept and reused; more transfers wait
    // their turn instead of each holding a server worker.
    curl_multi_setopt(static_cast<CURLM*>(m_Multi), CURLMOPT_MAX_HOST_CONNECTIONS, kMaxConnectionsPerHost);
    m_Thread = std::thread([this] { Run(); });
  }
  m_Incoming.push_back(std::move(job));
  // Counted while the lock still keeps Run from taking the job, so the matching decrement cannot
  // come first.
  ++m_Active;
  curl_multi_wakeup(static_cast<CURLM*>(m_Multi));
  return handle;
}

void HttpClient::Deliver(const std::shared_ptr<Job>& job, HttpResponse response) {
  auto shared = job->shared;
  Callback done = std::move(job->onDone);
  m_Poster([shared, done = std::move(done), response = std::move(response)] {
    // Tested when the posted function runs, so a cancel that arrives after the transfer ended
    // still stops the callback. The function holds no pointer to the client and may outlive it.
    if (shared->cancelled || shared->delivered) return;
    // Set before the call, so IsPending is already false inside the callback.
    shared->delivered = true;
    if (done) done(response);
  });
}

void HttpClient::Run() {
  auto* multi = static_cast<CURLM*>(m_Multi);
  std::vector<std::shared_ptr<Job>> running;

  auto write = +[](char* data, size_t size, size_t count, void* user) -> size_t {
    auto* job = static_cast<Job*>(user);
    const size_t bytes = size * count;
    // With a cap of 10 and 8 bytes stored, 2 more are taken and 3 more end the transfer.
    if (job->body.size() + bytes > job->request.maxReplyBytes) {
      job->overCap = true;
      return 0;  // aborts the transfer
    }
    job->body.append(data, bytes);
    return bytes;
  };
  auto progress = +[](void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
    return static_cast<Job*>(user)->shared->cancelled ? 1 : 0;
  };

  auto start = [&](const std::shared_ptr<Job>& job) {
    CURL* easy = curl_easy_init();
    job->easy = easy;
    const HttpRequest& r = job->request;
    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is picked by the server and does not pass through IsWebUrl, so the schemes are
    // limited here as well.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     Millis(r.connectTimeoutSeconds, HttpRequest::kDefaultConnectTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                     Millis(r.totalTimeoutSeconds, HttpRequest::kDefaultTotalTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxReplyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, job.get());
    // Without this curl would not call the progress function, and a cancel would wait for the
    // sweep in the main loop.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, job.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job->errorText);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, job.get());
    if (r.method == HttpRequest::Method::Post) {
      job->postData = EncodeForm(r.form);
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, job->postData.c_str());
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job->postData.size()));
    }
    curl_multi_add_handle(multi, easy);
    running.push_back(job);
  };

  auto finish = [&](const std::shared_ptr<Job>& job, CURLcode code, bool deliver) {
    curl_multi_remove_handle(multi, job->easy);
    if (deliver) {
      HttpResponse response;
      if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(job->easy, CURLINFO_RESPONSE_CODE, &status);
        response.hasResponse = true;
        response.status = status;
        response.body = std::move(job->body);
        // An error status still counts as a response: 404 gives hasResponse, the body and the
        // error "HTTP/1.1 404".
        if (status >= 400) response.error = "HTTP/1.1 " + std::to_string(status);
      } else if (job->overCap || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = "Reply larger than " + std::to_string(job->request.maxReplyBytes) + " bytes";
      } else {
        response.error =
            job->errorText[0] ? std::string(job->errorText) : std::string(curl_easy_strerror(code));
      }
      Deliver(job, std::move(response));
    }
    curl_easy_cleanup(job->easy);
    job->easy = nullptr;
    --m_Active;
  };

  for (;;) {
    std::vector<std::shared_ptr<Job>> incoming;
    {
      std::lock_guard lock(m_Mutex);
      if (m_Stopping) break;
      incoming.swap(m_Incoming);
    }
    for (auto& job : incoming) {
      if (job->shared->cancelled) {
        --m_Active;
        continue;
      }
      start(job);
    }

    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Job* raw = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
      auto it = std::find_if(running.begin(), running.end(), [&](const auto& j) { return j.get() == raw; });
      if (it == running.end()) continue;
      // This copy keeps the job alive after its entry in running is erased.
      std::shared_ptr<Job> job = *it;
      running.erase(it);
      finish(job, msg->data.result, !job->shared->cancelled);
    }
    // Cancelled transfers that are waiting on a quiet socket go now, not at their timeout.
    for (auto it = running.begin(); it != running.end();) {
      if ((*it)->shared->cancelled) {
        std::shared_ptr<Job> job = *it;
        it = running.erase(it);
        finish(job, CURLE_ABORTED_BY_CALLBACK, false);
      } else {
        ++it;
      }
    }
    // Returns early on socket activity or a wakeup from Send; a cancel by a handle wakes nothing,
    // so a quiet loop sees it after about 50 ms at the latest.
    curl_multi_poll(multi, nullptr, 0, kPollMillis, nullptr);
  }

  // Jobs cut off by shutdown get no callback; their easy handles are released here, before the
  // destructor cleans up the multi handle.
  for (auto& job : running) {
    job->shared->cancelled = true;
    finish(job, CURLE_ABORTED_BY_CALLBACK, false);
  }
}

}  // namespace engine::net
