#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "collection/card_base.hpp"
#include "collection/ship_collectible_icon.hpp"
#include "collection/ship_progress_stat.hpp"
#include "data/config/ship_collectibles_entity.hpp"
#include "data/ship_collectible_data.hpp"
#include "data/upgrade_type.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace Tarsk {

struct PlayerSecret;

// The card of one collectible ship: its rarity artwork, picture, name, level and progress
// toward the next level and, on the larger cards, its attack, hit points and side cannons.
// It plays the card-collected effect (the bar fills; on a level-up the badge pulses and each
// stat counts up) and the upgrade-bought effect of the hybrid collection.
//
// A view: it reads the catalogue and the player record and never changes either. While an
// effect plays `IsShowEffectUpgrade` is true; the popups wait for it on all their cards.
class ShipCollectibleCard : public CardBase {
  ENGINE_COMPONENT(ShipCollectibleCard)

 public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> infoBG;
  engine::Ref<engine::Image> infoMid;
  engine::Ref<engine::Image> infoCountBG;
  engine::Ref<engine::Image> infoCountFill;
  engine::Ref<engine::Image> effectGlow;
  engine::Ref<engine::Image> effectStarBG;
  engine::Ref<engine::Image> cardBack;
  engine::Ref<engine::GameObject> effectSelect;
  engine::Ref<engine::GameObject> effectNewCard;
  engine::Ref<engine::Text> infoShipName;
  engine::Ref<engine::Text> infoCountText;
  engine::Ref<engine::Text> infoStarText;
  engine::Ref<ShipCollectibleIcon> shipCollectibleIcon;
  bool haveStatInfoPanel = false;
  engine::Ref<ShipProgressStat> statAttack;
  engine::Ref<ShipProgressStat> statHp;
  engine::Ref<ShipProgressStat> statSideCannon;
  int shipId = 0;
  ShipCollectiblesEntity::Param shipParam;

  ShipCollectibleCard() = default;
  ShipCollectibleCard(const ShipCollectibleCard& o) = default;

  void SetShipById(int id);
  void SetShipById() { SetShipById(shipId); }
  void SetShipInfo(const ShipCollectibleData& progressData);
  void SetShipInfo(int level, int progressCount, int maxProgressCount);
  void SetShipStatInfo(ShipCollectibleData progressData);
  void SetShipStatInfo(PlayerSecret& playerData);
  void SetShipAndStatInfo(const ShipCollectibleData& progressData);
  // The player's current ship, an unowned one previewed at its first level.
  void InitCardBeforeEffect(PlayerSecret& playerData);
  void HideShipStatUpgradeInfo();
  void SetStartEffectUpgrade() { m_IsShowEffectUpgrade = true; }
  bool IsShowEffectUpgrade() const { return m_IsShowEffectUpgrade; }
  void SetSpriteByRarity(ShipRarity rarity);
  void EnableSelectCannonEffect(bool enable);
  void HideAllEffect();

  engine::Sequence ShowEffectStat(ShipProgressStat* stat, std::int64_t oldValue, std::int64_t newValue,
                                  float delay, std::function<void()> onCompleteStat = {},
                                  std::optional<std::string> endValue = std::nullopt);
  // The card-collected effect, from the ship's record before the card to the record after it.
  void ShowEffectUpgrade(ShipCollectibleData oldShipData, ShipCollectibleData newShipData,
                         bool isHaveSideCannon, std::function<void()> onCompleteEffect);
  // The upgrade-bought effect: one stat rises from `oldValue` to `newValue`.
  void ShowEffectUpgrade(ShipCollectibleData oldShipData, UpgradeType upgradeType, int oldValue, int newValue,
                         std::function<void()> onCompleteEffect);

  void OnCloned(const engine::CloneMap& map) override;

 private:
  void EndEffect(const std::function<void()>& onCompleteEffect);
  bool m_IsShowEffectUpgrade = false;
};

}  // namespace Tarsk
