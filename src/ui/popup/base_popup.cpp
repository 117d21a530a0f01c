/*
 * Runs the show and hide cycle that dialogs inherit. Showing activates the object, moves it last
 * among its siblings, tells listeners and only then restarts the backdrop's fade from clear.
 */
#include "ui/popup/base_popup.hpp"

#include "platform/core/game_object.hpp"
#include "platform/ui/graphic_tweens.hpp"

namespace Tarsk {

void BasePopup::Awake() {
  // The listener holds a reference it can test, so a click does nothing once the popup is gone.
  engine::Ref<BasePopup> self(this);
  if (engine::Button* close = buttonClose.Get())
    close->AddListener([self] {
      if (self) self->Hide();
    });
}

void BasePopup::OnEventRaise(std::string_view, const EventParam&) {}

void BasePopup::Show() {
  gameObject()->SetActive(true);
  transform()->SetAsLastSibling();
  onPopupShow.Invoke(this);
  isHaveShowFirstTime = true;
  engine::Image* backdrop = blur();
  if (!backdrop) return;
  m_BlurTween.Kill();
  backdrop->color = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
  m_BlurTween = engine::tween::Fade(backdrop, kBlurAlpha, kBlurFadeSeconds);
}

void BasePopup::Hide() {
  gameObject()->SetActive(false);
  onPopupHide.Invoke(this);
}

bool BasePopup::isShowing() const { return gameObject()->activeInHierarchy(); }

engine::Image* BasePopup::blur() {
  if (!m_BlurLookedUp) {
    // Set before the search, so a popup without a matching child is not searched again on each
    // show.
    m_BlurLookedUp = true;
    for (engine::Transform* child : transform()->children())
      if (child->gameObject()->name() == kBlurName) {
        m_Blur = child->gameObject()->GetComponent<engine::Image>();
        break;
      }
  }
  return m_Blur.Get();
}

}  // namespace Tarsk
