#pragma once

namespace Tarsk {

// Tuning of the sniper reticle; the run state carries copies the console can change.
struct SniperConfig {
  float aimDragScale = 0.6f;
  float aimDragSpeed = 30.0f;
  float aimShakeSpeed = 0.5f;
  float aimShakeChangeTime = 1.0f;
  float aimShootFreezeTime = 0.0f;
  float aimDamageScale = 5.0f;
  float aimSideSpeed = 20.0f;

  template <class V>
  void Visit(V& v) {
    v.Field("aimDragScale", aimDragScale);
    v.Field("aimDragSpeed", aimDragSpeed);
    v.Field("aimShakeSpeed", aimShakeSpeed);
    v.Field("aimShakeChangeTime", aimShakeChangeTime);
    v.Field("aimShootFreezeTime", aimShootFreezeTime);
    v.Field("aimDamageScale", aimDamageScale);
    v.Field("aimSideSpeed", aimSideSpeed);
  }
  friend bool operator==(const SniperConfig&, const SniperConfig&) = default;
};

}  // namespace Tarsk
