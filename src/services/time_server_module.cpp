/*
 * Fetches the time from the server and keeps the last good answer in a local and a UTC form.
 * RequestTimeNow clears the old answer and sends the request; its finish step stores the new one
 * and calls Report, and AutoRoutine repeats this at intervals. The getters return the stored pair,
 * or the device clock while there is none.
 */
#include "services/time_server_module.hpp"

#include <chrono>

#include "platform/core/time.hpp"
#include "platform/log/log.hpp"
#include "platform/routine/routine_scheduler.hpp"
#include "services/time_reply.hpp"

namespace Tarsk {

// m_ServerURL is copied from m_RequestUrl, which works because the header declares m_RequestUrl
// first; members are built in declaration order, not in the order of this list.
TimeServerModule::TimeServerModule(engine::Behaviour* routineRunner, std::shared_ptr<IJsonService> json,
                                   std::shared_ptr<engine::net::HttpClient> http, std::string helperBaseUrl,
                                   DeviceClock clock)
    : m_RoutineRunner(routineRunner),
      m_Json(std::move(json)),
      m_Http(std::move(http)),
      m_Clock(std::move(clock)),
      m_RequestUrl(std::move(helperBaseUrl) + std::string(kTimePath)),
      m_ServerURL(m_RequestUrl) {
  if (!m_Clock)
    m_Clock = [] {
      return std::chrono::duration_cast<std::chrono::microseconds>(
                 std::chrono::system_clock::now().time_since_epoch())
          .count();
    };
}

void TimeServerModule::SetServerURL(std::string url) {
  m_ServerURL = std::move(url);
  engine::Log::Info("Set server url: " + m_ServerURL);
}

DateTime TimeServerModule::DeviceUtcNow() const { return DateTime::FromUnixMicros(m_Clock()); }

DateTime TimeServerModule::GetTimeNowToLocal() {
  return m_IsHaveServerResult ? m_NowToLocal : DeviceUtcNow().ToLocalTime();
}

DateTime TimeServerModule::GetTimeNow() { return m_IsHaveServerResult ? m_Now : DeviceUtcNow(); }

// Only AllOnline lets a failure through: a failed request reports false there but true in Mix.
// Callers that must know whether the server answered ask IsHaveTimeNow.
void TimeServerModule::Report(const std::function<void(bool)>& callback, bool result) const {
  if (callback) callback(result || m_TimeCheckType != TimeCheckType::AllOnline);
}

std::optional<std::int64_t> TimeServerModule::ParseUnixSeconds(std::string_view body) {
  return TimeReply::ParseUnixSeconds(body);
}

void TimeServerModule::RequestTimeNow(const std::function<void(bool)>& callback) {
  if (m_IsRequesting) return;
  // Stamped before the outcome is known, so a failed request also waits a full interval before the
  // automatic retry.
  m_LastRequestTime = static_cast<float>(engine::Time::realtimeSinceStartup());
  m_IsHaveServerResult = false;
  if (m_TimeCheckType == TimeCheckType::AllOffline) {
    Report(callback, true);
    return;
  }
  m_IsRequesting = true;
  const float sentAt = engine::Time::time();
  auto finish = [this, callback, sentAt](const engine::net::HttpResponse& response) {
    engine::Log::Info("time run:" + std::to_string(engine::Time::time() - sentAt));
    bool result = false;
    if (response.IsError()) {
      engine::Log::Info("Error get time server: " + response.error);
    } else {
      engine::Log::Info("TimeServer: " + response.body);
      std::optional<DateTime> utc;
      if (auto seconds = ParseUnixSeconds(response.body)) utc = DateTime::FromUnixSeconds(*seconds);
      if (utc) {
        m_NowToLocal = utc->ToLocalTime();
        m_Now = m_NowToLocal.ToUniversalTime();
        engine::Log::Info("Time Server now:" + m_Now.ToString());
        engine::Log::Info("Time Server to Local now:" + m_NowToLocal.ToString());
        m_IsHaveServerResult = true;
        result = true;
      } else {
        engine::Log::Info("error to long");
      }
    }
    // The callback runs while m_IsRequesting is still set, so a request made from inside it is
    // dropped.
    Report(callback, result);
    m_IsRequesting = false;
  };
  // The missing client goes through the same finish step, which reports the failure and clears
  // m_IsRequesting; otherwise later requests would be blocked.
  if (!m_Http) {
    engine::net::HttpResponse none;
    none.error = "No network client";
    finish(none);
    return;
  }
  m_Request = m_Http->Send(engine::net::HttpRequest::Get(m_ServerURL), std::move(finish));
}

void TimeServerModule::RequestTimeAuto(float interval, std::function<void(bool)> callback) {
  m_TimeDelayRequest = interval;
  engine::Behaviour* runner = m_RoutineRunner.Get();
  if (!runner) {
    engine::Log::Error("TimeServer: no component to run the automatic requests on");
    return;
  }
  engine::StartRoutine(runner, AutoRoutine(interval, std::move(callback)));
}

engine::Routine TimeServerModule::AutoRoutine(float interval, std::function<void(bool)> callback) {
  co_await engine::NextFrame{};
  for (;;) {
    const float now = static_cast<float>(engine::Time::realtimeSinceStartup());
    // Zero means no request was made yet, so the first one goes out at once. With an interval of
    // 60 and a request at 100, the next is due at 160, and a manual request in between moves that
    // on. A request still running at that point leaves the stamp alone, so this tries again each
    // frame until it ends.
    if (m_LastRequestTime == 0.0f || now - m_LastRequestTime >= interval) RequestTimeNow(callback);
    co_await engine::NextFrame{};
  }
}

}  // namespace Tarsk
