#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/utils/i_json_service.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/net/http_client.hpp"
#include "platform/routine/routine.hpp"
#include "services/i_time_server.hpp"

namespace Tarsk {

// Asks the helper server for the time (plain decimal Unix seconds) and holds it as "now"
// until the next request; reports on a fixed interval that "now" was refreshed. The check
// mode decides whether the server is asked at all and whether a failure reaches the caller.
// A request asked for while one runs is dropped, and its callback is never called.
class TimeServerModule : public ITimeServer {
 public:
  static constexpr std::string_view kTimePath = "/helper/get_time_utc";
  // The device's UTC clock, in Unix microseconds.
  using DeviceClock = std::function<std::int64_t()>;

  // `routineRunner` runs the automatic requests; `http` may be null (every request then fails
  // as a network error); a null clock reads the system's.
  TimeServerModule(engine::Behaviour* routineRunner, std::shared_ptr<IJsonService> json,
                   std::shared_ptr<engine::net::HttpClient> http, std::string helperBaseUrl,
                   DeviceClock clock = nullptr);

  void SetCheckType(TimeCheckType checkType) override { m_TimeCheckType = checkType; }
  void RequestTimeAuto(float interval, std::function<void(bool)> callback) override;
  void RequestTimeNow(const std::function<void(bool)>& callback) override;
  bool IsHaveTimeNow() override { return m_IsHaveServerResult; }
  DateTime GetTimeNowToLocal() override;
  DateTime GetTimeNow() override;
  void SetServerURL(std::string url) override;

  const std::string& serverURL() const { return m_ServerURL; }
  const std::string& REQUEST_URL() const { return m_RequestUrl; }
  TimeCheckType checkType() const { return m_TimeCheckType; }
  bool IsRequesting() const { return m_IsRequesting; }

  // The reply body as whole Unix seconds: optional white space around an optionally signed
  // run of digits that fits 64 bits; anything else (JSON, trailing text) is nothing.
  static std::optional<std::int64_t> ParseUnixSeconds(std::string_view body);

 private:
  engine::Routine AutoRoutine(float interval, std::function<void(bool)> callback);
  void Report(const std::function<void(bool)>& callback, bool result) const;
  DateTime DeviceUtcNow() const;

  engine::Ref<engine::Behaviour> m_RoutineRunner;
  std::shared_ptr<IJsonService> m_Json;
  std::shared_ptr<engine::net::HttpClient> m_Http;
  DeviceClock m_Clock;
  std::string m_RequestUrl;
  std::string m_ServerURL;
  bool m_IsHaveServerResult = false;
  DateTime m_NowToLocal;
  DateTime m_Now;
  bool m_IsRequesting = false;
  engine::net::HttpRequestHandle m_Request;
  float m_LastRequestTime = 0.0f;
  float m_TimeDelayRequest = 0.0f;
  TimeCheckType m_TimeCheckType = TimeCheckType::AllOffline;
};

}  // namespace Tarsk
