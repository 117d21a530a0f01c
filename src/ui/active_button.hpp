#pragma once

#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/button.hpp"

namespace Tarsk {

// A two-state toggle: one button with an "on" and an "off" look.
class ActiveButton : public engine::Behaviour {
  ENGINE_COMPONENT(ActiveButton)

 public:
  engine::Ref<engine::Button> btn;
  engine::Ref<engine::GameObject> on;
  engine::Ref<engine::GameObject> off;

  void SetActive(bool active);

  void OnCloned(const engine::CloneMap& map) override {
    btn = map.Remap(btn);
    on = map.Remap(on);
    off = map.Remap(off);
  }
};

}  // namespace Tarsk
