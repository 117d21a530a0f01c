#pragma once

namespace Tarsk {

// Factors on the battle's presentation durations, so the whole pace can be tuned in one place.
struct DesignTweenScale {
  float cameraMove = 1.0f;
  float bulletMove = 1.0f;
  float shipInfo = 1.0f;
  float shipSink = 1.0f;  // the sinking animation plays at 1 / shipSink speed
  float coinMove = 1.0f;
  float delayAfterShipInfo = 1.0f;

  template <class V>
  void Visit(V& v) {
    v.Field("cameraMove", cameraMove);
    v.Field("bulletMove", bulletMove);
    v.Field("shipInfo", shipInfo);
    v.Field("shipSink", shipSink);
    v.Field("coinMove", coinMove);
    v.Field("delayAfterShipInfo", delayAfterShipInfo);
  }
  friend bool operator==(const DesignTweenScale&, const DesignTweenScale&) = default;
};

}  // namespace Tarsk
