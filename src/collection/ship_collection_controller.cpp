/*
 * Runs the ship card offers: it weighs and draws ships, sells cards for gold or an advertisement,
 * and puts the result in the player's record. A purchase raises the card count, rolls a normal and
 * possibly an advertisement card, and keeps both ids as the pending offer while the popup animates
 * copies of the records. The player's choice comes back through OnEventRaise, which stores the
 * card and then compares the taken ship with the current one. Weight tables and rolls rely on ship
 * ids being catalogue positions plus 1. A hybrid game is told when the reward is over, whichever
 * way the offer ends.
 */
#include "collection/ship_collection_controller.hpp"

#include <string>

#include "collection/popup_buy_ship_choose_one.hpp"
#include "collection/popup_choose_hidden_card.hpp"
#include "collection/popup_ship_collection.hpp"
#include "collection/ship_collectible_card.hpp"
#include "data/config/game_config.hpp"
#include "data/formula_controller.hpp"
#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "framework/utils/number_formatter.hpp"
#include "framework/utils/random_utils.hpp"
#include "platform/core/game_object.hpp"
#include "platform/log/log.hpp"
#include "services/services_controller.hpp"
#include "services/tracking_event/buy_card.hpp"
#include "services/tracking_event/click_use_new_ship.hpp"
#include "services/tracking_event/click_use_old_ship.hpp"
#include "services/tracking_event/show_reward_ad_buy_card.hpp"
#include "services/tracking_event/tracking_event_sources.hpp"
#include "ui/group_init_bottom_button.hpp"
#include "ui/group_init_level_new.hpp"
#include "ui/popup/group_popup.hpp"
#include "ui/ui_group.hpp"

namespace Tarsk {

using GP = EventList::GamePlay;

namespace {

const std::vector<ShipCollectiblesEntity::Param>& Catalogue() {
  // Static because the function returns a reference, which must stay valid after the call when
  // there is no config.
  static const std::vector<ShipCollectiblesEntity::Param> kNone;
  const GameConfig* config = BaseController::Config();
  return config ? config->shipCollectiblesEntity().listParams : kNone;
}

float Sum(const std::vector<float>& values) {
  float total = 0.0f;
  for (float v : values) total += v;
  return total;
}

template <class Event>
void Push(Event event) {
  // Without a services controller the tracking event is dropped and the game flow goes on.
  if (auto* services = Controllers::Get<ServicesController>()) services->PushEvent(std::move(event));
}

}  // namespace

void ShipCollectionController::LocateController() {
  Controllers::Add<ShipCollectionController>(this);
  // The choose-one tracking events read the pending offer from here.
  TrackingEvent::TrackingEventSources::SetShipChoice(this, gameObject());
}

// ---- the weight tables ----------------------------------------------------------------------

std::vector<float> ShipCollectionController::GetWeightedRandomFromRawValue(const std::vector<float>& values) {
  // Scales the weights to a sum of 1: {1, 3} becomes {0.25, 0.75}.
  const float total = Sum(values);
  // Weights that are all zero come back unchanged, since dividing by their sum would give NaN.
  if (total == 0.0f) return values;
  std::vector<float> out;
  out.reserve(values.size());
  for (float v : values) out.push_back(v / total);
  return out;
}

// Groups ship ids by rarity, in the order in which the rarities first appear in the catalogue.
// Rarities A, A, B, A give {1, 2, 4} and {3}. The other tables are built parallel to these groups,
// so their positions must match.
const std::vector<std::vector<int>>& ShipCollectionController::DictionaryShipByRarity() {
  return SingleCreateIfNotExist<std::vector<std::vector<int>>>(
      "DictionaryShipByRarity", std::function<std::vector<std::vector<int>>()>([] {
        std::vector<ShipRarity> order;
        std::vector<std::vector<int>> groups;
        for (const auto& p : Catalogue()) {
          size_t g = 0;
          while (g < order.size() && order[g] != p.rarity) ++g;
          // No group has this rarity yet. The order and groups lists grow together, so that g
          // addresses the same rarity in both.
          if (g == order.size()) {
            order.push_back(p.rarity);
            groups.emplace_back();
          }
          groups[g].push_back(p.id);
        }
        return groups;
      }));
}

namespace {
// The catalogue row of a ship id (ids are list positions plus 1).
const ShipCollectiblesEntity::Param* Row(int id) {
  const auto& list = Catalogue();
  return id >= 1 && id <= static_cast<int>(list.size()) ? &list[static_cast<size_t>(id - 1)] : nullptr;
}

std::vector<float> RarityWeights(const std::vector<std::vector<int>>& groups, bool ads) {
  std::vector<float> raw;
  for (const auto& g : groups) {
    // The first ship of a group speaks for the whole rarity, so a differing rarity weight on a
    // later ship of that group has no effect.
    const auto* first = g.empty() ? nullptr : Row(g.front());
    // An unknown group still gets an entry, of weight 0, to keep the result aligned with the
    // groups.
    raw.push_back(first ? (ads ? first->adsRarityWeight : first->rarityWeight) : 0.0f);
  }
  return ShipCollectionController::GetWeightedRandomFromRawValue(raw);
}
}  // namespace

const std::vector<float>& ShipCollectionController::TempRarityWeightedRandom() {
  const auto& groups = DictionaryShipByRarity();
  return SingleCreateIfNotExist<std::vector<float>>(
      "TempRarityWeightedRandom",
      std::function<std::vector<float>()>([&groups] { return RarityWeights(groups, false); }));
}

const std::vector<float>& ShipCollectionController::TempAdsRarityWeightedRandom() {
  const auto& groups = DictionaryShipByRarity();
  return SingleCreateIfNotExist<std::vector<float>>(
      "TempAdsRarityWeightedRandom",
      std::function<std::vector<float>()>([&groups] { return RarityWeights(groups, true); }));
}

// The share of each ship within its own rarity: type weights 1, 1 and 2 become 0.25, 0.25 and 0.5.
// Every inner list sums to 1 unless its weights are all zero.
const std::vector<std::vector<float>>& ShipCollectionController::TempRarityTypeWeightedRandom() {
  const auto& groups = DictionaryShipByRarity();
  return SingleCreateIfNotExist<std::vector<std::vector<float>>>(
      "TempRarityTypeWeightedRandom", std::function<std::vector<std::vector<float>>()>([&groups] {
        std::vector<std::vector<float>> out;
        for (const auto& g : groups) {
          std::vector<float> raw;
          for (int id : g) raw.push_back(Row(id) ? Row(id)->rarityTypeWeight : 0.0f);
          out.push_back(GetWeightedRandomFromRawValue(raw));
        }
        return out;
      }));
}

// Multiplies the chance of a rarity by the ship's share within it: 0.6 for the rarity and 0.25 for
// the ship give 0.15. Entries are pushed group after group, while the rolls read entry i as ship
// id i + 1, so the catalogue has to list the ships of one rarity together.
std::vector<float> ShipCollectionController::ShipTable(bool ads) {
  const auto& groups = DictionaryShipByRarity();
  const auto& rarity = ads ? TempAdsRarityWeightedRandom() : TempRarityWeightedRandom();
  const auto& types = TempRarityTypeWeightedRandom();
  std::vector<float> table;
  for (size_t g = 0; g < groups.size(); ++g)
    for (size_t j = 0; j < groups[g].size(); ++j) {
      // The rarity value is the index of its weight: the catalogue is ordered from Common up.
      const ShipCollectiblesEntity::Param* p = Row(groups[g][j]);
      // An unknown ship gets an index past the end, which yields weight 0 below and still fills
      // its place in the table.
      const auto r = p ? static_cast<size_t>(p->rarity) : rarity.size();
      const float rarityWeight = r < rarity.size() ? rarity[r] : 0.0f;
      const float typeWeight = j < types[g].size() ? types[g][j] : 0.0f;
      table.push_back(rarityWeight * typeWeight);
    }
  return table;
}

const std::vector<float>& ShipCollectionController::ShipIdWeightedRandom() {
  return SingleCreateIfNotExist<std::vector<float>>(
      "ShipIdWeightedRandom", std::function<std::vector<float>()>([this] { return ShipTable(false); }));
}

const std::vector<float>& ShipCollectionController::AdsShipIdWeightedRandom() {
  return SingleCreateIfNotExist<std::vector<float>>(
      "ShipIdAdsWeightedRandom", std::function<std::vector<float>()>([this] { return ShipTable(true); }));
}

// ---- the draws ------------------------------------------------------------------------------

int ShipCollectionController::RollRandomShip(bool isWatchAdsChooseOne,
                                             const std::vector<int>& listShipException) {
  const PlayerSecret* player = PlayerData();
  // The number of cards bought so far; unlocks and gift cards are measured against it, so callers
  // set it before they roll.
  const int n = player ? player->numberCardShipBuy : 0;
  const auto& list = Catalogue();
  std::vector<float> weights;
  if (isWatchAdsChooseOne) {
    // A copy, so the zeroes written below for locked and excluded ships do not reach the shared
    // table.
    weights = AdsShipIdWeightedRandom();
    for (size_t i = 0; i < weights.size() && i < list.size(); ++i)
      if (list[i].adsCardCountUnlock > n) weights[i] = 0.0f;
    // Asked before the exclusions: an offer whose only unlocked ship is the normal card's
    // still has an advertisement card.
    if (Sum(weights) == 0.0f) return 0;
  } else {
    // A gift is given outright on its exact count: giftCard 3 returns that ship when the count is
    // 3, before any weights or exclusions are looked at. Values of 0 or less mean no gift.
    for (const auto& p : list)
      if (p.giftCard > 0 && p.giftCard == n) return p.id;
    weights = ShipIdWeightedRandom();
    for (size_t i = 0; i < weights.size() && i < list.size(); ++i)
      if (list[i].cardCountUnlock > n) weights[i] = 0.0f;
  }
  // Exclusions are ship ids, hence the shift by 1; ids outside the table are ignored, among them
  // the 0 that stands for no card.
  for (int x : listShipException)
    if (x >= 1 && x <= static_cast<int>(weights.size())) weights[static_cast<size_t>(x - 1)] = 0.0f;
  // The draw yields a table index, and adding 1 turns it into a ship id.
  return RandomUtils::WeightRandom(weights) + 1;
}

// Makes shipCount purchases in a row. All but the last are settled at once and stored; the last
// one stays pending in the two current ids for the popup. A count of 3 thus stores two cards and
// offers the third. Payment is not handled here.
void ShipCollectionController::BuyRandomShip(int shipCount, bool isAutoGetCardAds) {
  PlayerSecret* player = PlayerData();
  const Tarsk::Game* game = Game();
  if (!player || !game || shipCount < 1) return;
  for (int i = 0; i < shipCount; ++i) {
    // Counted before the rolls, so the third purchase is rolled with a count of 3 and meets the
    // gifts and unlocks set for 3.
    player->numberCardShipBuy += 1;
    const int drawn = RollRandomShip(false);
    currentShipIdNormal = fixedShipIdReceive >= 1 ? fixedShipIdReceive : drawn;
    // The normal ship is excluded so that the two drawn cards differ.
    currentShipIdWatchAds = RollRandomShip(true, {currentShipIdNormal});
    if (game->isShowChooseOneRewardOnlyIfBetter && currentShipIdNormal >= 1 && currentShipIdWatchAds >= 1) {
      const auto* normal = Row(currentShipIdNormal);
      const auto* ads = Row(currentShipIdWatchAds);
      // The advertisement card is dropped unless it is strictly rarer; equal rarity is not enough.
      if (normal && ads && !(ads->rarity > normal->rarity)) currentShipIdWatchAds = 0;
    }
    // Applied after the rarity test, so a fixed advertisement ship is offered even when it is not
    // the better one.
    if (fixedAdsShipIdReceive >= 1) currentShipIdWatchAds = fixedAdsShipIdReceive;
    if (i < shipCount - 1) {
      // An offer without an advertisement card gives its normal card instead.
      const bool ads = isAutoGetCardAds && currentShipIdWatchAds >= 1;
      AddShipToData(ads ? currentShipIdWatchAds : currentShipIdNormal, false);
    }
  }
  ShowPopupBuyShip();
  EventController::RaiseEvent(GP::CLICK_BUY_RANDOM_SHIP_COLLECTION);
}

// ---- the buy-card button --------------------------------------------------------------------

GroupInitLevelNew* ShipCollectionController::StartScreen() {
  UIGroup* ui = UI();
  return ui ? ui->GetGroupInitLevelNew() : nullptr;
}

PopupBuyShipChooseOne* ShipCollectionController::PopupChooseOne() {
  UIGroup* ui = UI();
  GroupPopup* popups = ui ? ui->GetGroupPopup() : nullptr;
  return popups ? popups->GetPopup<PopupBuyShipChooseOne>() : nullptr;
}

PopupChooseHiddenCard* ShipCollectionController::PopupHidden() {
  UIGroup* ui = UI();
  GroupPopup* popups = ui ? ui->GetGroupPopup() : nullptr;
  return popups ? popups->GetPopup<PopupChooseHiddenCard>() : nullptr;
}

PopupShipCollection* ShipCollectionController::PopupCollection() {
  UIGroup* ui = UI();
  GroupPopup* popups = ui ? ui->GetGroupPopup() : nullptr;
  return popups ? popups->GetPopup<PopupShipCollection>() : nullptr;
}

// Connects the start screen's two collection buttons and its buy button. The listeners look up
// popups when clicked, not now, and each checks that the controller still exists.
void ShipCollectionController::BehaviourStart() {
  GroupInitLevelNew* start = StartScreen();
  if (!start) return;
  engine::Ref<ShipCollectionController> self(this);
  auto openCollection = [self] {
    if (!self) return;
    if (PopupShipCollection* popup = self->PopupCollection()) popup->Show();
  };
  auto bind = [](engine::Button* b, std::function<void()> action) {
    if (!b) return;
    // Clearing first keeps a repeated start from running the action twice per click; it also
    // removes listeners that others have added to the button.
    b->RemoveAllListeners();
    b->AddListener(std::move(action));
  };
  if (GroupInitBottomButton* menu = start->buttonShipCollectionMenu.Get())
    bind(menu->button.Get(), openCollection);
  bind(start->buttonShipCollectionMiddle.Get(), openCollection);
  if (GroupInitBottomButton* buy = start->buttonBuyCard.Get())
    bind(buy->button.Get(), [self] {
      if (self) self->OnClickBuyCard();
    });
}

// Chooses between three states of the buy button: gold when the player can pay, otherwise one
// advertisement, otherwise the price on a disabled button. It has to run again whenever the gold,
// the card count or the advertisement flag changes.
void ShipCollectionController::UpdateButtonBuyCard() {
  GroupInitLevelNew* start = StartScreen();
  GroupInitBottomButton* buy = start ? start->buttonBuyCard.Get() : nullptr;
  const PlayerSecret* player = PlayerData();
  if (!buy || !player) return;
  // The price is that of the next card: with 4 bought, the price of card 5.
  const std::int64_t price =
      FormulaController::CardCollectionPrice(static_cast<std::int64_t>(player->numberCardShipBuy) + 1);
  engine::Text* text = buy->buttonText.Get();
  if (player->gold.IsEnoughFor(static_cast<float>(price))) {
    if (text) text->text = NumberFormatter::FormatMoney(price) + " <sprite=\"coin\" index=0>";
    buy->EnableButton(true, false);
  } else if (!m_IsHaveAlreadyWatchAdBuyCardShip) {
    if (text) text->text = "FREE <sprite=\"ads\" index=0>";
    buy->EnableButton(false, true);
  } else {
    if (text) text->text = NumberFormatter::FormatMoney(price) + " <sprite=\"coin_disable\" index=0>";
    buy->EnableButton(false, false);
  }
}

void ShipCollectionController::OnClickBuyCard() {
  // Without the popup there would be no card to give for the gold or the advertisement.
  if (!PopupChooseOne()) {
    engine::Log::Warning("ShipCollection: no card popup; the card is not sold");
    return;
  }
  GroupInitLevelNew* start = StartScreen();
  GroupInitBottomButton* buy = start ? start->buttonBuyCard.Get() : nullptr;
  // The visible advertisement icon decides how the card is paid for, so the click does what the
  // button shows. Without the icon it is a gold purchase, and OnBuyCardSuccess checks the gold
  // again.
  const engine::GameObject* adIcon = buy ? buy->iconButtonWatchAds.Get() : nullptr;
  if (!adIcon || !adIcon->activeSelf()) {
    OnBuyCardSuccess(false);
    return;
  }
  auto* services = Controllers::Get<ServicesController>();
  if (!services) return;
  const Tarsk::Game* game = Game();
  engine::Ref<ShipCollectionController> self(this);
  services->ShowRewardAds(
      [self] {
        if (!self) return;
        // Set before the card is handed out, because OnBuyCardSuccess raises UPDATE_GOLD and the
        // button refresh that answers it reads this flag.
        self->m_IsHaveAlreadyWatchAdBuyCardShip = true;
        self->OnBuyCardSuccess(true);
        Push(TrackingEvent::ShowRewardAdBuyCard{});
      },
      {}, !(game && game->isOnlyRewardX3ResetInterCD));
}

void ShipCollectionController::OnBuyCardSuccess(bool isWatchAds) {
  PlayerSecret* player = PlayerData();
  if (!player) return;
  if (!isWatchAds) {
    // Must be computed before BuyRandomShip raises the card count; afterwards the same formula
    // would give the price of the following card.
    const auto price = static_cast<float>(
        FormulaController::CardCollectionPrice(static_cast<std::int64_t>(player->numberCardShipBuy) + 1));
    // Spending clamps at 0: without the whole price the card would come nearly free.
    if (!player->gold.IsEnoughFor(price)) {
      engine::Log::Warning("ShipCollection: not enough gold for a card");
      return;
    }
    player->gold.SetSpend(price);
  }
  BuyRandomShip(1, false);
  // Raised last, and after an advertisement too, so that the button shows the price that belongs
  // to the new count.
  EventController::RaiseEvent(GP::UPDATE_GOLD);
}

// ---- presenting and taking an offer ---------------------------------------------------------

void ShipCollectionController::ShowPopupBuyShip() {
  PopupBuyShipChooseOne* popup = PopupChooseOne();
  if (!popup) {
    // Nothing can show the offer: the player gets its normal card rather than nothing.
    AddShipToData(currentShipIdNormal, false);
    if (const Tarsk::Game* game = Game(); game && game->isHaveHybridCollection)
      EventController::RaiseEvent(GP::HYBRID_COLLECT_CARD_DONE);
    return;
  }
  // An id of 0 means the offer has only a normal card.
  const bool hasAds = currentShipIdWatchAds > 0;
  // The cards take on their ships before the popup starts to show them, otherwise they would slide
  // in with the content of the previous offer.
  InitCardBeforeEffect(popup->cardChooseNormal.Get(), currentShipIdNormal, true);
  if (hasAds) InitCardBeforeEffect(popup->cardChooseWatchAds.Get(), currentShipIdWatchAds, true);
  engine::Ref<ShipCollectionController> self(this);
  engine::Ref<PopupBuyShipChooseOne> shown(popup);
  popup->ShowEffectBuyCard(
      [self, shown, hasAds] {
        if (!self || !shown) return;
        ShipCollectibleCard* normal = shown->cardChooseNormal.Get();
        ShipCollectibleCard* ads = hasAds ? shown->cardChooseWatchAds.Get() : nullptr;
        // Both cards are marked busy before either effect starts. The effect of a first-time ship
        // ends within its call, and the popup would otherwise count as finished while the second
        // card had not begun.
        if (normal) normal->SetStartEffectUpgrade();
        if (ads) ads->SetStartEffectUpgrade();
        // The normal card goes first: each ShowCardEffect call rewrites
        // isHaveWatchAdAddSideCannon, and the value that must remain is the one from the
        // advertisement card.
        if (normal) self->ShowCardEffect(normal, false);
        if (ads) self->ShowCardEffect(ads, true);
      },
      hasAds);
}

void ShipCollectionController::InitCardBeforeEffect(ShipCollectibleCard* card, int shipId,
                                                    bool /*isValidShipId*/) {
  PlayerSecret* player = PlayerData();
  if (!card || !player) return;
  card->SetShipById(shipId);
  // Works on a copy, so the preview of an unowned ship at its first card leaves the player's
  // record alone.
  ShipCollectibleData copy = player->ShipDataFromId(shipId);
  if (copy.level == 0) copy.AddProgressCard();
  card->SetShipInfo(copy);
  card->SetShipStatInfo(copy);
  card->HideShipStatUpgradeInfo();
}

// Plays the gain of one card on copies of the record, before and after. The player's own record
// changes only when the offer is taken, through AddShipToData.
void ShipCollectionController::ShowCardEffect(ShipCollectibleCard* card, bool isCardWatchAds,
                                              std::function<void()> onComplete) {
  PlayerSecret* player = PlayerData();
  if (!card || !player) return;
  ShipCollectibleData before = player->ShipDataFromId(card->shipId);
  ShipCollectibleData after = before;
  after.AddProgressCard();
  isHaveWatchAdAddSideCannon = false;
  // The extra side cannon comes only with an advertisement card that also raises the ship's level,
  // and only if the old record has room for one.
  if (isCardWatchAds && after.level > before.level)
    isHaveWatchAdAddSideCannon = before.IsCanUpgradeSideCannon();
  engine::Ref<ShipCollectionController> self(this);
  // Shared ownership keeps the callback alive until the effect ends, long after this call has
  // returned.
  auto done = std::make_shared<std::function<void()>>(std::move(onComplete));
  card->ShowEffectUpgrade(before, after, isHaveWatchAdAddSideCannon, [self, done] {
    if (!self) return;
    // Runs for each card, but only the last one to finish finds the popup idle and brings up the
    // choice.
    if (PopupBuyShipChooseOne* popup = self->PopupChooseOne(); popup && !popup->IsShowEffectUpgrade())
      if (engine::GameObject* group = popup->groupChooseShip.Get()) group->SetActive(true);
    if (*done) (*done)();
  });
}

void ShipCollectionController::AddShipToData(int shipId, bool isHaveAddSideCannon) {
  PlayerSecret* player = PlayerData();
  if (!player || shipId < 1) return;
  // A reference this time, so the added card and cannon stay in the player's record.
  ShipCollectibleData& ship = player->ShipDataFromId(shipId);
  ship.AddProgressCard();
  if (isHaveAddSideCannon) ship.currentSideCannon += 1;
}

// Tells a hybrid game that the card reward is over. Each path that closes an offer has to come
// through here or raise the same event, or the flow waiting for it would not go on.
void ShipCollectionController::EndHybridReward() {
  if (const Tarsk::Game* game = Game(); game && game->isHaveHybridCollection)
    EventController::RaiseEvent(GP::HYBRID_COLLECT_CARD_DONE);
}

// Decides what follows a taken card: the question whether to switch ships, or the end of the
// offer. It expects the card to be in the player's record already, so that a level gained by it
// counts in the comparison.
void ShipCollectionController::CheckShowChooseBetterShip(bool isWatchAds) {
  PopupBuyShipChooseOne* popup = PopupChooseOne();
  PlayerSecret* player = PlayerData();
  if (!popup || !player) {
    EndHybridReward();
    return;
  }
  // Remembered on the popup because BUY_SHIP_SELECT_NEW_SHIP later reads the chosen ship from
  // there.
  popup->cardChooseSelected = isWatchAds ? popup->cardChooseWatchAds : popup->cardChooseNormal;
  popup->cardChooseNotSelected = isWatchAds ? popup->cardChooseNormal : popup->cardChooseWatchAds;
  ShipCollectibleCard* taken = popup->cardChooseSelected.Get();
  const int takenId = taken ? taken->shipId : 0;
  // Better means another ship with strictly higher attack; hit points and rarity play no part.
  // Attack 120 against 120 does not ask.
  const bool better =
      takenId >= 1 && takenId != player->currentShipId &&
      player->ShipDataFromId(takenId).CurrentShipAttack() > player->CurrentShipData().CurrentShipAttack();
  if (better) {
    taken->HideShipStatUpgradeInfo();
    if (ShipCollectibleCard* old = popup->cardSelectOld.Get())
      old->SetShipAndStatInfo(player->CurrentShipData());
    // The popup stays open and the reward is not ended here; the events for the new or the old
    // ship do both.
    popup->ShowEffectSelectShip();
    return;
  }
  popup->Hide();
  EndHybridReward();
}

// ---- the reward after a won level -----------------------------------------------------------

void ShipCollectionController::OnHybridCollectCard() {
  const Tarsk::Game* game = Game();
  PlayerSecret* player = PlayerData();
  if (!game || !player) return;
  if (!game->isHaveHybridCollectionChooseHiddenCard) {
    BuyRandomShip(1, false);
    return;
  }
  PopupChooseHiddenCard* popup = PopupHidden();
  if (!popup) {
    engine::Log::Warning("ShipCollection: no hidden-card popup; the reward is a plain offer");
    BuyRandomShip(1, false);
    return;
  }
  // The hidden cards are only previews, but unlocks and gifts depend on the card count, so the
  // count is moved forward for each roll. With 4 cards bought, the rolls see 4, 5, 6 and 7.
  const int n = player->numberCardShipBuy;
  std::vector<int> list;
  player->numberCardShipBuy = n;
  list.push_back(RollRandomShip(false));
  player->numberCardShipBuy = n + 1;
  // Each roll excludes the ships already on the list, to keep the weighted draws from repeating
  // one.
  list.push_back(RollRandomShip(false, {list[0]}));
  player->numberCardShipBuy = n + 2;
  list.push_back(RollRandomShip(false, {list[0], list[1]}));
  player->numberCardShipBuy = n + 3;
  // The fourth card is drawn from the advertisement table, and is 0 when no ship is unlocked
  // there.
  list.push_back(RollRandomShip(true, {list[0], list[1], list[2]}));
  // Puts the count back, since nothing has been taken yet.
  player->numberCardShipBuy = n;
  engine::Log::Infof("ShipCollection hidden cards: {}, {}, {}, {}", list[0], list[1], list[2], list[3]);
  popup->ShowEffectChooseCard(list);
}

// ---- events ---------------------------------------------------------------------------------

void ShipCollectionController::OnEventRaise(std::string_view gameEvent, const EventParam& param) {
  PlayerSecret* player = PlayerData();
  if (gameEvent == GP::NEW_GAME) {
    // A new game allows one more advertisement for a card.
    m_IsHaveAlreadyWatchAdBuyCardShip = false;
  } else if (gameEvent == GP::SHOW_GROUP_INIT_NEW) {
    if (GroupInitLevelNew* start = StartScreen()) start->Show();
    UpdateButtonBuyCard();
  } else if (gameEvent == GP::UPDATE_GOLD) {
    UpdateButtonBuyCard();
  } else if (gameEvent == GP::HYBRID_COLLECT_CARD) {
    OnHybridCollectCard();
  } else if (gameEvent == GP::BUY_SHIP_CHOOSE_ONE_NORMAL) {
    Push(TrackingEvent::BuyCard(true));
    // Stored before the success event is raised, because its handler compares the ships by their
    // updated records.
    AddShipToData(currentShipIdNormal, false);
    // The second parameter says whether the advertisement card was taken; the handler below picks
    // the selected card by it.
    EventController::RaiseEvent(GP::SUCCESS_BUY_RANDOM_SHIP_COLLECTION, EventParam(nullptr, false));
  } else if (gameEvent == GP::BUY_SHIP_CHOOSE_ONE_WITH_ADS) {
    // An offer without an advertisement card has nothing to take this way.
    if (currentShipIdWatchAds < 1) return;
    Push(TrackingEvent::BuyCard(false));
    // The flag was worked out by ShowCardEffect while the card was being shown, so the stored
    // cannon matches the one the player saw.
    AddShipToData(currentShipIdWatchAds, isHaveWatchAdAddSideCannon);
    EventController::RaiseEvent(GP::SUCCESS_BUY_RANDOM_SHIP_COLLECTION, EventParam(nullptr, true));
  } else if (gameEvent == GP::SUCCESS_BUY_RANDOM_SHIP_COLLECTION) {
    const auto ads = EventParam::Get<bool>(param.p0);
    // A missing or differently typed parameter counts as the normal card.
    CheckShowChooseBetterShip(ads && *ads);
  } else if (gameEvent == GP::BUY_SHIP_SELECT_NEW_SHIP) {
    Push(TrackingEvent::ClickUseNewShip{});
    PopupBuyShipChooseOne* popup = PopupChooseOne();
    bool changed = false;
    if (popup && player)
      if (ShipCollectibleCard* chosen = popup->cardChooseSelected.Get(); chosen && chosen->shipId >= 1) {
        // Compared before the assignment below, which would make the two ids equal.
        changed = chosen->shipId != player->currentShipId;
        player->currentShipId = chosen->shipId;
      }
    if (popup) popup->Hide();
    EndHybridReward();
    // Raised even when nothing changed; the parameter tells listeners whether the ship is a
    // different one.
    EventController::RaiseEvent(GP::ALLY_SELECT_SHIP, EventParam(nullptr, changed));
  } else if (gameEvent == GP::BUY_SHIP_SELECT_OLD_SHIP) {
    Push(TrackingEvent::ClickUseOldShip{});
    // The current ship stays as it was, while the card just taken remains in the record.
    if (PopupBuyShipChooseOne* popup = PopupChooseOne()) popup->Hide();
    EndHybridReward();
  } else if (gameEvent == GP::POPUP_HIDDEN_SELECT_NEW_SHIP) {
    Push(TrackingEvent::ClickUseNewShip{});
    PopupChooseHiddenCard* popup = PopupHidden();
    if (popup && player)
      if (ShipCollectibleCard* chosen = popup->cardChooseSelected.Get(); chosen && chosen->shipId >= 1)
        player->currentShipId = chosen->shipId;
    if (popup) popup->Hide();
    EndHybridReward();
    // Unlike the choose-one path, this one reports a change without comparing the ids.
    EventController::RaiseEvent(GP::ALLY_SELECT_SHIP, EventParam(nullptr, true));
  } else if (gameEvent == GP::POPUP_HIDDEN_SELECT_OLD_SHIP) {
    Push(TrackingEvent::ClickUseOldShip{});
    if (PopupChooseHiddenCard* popup = PopupHidden()) popup->Hide();
    EndHybridReward();
  }
}

}  // namespace Tarsk
