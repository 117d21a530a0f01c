// The geolocation reply is outside input: it fills the country record or is refused, and any
// country code it carries looks up a region or none.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/utils/json_text_module.hpp"
#include "platform/log/log.hpp"
#include "services/country_region_db.hpp"
#include "services/i_user_location.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Tarsk::JsonTextModule json;
  static bool quiet = (engine::Log::SetConsoleEcho(false), true);
  (void)quiet;
  std::string error;
  auto info = json.FromJson<Tarsk::CountryInfoIP>(std::string_view(reinterpret_cast<const char*>(data), size),
                                                  &error);
  if (info) (void)Tarsk::CountryRegionDB::RegionOf(info->countryCode);
  return 0;
}
