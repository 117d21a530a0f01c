#pragma once

#include <span>
#include <string_view>

namespace Tarsk {

// The built-in table of regions, in lookup order: each region lists lower-case two-letter
// country codes with their lower-case names. A code may sit in several regions; the first
// region in the table that holds it wins.
struct CountryRegionDB {
  struct Country {
    std::string_view code;
    std::string_view name;
  };
  struct Region {
    std::string_view name;
    std::span<const Country> countries;
  };

  static std::span<const Region> Regions();
  // The first region holding the code (any case); empty when none does.
  static std::string_view RegionOf(std::string_view countryCode);
};

}  // namespace Tarsk
