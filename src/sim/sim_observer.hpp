#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "framework/base_controller.hpp"
#include "framework/event_receivers.hpp"
#include "sim/play_record.hpp"

namespace skarrow::sim {

// Hears the ends of levels and the starts of the next ones for the simulation's figures, and
// keeps the row of the play under way (closed when the next level starts).
class SimObserver : public Tarsk::BaseController, public Tarsk::IController, public Tarsk::IEventListener {
  ENGINE_COMPONENT(SimObserver)

 public:
  int gameOvers = 0;
  int won = 0;
  int newGames = 0;

  void LocateController() override {}
  void OnEventRaise(std::string_view gameEvent, const Tarsk::EventParam& param) override;

  // After every frame: the gold spent in it, and the advertisements shown so far (all of
  // them, and the rewarded ones).
  void AfterFrame(double goldSpent, int adsShownInAll, int rewardedInAll);
  // The plays closed since the last call, in order.
  std::vector<PlayRecord> TakeFinished();

 private:
  void Open();
  void CountDamage();

  PlayRecord m_Current;
  bool m_Open = false;
  bool m_Ended = false;  // the play under way has had its game over
  double m_GoldSpent = 0.0;
  int m_RewardedAtEnd = 0;
  int m_RewardedInAll = 0;
  double m_StartedAt = 0.0;
  int m_AdsAtStart = 0;
  int m_AdsInAll = 0;
  std::map<int, int> m_Attempts;        // by level
  std::map<const void*, int> m_LastHp;  // by ship, this play
  std::vector<PlayRecord> m_Finished;
};

}  // namespace skarrow::sim
