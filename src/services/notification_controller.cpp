/*
 * Schedules local reminders when the game is paused or quits, and clears them at start. Both
 * departures go through RegisterNotification, which rebuilds the whole set, so a pause followed by
 * a quit does not leave duplicates. Each reminder is sent on the channel that BehaviourStart
 * registers.
 */
#include "services/notification_controller.hpp"

#include "data/game.hpp"
#include "platform/app/application.hpp"
#include "platform/core/random.hpp"

namespace Tarsk {

namespace {
constexpr std::chrono::hours kDay{24};
}

engine::sdk::NotificationService& NotificationController::Service() {
  // The fallback is stored in the member, so later calls reach the same recorder.
  if (!notifications) notifications = std::make_shared<engine::sdk::RecordingNotificationService>();
  return *notifications;
}

bool NotificationController::IsOn() {
  const Tarsk::Game* game = Game();
  // With no game present, reminders count as off.
  return game && game->isHaveNotification;
}

engine::sdk::NotificationChannel NotificationController::Channel() const {
  engine::sdk::NotificationChannel c;
  c.id = std::string(NOTIFICATION_CHANNEL_ID);
  c.name = engine::Application::displayName() + " Notification Channel";
  c.description = "Generic Notification Channel";
  c.importance = 4;
  return c;
}

void NotificationController::BehaviourStart() {
  // Cancelling comes before the switch check, so reminders left from an earlier run are cleared
  // even when the switch is now off.
  CancelAllNotification();
  if (!IsOn()) return;
  Service().RegisterChannel(Channel());
}

// Only stores the delay; the next RegisterNotification uses it.
void NotificationController::SendTestNotification(int seconds) { m_CheatCodeShowNotificationTime = seconds; }

void NotificationController::CancelAllNotification() { Service().CancelAllNotifications(); }

std::string NotificationController::RandomMessage() const {
  return notiMsg[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(notiMsg.size())))];
}

void NotificationController::ScheduleNotification(const std::string& title, const std::string& text,
                                                  std::chrono::seconds delay) {
  engine::sdk::LocalNotification n;
  n.title = title;
  n.text = text;
  n.smallIcon = std::string(kSmallIcon);
  n.largeIcon = std::string(kLargeIcon);
  // The delay counts from the moment of scheduling, and an injected clock replaces the system one
  // when set.
  n.fireTime = (clock ? clock() : std::chrono::system_clock::now()) + delay;
  Service().SendNotification(n, std::string(NOTIFICATION_CHANNEL_ID));
}

void NotificationController::RegisterNotification() {
  CancelAllNotification();
  if (!IsOn()) return;
  const std::string title = engine::Application::displayName();
  // Added to the four regular reminders, so a value of 10 gives five in total, the first due after
  // ten seconds.
  if (m_CheatCodeShowNotificationTime != 0)
    ScheduleNotification(title, RandomMessage(), std::chrono::seconds(m_CheatCodeShowNotificationTime));
  // Each reminder draws its own text, so repeats can occur. The hours convert to seconds exactly:
  // 2 days is 48 hours, or 172800 seconds.
  for (int days : {1, 2, 5, 7}) ScheduleNotification(title, RandomMessage(), days * kDay);
}

void NotificationController::OnApplicationPause(bool paused) {
  if (paused) RegisterNotification();
}

void NotificationController::OnApplicationQuit() { RegisterNotification(); }

}  // namespace Tarsk
