#pragma once

#include <string>
#include <vector>

#include "collection/ship_progress_stat.hpp"
#include "collection/single_ship.hpp"
#include "data/config/ship_rarity.hpp"
#include "data/upgrade_type.hpp"
#include "framework/base_behaviour.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "ui/i_ship_progress.hpp"

namespace Tarsk {

// The panel of the simple ship progress: after each attack, health or side-cannon upgrade it
// slides in with the ship, its level, the bar toward the next level and the three stats; when
// the upgrade completes a level it turns over to the next ship. Ships beyond the list of models
// are called "Galleon" with a Roman numeral.
class ShipProgress : public BaseBehaviour, public IShipProgress {
  ENGINE_COMPONENT(ShipProgress)

 public:
  static constexpr float kSlideDistance = 1000.0f;

  engine::Ref<engine::Text> textName;
  engine::Ref<engine::Image> starLevel;
  engine::Ref<engine::Text> textLevel;
  engine::Ref<engine::Image> imgIcon;
  engine::Ref<ShipProgressStat> statAttack;
  engine::Ref<ShipProgressStat> statHealth;
  engine::Ref<ShipProgressStat> statSideCannon;
  engine::Ref<engine::Text> textCount;
  engine::Ref<engine::Image> imgCountFill;
  engine::Ref<engine::RectTransform> shipInfo;
  engine::Ref<engine::Image> infoBG;
  engine::Ref<engine::Image> infoMid;
  engine::Ref<engine::Image> infoCountBG;
  engine::Ref<engine::Image> infoCountFill;
  engine::Ref<engine::Image> imgEffectBG;
  engine::Ref<engine::Button> btnClaim;
  std::vector<engine::Ref<SingleShip>> listSingleShips;
  bool isUnlockNewShip = false;
  UpgradeType upgradeType = UpgradeType::Attack;

  ShipProgress() = default;
  ShipProgress(const ShipProgress& o) = default;

  void Show(UpgradeType type) override;
  void Hide() override;
  engine::Button* ClaimButton() override { return btnClaim.Get(); }
  bool IsUnlockNewShip() const override { return isUnlockNewShip; }
  void ClearUnlockNewShip() override { isUnlockNewShip = false; }

  SingleShip* GetSingleShip(int shipLevel) const;
  engine::GameObject* GetShipModel(int shipLevel) const;
  void SetShipIcon(int shipLevel);
  static std::string ToRoman(int number);
  void SetSpriteByRare(ShipRarity rarity);
  void SetInfoCountFill(int upgrade, int require);
  void ShowInfoCountFill(int upgrade, int require);
  void ShowEffectBG();
  void HideEffectBG();
  void ShowAfterMove(int upgrade, int require);
  void ShowAddUpgrade();

  void OnCloned(const engine::CloneMap& map) override;

 private:
  void ShowNewShipUnlock();
  void ShowClaim();
};

}  // namespace Tarsk
