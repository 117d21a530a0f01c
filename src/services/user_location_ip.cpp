/*
 * Sends one GET per RequestInfo call and stores the parsed reply in m_Info, which the region
 * methods then look up in the country table. Until a reply has been parsed, they work from
 * whatever m_Info already holds.
 */
#include "services/user_location_ip.hpp"

#include "platform/app/application.hpp"
#include "platform/log/log.hpp"
#include "services/country_region_db.hpp"

namespace Tarsk {

UserLocationIP::UserLocationIP(std::shared_ptr<IJsonService> json,
                               std::shared_ptr<engine::net::HttpClient> http, std::string url)
    : m_Jsoner(std::move(json)), m_Http(std::move(http)), m_Url(std::move(url)) {}

void UserLocationIP::RequestInfo(std::function<void(bool)> callback) {
  // Here the callback runs before RequestInfo returns, so a caller must be ready for an immediate
  // false.
  if (!m_Http || !m_Jsoner) {
    if (callback) callback(false);
    return;
  }
  // The handler keeps its own copy of the callback but writes through `this`, so this object must
  // be alive when the response arrives.
  m_Request = m_Http->Send(engine::net::HttpRequest::Get(m_Url, 5.0, 10.0),
                           [this, callback](const engine::net::HttpResponse& response) {
                             bool ok = false;
                             if (response.IsError()) {
                               engine::Log::Info("Error get location info: " + response.error);
                             } else {
                               engine::Log::Info(response.body);
                               std::string error;
                               auto info = m_Jsoner->FromJson<CountryInfoIP>(response.body, &error);
                               // Only a parsed reply replaces m_Info; a transport error or an
                               // unreadable body leaves both it and m_IsHasInfo alone.
                               if (info) {
                                 m_Info = *info;
                                 m_IsHasInfo = true;
                                 ok = true;
                               }
                             }
                             if (callback) callback(ok);
                           });
}

std::string UserLocationIP::GetRegion() { return std::string(CountryRegionDB::RegionOf(m_Info.countryCode)); }

// When isDevelopment() is true the answer is true for every country, and the table is not
// consulted.
bool UserLocationIP::IsRegionGDPR() { return engine::Application::isDevelopment() || GetRegion() == "gdpr"; }

}  // namespace Tarsk
