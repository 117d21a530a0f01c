/*
 * Presents an upgrade on a single card and holds back the claim button until the effect is over.
 * ShowUpgrade prepares the card, ShowEffectBuyCard places and opens it, and the callback given
 * there plays the change from the old value to the new one. The claim button then appears, and
 * pressing it only hides the popup.
 */
#include "collection/popup_upgrade_hybrid_collection.hpp"

#include <memory>

#include "data/player_secret.hpp"
#include "framework/base_controller.hpp"
#include "platform/core/game_object.hpp"

namespace Tarsk {

void PopupUpgradeHybridCollection::Awake() {
  BasePopup::Awake();
  engine::Ref<PopupUpgradeHybridCollection> self(this);
  if (engine::Button* b = buttonClaimNormal.Get())
    b->AddListener([self] {
      if (self) self->Hide();
    });
}

// With no card to open, the callback runs at once, so the caller's next step still happens.
void PopupUpgradeHybridCollection::ShowEffectBuyCard(std::function<void()> onCardShow,
                                                     bool isHaveCardWatchAds) {
  Show();
  ShipCollectibleCard* card = cardChooseNormal.Get();
  if (engine::Button* b = buttonClaimNormal.Get()) b->gameObject()->SetActive(false);
  if (!card) {
    if (onCardShow) onCardShow();
    return;
  }
  card->HideAllEffect();
  // A missing anchor leaves the card where it is.
  const engine::RectTransform* at = (isHaveCardWatchAds ? positionCardCenter1 : positionCardCenter).Get();
  if (at && card->rect()) card->rect()->anchoredPosition = at->anchoredPosition;
  engine::Ref<PopupUpgradeHybridCollection> self(this);
  // Held in shared storage, so copies of the lambda below refer to one callback.
  auto shown = std::make_shared<std::function<void()>>(std::move(onCardShow));
  card->OpenCardNoFlip([self, shown] {
    if (!self) return;
    // Runs before the callback because it hides the claim button, which the callback may need to
    // show.
    self->ShowGroupChooseCard();
    if (*shown) (*shown)();
  });
}

void PopupUpgradeHybridCollection::ShowGroupChooseCard() {
  if (engine::Button* b = buttonClaimNormal.Get()) b->gameObject()->SetActive(false);
  if (ShipCollectibleCard* card = cardChooseNormal.Get()) {
    if (engine::Image* g = card->effectGlow.Get()) g->gameObject()->SetActive(true);
    if (engine::Image* s = card->effectStarBG.Get()) s->gameObject()->SetActive(false);
  }
}

bool PopupUpgradeHybridCollection::IsShowEffectUpgrade() const {
  const ShipCollectibleCard* card = cardChooseNormal.Get();
  return card && card->IsShowEffectUpgrade();
}

void PopupUpgradeHybridCollection::HideAllGroup() {
  if (ShipCollectibleCard* card = cardChooseNormal.Get()) card->HideAllEffect();
}

void PopupUpgradeHybridCollection::KillAllCardTweenMove() {
  if (ShipCollectibleCard* card = cardChooseNormal.Get()) card->KillTweens();
}

// Takes the values for the effect as given and writes nothing to the player's data.
void PopupUpgradeHybridCollection::ShowUpgrade(UpgradeType upgradeType, int oldValue, int newValue) {
  PlayerSecret* player = BaseController::PlayerData();
  ShipCollectibleCard* card = cardChooseNormal.Get();
  if (!player) return;
  // Must precede the opening, so that the card does not appear with its previous content.
  if (card) card->InitCardBeforeEffect(*player);
  engine::Ref<PopupUpgradeHybridCollection> self(this);
  ShowEffectBuyCard(
      [self, upgradeType, oldValue, newValue] {
        PlayerSecret* p = BaseController::PlayerData();
        ShipCollectibleCard* c = self ? self->cardChooseNormal.Get() : nullptr;
        if (!p || !c) {
          // With no effect to wait for, the claim button is shown straight away; otherwise the
          // player could not close the popup with it.
          if (self)
            if (engine::Button* b = self->buttonClaimNormal.Get()) b->gameObject()->SetActive(true);
          return;
        }
        c->SetStartEffectUpgrade();
        c->ShowEffectUpgrade(p->CurrentShipData(), upgradeType, oldValue, newValue, [self] {
          // The button stays hidden while the card still reports a running effect.
          if (self && !self->IsShowEffectUpgrade())
            if (engine::Button* b = self->buttonClaimNormal.Get()) b->gameObject()->SetActive(true);
        });
      },
      false);
}

}  // namespace Tarsk
