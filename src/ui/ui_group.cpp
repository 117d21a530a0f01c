/*
 * Shows, hides and fills the parts of the battle screen as a round moves from the start through
 * aiming to the game-over view. The steps read the flags of BaseController::Game() on each call,
 * so the same step can give a different layout when the flags change. References to widgets may be
 * empty, and a step then skips that widget and carries on with the rest. Gold passes through
 * SetGold, SetTempReward and SetSplitGold, which write the total and the reward texts. Taps on the
 * screen need both a callback from SetOnTapScreenInput and an active input object.
 */
#include "ui/ui_group.hpp"

#include <string>

#include "battle/game_play_group.hpp"
#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "framework/base_controller.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "framework/utils/string_helper.hpp"
#include "platform/core/game_object.hpp"
#include "platform/tween/tweens.hpp"
#include "ui/button_pulse.hpp"
#include "ui/popup/group_popup.hpp"

namespace Tarsk {

namespace tw = engine::tween;

// Returns the group that LocateGroup put into the pool, so callers must expect null before that
// has run.
UIGroup* BaseController::UI() { return Pool::Get<UIGroup>(); }

namespace {
// Takes a reference to either a game object or a component. An empty reference is ignored, which
// lets callers pass optional widgets unchecked. A component is switched through its whole game
// object, so its children go with it.
template <class T>
void Show(const engine::Ref<T>& c, bool on) {
  if (T* t = c.Get()) {
    if constexpr (std::is_same_v<T, engine::GameObject>)
      t->SetActive(on);
    else
      t->gameObject()->SetActive(on);
  }
}
}  // namespace

// Without a game this falls back to the older group. Showing and hiding both ask here, so the flag
// has to stay the same between them or the wrong group gets hidden.
GameOverGroup* UIGroup::GetGameOverGroup() const {
  const Tarsk::Game* game = BaseController::Game();
  return (game && game->isUseNewGameOverUI) ? newGameOverGroup.Get() : gameOverGroup.Get();
}

GroupInitLevelNew* UIGroup::GetGroupInitLevelNew() { return SingleGetChild<GroupInitLevelNew>(true); }

// The reference holds a plain behaviour, so the cast gives null both when it is empty and when the
// component does not implement the interface.
IArenaGroup* UIGroup::GetArenaGroup() const { return dynamic_cast<IArenaGroup*>(arenaGroup.Get()); }

IShipProgress* UIGroup::GetShipProgress() const { return dynamic_cast<IShipProgress*>(shipProgress.Get()); }

GroupPopup* UIGroup::GetGroupPopup() { return SingleGetChild<GroupPopup>(true); }

void UIGroup::InitNewLevel() {
  if (PowerBar* bar = powerBar.Get()) bar->InitNewLevel();
}

void UIGroup::SetLevel(int level) {
  if (engine::Text* t = textLevel.Get()) t->text = "LEVEL " + std::to_string(level);
}

// The pending reward goes back to zero even while the coin burst runs; only the total is left for
// the burst to write.
void UIGroup::SetGold(int gold) {
  SetTempReward(0);
  const EffectCoinClaim* effect = effectCoinClaim.Get();
  if (effect && effect->IsRunning()) return;  // the burst counts the text up itself
  if (engine::Text* t = textGold.Get()) StringHelper::SetNumber(t->text, gold);
}

void UIGroup::SetTempReward(int gold) {
  if (engine::Text* t = textGoldCollect.Get()) StringHelper::SetNumber(t->text, gold);
  if (engine::Text* t = newTextGoldCollect.Get())
    t->text = "REWARD: <sprite=\"coin\" name=\"coin\"> " + StringHelper::GetNumber(gold);
}

// Shows step i of counting the reward from goldFrom to goldTo, and gives the total's text a short
// punch. From 100 to 200 in 4 splits the step is 25, so i = 1 shows 125 and i = 4 shows 200.
// Fractions are cut off by the cast to int. With splitCount at zero or below the number stays as
// it was, which also avoids dividing by zero.
void UIGroup::SetSplitGold(int goldFrom, int goldTo, int splitCount, int i) {
  Show(textGoldCollect, true);
  if (splitCount > 0) {
    const float step = static_cast<float>(goldTo - goldFrom) / static_cast<float>(splitCount);
    SetTempReward(static_cast<int>(step * static_cast<float>(i) + static_cast<float>(goldFrom)));
  }
  engine::Text* gold = textGold.Get();
  if (!gold) return;
  engine::Transform* t = gold->transform();
  // Finishing the running punch before killing it brings the scale to that punch's end value.
  // Killing it halfway would leave the text at an in-between size, and quick repeats would then
  // build on that.
  tw::Complete(t);
  tw::Kill(t);
  // The tween's callbacks run on later frames, so they hold a checked reference, not the raw
  // pointer, in case the text is destroyed meanwhile.
  engine::Ref<engine::Transform> r(t);
  tw::Punch([r] { return r ? r->localScale() : engine::Vector3(1.0f); },
            [r](const engine::Vector3& s) {
              if (r) r->set_localScale(s);
            },
            t->lossyScale() * 1.1f, 0.2f, 10, 1.0f)
      .SetTarget(t)
      .SetLink(engine::Ref<engine::Object>(gold->gameObject()));
}

// Chooses the start controls from the game's flags: the plain play button appears only when
// neither the fight button nor the new main UI is in use.
void UIGroup::ShowStart() {
  const Tarsk::Game* game = BaseController::Game();
  if (!game) return;
  Show(btnStartPlay, !game->isUseBtnFight && !game->isHaveNewMainUI);
  Show(btnFight, game->isUseBtnFight);
  Show(btnSetting, game->isHavePopupSetting);
  if (IArenaGroup* arena = GetArenaGroup()) arena->SetActiveGroup(game->isHaveArena);
  CheckShowHealthBar();
  // Has to follow the line that shows btnFight, since the pulse starts only on a button that is
  // active in the hierarchy.
  ShowBtnFightEffect(1.2f, 0.5f);
  if (game->isHaveNewMainUI) EventController::RaiseEvent(EventList::GamePlay::SHOW_GROUP_INIT_NEW);
  // Brings up just the upgrade bar ahead of the first tap. As showBack is false, the replay button
  // appears with it.
  if (game->isShowUpgradeBeforeTapToPlay) ShowPlay(true, false, false, false, false);
}

void UIGroup::HideStart() {
  Show(btnStartPlay, false);
  Show(btnFight, false);
  Show(btnSetting, false);
  if (GroupInitLevelNew* group = GetGroupInitLevelNew()) group->gameObject()->SetActive(false);
}

void UIGroup::CheckShowHealthBar() {
  const Tarsk::Game* game = BaseController::Game();
  const HealthBarUI* bars = healthBarUI.Get();
  if (!game || !game->isHaveHpBarUI || !bars) return;
  const auto* barRect = bars->gameObject()->GetComponent<engine::RectTransform>();
  // The height check ends the lifting, because ShowStart comes here on each start. A bar at 500
  // goes to 570 on the first call and 640 on the second, and from then on it stays.
  if (!barRect || barRect->localPosition().y >= kHealthBarTopHeight) return;
  // The bars take the top of the screen; the level and the reward line make room above them.
  for (engine::GameObject* go :
       {bars->gameObject(), textGoldCollect ? textGoldCollect->gameObject() : nullptr,
        textLevel ? textLevel->gameObject() : nullptr})
    if (auto* rect = go ? go->GetComponent<engine::RectTransform>() : nullptr)
      rect->SetAnchoredY(rect->anchoredPosition.y + kHealthBarStep);
}

void UIGroup::ShowBtnFightEffect(float scale, float duration) {
  engine::Button* fight = btnFight.Get();
  if (fight && fight->gameObject()->activeInHierarchy())
    RestartButtonPulse(fight->transform(), scale, duration);
}

// Lays out the aiming turn. Replay and back take turns: showBack decides which one is visible. The
// health bars follow showTapToShoot, and the bottom bar is switched on even when it has no
// upgrades to show.
void UIGroup::ShowPlay(bool isShowUpgrade, bool isShowDoubleShot, bool showNavigateButton,
                       bool showTapToShoot, bool showBack) {
  const Tarsk::Game* game = BaseController::Game();
  // A ship collection replaces the upgrade buttons unless it is the hybrid one, which keeps them.
  const bool upgrades =
      isShowUpgrade && game && (!game->isHaveShipCollection || game->isHaveHybridCollection);
  Show(tapToShoot, showTapToShoot);
  if (healthBarUI) healthBarUI->gameObject()->SetActive(showTapToShoot && game && game->isHaveHpBarUI);
  Show(btnReplay, !showBack);
  Show(btnBack, showBack);
  Show(buttonArrowLeftNavigate, showNavigateButton);
  Show(buttonArrowRightNavigate, showNavigateButton);
  UIBottomButton* bar = uiBottomButton.Get();
  if (!bar) return;
  bar->gameObject()->SetActive(true);
  const PlayerSecret* player = BaseController::PlayerData();
  if (UpgradeButton* side = bar->upgradeSideCannon.Get(); side && player)
    side->SetDataAddSideCannon(player->sideCannon);
  const GamePlayGroup* group = BaseController::GamePlay();
  const Ship* ally = group ? group->ally.Get() : nullptr;
  // Heal is offered only while an ally ship exists and reports that it can use it.
  const bool heal = game && game->isHaveHealSkill && ally && ally->IsCanUseHeal();
  bar->ShowUpgrade(upgrades, isShowDoubleShot, game && game->IsCanUpgradeSideCannon(), heal);
  if (upgrades) UpdatePriceUpgrade();
}

void UIGroup::UpdatePriceUpgrade() {
  UIBottomButton* bar = uiBottomButton.Get();
  const PlayerSecret* player = BaseController::PlayerData();
  const Tarsk::Game* game = BaseController::Game();
  if (!bar || !player || !game) return;
  if (UpgradeButton* b = bar->upgradeAttack.Get())
    b->SetData(player->gold, player->upgradeAttack, game->isCanUpgradeAttackByAds);
  if (UpgradeButton* b = bar->upgradeHP.Get())
    b->SetData(player->gold, player->upgradeHP, game->isCanUpgradeHPByAds);
  // The random card's buttons matter only in the choose-one mode; otherwise they are left
  // untouched.
  if (!game->isUpgradeChooseOne) return;
  UpgradeButton* random = bar->upgradeRandom.Get();
  UpgradeButton* randomAds = bar->upgradeRandomWithAds.Get();
  if (random) random->SetData(player->gold, player->buyCard, false);
  // Exactly one of the two card buttons is shown. With a price of 100 and 40 gold, the
  // advertisement button appears if advertisements may buy upgrades; if not, the gold button
  // stays, with its state set by SetData.
  const bool pay =
      player->gold.IsEnoughFor(static_cast<float>(player->buyCard.price)) || !game->isCanBuyUpgradeByAds;
  if (random) random->SetActive(pay);
  if (randomAds) randomAds->SetActive(!pay);
}

void UIGroup::HidePlay() {
  Show(tapToShoot, false);
  Show(uiBottomButton, false);
  Show(btnReplay, false);
  Show(btnBack, false);
  Show(buttonArrowLeftNavigate, false);
  Show(buttonArrowRightNavigate, false);
  if (PowerBar* bar = powerBar.Get()) {
    if (bar->textPowerBar) bar->textPowerBar->gameObject()->SetActive(false);
    // Stops the run but leaves the bar itself visible; HidePowerBar is what hides the object.
    bar->StopRun();
  }
}

void UIGroup::HidePowerBar() {
  if (PowerBar* bar = powerBar.Get()) bar->gameObject()->SetActive(false);
}

void UIGroup::ShowChangeShip() {
  Show(tapToShoot, false);
  Show(btnReplay, false);
  Show(btnBack, false);
  Show(uiBottomButton, false);
  Show(buttonArrowLeftNavigate, false);
  Show(buttonArrowRightNavigate, false);
  HidePowerBar();
  // Turns off the input object and keeps its callback, so SetActiveScreenInput(true) is enough to
  // let taps through again.
  SetActiveScreenInput(false);
}

// Replaces the earlier tap callback, so at most one is set through here at a time. An empty
// function clears it.
void UIGroup::SetOnTapScreenInput(std::function<void()> callback) {
  engine::EventTrigger* input = screenInput.Get();
  if (!input) return;
  input->onPointerDown.RemoveAllListeners();
  // Read before the move below, since a moved-from function can no longer tell whether it held a
  // callback.
  m_HasTapCallback = static_cast<bool>(callback);
  if (callback) input->onPointerDown.AddListener(std::move(callback));
  // Without a callback it lets every touch through.
  input->set_enabled(m_HasTapCallback);
  if (auto* catcher = input->gameObject()->GetComponent<engine::Image>())
    catcher->set_enabled(m_HasTapCallback);
}

void UIGroup::SetActiveScreenInput(bool active) { Show(screenInput, active); }

void UIGroup::SetActiveLoading(bool active) { Show(loading, active); }

bool UIGroup::IsScreenInputEnabled() const {
  const engine::EventTrigger* input = screenInput.Get();
  // The flag alone is not enough: SetActiveScreenInput may have switched the object off while the
  // callback is still set.
  return input && m_HasTapCallback && input->isActiveAndEnabled();
}

// The reward appears in one of two texts: the newer one only with the new design and no slot
// machine, the older one otherwise. In the arena the level text is hidden until HideGameOver
// brings it back.
void UIGroup::ShowGameOver(int gold, bool isWin, float percentage) {
  const Tarsk::Game* game = BaseController::Game();
  const bool inArena = game && game->IsInArena();
  const bool newDesign = game && game->isUseNewGameOverUI;
  const bool slot = game && game->isHaveSlotMachine;
  if (inArena) Show(textLevel, false);
  Show(textGoldCollect, !newDesign || slot);
  Show(newTextGoldCollect, newDesign && !slot);
  GameOverGroup* group = GetGameOverGroup();
  if (group) group->ShowGameOverGroup(isWin, isWin ? newDesign : true);
  SetTempReward(gold);
  if (group) {
    group->SetTextGameOver(isWin, percentage);
    // The x3 offer needs a reward above zero and its flag, and is left out in the arena.
    group->SetupUIGameOver(gold > 0 && game && game->isHaveRewardx3Gameover && !inArena);
  }
}

void UIGroup::HideGameOver() {
  Show(newTextGoldCollect, false);
  Show(textLevel, true);
  if (GameOverGroup* group = GetGameOverGroup()) group->Hide();
}

// The copy constructor leaves the clone's references pointing at the source's widgets, so each one
// is remapped here. A new reference field needs its own line, or the clone would keep driving the
// source's widget.
void UIGroup::OnCloned(const engine::CloneMap& map) {
  loading = map.Remap(loading);
  canvasScaler = map.Remap(canvasScaler);
  screenInput = map.Remap(screenInput);
  btnStartPlay = map.Remap(btnStartPlay);
  btnStartPlayPressed = map.Remap(btnStartPlayPressed);
  btnFight = map.Remap(btnFight);
  btnSetting = map.Remap(btnSetting);
  btnReplay = map.Remap(btnReplay);
  btnBack = map.Remap(btnBack);
  buttonArrowLeftNavigate = map.Remap(buttonArrowLeftNavigate);
  buttonArrowRightNavigate = map.Remap(buttonArrowRightNavigate);
  tapToShoot = map.Remap(tapToShoot);
  textLevel = map.Remap(textLevel);
  textGold = map.Remap(textGold);
  textGoldCollect = map.Remap(textGoldCollect);
  newTextGoldCollect = map.Remap(newTextGoldCollect);
  textTapHoldToAim = map.Remap(textTapHoldToAim);
  textUntapToFire = map.Remap(textUntapToFire);
  textDragToAim = map.Remap(textDragToAim);
  healthBarUI = map.Remap(healthBarUI);
  powerBar = map.Remap(powerBar);
  bottomAds = map.Remap(bottomAds);
  uiBottomButton = map.Remap(uiBottomButton);
  effectCoinClaim = map.Remap(effectCoinClaim);
  gameOverGroup = map.Remap(gameOverGroup);
  newGameOverGroup = map.Remap(newGameOverGroup);
  arenaGroup = map.Remap(arenaGroup);
  shipProgress = map.Remap(shipProgress);
}

}  // namespace Tarsk
