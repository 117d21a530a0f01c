#pragma once

#include <string>
#include <vector>

#include "data/config/power_bar_type.hpp"
#include "data/config/text_info.hpp"

namespace Tarsk {

// The praise texts of the power bar, per band.
struct TextData {
  TextInfo strengthBarOops;
  TextInfo strengthBarGood;
  TextInfo strengthBarGreat;
  TextInfo strengthBarAwesome;
  std::string defaultTextMat;

  // Green and GreenCenter: awesome; Yellow: great; Orange: good; Red and anything else: oops.
  const TextInfo& GetTextInfo(PowerBarType type) const;
  const std::vector<std::string>& GetListTextStrength(PowerBarType type) const {
    return GetTextInfo(type).title;
  }

  template <class V>
  void Visit(V& v) {
    v.Field("strengthBarOops", strengthBarOops);
    v.Field("strengthBarGood", strengthBarGood);
    v.Field("strengthBarGreat", strengthBarGreat);
    v.Field("strengthBarAwesome", strengthBarAwesome);
    v.Field("defaultTextMat", defaultTextMat);
  }
  friend bool operator==(const TextData&, const TextData&) = default;
};

}  // namespace Tarsk
