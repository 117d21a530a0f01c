#pragma once

#include <string_view>

#include "framework/event_param.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/ui_event.hpp"

namespace Tarsk {

// What every dialog shares: it shows on top of its siblings with a darkening backdrop that
// fades in, hides from its close button, and tells listeners when it shows and hides.
class BasePopup : public engine::Behaviour {
  ENGINE_COMPONENT(BasePopup)

 public:
  static constexpr std::string_view kBlurName = "Blur";
  static constexpr float kBlurAlpha = 0.9f;
  static constexpr float kBlurFadeSeconds = 0.5f;

  engine::Ref<engine::Button> buttonClose;
  engine::UiEvent<> onPopupShow;
  engine::UiEvent<> onPopupHide;
  bool isHaveShowFirstTime = false;

  BasePopup() = default;
  // A copy keeps the scene set-up, not the running fade nor the looked-up backdrop.
  BasePopup(const BasePopup& o)
      : engine::Behaviour(o),
        buttonClose(o.buttonClose),
        onPopupShow(o.onPopupShow),
        onPopupHide(o.onPopupHide),
        isHaveShowFirstTime(o.isHaveShowFirstTime) {}

  // The creation step: a popup sits hidden in the scene, so this runs when it is first shown.
  // Popups that bind more call this first.
  void Awake() override;
  // Heard through the popup controller, shown or not.
  virtual void OnEventRaise(std::string_view gameEvent, const EventParam& param);
  virtual void Show();
  virtual void Hide();

  bool isShowing() const;
  // The direct child named "Blur" (its image), looked up once; null without one.
  engine::Image* blur();

  void OnCloned(const engine::CloneMap& map) override { buttonClose = map.Remap(buttonClose); }

 private:
  engine::Tween m_BlurTween;
  engine::Ref<engine::Image> m_Blur;
  bool m_BlurLookedUp = false;
};

}  // namespace Tarsk
