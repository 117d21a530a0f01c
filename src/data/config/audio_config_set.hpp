#pragma once

#include "data/config/audio_config.hpp"

namespace Tarsk {

// The four battle sound effects the sound group plays.
struct AudioConfigSet {
  AudioConfig fireCannon;
  AudioConfig bulletHitShip;
  AudioConfig shipSink;
  AudioConfig projectile;  // needs a clip: its length is read before it plays

  template <class V>
  void Visit(V& v) {
    v.Field("fireCannon", fireCannon);
    v.Field("bulletHitShip", bulletHitShip);
    v.Field("shipSink", shipSink);
    v.Field("projectile", projectile);
  }
  friend bool operator==(const AudioConfigSet&, const AudioConfigSet&) = default;
};

}  // namespace Tarsk
