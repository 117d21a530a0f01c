#pragma once

#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "ui/upgrade_button.hpp"

namespace Tarsk {

// The battle screen's bottom bar: which of its upgrade buttons show.
class UIBottomButton : public engine::Behaviour {
  ENGINE_COMPONENT(UIBottomButton)

 public:
  engine::Ref<UpgradeButton> upgradeRandom;
  engine::Ref<UpgradeButton> upgradeRandomWithAds;
  engine::Ref<UpgradeButton> upgradeAttack;
  engine::Ref<UpgradeButton> upgradeHP;
  engine::Ref<UpgradeButton> doubleShot;
  engine::Ref<UpgradeButton> upgradeSideCannon;
  engine::Ref<UpgradeButton> healSkill;

  void ShowUpgrade(bool isShowUpgrade, bool isShowDoubleShot, bool isShowSideCannon, bool isShowHealSkill);

  void OnCloned(const engine::CloneMap& map) override {
    upgradeRandom = map.Remap(upgradeRandom);
    upgradeRandomWithAds = map.Remap(upgradeRandomWithAds);
    upgradeAttack = map.Remap(upgradeAttack);
    upgradeHP = map.Remap(upgradeHP);
    doubleShot = map.Remap(doubleShot);
    upgradeSideCannon = map.Remap(upgradeSideCannon);
    healSkill = map.Remap(healSkill);
  }
};

}  // namespace Tarsk
