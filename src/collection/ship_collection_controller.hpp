#pragma once

#include <functional>
#include <vector>

#include "framework/base_controller.hpp"
#include "framework/controllers.hpp"
#include "framework/event_receivers.hpp"
#include "services/tracking_event/i_ship_choice_tracking_source.hpp"

namespace Tarsk {

class GroupInitLevelNew;
class PopupBuyShipChooseOne;
class PopupChooseHiddenCard;
class PopupShipCollection;
class ShipCollectibleCard;

// The ship collection: the weighted card draws, the start screen's buy-card button, buying a
// card with gold or a rewarded advertisement, the card reward after a won level in hybrid
// mode, and the answers to the card popups' choices. The popups and cards only show and
// report; every change to the player's ships is made here (except that the hidden-card popup
// counts each card it opens, and the collection screen sets the sailed ship itself).
//
// A draw picks a rarity by its rarity weight and then a ship of that rarity by its type weight;
// both are collapsed into one table per kind of draw (normal and advertisement), built once
// from the selected catalogue and never changed. A draw masks ships still locked at the
// purchase counter (and the excluded ones) on a copy of the table, so their share falls on the
// rest in proportion.
class ShipCollectionController : public BaseController,
                                 public IController,
                                 public IEventListener,
                                 public IEventStart,
                                 public TrackingEvent::IShipChoiceTrackingSource {
  ENGINE_COMPONENT(ShipCollectionController)

 public:
  int currentShipIdNormal = 0;
  // 0: no advertisement card in the pending offer.
  int currentShipIdWatchAds = 0;
  bool isHaveWatchAdAddSideCannon = false;
  // Developer overrides: when 1 or more, every normal (advertisement) card is this ship.
  int fixedShipIdReceive = 0;
  int fixedAdsShipIdReceive = 0;

  void LocateController() override;
  void BehaviourStart() override;
  void OnEventRaise(std::string_view gameEvent, const EventParam& param) override;

  // One draw at the current purchase counter: a ship id, or 0 when an advertisement draw finds
  // no ship unlocked.
  int RollRandomShip(bool isWatchAdsChooseOne, const std::vector<int>& listShipException = {});
  // Draws `shipCount` offers; all but the last are taken at once (the advertisement card with
  // `isAutoGetCardAds`), the last is shown in the choose-one popup.
  void BuyRandomShip(int shipCount, bool isAutoGetCardAds);
  void OnClickBuyCard();
  void OnBuyCardSuccess(bool isWatchAds);
  void UpdateButtonBuyCard();
  void ShowPopupBuyShip();
  void InitCardBeforeEffect(ShipCollectibleCard* card, int shipId, bool isValidShipId);
  void ShowCardEffect(ShipCollectibleCard* card, bool isCardWatchAds, std::function<void()> onComplete = {});
  void AddShipToData(int shipId, bool isHaveAddSideCannon);
  void CheckShowChooseBetterShip(bool isWatchAds);
  static std::vector<float> GetWeightedRandomFromRawValue(const std::vector<float>& values);

  // The cached tables.
  const std::vector<std::vector<int>>& DictionaryShipByRarity();
  const std::vector<float>& ShipIdWeightedRandom();
  const std::vector<float>& AdsShipIdWeightedRandom();
  const std::vector<float>& TempRarityWeightedRandom();
  const std::vector<float>& TempAdsRarityWeightedRandom();
  const std::vector<std::vector<float>>& TempRarityTypeWeightedRandom();

  // The free advertisement card is still to be had since the last new game.
  bool IsCanWatchAdBuyCard() const { return !m_IsHaveAlreadyWatchAdBuyCardShip; }

  int CurrentShipIdNormal() override { return currentShipIdNormal; }
  int CurrentShipIdWatchAds() override { return currentShipIdWatchAds; }

 private:
  void OnHybridCollectCard();
  void EndHybridReward();
  std::vector<float> ShipTable(bool ads);
  GroupInitLevelNew* StartScreen();
  PopupBuyShipChooseOne* PopupChooseOne();
  PopupChooseHiddenCard* PopupHidden();
  PopupShipCollection* PopupCollection();

  bool m_IsHaveAlreadyWatchAdBuyCardShip = false;
};

}  // namespace Tarsk
