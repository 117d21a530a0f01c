#pragma once

#include <functional>
#include <string>

namespace Tarsk {

// Where the player is, as an outside geolocation service sees the device's address.
class IUserLocation {
 public:
  virtual ~IUserLocation() = default;
  virtual void RequestInfo(std::function<void(bool)> callback) = 0;
  virtual std::string GetAddressInfo() = 0;
  virtual std::string GetCountryName() = 0;
  virtual std::string GetCountryCode() = 0;
  virtual std::string GetRegion() = 0;
  virtual bool IsRegionGDPR() = 0;
  virtual bool IsHasInfo() = 0;
};

// The geolocation reply, filled by member name.
struct CountryInfoIP {
  std::string ipAddress;
  std::string countryCode;
  std::string countryName;
  std::string region;

  template <class V>
  void Visit(V& v) {
    v.Field("ipAddress", ipAddress);
    v.Field("countryCode", countryCode);
    v.Field("countryName", countryName);
    v.Field("region", region);
  }
};

}  // namespace Tarsk
