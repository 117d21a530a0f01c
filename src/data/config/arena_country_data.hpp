#pragma once

#include <string>

namespace Tarsk {

// A country an arena opponent can come from: its code and flag sprite.
struct ArenaCountryData {
  std::string flag;
  std::string code;

  template <class V>
  void Visit(V& v) {
    v.Field("flag", flag);
    v.Field("code", code);
  }
  friend bool operator==(const ArenaCountryData&, const ArenaCountryData&) = default;
};

}  // namespace Tarsk
