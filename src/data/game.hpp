/*
 * Holds the state and variant switches of one run, together with the few rules derived from them.
 * ResetUpgradebyAds and SetLevel store what they compute from a PlayerSecret, so they have to run
 * again when the level or a switch they read changes. The const queries work their answer out from
 * the current fields at each call. Visit hands the same fields by name to a visitor, and equality
 * compares them member by member.
 */
#pragma once

#include "data/upgrade_item.hpp"

namespace Tarsk {

// Only references to these two appear below, so declaring them is enough here; code that reads
// their fields includes their own headers.
struct PlayerSecret;
struct SideCannonConfig;

// The run state: the level in progress and the feature switches that pick the game's variants.
// Never saved; every run starts from these defaults and the A/B test set-up then sets the switches.
struct Game {
  // Level and turn state.
  bool isAutoPlay = false;
  bool isDebugReset = false;
  float timeDelayFullAds = 30.0f;
  bool isGameOver = false;
  bool isWinLevel = false;
  // Doubles as the index into the arena ship list of the player record, so 0 is a real opponent
  // and cannot stand for "none".
  int arenaShipId = -1;  // -1 in the campaign
  // Both enemy curves are moved together by SetLevel, to levelGame plus levelOffset. Until it has
  // run they hold the UpgradeItem defaults.
  UpgradeItem enemyAttack;
  UpgradeItem enemyHP;
  // Follows levelGame alone, so an offset that eases or hardens the enemies leaves this curve
  // where it was.
  UpgradeItem goldWin;
  int goldCollect = 0;
  int enemyTotalMaxHp = 0;
  int bestStreakThisLevel = 0;
  bool isBossRevived = false;
  float powerBarValue = 0.0f;
  // Any value above 0 makes IsCanUpgradeSideCannon answer false, which limits the offer to runs
  // where this is still 0.
  int countBuySideCannon = 0;
  // This flag and the two below are written together by ResetUpgradebyAds and stay false until it
  // has run with isUpgradeByAds on and levelGame at 2 or more.
  bool isCanUpgradeAttackByAds = false;
  bool isCanUpgradeHPByAds = false;
  bool isCanBuyUpgradeByAds = false;
  float debugFixedPower = 0.0f;
  // Makes PlayerSecret::CountPlayLevel log its whole table of plays after each count.
  bool isDebugShowPlayCount = false;

  // Upgrades and economy.
  bool isUpgradeByAds = false;
  bool isUpgradeChooseOne = false;
  // Must be on for IsCanUpgradeSideCannon to answer true; it is the first thing checked there.
  bool isAllySideCannon = false;
  // Widens the level 4 gate on the side cannon: with this on the gate applies in both progress
  // variants, with it off only under isSimpleShipProgress.
  bool isAllyHpUpgradeShip = false;
  // Picks which number the side cannon gate measures: shipLevel when on, upgradeHP.level when off
  // and isAllyHpUpgradeShip is on.
  bool isSimpleShipProgress = false;
  float goldReceiveMultiplier = 1.0f;
  bool isAdBtnTextFree = false;
  bool isOnlyRewardX3ResetInterCD = false;

  // Enemies and levels.
  bool isHaveMultiShip = false;
  int multiShipVersion = 0;
  // Needed by both PlayerSecret::IsBossLevel and SkyDomeForBoss; with it off there is no boss
  // level whatever the level number.
  bool isHaveBoss = false;
  bool isHaveReviveBoss = false;
  bool isHaveAdaptiveLevel = false;
  int reduceEnemyDamageAfterLose = 0;  // percent
  bool isRandomEnemyShip = false;
  bool isFixedNewEnemyShip = false;
  bool isRotateToEnemyShipFiring = false;

  // Collection and modes.
  bool isHaveShipCollection = false;
  // This number is separate from isHaveShipCollection, and it is that switch which makes
  // PlayerSecret read attack, HP and side cannon from the collected ship instead of the upgrade
  // tracks.
  int shipCollectionVersion = 0;
  bool isHaveHybridCollection = false;
  bool isHaveHybridCollectionChooseHiddenCard = false;
  bool isShowChooseOneRewardOnlyIfBetter = false;
  bool isRemoveUseOldShipButton = false;
  bool isHaveArena = false;
  bool isHaveSlotMachine = false;

  // Battle presentation.
  bool isPowerText = true;
  bool isNewPowerBarText = false;
  bool isHaveStreakShooting = false;
  float streakPowerBarSmallerEachTurn = 0.5f;
  float streakPowerBarMinGreen = 0.05f;
  bool isStreakFasterPowerBar = false;
  bool isPowerBarSpeedAsHP = false;
  bool isMissWhenRedZone = false;
  bool isCameraFollowBullet = false;
  bool isCameraDelayChaseBullet = false;
  bool isShipMoveHaveWaterFx = false;
  bool isRandomSideCannonOrder = false;
  bool isTankAttack = true;
  bool isUseNewAim = true;
  bool isEnemyRealTimeReload = false;
  float aimDragScale = 0.6f;
  float aimDragSpeed = 30.0f;
  float aimShakeSpeed = 0.5f;
  float aimShakeChangeTime = 1.0f;
  float aimShootFreezeTime = 0.0f;
  float aimDamageScale = 5.0f;
  float aimSideSpeed = 20.0f;

  // Scenery.
  bool isCoinFlyEffect = true;
  bool isRandomSkybox = false;
  bool isHaveSkyDome = false;
  // Has no effect on SkyDomeForBoss unless isHaveBoss is on as well.
  bool isHaveSkyDomeForBoss = false;
  int gradientBGForBossId = 0;
  bool isRandomMap = false;
  int waterVersion = 0;
  float mapRotateSpeed = -1.0f;
  float waterRotateSpeed = 1.0f;

  // Interface.
  bool isHaveRewardx3Gameover = false;
  bool isUseNewGameOverUI = false;
  bool isHaveMultiShipArrowChooseShip = false;
  bool isShowUpgradeBeforeTapToPlay = false;
  bool isUseBtnFight = false;
  bool isHaveHpBarUI = false;
  bool isHaveHealSkill = false;
  bool isHaveNewMainUI = false;
  bool isHavePopupSetting = false;
  bool isHavePopupRating = false;
  bool isHaveSound = false;
  bool isHaveNotification = false;

  // Auto play, percentages.
  float botChooseOneAds = 30.0f;
  float botBuyAds = 20.0f;
  float botWatchAdsX3 = 30.0f;
  float botCombo1 = 95.0f;
  float botCombo2 = 50.0f;
  float botCombo3 = 10.0f;
  float botCombo4 = 1.0f;

  // Bullet flight times in seconds, before the tween-scale factor.
  float timeBulletNormalEnemy = 0.5f;
  float timeBulletNormalAlly = 1.0f;
  float timeBulletLastHit = 2.0f;

  bool isHaveFarIslands = false;

  // Tests only the sign. The index may still lie past the end of the ship list, which
  // PlayerSecret::GetCurArenaData checks for itself.
  bool IsInArena() const { return arenaShipId >= 0; }
  // Zero and negative amounts both count as nothing collected.
  bool IsHaveGoldCollect() const { return goldCollect > 0; }
  bool SkyDomeForBoss() const { return isHaveBoss && isHaveSkyDomeForBoss; }

  // The one advertisement-paid upgrade of each kind is available again, from the second level on.
  void ResetUpgradebyAds();  // with the player record in Pool
  // Overwrites all three flags with one answer, so a flag cleared earlier comes back. At level 1
  // they all end up false, at level 2 they follow isUpgradeByAds.
  void ResetUpgradebyAds(const PlayerSecret& playerData);
  // Enemy curves at the player's level plus offset, the gold curve at the level itself.
  void SetLevel(const PlayerSecret& playerData);
  // Reads Pool at each call, so the answer follows the record and config held there at that
  // moment.
  bool IsCanUpgradeSideCannon() const;  // with the player record and side-cannon config in Pool
  // Each gate can only refuse, and config gives the final answer. With isAllyHpUpgradeShip on and
  // isSimpleShipProgress off, upgradeHP.level 3 is refused, while 4 goes on to countBuySideCannon
  // and then to config.
  bool IsCanUpgradeSideCannon(const PlayerSecret& playerData, const SideCannonConfig& config) const;
  // Every ally shot goes through the sniper aim.
  bool IsAimSniper() const { return true; }

  // Pairs each data member with its name, in declaration order. A new member has to be added here
  // by hand or visitors will not see it, although operator== picks it up by itself. The visitor's
  // Field must accept bool, int, float and UpgradeItem.
  template <class V>
  void Visit(V& v) {
    // The members are passed as lvalues from a non-const method, so a visitor can take them by
    // reference and write to them as well as read them.
    v.Field("isAutoPlay", isAutoPlay);
    v.Field("isDebugReset", isDebugReset);
    v.Field("timeDelayFullAds", timeDelayFullAds);
    v.Field("isGameOver", isGameOver);
    v.Field("isWinLevel", isWinLevel);
    v.Field("arenaShipId", arenaShipId);
    v.Field("enemyAttack", enemyAttack);
    v.Field("enemyHP", enemyHP);
    v.Field("goldWin", goldWin);
    v.Field("goldCollect", goldCollect);
    v.Field("enemyTotalMaxHp", enemyTotalMaxHp);
    v.Field("bestStreakThisLevel", bestStreakThisLevel);
    v.Field("isBossRevived", isBossRevived);
    v.Field("powerBarValue", powerBarValue);
    v.Field("countBuySideCannon", countBuySideCannon);
    v.Field("isCanUpgradeAttackByAds", isCanUpgradeAttackByAds);
    v.Field("isCanUpgradeHPByAds", isCanUpgradeHPByAds);
    v.Field("isCanBuyUpgradeByAds", isCanBuyUpgradeByAds);
    v.Field("debugFixedPower", debugFixedPower);
    v.Field("isDebugShowPlayCount", isDebugShowPlayCount);
    v.Field("isUpgradeByAds", isUpgradeByAds);
    v.Field("isUpgradeChooseOne", isUpgradeChooseOne);
    v.Field("isAllySideCannon", isAllySideCannon);
    v.Field("isAllyHpUpgradeShip", isAllyHpUpgradeShip);
    v.Field("isSimpleShipProgress", isSimpleShipProgress);
    v.Field("goldReceiveMultiplier", goldReceiveMultiplier);
    v.Field("isAdBtnTextFree", isAdBtnTextFree);
    v.Field("isOnlyRewardX3ResetInterCD", isOnlyRewardX3ResetInterCD);
    v.Field("isHaveMultiShip", isHaveMultiShip);
    v.Field("multiShipVersion", multiShipVersion);
    v.Field("isHaveBoss", isHaveBoss);
    v.Field("isHaveReviveBoss", isHaveReviveBoss);
    v.Field("isHaveAdaptiveLevel", isHaveAdaptiveLevel);
    v.Field("reduceEnemyDamageAfterLose", reduceEnemyDamageAfterLose);
    v.Field("isRandomEnemyShip", isRandomEnemyShip);
    v.Field("isFixedNewEnemyShip", isFixedNewEnemyShip);
    v.Field("isRotateToEnemyShipFiring", isRotateToEnemyShipFiring);
    v.Field("isHaveShipCollection", isHaveShipCollection);
    v.Field("shipCollectionVersion", shipCollectionVersion);
    v.Field("isHaveHybridCollection", isHaveHybridCollection);
    v.Field("isHaveHybridCollectionChooseHiddenCard", isHaveHybridCollectionChooseHiddenCard);
    v.Field("isShowChooseOneRewardOnlyIfBetter", isShowChooseOneRewardOnlyIfBetter);
    v.Field("isRemoveUseOldShipButton", isRemoveUseOldShipButton);
    v.Field("isHaveArena", isHaveArena);
    v.Field("isHaveSlotMachine", isHaveSlotMachine);
    v.Field("isPowerText", isPowerText);
    v.Field("isNewPowerBarText", isNewPowerBarText);
    v.Field("isHaveStreakShooting", isHaveStreakShooting);
    v.Field("streakPowerBarSmallerEachTurn", streakPowerBarSmallerEachTurn);
    v.Field("streakPowerBarMinGreen", streakPowerBarMinGreen);
    v.Field("isStreakFasterPowerBar", isStreakFasterPowerBar);
    v.Field("isPowerBarSpeedAsHP", isPowerBarSpeedAsHP);
    v.Field("isMissWhenRedZone", isMissWhenRedZone);
    v.Field("isCameraFollowBullet", isCameraFollowBullet);
    v.Field("isCameraDelayChaseBullet", isCameraDelayChaseBullet);
    v.Field("isShipMoveHaveWaterFx", isShipMoveHaveWaterFx);
    v.Field("isRandomSideCannonOrder", isRandomSideCannonOrder);
    v.Field("isTankAttack", isTankAttack);
    v.Field("isUseNewAim", isUseNewAim);
    v.Field("isEnemyRealTimeReload", isEnemyRealTimeReload);
    v.Field("aimDragScale", aimDragScale);
    v.Field("aimDragSpeed", aimDragSpeed);
    v.Field("aimShakeSpeed", aimShakeSpeed);
    v.Field("aimShakeChangeTime", aimShakeChangeTime);
    v.Field("aimShootFreezeTime", aimShootFreezeTime);
    v.Field("aimDamageScale", aimDamageScale);
    v.Field("aimSideSpeed", aimSideSpeed);
    v.Field("isCoinFlyEffect", isCoinFlyEffect);
    v.Field("isRandomSkybox", isRandomSkybox);
    v.Field("isHaveSkyDome", isHaveSkyDome);
    v.Field("isHaveSkyDomeForBoss", isHaveSkyDomeForBoss);
    v.Field("gradientBGForBossId", gradientBGForBossId);
    v.Field("isRandomMap", isRandomMap);
    v.Field("waterVersion", waterVersion);
    v.Field("mapRotateSpeed", mapRotateSpeed);
    v.Field("waterRotateSpeed", waterRotateSpeed);
    v.Field("isHaveRewardx3Gameover", isHaveRewardx3Gameover);
    v.Field("isUseNewGameOverUI", isUseNewGameOverUI);
    v.Field("isHaveMultiShipArrowChooseShip", isHaveMultiShipArrowChooseShip);
    v.Field("isShowUpgradeBeforeTapToPlay", isShowUpgradeBeforeTapToPlay);
    v.Field("isUseBtnFight", isUseBtnFight);
    v.Field("isHaveHpBarUI", isHaveHpBarUI);
    v.Field("isHaveHealSkill", isHaveHealSkill);
    v.Field("isHaveNewMainUI", isHaveNewMainUI);
    v.Field("isHavePopupSetting", isHavePopupSetting);
    v.Field("isHavePopupRating", isHavePopupRating);
    v.Field("isHaveSound", isHaveSound);
    v.Field("isHaveNotification", isHaveNotification);
    v.Field("botChooseOneAds", botChooseOneAds);
    v.Field("botBuyAds", botBuyAds);
    v.Field("botWatchAdsX3", botWatchAdsX3);
    v.Field("botCombo1", botCombo1);
    v.Field("botCombo2", botCombo2);
    v.Field("botCombo3", botCombo3);
    v.Field("botCombo4", botCombo4);
    v.Field("timeBulletNormalEnemy", timeBulletNormalEnemy);
    v.Field("timeBulletNormalAlly", timeBulletNormalAlly);
    v.Field("timeBulletLastHit", timeBulletLastHit);
    v.Field("isHaveFarIslands", isHaveFarIslands);
    // These three are computed, with no storage behind them, so they go through Property as
    // callables. Each lambda captures this and must not be called after the Game is gone.
    v.Property("IsInArena", [this] { return IsInArena(); });
    v.Property("IsHaveGoldCollect", [this] { return IsHaveGoldCollect(); });
    v.Property("SkyDomeForBoss", [this] { return SkyDomeForBoss(); });
  }
  // Floats are compared exactly, so two runs are equal only when their numbers match to the value,
  // and a NaN in a field makes a Game unequal even to itself.
  friend bool operator==(const Game&, const Game&) = default;
};

}  // namespace Tarsk
