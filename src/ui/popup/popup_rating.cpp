/*
 * Offers the rating prompt and records that it was answered. CheckShow decides whether to open it;
 * either button then marks the player as rated and hides the popup, and the positive one also
 * opens the app's store page.
 */
#include "ui/popup/popup_rating.hpp"

#include <string>

#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "framework/base_controller.hpp"
#include "platform/app/application.hpp"
#include "platform/app/link_opener.hpp"
#include "platform/app/url.hpp"

namespace Tarsk {

void PopupRating::Awake() {
  BasePopup::Awake();
  // The handlers capture a Ref and test it at each click instead of relying on a raw this pointer.
  engine::Ref<PopupRating> self(this);
  if (engine::Button* b = btnNoThanks.Get())
    b->AddListener([self] {
      if (self) self->OnNoThanksClick();
    });
  if (engine::Button* b = btnLoveIt.Get())
    b->AddListener([self] {
      if (self) self->OnLoveItClick();
    });
}

void PopupRating::CheckShow() {
  const Tarsk::Game* game = BaseController::Game();
  PlayerSecret* player = BaseController::PlayerData();
  // Asked only when the run has the prompt: the question marks the level as offered.
  if (game && game->isHavePopupRating && player && player->CheckShowRating()) Show();
}

void PopupRating::OnNoThanksClick() {
  if (PlayerSecret* player = BaseController::PlayerData()) player->isRated = true;
  Hide();
}

void PopupRating::OnLoveItClick() {
  if (PlayerSecret* player = BaseController::PlayerData()) player->isRated = true;
  // The identifier is escaped before it is joined into the link's query.
  engine::LinkOpener::Open("market://details?id=" + engine::Url::Escape(engine::Application::identifier()));
  Hide();
}

}  // namespace Tarsk
