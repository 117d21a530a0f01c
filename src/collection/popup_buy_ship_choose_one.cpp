/*
 * Stages a ship offer in two steps. ShowEffectBuyCard deals a normal card, alone or beside an
 * advertisement card, and ShowGroupChooseCard then lights the rarer of two. After a choice,
 * ShowEffectSelectShip slides the old ship's card in beside the chosen one and drops the other
 * away, and ShowGroupSelectShip opens the choice between old and new. Each step first calls
 * HideAllGroup and KillAllCardTweenMove, so leftover tweens cannot fight the new positions.
 * cardChooseSelected and cardChooseNotSelected must be set before the second step.
 */
#include "collection/popup_buy_ship_choose_one.hpp"

#include "collection/card_tweens.hpp"
#include "data/game.hpp"
#include "framework/base_controller.hpp"
#include "framework/controllers.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "platform/core/game_object.hpp"
#include "services/services_controller.hpp"
#include "services/tracking_event/show_reward_ad_choose_card_ship.hpp"

namespace Tarsk {

using GP = EventList::GamePlay;

namespace {
// The view is copied but not its characters, so the event name must outlive the button; the
// callers pass EventList constants.
void Raise(engine::Button* b, std::string_view event) {
  if (b) b->AddListener([event] { EventController::RaiseEvent(event); });
}

engine::Vector2 At(const engine::Ref<engine::RectTransform>& r) {
  return r ? r->anchoredPosition : engine::Vector2(0.0f);
}
}  // namespace

// A Ref field added to the class belongs here too, or a clone would keep the reference it was
// copied with.
void PopupBuyShipChooseOne::OnCloned(const engine::CloneMap& map) {
  BasePopup::OnCloned(map);
  groupChooseShip = map.Remap(groupChooseShip);
  groupSelectNewShip = map.Remap(groupSelectNewShip);
  cardChooseNormal = map.Remap(cardChooseNormal);
  cardChooseWatchAds = map.Remap(cardChooseWatchAds);
  cardSelectOld = map.Remap(cardSelectOld);
  buttonClaimNormal = map.Remap(buttonClaimNormal);
  buttonClaimWatchAds = map.Remap(buttonClaimWatchAds);
  buttonSelectOldShip = map.Remap(buttonSelectOldShip);
  buttonSelectNewShip = map.Remap(buttonSelectNewShip);
  positionOldCard = map.Remap(positionOldCard);
  positionCardCenter = map.Remap(positionCardCenter);
  positionCardCenter1 = map.Remap(positionCardCenter1);
  positionCardCenter2 = map.Remap(positionCardCenter2);
  cardChooseSelected = map.Remap(cardChooseSelected);
  cardChooseNotSelected = map.Remap(cardChooseNotSelected);
}

void PopupBuyShipChooseOne::Awake() {
  BasePopup::Awake();
  Raise(buttonClaimNormal.Get(), GP::BUY_SHIP_CHOOSE_ONE_NORMAL);
  Raise(buttonSelectOldShip.Get(), GP::BUY_SHIP_SELECT_OLD_SHIP);
  Raise(buttonSelectNewShip.Get(), GP::BUY_SHIP_SELECT_NEW_SHIP);
  if (engine::Button* b = buttonClaimWatchAds.Get())
    b->AddListener([] {
      auto* services = Controllers::Get<ServicesController>();
      if (!services) return;
      const Tarsk::Game* game = BaseController::Game();
      services->ShowRewardAds(
          [] {
            if (auto* s = Controllers::Get<ServicesController>())
              s->PushEvent(TrackingEvent::ShowRewardAdChooseCardShip{});
            EventController::RaiseEvent(GP::BUY_SHIP_CHOOSE_ONE_WITH_ADS);
          },
          {}, !(game && game->isOnlyRewardX3ResetInterCD));
    });
}

void PopupBuyShipChooseOne::ShowEffectBuyCard(std::function<void()> onCardShow, bool isHaveCardWatchAds) {
  // Kept for ShowGroupChooseCard, which runs later, once the normal card has been dealt.
  m_IsHaveCardWatchAds = isHaveCardWatchAds;
  Show();
  HideAllGroup();
  KillAllCardTweenMove();
  ShipCollectibleCard* normal = cardChooseNormal.Get();
  ShipCollectibleCard* ads = cardChooseWatchAds.Get();
  // Alone, the normal card takes the middle; with an advertisement card the two share positions 1
  // and 2. The point is also given to OpenCard so that the deal ends there.
  const engine::Vector2 normalAt = At(isHaveCardWatchAds ? positionCardCenter1 : positionCardCenter);
  if (normal && normal->rect()) normal->rect()->anchoredPosition = normalAt;
  if (ads && ads->rect()) ads->rect()->anchoredPosition = At(positionCardCenter2);
  engine::Ref<PopupBuyShipChooseOne> self(this);
  // std::function copies its closure; the shared pointer lets those copies use one onCardShow
  // instead of each duplicating it.
  auto shown = std::make_shared<std::function<void()>>(std::move(onCardShow));
  if (normal)
    normal->OpenCard(
        [self, shown] {
          if (!self) return;
          self->ShowGroupChooseCard();
          if (*shown) (*shown)();
        },
        normalAt);
  if (engine::Button* b = buttonClaimWatchAds.Get()) b->gameObject()->SetActive(isHaveCardWatchAds);
  if (ads) {
    ads->gameObject()->SetActive(isHaveCardWatchAds);
    if (isHaveCardWatchAds) ads->OpenCard();
  }
}

bool PopupBuyShipChooseOne::IsShowEffectUpgrade() const {
  const ShipCollectibleCard* normal = cardChooseNormal.Get();
  const ShipCollectibleCard* ads = cardChooseWatchAds.Get();
  return (normal && normal->IsShowEffectUpgrade()) || (ads && ads->IsShowEffectUpgrade());
}

// What this turns on is the glow and star background of the rarer card; groupChooseShip is
// switched off.
void PopupBuyShipChooseOne::ShowGroupChooseCard() {
  if (engine::GameObject* g = groupChooseShip.Get()) g->SetActive(false);
  ShipCollectibleCard* normal = cardChooseNormal.Get();
  ShipCollectibleCard* ads = cardChooseWatchAds.Get();
  if (!normal || !ads) return;
  // A lone normal card is not compared with the hidden ad card, which still holds the last offer.
  const bool compare = m_IsHaveCardWatchAds;
  // The comparison is strict, so equal rarities light neither card. Both results are applied, on
  // or off, so a glow from before is cleared.
  const bool normalGlows = compare && ads->shipParam.rarity < normal->shipParam.rarity;
  const bool adsGlows = compare && normal->shipParam.rarity < ads->shipParam.rarity;
  auto glow = [](ShipCollectibleCard* card, bool on) {
    if (engine::Image* g = card->effectGlow.Get()) g->gameObject()->SetActive(on);
    if (engine::Image* s = card->effectStarBG.Get()) s->gameObject()->SetActive(on);
  };
  glow(normal, normalGlows);
  glow(ads, adsGlows);
}

void PopupBuyShipChooseOne::ShowEffectSelectShip() {
  HideAllGroup();
  KillAllCardTweenMove();
  engine::Ref<PopupBuyShipChooseOne> self(this);
  // HideAllGroup has just switched the old card off, so it is turned on again before its slide.
  // Only x is animated; the height stays that of positionOldCard.
  if (ShipCollectibleCard* old = cardSelectOld.Get(); old && old->rect()) {
    old->gameObject()->SetActive(true);
    old->rect()->anchoredPosition = At(positionOldCard);
    // Targeting the card lets its KillTweens stop the slide. All three slides last kSlideSeconds,
    // so the end of this one can open the next group for all of them.
    card_tweens::MoveX(old->rect(), At(positionCardCenter1).x, kSlideSeconds)
        .SetTarget(old)
        .SetLink(engine::Ref<engine::Object>(old->gameObject()))
        .OnComplete([self] {
          if (self) self->ShowGroupSelectShip();
        });
  } else {
    ShowGroupSelectShip();
  }
  if (ShipCollectibleCard* chosen = cardChooseSelected.Get(); chosen && chosen->rect())
    card_tweens::MoveX(chosen->rect(), At(positionCardCenter2).x, kSlideSeconds)
        .SetTarget(chosen)
        .SetLink(engine::Ref<engine::Object>(chosen->gameObject()));
  // The drop is measured from where the card stands; ShowEffectBuyCard puts both offer cards back
  // in place for the next offer.
  if (ShipCollectibleCard* other = cardChooseNotSelected.Get(); other && other->rect())
    card_tweens::MoveY(other->rect(), other->rect()->anchoredPosition.y - kDropDistance, kSlideSeconds)
        .SetTarget(other)
        .SetLink(engine::Ref<engine::Object>(other->gameObject()));
}

void PopupBuyShipChooseOne::ShowGroupSelectShip() {
  if (engine::GameObject* g = groupSelectNewShip.Get()) g->SetActive(true);
  if (ShipCollectibleCard* chosen = cardChooseSelected.Get()) {
    if (engine::Image* g = chosen->effectGlow.Get()) g->gameObject()->SetActive(true);
    if (engine::Image* s = chosen->effectStarBG.Get()) s->gameObject()->SetActive(true);
  }
  const Tarsk::Game* game = BaseController::Game();
  if (engine::Button* keep = buttonSelectOldShip.Get()) {
    // The button object itself stays active: only its image and the children with a Text are
    // hidden, and they return when the flag is off.
    const bool onlySwitch = game && game->isRemoveUseOldShipButton;
    if (auto* image = keep->gameObject()->GetComponent<engine::Image>()) image->set_enabled(!onlySwitch);
    for (engine::Transform* child : keep->transform()->children())
      if (child->gameObject()->GetComponent<engine::Text>()) child->gameObject()->SetActive(!onlySwitch);
  }
}

void PopupBuyShipChooseOne::HideAllGroup() {
  if (engine::GameObject* g = groupChooseShip.Get()) g->SetActive(false);
  if (engine::GameObject* g = groupSelectNewShip.Get()) g->SetActive(false);
  if (ShipCollectibleCard* old = cardSelectOld.Get()) old->gameObject()->SetActive(false);
  // The two offer cards are not deactivated here, since ShowEffectSelectShip slides them on from
  // where they stand.
  if (ShipCollectibleCard* c = cardChooseNormal.Get()) c->HideAllEffect();
  if (ShipCollectibleCard* c = cardChooseWatchAds.Get()) c->HideAllEffect();
}

void PopupBuyShipChooseOne::KillAllCardTweenMove() {
  // cardChooseSelected and cardChooseNotSelected are not listed, so their slides stop here only
  // when they refer to one of these cards.
  for (const auto* card : {&cardChooseNormal, &cardChooseWatchAds, &cardSelectOld})
    if (ShipCollectibleCard* c = card->Get()) c->KillTweens();
}

}  // namespace Tarsk
