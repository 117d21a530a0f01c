#pragma once

#include <functional>

#include "battle/effect_coin_claim.hpp"
#include "battle/health_bar_ui.hpp"
#include "battle/power_bar.hpp"
#include "framework/base_behaviour.hpp"
#include "framework/event_receivers.hpp"
#include "framework/pool.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas_scaler.hpp"
#include "platform/ui/event_trigger.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "ui/game_over_group.hpp"
#include "ui/group_init_level_new.hpp"
#include "ui/i_arena_group.hpp"
#include "ui/i_ship_progress.hpp"
#include "ui/press_echo.hpp"
#include "ui/ui_bottom_button.hpp"

namespace Tarsk {

class GroupPopup;

// The root of the battle screen: its parts and the show and hide steps the UI controller
// runs them through.
class UIGroup : public BaseBehaviour, public IGroup {
  ENGINE_COMPONENT(UIGroup)

 public:
  static constexpr float kHealthBarTopHeight = 590.0f;
  static constexpr float kHealthBarStep = 70.0f;

  engine::Ref<engine::GameObject> loading;
  engine::Ref<engine::CanvasScaler> canvasScaler;
  engine::Ref<engine::EventTrigger> screenInput;
  engine::Ref<engine::Button> btnStartPlay;
  // "TAP TO PLAY" as it looks pressed, while the finger that tapped it stays down.
  engine::Ref<PressEcho> btnStartPlayPressed;
  engine::Ref<engine::Button> btnFight;
  engine::Ref<engine::Button> btnSetting;
  engine::Ref<engine::Button> btnReplay;
  engine::Ref<engine::Button> btnBack;
  engine::Ref<engine::Button> buttonArrowLeftNavigate;
  engine::Ref<engine::Button> buttonArrowRightNavigate;
  engine::Ref<engine::GameObject> tapToShoot;
  engine::Ref<engine::Text> textLevel;
  engine::Ref<engine::Text> textGold;
  engine::Ref<engine::Text> textGoldCollect;
  engine::Ref<engine::Text> newTextGoldCollect;
  engine::Ref<engine::Text> textTapHoldToAim;
  engine::Ref<engine::Text> textUntapToFire;
  engine::Ref<engine::Text> textDragToAim;
  engine::Ref<HealthBarUI> healthBarUI;
  engine::Ref<PowerBar> powerBar;
  engine::Ref<engine::RectTransform> bottomAds;
  engine::Ref<UIBottomButton> uiBottomButton;
  engine::Ref<EffectCoinClaim> effectCoinClaim;
  engine::Ref<GameOverGroup> gameOverGroup;
  engine::Ref<GameOverGroup> newGameOverGroup;
  // The arena's views, an `IArenaGroup`; optional.
  engine::Ref<engine::Behaviour> arenaGroup;
  // The simple ship-progress panel, an `IShipProgress`; optional.
  engine::Ref<engine::Behaviour> shipProgress;

  UIGroup() = default;
  UIGroup(const UIGroup& o) = default;

  void LocateGroup() override { Pool::Set<UIGroup>(this); }
  GameOverGroup* GetGameOverGroup() const;
  // The newer start screen somewhere below the root (inactive too), looked up once.
  GroupInitLevelNew* GetGroupInitLevelNew();
  IArenaGroup* GetArenaGroup() const;
  IShipProgress* GetShipProgress() const;
  // The screen's dialogs: the first popup group below the screen, hidden or not, found once.
  GroupPopup* GetGroupPopup();

  void InitNewLevel();
  void SetLevel(int level);
  void SetGold(int gold);
  void SetTempReward(int gold);
  void SetSplitGold(int goldFrom, int goldTo, int splitCount, int i);
  void ShowStart();
  void HideStart();
  void CheckShowHealthBar();
  void ShowBtnFightEffect(float scale, float duration);
  void ShowPlay(bool isShowUpgrade, bool isShowDoubleShot, bool showNavigateButton, bool showTapToShoot,
                bool showBack);
  void UpdatePriceUpgrade();
  void HidePlay();
  void HidePowerBar();
  void ShowChangeShip();
  void SetOnTapScreenInput(std::function<void()> callback);
  void SetActiveScreenInput(bool active);
  void SetActiveLoading(bool active);
  void ShowGameOver(int gold, bool isWin, float percentage);
  void HideGameOver();

  // Whether a tap on the screen would reach the game now (the bot and tests wait for it).
  bool IsScreenInputEnabled() const;

  void OnCloned(const engine::CloneMap& map) override;

 private:
  bool m_HasTapCallback = false;
};

}  // namespace Tarsk
