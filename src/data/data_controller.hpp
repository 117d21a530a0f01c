#pragma once

#include <functional>
#include <memory>
#include <string>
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
  // False when the record did not reach the device's storage; the next save tries again.
  bool SaveData();
  void SavePlayerFeedbackData();
  std::shared_ptr<PlayerSecret> GetPlayerFeedbackData();

  // Saves that did not reach the device's storage, and why the latest one did not.
  int saveFailures() const { return m_SaveFailures; }
  const std::string& lastSaveError() const { return m_LastSaveError; }
  // Told of every save that failed (with the reason) and of the first one that worked again.
  std::function<void(bool saved, const std::string& why)> onSaveResult;

 private:
  Tarsk::Game* m_GameData = nullptr;  // kept for inspection in a debugger
  std::shared_ptr<PlayerSecret> m_PlayerSecret;
  int m_SaveFailures = 0;
  std::string m_LastSaveError;
};

}  // namespace Tarsk
