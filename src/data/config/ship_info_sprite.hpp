#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "data/config/glm_json_codec.hpp"

namespace Tarsk {

// The card artwork of one rarity: sprite names, the rarity colour and the outline text material.
struct ShipInfoSprite {
  std::string infoBG;
  std::string infoMid;
  std::string infoCountBG;
  std::string infoStatBG;
  std::string infoStatSideCannonBG;
  std::string cardBack;
  glm::vec4 rarityColor{1.0f, 1.0f, 1.0f, 1.0f};
  std::string materialTextOutline;

  template <class V>
  void Visit(V& v) {
    v.Field("infoBG", infoBG);
    v.Field("infoMid", infoMid);
    v.Field("infoCountBG", infoCountBG);
    v.Field("infoStatBG", infoStatBG);
    v.Field("infoStatSideCannonBG", infoStatSideCannonBG);
    v.Field("cardBack", cardBack);
    v.Field("rarityColor", rarityColor);
    v.Field("materialTextOutline", materialTextOutline);
  }
  friend bool operator==(const ShipInfoSprite&, const ShipInfoSprite&) = default;
};

}  // namespace Tarsk
