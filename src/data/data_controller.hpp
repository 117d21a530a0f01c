#pragma once

#include <memory>
#include <string_view>

#include "data/config/game_config.hpp"
#include "data/game.hpp"
#include "data/i_data_service.hpp"
#include "data/player_secret.hpp"
#include "framework/base_controller.hpp"
#include "framework/event_receivers.hpp"

namespace Tarsk {

// Brings the player record in at start-up and writes it back when the application is
// paused or closed, through the secure data service.
class DataController : public BaseController,
                       public IController,
                       public IEventListener,
                       public IEventAwake,
                       public IEventStart,
                       public IEventPauseApp,
                       public IEventQuitApp {
  ENGINE_COMPONENT(DataController)

 public:
  static constexpr std::string_view PLAYER_DATA_KEY = "PlayerData";
  static constexpr std::string_view PLAYER_FEEDBACK_DATA = "PlayerFeedbackData";

  // Scene wiring: the configuration asset and the secure data service.
  std::shared_ptr<GameConfig> m_GameConfig;
  std::shared_ptr<IDataService> m_DataSecure;

  void LocateController() override { Controllers::Add<DataController>(this); }
  void OnEventRaise(std::string_view gameEvent, const EventParam& param) override;
  void BehaviourAwake() override;
  void BehaviourStart() override {}
  void BehaviourPauseApp(bool isPause) override;
  void BehaviourQuitApp() override { SaveData(); }

  void LoadData();
  void SaveData();
  void SavePlayerFeedbackData();
  std::shared_ptr<PlayerSecret> GetPlayerFeedbackData();

 private:
  Tarsk::Game* m_GameData = nullptr;  // kept for inspection in a debugger
  std::shared_ptr<PlayerSecret> m_PlayerSecret;
};

}  // namespace Tarsk
