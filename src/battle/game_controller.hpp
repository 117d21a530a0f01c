#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "battle/ship.hpp"
#include "data/config/multi_ship_stat_percentage.hpp"
#include "framework/base_controller.hpp"
#include "framework/controllers.hpp"
#include "framework/event_receivers.hpp"
#include "platform/anim/not_copied.hpp"

namespace Tarsk {

// Runs a level: applies the design table, sets up the ally and the enemies with their
// strength, lets them fire in turn, handles each sinking (coins, the boss revive, the win
// or the loss) and on game over moves the level on.
class GameController : public BaseController,
                       public IController,
                       public IEventAwake,
                       public IEventStart,
                       public IEventListener {
  ENGINE_COMPONENT(GameController)

 public:
  // The level's milestones that go to analytics. The services sit above the battle, so the
  // scene installs the hook that pushes them; without it nothing is sent.
  enum class LevelMilestone { PlayLevel, PlayLevelFirstTime, Win, Lost };
  using TrackingHook = std::function<void(LevelMilestone)>;
  static TrackingHook& Tracking();
  // Shows (true) or hides the newer start screen around a ship change; the screen sits above
  // the battle, so the scene installs it.
  using StartScreenHook = std::function<void(bool show)>;
  static StartScreenHook& StartScreen();

  void LocateController() override { Controllers::Add<GameController>(this); }
  void BehaviourAwake() override;
  void BehaviourStart() override;
  void OnEventRaise(std::string_view gameEvent, const EventParam& param) override;

  void SetConfig();
  int GetEnemyCount() const;
  void OnNewGame();
  void SetEnemy(bool isUpdateHealthUI);
  void SetUpNewAllyShip();
  void SetArenaInfo(Ship* ship);

 private:
  engine::NotCopied<std::vector<Ship*>> m_Living;  // the enemies that fire this turn

  void OnEnemyDead(Ship* enemy, MultiShipStatPercentage::Param share, int startHp);
  void ReviveBoss(Ship* boss, int startHp);
  void OnAllyDead();
  void ChangeAllyShip();
  void OnGameOver();
  static void Track(LevelMilestone milestone);
  static void ShowStartScreen(bool show);
};

}  // namespace Tarsk
