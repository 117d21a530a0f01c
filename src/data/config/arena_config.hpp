#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/config/arena_country_data.hpp"
#include "data/config/arena_ship_power_config.hpp"

namespace Tarsk {

// The arena: wins to the gift, the reset period, opponent names, countries and the opponent slots.
struct ArenaConfig {
  int winCount = 0;
  int resetTime = 3600;  // seconds
  // The names file (one name per line, next to the asset). The loader reads it into the name text.
  std::string nameData;
  std::vector<ArenaCountryData> listCountry;
  std::vector<ArenaShipPowerConfig> listPowerConfig;  // the first three are used

  // The names, one per line; empty lines don't count.
  void SetNameText(std::string_view text);
  const std::vector<std::string>& Names() const { return m_Names; }

  // A uniformly chosen name; empty when there is none.
  std::string GetRandomName() const;
  // The code of a uniformly chosen country; empty when there is none.
  std::string GetCountryCode() const;
  // The flag of the first country with exactly this code; empty when none has it.
  std::string GetFlag(std::string_view code) const;

  template <class V>
  void Visit(V& v) {
    v.Field("winCount", winCount);
    v.Field("resetTime", resetTime);
    v.Field("nameData", nameData);
    v.Field("listCountry", listCountry);
    v.Field("listPowerConfig", listPowerConfig);
  }
  friend bool operator==(const ArenaConfig&, const ArenaConfig&) = default;

 private:
  std::vector<std::string> m_Names;
};

}  // namespace Tarsk
