/*
 * Turns the one-second event into the text of the time left and, past the deadline, into the event
 * that the countdown is done. Each tick takes the deadline minus the current time, formats it into
 * a line kept between ticks, and touches the label only if the text differs. The public text
 * helpers and the tick share one formatter, so they show the same time alike.
 */
#include "arena/countdown_controller.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "arena/arena_group.hpp"
#include "data/player_secret.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "ui/ui_group.hpp"

namespace Tarsk {

void CountdownController::OnEventRaise(std::string_view gameEvent, const EventParam&) {
  if (gameEvent == EventList::Service::COUNT_ONE_SEC) CountdownResetArena();
}

std::string CountdownController::ShowTime(Span span) {
  std::string out;
  AppendTime(span, out);
  return out;
}

void CountdownController::AppendTime(Span span, std::string& out) {
  using namespace std::chrono;
  // 100 ns ticks, the unit of a clock's time span.
  using Ticks = duration<std::int64_t, std::ratio<1, 10000000>>;
  // The digits come from the size of the span, but the format below is chosen by its signed value,
  // so any passed deadline takes the shortest form: -90 seconds reads "01:30".
  const std::int64_t ticks = std::abs(duration_cast<Ticks>(span).count());
  const std::int64_t totalSeconds = ticks / 10000000;
  const std::int64_t fraction = ticks % 10000000;
  const auto days = totalSeconds / 86400;
  const auto hours = totalSeconds / 3600 % 24;
  const auto minutes = totalSeconds / 60 % 60;
  const auto seconds = totalSeconds % 60;
  const double signedSeconds = duration<double>(span).count();
  char buf[64];
  if (signedSeconds < 3600.0) {
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", static_cast<long long>(minutes),
                  static_cast<long long>(seconds));
  } else if (signedSeconds < 86400.0) {
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(hours),
                  static_cast<long long>(minutes), static_cast<long long>(seconds));
  } else {
    std::snprintf(buf, sizeof buf, "%lld.%02lld:%02lld:%02lld", static_cast<long long>(days),
                  static_cast<long long>(hours), static_cast<long long>(minutes),
                  static_cast<long long>(seconds));
    out += buf;
    // Seven digits match the 100 ns ticks: 90061.5 seconds reads "1.01:01:01.5000000", and 90061
    // seconds ends after the seconds.
    if (fraction != 0) {
      std::snprintf(buf, sizeof buf, ".%07lld", static_cast<long long>(fraction));
      out += buf;
    }
    return;
  }
  out += buf;
}

std::string CountdownController::CountdownText(Span span) {
  std::string text;
  WriteCountdownText(span, text);
  return text;
}

void CountdownController::WriteCountdownText(Span span, std::string& out) {
  out.assign("Reset in: <color=#FD053B>");
  AppendTime(span, out);
  out += "</color>";
  // The tags are upper-cased along with the words. The character goes in as unsigned because
  // toupper is undefined for negative values.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
}

void CountdownController::CountdownResetArena() {
  const PlayerSecret* player = PlayerData();
  if (!player || !player->arenaData) return;
  const Span span = player->arenaData->timeDone - std::chrono::system_clock::now();
  if (UIGroup* ui = UI())
    if (auto* arena = dynamic_cast<ArenaGroup*>(ui->GetArenaGroup()))
      if (ArenaPopup* popup = arena->popup.Get())
        if (engine::Text* t = popup->txtCountdown.Get()) {
          WriteCountdownText(span, m_Line);
          if (t->text != m_Line) t->text = m_Line;  // into the storage the label already has
        }
  // This stands outside the label's checks, so the event is raised even without a popup, and again
  // on each tick until the deadline is moved forward.
  if (std::chrono::duration<double>(span).count() < 0.0)
    EventController::RaiseEvent(EventList::GamePlay::ON_COUNTDOWN_ARENA_DONE);
}

}  // namespace Tarsk
