/*
 * Maps a power bar band to a reference into this object's own texts, so the result lives only as
 * long as the TextData.
 */
#include "data/config/text_data.hpp"

namespace Tarsk {

const TextInfo& TextData::GetTextInfo(PowerBarType type) const {
  switch (type) {
    case PowerBarType::Green:
    case PowerBarType::GreenCenter:
      return strengthBarAwesome;
    case PowerBarType::Orange:
      return strengthBarGood;
    case PowerBarType::Yellow:
      return strengthBarGreat;
    case PowerBarType::Red:
      break;
  }
  return strengthBarOops;
}

}  // namespace Tarsk
