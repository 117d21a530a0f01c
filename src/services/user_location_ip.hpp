#pragma once

#include <memory>
#include <string>

#include "framework/utils/i_json_service.hpp"
#include "platform/net/http_client.hpp"
#include "services/i_user_location.hpp"

namespace Tarsk {

// The player's country from an IP-geolocation service (a JSON endpoint answering for the
// caller's own address), and its region from the built-in table. A failed lookup keeps what
// was known before.
class UserLocationIP : public IUserLocation {
 public:
  UserLocationIP(std::shared_ptr<IJsonService> json, std::shared_ptr<engine::net::HttpClient> http,
                 std::string url);

  void RequestInfo(std::function<void(bool)> callback) override;
  std::string GetAddressInfo() override { return m_Info.ipAddress; }
  std::string GetCountryName() override { return m_Info.countryName; }
  std::string GetCountryCode() override { return m_Info.countryCode; }
  std::string GetRegion() override;
  bool IsRegionGDPR() override;
  bool IsHasInfo() override { return m_IsHasInfo; }

  // Tests and the console may set what is known.
  void SetInfo(CountryInfoIP info) { m_Info = std::move(info); }

 private:
  std::shared_ptr<IJsonService> m_Jsoner;
  std::shared_ptr<engine::net::HttpClient> m_Http;
  std::string m_Url;
  CountryInfoIP m_Info;
  bool m_IsHasInfo = false;
  engine::net::HttpRequestHandle m_Request;
};

}  // namespace Tarsk
