#pragma once

#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"

namespace Tarsk {

// One button of the start screen's bottom bar (shop, buy card, collection): its icon says
// whether it can be pressed, and whether a press asks for an advertisement first.
class GroupInitBottomButton : public engine::Behaviour {
  ENGINE_COMPONENT(GroupInitBottomButton)

 public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::GameObject> iconButton;
  engine::Ref<engine::GameObject> iconButtonWatchAds;
  engine::Ref<engine::GameObject> iconButtonDisable;
  engine::Ref<engine::Text> buttonText;

  void EnableButton(bool enable, bool watchAds);

  void OnCloned(const engine::CloneMap& map) override {
    button = map.Remap(button);
    iconButton = map.Remap(iconButton);
    iconButtonWatchAds = map.Remap(iconButtonWatchAds);
    iconButtonDisable = map.Remap(iconButtonDisable);
    buttonText = map.Remap(buttonText);
  }
};

}  // namespace Tarsk
