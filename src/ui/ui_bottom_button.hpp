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

  // The distance between the centres of neighbouring cards; with it the shown cards stand
  // centred in a row, however many there are (0: they keep their places).
  float spacing = 0.0f;

  void ShowUpgrade(bool isShowUpgrade, bool isShowDoubleShot, bool isShowSideCannon, bool isShowHealSkill);
  // Centres the shown cards in a row (after one is shown or hidden on its own).
  void Arrange();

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
