/*
 * Rolls two upgrade offers, deals them as cards and turns button presses into events. The rolled
 * type and levels are kept on the cards, where NormalOffer and WatchAdsOffer read them back.
 * ShowBuyCard keeps groupUI hidden until the free card has been dealt. The free button raises its
 * event at once, the advertisement button only from the reward callback.
 */
#include "collection/popup_buy_card.hpp"

#include "data/game.hpp"
#include "framework/base_controller.hpp"
#include "framework/controllers.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "services/services_controller.hpp"
#include "services/tracking_event/show_reward_ad_choose_upgrade.hpp"

namespace Tarsk {

using GP = EventList::GamePlay;

void PopupBuyCard::Awake() {
  BasePopup::Awake();
  engine::Ref<PopupBuyCard> self(this);
  if (engine::Button* b = buttonClaimNormal.Get())
    b->AddListener([self] {
      if (!self) return;
      self->Hide();
      EventController::RaiseEvent(GP::BUY_UPGRADE_CHOOSE_ONE_NORMAL);
    });
  if (engine::Button* b = buttonClaimWatchAds.Get())
    b->AddListener([self] {
      auto* services = Controllers::Get<ServicesController>();
      if (!services) return;
      const Tarsk::Game* game = BaseController::Game();
      // The last argument is false only when game data exists and has isOnlyRewardX3ResetInterCD
      // set.
      services->ShowRewardAds(
          [self] {
            if (auto* s = Controllers::Get<ServicesController>())
              s->PushEvent(TrackingEvent::ShowRewardAdChooseUpgrade{});
            // Only hiding needs the popup; the event is raised even if the popup was destroyed
            // while the advertisement ran.
            if (self) self->Hide();
            EventController::RaiseEvent(GP::BUY_UPGRADE_CHOOSE_ONE_WITH_ADS);
          },
          {}, !(game && game->isOnlyRewardX3ResetInterCD));
    });
}

void PopupBuyCard::ShowBuyCard() {
  Show();
  SetCardDataRandom();
  if (engine::GameObject* g = groupUI.Get()) g->SetActive(false);
  engine::Ref<PopupBuyCard> self(this);
  // Without a free card there is no deal to wait for, so groupUI is shown directly.
  if (CardChoose* normal = cardChooseNormal.Get())
    normal->OpenCard([self] {
      if (self) self->ShowGroupUI();
    });
  else
    ShowGroupUI();
  if (CardChoose* ads = cardChooseWatchAds.Get()) ads->OpenCard();
}

void PopupBuyCard::ShowGroupUI() {
  if (engine::GameObject* g = groupUI.Get()) g->SetActive(true);
}

void PopupBuyCard::SetCardDataRandom() {
  const int a = engine::Random::Range(0, 2);
  // b runs from 0 to 99: up to 59 keeps one level of the other type, 60 to 89 give two levels and
  // 90 to 99 three.
  const int b = engine::Random::Range(0, 100);
  const UpgradeType normalType = a == 1 ? UpgradeType::Attack : UpgradeType::Hp;
  UpgradeType adsType = normalType == UpgradeType::Attack ? UpgradeType::Hp : UpgradeType::Attack;
  int adsLevels = 1;
  if (b >= 60) {
    // A fresh draw, so a larger advertisement offer may have the same type as the free one.
    adsType = engine::Random::Range(0, 2) == 1 ? UpgradeType::Attack : UpgradeType::Hp;
    adsLevels = b < 90 ? 2 : 3;
  }
  if (CardChoose* normal = cardChooseNormal.Get()) normal->SetCardData(normalType, 1);
  if (CardChoose* ads = cardChooseWatchAds.Get()) ads->SetCardData(adsType, adsLevels);
}

UpgradeCardOffer PopupBuyCard::NormalOffer() const {
  const CardChoose* c = cardChooseNormal.Get();
  return c ? UpgradeCardOffer{c->cardUpgradeType, c->levelAdd} : UpgradeCardOffer{};
}

UpgradeCardOffer PopupBuyCard::WatchAdsOffer() const {
  const CardChoose* c = cardChooseWatchAds.Get();
  return c ? UpgradeCardOffer{c->cardUpgradeType, c->levelAdd} : UpgradeCardOffer{};
}

}  // namespace Tarsk
