/*
 * Runs one round of the face-down card pick from deal to final choice. ShowEffectChooseCard fills
 * m_Dealt and two shuffled lists of places, and index i means the same card in all three. Each
 * card's OpenCard callback enters OnCardOpened, which turns the card over, moves it through the
 * shuffle and only then arms its button. A pick goes through OnSelectCard, which reveals and
 * records the ship and brings up the buttons. An advertisement reward then reopens the remaining
 * cards, while the claim path compares the best revealed ship with the current one and either
 * closes the popup or offers the switch.
 */
#include "collection/popup_choose_hidden_card.hpp"

#include <charconv>
#include <cstdint>

#include "collection/card_tweens.hpp"
#include "collection/ship_collection_controller.hpp"
#include "data/config/game_config.hpp"
#include "data/player_secret.hpp"
#include "framework/base_controller.hpp"
#include "framework/controllers.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "framework/utils/random_utils.hpp"
#include "platform/core/game_object.hpp"
#include "platform/tween/tweens.hpp"
#include "services/services_controller.hpp"
#include "services/tracking_event/show_reward_ad_choose_one_more_ship.hpp"

namespace Tarsk {

using GP = EventList::GamePlay;
namespace tw = engine::tween;

namespace {
// Takes null so that callers can pass a widget reference that was not assigned in the scene.
void ShowObject(engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

// Reads the attack back from the card's own text. A face-down card gives 0, so it cannot outrank a
// revealed one with a positive attack. Parsing stops at the first character that is not part of
// the number: "1250" gives 1250, and a text with no leading number leaves 0.
std::int64_t AttackShown(const ShipCollectibleCard& card) {
  if (!card.isFaceUp) return 0;
  const ShipProgressStat* stat = card.statAttack.Get();
  const engine::Text* text = stat ? stat->textStat.Get() : nullptr;
  if (!text) return 0;
  std::int64_t value = 0;
  std::from_chars(text->text.data(), text->text.data() + text->text.size(), value);
  return value;
}

// A missing anchor counts as the origin, so the card moves to (0, 0).
engine::Vector2 At(const engine::Ref<engine::RectTransform>& r) {
  return r ? r->anchoredPosition : engine::Vector2(0.0f);
}
}  // namespace

// Each scene reference goes through the map so that the clone drives its own children. A new
// reference field needs its line here as well. The dealt cards are left out because
// ShowEffectChooseCard rebuilds that list.
void PopupChooseHiddenCard::OnCloned(const engine::CloneMap& map) {
  BasePopup::OnCloned(map);
  for (auto& c : listShipCollectibleCard) c = map.Remap(c);
  shipCollectibleCardOld = map.Remap(shipCollectibleCardOld);
  textChooseShip = map.Remap(textChooseShip);
  buttonOpen1More = map.Remap(buttonOpen1More);
  buttonNoThanks = map.Remap(buttonNoThanks);
  buttonClaim = map.Remap(buttonClaim);
  groupSelectNewShip = map.Remap(groupSelectNewShip);
  buttonUseOld = map.Remap(buttonUseOld);
  buttonUseNew = map.Remap(buttonUseNew);
  positionOldCard = map.Remap(positionOldCard);
  positionCardCenter1 = map.Remap(positionCardCenter1);
  positionCardCenter2 = map.Remap(positionCardCenter2);
  cardChooseSelected = map.Remap(cardChooseSelected);
}

void PopupChooseHiddenCard::Awake() {
  BasePopup::Awake();
  engine::Ref<PopupChooseHiddenCard> self(this);
  // Declining another card and claiming end the round in the same way, so both buttons share one
  // handler.
  for (engine::Button* b : {buttonNoThanks.Get(), buttonClaim.Get()})
    if (b)
      b->AddListener([self] {
        if (self) self->OnClickClaim();
      });
  if (engine::Button* b = buttonOpen1More.Get())
    b->AddListener([self] {
      auto* services = Controllers::Get<ServicesController>();
      if (!services) return;
      // Another card is opened up only from the reward callback; the click itself changes nothing
      // in the round.
      services->ShowRewardAds(
          [self] {
            if (self) self->OnOneMoreRewarded();
          },
          {}, true);
    });
  // Both choice buttons only raise an event. The current ship is not changed here, nor is the
  // popup hidden.
  if (engine::Button* b = buttonUseOld.Get())
    b->AddListener([] { EventController::RaiseEvent(GP::POPUP_HIDDEN_SELECT_OLD_SHIP); });
  if (engine::Button* b = buttonUseNew.Get())
    b->AddListener([] { EventController::RaiseEvent(GP::POPUP_HIDDEN_SELECT_NEW_SHIP); });
}

// The centre is worked out on the first showing only, and m_CenterPosition itself is the flag for
// that. Cards at x = -300, 0 and 300 give a centre of x = 0.
void PopupChooseHiddenCard::Show() {
  BasePopup::Show();
  if (m_CenterPosition) return;
  engine::Vector2 sum(0.0f);
  for (const auto& card : listShipCollectibleCard) {
    ShipCollectibleCard* c = card.Get();
    const engine::Vector2 p = c ? c->originalPosition() : engine::Vector2(0.0f);
    m_ListOriginalPosition.push_back(p);
    sum += p;
  }
  // The empty case is split off because the average would divide by zero.
  m_CenterPosition = m_ListOriginalPosition.empty() ? engine::Vector2(0.0f)
                                                    : sum / static_cast<float>(m_ListOriginalPosition.size());
}

void PopupChooseHiddenCard::HideGroupChooseShip() {
  ShowObject(textChooseShip.Get(), false);
  ShowObject(buttonOpen1More.Get(), false);
  ShowObject(buttonNoThanks.Get(), false);
  ShowObject(buttonClaim.Get(), false);
}

// Ids match card slots by index; surplus ids are ignored and surplus slots are hidden. For {12, 0,
// 7} on three slots, the dealt cards are slots 0 and 2 and the ships are {12, 7}, so index 1 from
// here on means slot 2.
void PopupChooseHiddenCard::ShowEffectChooseCard(const std::vector<int>& listCardChoose) {
  // Has to come first, since it sets the centre that OnCardOpened stacks the cards around.
  Show();
  HideGroupChooseShip();
  if (engine::GameObject* g = groupSelectNewShip.Get()) g->SetActive(false);
  if (ShipCollectibleCard* old = shipCollectibleCardOld.Get()) {
    // A move left from the last round would otherwise pull the card away from the place set next.
    old->KillTweens();
    if (old->rect()) old->rect()->anchoredPosition = At(positionOldCard);
    old->gameObject()->SetActive(false);
  }
  m_IsCardWatchAds = false;
  numberCardOpen = 0;
  cardChooseSelected = {};
  m_Dealt.clear();
  std::vector<int> ships;
  for (size_t i = 0; i < listCardChoose.size() && i < listShipCollectibleCard.size(); ++i) {
    ShipCollectibleCard* card = listShipCollectibleCard[i].Get();
    if (!card) continue;
    if (listCardChoose[i] < 1) {
      card->KillTweens();
      card->gameObject()->SetActive(false);
      continue;
    }
    // Both lists grow together and skip the same slots, which keeps ships[i] the id of m_Dealt[i].
    m_Dealt.emplace_back(card);
    ships.push_back(listCardChoose[i]);
  }
  for (size_t i = listCardChoose.size(); i < listShipCollectibleCard.size(); ++i)
    if (ShipCollectibleCard* card = listShipCollectibleCard[i].Get()) card->gameObject()->SetActive(false);
  // The dealt cards' own places, shuffled twice: one to gather from, one to lie at.
  std::vector<engine::Vector2> places;
  // Only dealt cards give their places, so no card can land in the slot of one that was skipped.
  for (const auto& card : m_Dealt) places.push_back(card->originalPosition());
  m_Shuffled1 = places;
  m_Shuffled2 = places;
  RandomUtils::Shuffle(m_Shuffled1);
  RandomUtils::Shuffle(m_Shuffled2);
  PlayerSecret* player = BaseController::PlayerData();
  engine::Ref<PopupChooseHiddenCard> self(this);
  for (size_t i = 0; i < m_Dealt.size(); ++i) {
    ShipCollectibleCard* card = m_Dealt[i].Get();
    card->HideAllEffect();
    card->SetShipById(ships[i]);
    if (player) {
      // The card shows what the ship will be once collected.
      ShipCollectibleData after = player->ShipDataFromId(ships[i]);
      // Works on a copy. The player's own data changes only when the card is picked, through
      // AddShipToData.
      after.AddProgressCard();
      card->SetShipAndStatInfo(after);
    }
    // The last round left the button disabled and still holding its pick listener; kept, that
    // listener would count one tap twice. Until OnCardOpened adds a new one, a tap picks nothing.
    if (engine::Button* b = card->button.Get()) {
      b->set_interactable(true);
      b->RemoveAllListeners();
    }
    const int at = static_cast<int>(i);
    card->OpenCard([self, at] {
      if (self) self->OnCardOpened(at);
    });
  }
}

// The index is checked again because this runs from a callback, after the dealing loop.
void PopupChooseHiddenCard::OnCardOpened(int i) {
  if (i < 0 || i >= static_cast<int>(m_Dealt.size())) return;
  ShipCollectibleCard* card = m_Dealt[static_cast<size_t>(i)].Get();
  if (!card) return;
  // Every back alike, so the shuffle hides which is which.
  if (const GameConfig* config = BaseController::Config())
    if (engine::Image* back = card->cardBack.Get()) {
      const ShipInfoSprite& common = config->gameResources.GetSpriteByRarity(ShipRarity::Common);
      back->sprite = common.cardBack;
      // The common rarity colour darkened by a fifth: a channel of 0.5 becomes 0.4, and alpha is
      // fixed at 1.
      back->color = engine::Color(common.rarityColor.r * 0.8f, common.rarityColor.g * 0.8f,
                                  common.rarityColor.b * 0.8f, 1.0f);
    }
  engine::RectTransform* r = card->rect();
  if (!r) return;
  // Shifts each card a little so that the gathered pile shows its depth: card 2 lies at the centre
  // plus (40, 40).
  const float k = kStackStep * static_cast<float>(i);
  const engine::Vector2 stack = m_CenterPosition.value_or(engine::Vector2(0.0f)) + engine::Vector2(k, k);
  engine::Ref<PopupChooseHiddenCard> self(this);
  engine::Ref<ShipCollectibleCard> c(card);
  // The fixed steps add up to 3 seconds, so a card can be picked 3 seconds plus its
  // openCardDuration after it has opened.
  engine::Sequence seq = tw::Sequence();
  seq.SetTarget(card).SetLink(engine::Ref<engine::Object>(card->gameObject()));
  seq.AppendInterval(1.0f);
  seq.AppendCallback([c] {
    // Flipped from here so the face it starts from is the one shown now.
    if (c) c->SetFlipCard(false);
  });
  // The flip is started by the callback and is not a step of the sequence, so this wait gives it
  // time before the card moves.
  seq.AppendInterval(card->openCardDuration);
  seq.AppendInterval(0.5f);
  seq.Append(card_tweens::Move(r, stack, 0.5f));
  seq.AppendInterval(0.5f);
  seq.Append(card_tweens::Move(r, m_Shuffled1[static_cast<size_t>(i)], 0.5f));
  // The card jumps from its first shuffled place to its second, so following the glide by eye does
  // not tell where it ends. Its button gets the pick listener only now.
  seq.AppendCallback([self, c, i] {
    if (!self || !c) return;
    if (engine::RectTransform* rect = c->rect())
      rect->anchoredPosition = self->m_Shuffled2[static_cast<size_t>(i)];
    ShowObject(self->textChooseShip.Get(), true);
    if (engine::Button* b = c->button.Get()) {
      engine::Ref<PopupChooseHiddenCard> popup(self);
      engine::Ref<ShipCollectibleCard> picked(c);
      b->AddListener([popup, picked] {
        if (!popup || !picked) return;
        ShowObject(popup->textChooseShip.Get(), false);
        // Locks the whole table before the pick is handled, so a second tap cannot open another
        // card for the same free pick or reward.
        popup->SetCardsPickable(false);
        popup->OnSelectCard(picked.Get());
      });
    }
  });
}

// Revealed cards stay disabled whatever is asked, so reopening the table offers only the face-down
// ones.
void PopupChooseHiddenCard::SetCardsPickable(bool pickable) {
  for (const auto& card : m_Dealt)
    if (ShipCollectibleCard* c = card.Get())
      if (engine::Button* b = c->button.Get()) b->set_interactable(pickable && !c->isFaceUp);
}

void PopupChooseHiddenCard::OnSelectCard(ShipCollectibleCard* card) {
  if (!card) return;
  // Counted before the flip, so ShowChoiceButtons already includes this card when it compares with
  // the number dealt.
  numberCardOpen += 1;
  engine::Ref<PopupChooseHiddenCard> self(this);
  engine::Ref<ShipCollectibleCard> c(card);
  card->KillTweens();
  // The ship is recorded only once the flip has completed.
  card->SetFlipCard(true).OnComplete([self, c] {
    if (!self || !c) return;
    ShowObject(c->effectStarBG.Get(), true);
    ShowObject(c->effectGlow.Get(), true);
    auto* collection = Controllers::Get<ShipCollectionController>();
    PlayerSecret* player = BaseController::PlayerData();
    if (!collection || !player) return;
    // Called before AddShipToData, so at this point the player's data does not yet hold the new
    // card. The buttons wait for its callback.
    collection->ShowCardEffect(c.Get(), self->m_IsCardWatchAds, [self] {
      if (self) self->ShowChoiceButtons();
    });
    player->numberCardShipBuy += 1;
    collection->AddShipToData(c->shipId, collection->isHaveWatchAdAddSideCannon);
  });
}

// With three cards dealt and one open, the player may open another or decline; once all three are
// open, only the claim button is left.
void PopupChooseHiddenCard::ShowChoiceButtons() {
  const bool more = numberCardOpen < DealtCount();
  ShowObject(buttonOpen1More.Get(), more);
  ShowObject(buttonNoThanks.Get(), more);
  ShowObject(buttonClaim.Get(), !more);
}

void PopupChooseHiddenCard::OnOneMoreRewarded() {
  if (auto* services = Controllers::Get<ServicesController>())
    services->PushEvent(TrackingEvent::ShowRewardAdChooseOneMoreShip{});
  // Stays set for the rest of the round, so each later pick is passed on as an advertisement card;
  // the next deal clears it.
  m_IsCardWatchAds = true;
  HideGroupChooseShip();
  ShowObject(textChooseShip.Get(), true);
  SetCardsPickable(true);
}

// Picks the best card by the attack shown on it, then checks it against the current ship by the
// player's data. Revealed cards of 900 and 1200 give the 1200 one; on a tie the earlier dealt card
// stays, because the comparison is strict.
void PopupChooseHiddenCard::CheckShowChooseBetterShip() {
  ShipCollectibleCard* best = nullptr;
  std::int64_t bestAttack = 0;
  for (const auto& card : m_Dealt) {
    ShipCollectibleCard* c = card.Get();
    if (!c) continue;
    const std::int64_t attack = AttackShown(*c);
    if (!best || attack > bestAttack) {
      best = c;
      bestAttack = attack;
    }
  }
  cardChooseSelected = engine::Ref<ShipCollectibleCard>(best);
  PlayerSecret* player = BaseController::PlayerData();
  // The face-up test is needed because the first dealt card becomes the best even with an attack
  // of 0. The current ship itself is excluded, as there would be nothing to switch to.
  const bool better = best && player && best->isFaceUp && best->shipId != player->currentShipId &&
                      player->ShipDataFromId(best->shipId).CurrentShipAttack() > player->CurrentShipAttack();
  if (!better) {
    Hide();
    EventController::RaiseEvent(GP::HYBRID_COLLECT_CARD_DONE);
    return;
  }
  HideGroupChooseShip();
  for (const auto& card : m_Dealt)
    if (ShipCollectibleCard* c = card.Get(); c && c != best && c->rect()) {
      // Stops any running move first, so that two tweens do not write the same position. A card at
      // y = 200 then falls to -2800.
      c->KillTweens();
      card_tweens::MoveY(c->rect(), c->rect()->anchoredPosition.y - kDropDistance, 0.5f)
          .SetTarget(c)
          .SetLink(engine::Ref<engine::Object>(c->gameObject()));
    }
  if (best->rect()) {
    best->KillTweens();
    card_tweens::Move(best->rect(), At(positionCardCenter2), 0.3f)
        .SetTarget(best)
        .SetLink(engine::Ref<engine::Object>(best->gameObject()));
  }
  engine::Ref<PopupChooseHiddenCard> self(this);
  // Shared by both endings below: the choice appears when the old card arrives, or at once if
  // there is no old card to wait for.
  auto showChoice = [self] {
    if (self)
      if (engine::GameObject* g = self->groupSelectNewShip.Get()) g->SetActive(true);
  };
  ShipCollectibleCard* old = shipCollectibleCardOld.Get();
  if (!old || !old->rect()) {
    showChoice();
    return;
  }
  old->gameObject()->SetActive(true);
  // The current ship has not been changed yet, so this still shows the one the player would give
  // up.
  old->SetShipById(player->currentShipId);
  old->SetShipAndStatInfo(player->CurrentShipData());
  old->KillTweens();
  card_tweens::Move(old->rect(), At(positionCardCenter1), 0.3f)
      .SetTarget(old)
      .SetLink(engine::Ref<engine::Object>(old->gameObject()))
      .OnComplete(showChoice);
}

}  // namespace Tarsk
