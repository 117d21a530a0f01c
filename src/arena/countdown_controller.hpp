#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "framework/base_controller.hpp"
#include "framework/controllers.hpp"
#include "framework/event_receivers.hpp"

namespace Tarsk {

// Counts down to the arena's next reset once a second (on "Service.COUNT_ONE_SEC"): writes the
// time left on the arena popup, visible or not, and raises "GamePlay.ON_COUNTDOWN_ARENA_DONE"
// once the deadline has passed. The deadline is on the device's local clock.
class CountdownController : public BaseController, public IController, public IEventListener {
  ENGINE_COMPONENT(CountdownController)

 public:
  using Span = std::chrono::system_clock::duration;

  void LocateController() override { Controllers::Add<CountdownController>(this); }
  void OnEventRaise(std::string_view gameEvent, const EventParam& param) override;

  void CountdownResetArena();
  // "mm:ss" below an hour, "hh:mm:ss" below a day, else "d.hh:mm:ss" with the fraction of a
  // second when there is one. The parts carry no sign: a passed deadline shows how long ago.
  static std::string ShowTime(Span span);
  // The popup's whole line for `span`, upper-cased.
  static std::string CountdownText(Span span);
  // The same line written over `out`, which keeps its storage: the once-a-second update
  // allocates nothing once the line has been written the first time.
  static void WriteCountdownText(Span span, std::string& out);

 private:
  static void AppendTime(Span span, std::string& out);

  std::string m_Line;
};

}  // namespace Tarsk
