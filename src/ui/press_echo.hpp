#pragma once

#include "framework/base_behaviour.hpp"

namespace Tarsk {

// The pressed look of a prompt that its own tap hides at once ("TAP TO PLAY" starts the level
// on the finger's touch): shown at the tap, it stays while the finger is down and goes when
// the finger lifts, so the press is seen like a button's.
class PressEcho : public BaseBehaviour {
  ENGINE_COMPONENT(PressEcho)

 public:
  void Show();
  void Update() override;
};

}  // namespace Tarsk
