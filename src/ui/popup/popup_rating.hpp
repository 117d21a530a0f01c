#pragma once

#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/button.hpp"
#include "ui/popup/base_popup.hpp"

namespace Tarsk {

// The rating prompt, offered once each at the rating levels until the player answers it.
class PopupRating : public BasePopup {
  ENGINE_COMPONENT(PopupRating)

 public:
  engine::Ref<engine::Button> btnNoThanks;
  engine::Ref<engine::Button> btnLoveIt;

  void Awake() override;
  // Shows the prompt when the run offers it and the player record says this level is due.
  void CheckShow();
  void OnNoThanksClick();
  void OnLoveItClick();

  void OnCloned(const engine::CloneMap& map) override {
    BasePopup::OnCloned(map);
    btnNoThanks = map.Remap(btnNoThanks);
    btnLoveIt = map.Remap(btnLoveIt);
  }
};

}  // namespace Tarsk
