#pragma once

#include <map>
#include <optional>
#include <vector>

#include "data/config/arena_config.hpp"
#include "data/config/background_color.hpp"
#include "data/config/boss_power_data.hpp"
#include "data/config/color_preset.hpp"
#include "data/config/design_config.hpp"
#include "data/config/design_tween_scale.hpp"
#include "data/config/game_over_text_config.hpp"
#include "data/config/game_resources.hpp"
#include "data/config/multi_ship_data.hpp"
#include "data/config/ship_collectibles_entity.hpp"
#include "data/config/ship_power_config.hpp"
#include "data/config/side_cannon_config.hpp"
#include "data/config/simple_progress_config.hpp"
#include "data/config/slot_machine_data.hpp"
#include "data/config/sniper_config.hpp"
#include "data/config/text_data.hpp"
#include "data/upgrade_item.hpp"
#include "framework/templates/empty_config.hpp"

namespace Tarsk {

// The design configuration: every table and sub-asset the game reads. Loaded once at start-up; only the
// A/B test set-up and the developer console change it afterwards.
struct GameConfig {
  EmptyConfig emptyConfig;
  DesignConfig design;
  DesignConfig design1;
  DesignConfig design2;
  DesignConfig design3;
  DesignTweenScale designTweenScale;  // the one in use
  DesignTweenScale designTweenScaleV0;
  DesignTweenScale designTweenScaleV1;
  UpgradeItem buyCardConfig;
  SideCannonConfig sideCannonConfig;
  MultiShipData enemyMultiShipDataV1;
  MultiShipData enemyMultiShipDataV2;
  GameOverTextConfig gameOverTextConfig;
  GameResources gameResources;
  std::vector<ColorPreset> colorPresets;
  std::vector<BackgroundColor> gradientBackgrounds;
  TextData textData;
  BossPowerData bossDataNoRevive;  // the one in use without revive
  BossPowerData bossDataNoReviveV1;
  BossPowerData bossDataNoReviveV2;
  BossPowerData bossDataHaveRevive;
  SlotMachineData slotMachineData;
  SimpleProgressConfig simpleProgress;
  ArenaConfig arenaConfig;
  ShipPowerConfig shipPowerConfig;
  SniperConfig sniperConfig;
  ShipCollectiblesEntity shipCollectiblesEntityV2;
  ShipCollectiblesEntity shipCollectiblesEntityV3;
  ShipCollectiblesEntity shipCollectiblesEntityV4;
  ShipCollectiblesEntity shipCollectiblesEntityV6;
  ShipCollectiblesEntity shipCollectiblesEntityV7;
  ShipCollectiblesEntity shipCollectiblesEntityV8;
  ShipCollectiblesEntity shipCollectiblesEntityV9;
  ShipCollectiblesEntity shipCollectiblesEntityV10;
  ShipCollectiblesEntity shipCollectiblesEntityV12;
  ShipCollectiblesEntity shipCollectiblesEntityV13;
  ShipCollectiblesEntity shipCollectiblesEntityV14;

  // By the run state's multiShipVersion: 2 selects the second table, anything else the first.
  const MultiShipData& EnemyMultiShipData() const;
  // By the run state's shipCollectionVersion.
  const ShipCollectiblesEntity& shipCollectiblesEntity() const;
  // 3, 4, 6, 7, 8, 9, 10, 12, 13 and 14 select their own catalogue; every other version V2.
  const ShipCollectiblesEntity& shipCollectiblesEntity(int version) const;
  // Ship id -> row of the catalogue active at first use, kept for the rest of the run.
  const std::map<int, ShipCollectiblesEntity::Param>& DictionaryShipCollectible();
  // The row of `shipID`, or a row with default values when the catalogue has none.
  ShipCollectiblesEntity::Param GetShipCollectParam(int shipID);
  // The boss strength by the run state's isHaveReviveBoss (named so it does not hide the type).
  const BossPowerData& ActiveBossPowerData() const;
  // Development aid: logs the enemy count of levels 1 to 50.
  void TestShowShipCountByLevel() const;

  template <class V>
  void Visit(V& v) {
    v.Field("emptyConfig", emptyConfig);
    v.Field("design", design);
    v.Field("design1", design1);
    v.Field("design2", design2);
    v.Field("design3", design3);
    v.Field("designTweenScale", designTweenScale);
    v.Field("designTweenScaleV0", designTweenScaleV0);
    v.Field("designTweenScaleV1", designTweenScaleV1);
    v.Field("buyCardConfig", buyCardConfig);
    v.Field("sideCannonConfig", sideCannonConfig);
    v.Field("enemyMultiShipDataV1", enemyMultiShipDataV1);
    v.Field("enemyMultiShipDataV2", enemyMultiShipDataV2);
    v.Field("gameOverTextConfig", gameOverTextConfig);
    v.Field("gameResources", gameResources);
    v.Field("colorPresets", colorPresets);
    v.Field("gradientBackgrounds", gradientBackgrounds);
    v.Field("textData", textData);
    v.Field("bossDataNoRevive", bossDataNoRevive);
    v.Field("bossDataNoReviveV1", bossDataNoReviveV1);
    v.Field("bossDataNoReviveV2", bossDataNoReviveV2);
    v.Field("bossDataHaveRevive", bossDataHaveRevive);
    v.Field("slotMachineData", slotMachineData);
    v.Field("simpleProgress", simpleProgress);
    v.Field("arenaConfig", arenaConfig);
    v.Field("shipPowerConfig", shipPowerConfig);
    v.Field("sniperConfig", sniperConfig);
    v.Field("shipCollectiblesEntityV2", shipCollectiblesEntityV2);
    v.Field("shipCollectiblesEntityV3", shipCollectiblesEntityV3);
    v.Field("shipCollectiblesEntityV4", shipCollectiblesEntityV4);
    v.Field("shipCollectiblesEntityV6", shipCollectiblesEntityV6);
    v.Field("shipCollectiblesEntityV7", shipCollectiblesEntityV7);
    v.Field("shipCollectiblesEntityV8", shipCollectiblesEntityV8);
    v.Field("shipCollectiblesEntityV9", shipCollectiblesEntityV9);
    v.Field("shipCollectiblesEntityV10", shipCollectiblesEntityV10);
    v.Field("shipCollectiblesEntityV12", shipCollectiblesEntityV12);
    v.Field("shipCollectiblesEntityV13", shipCollectiblesEntityV13);
    v.Field("shipCollectiblesEntityV14", shipCollectiblesEntityV14);
  }

 private:
  std::optional<std::map<int, ShipCollectiblesEntity::Param>> m_DictionaryShipCollectible;
};

}  // namespace Tarsk
