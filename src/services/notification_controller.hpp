#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/base_controller.hpp"
#include "framework/controllers.hpp"
#include "framework/event_receivers.hpp"
#include "platform/sdk/notification_service.hpp"

namespace Tarsk {

// Reminders for a player who has left: on every departure (pause or quit) the pending ones
// are cancelled and four are scheduled afresh, one, two, five and seven days on, each with a
// random text; at launch every pending one is cancelled. Only with the game's
// `isHaveNotification` switch on.
class NotificationController : public BaseController,
                               public IController,
                               public IEventListener,
                               public IEventStart {
  ENGINE_COMPONENT(NotificationController)

 public:
  static constexpr std::string_view NOTIFICATION_CHANNEL_ID = "notification_channel";
  static constexpr std::string_view kSmallIcon = "small_icon";
  static constexpr std::string_view kLargeIcon = "large_icon";
  static constexpr int kDefaultTestSeconds = 10;
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  std::array<std::string, 4> notiMsg{
      "Ahoy Captain! We are still wating for you! Hurry back!",
      "Hey, Cap'n! Where ye gone? Please come back! Your crew needs you",
      "The enemy is coming! Prepare your Ship!",
      "A new adventure has arrived! Play the game and earned awesome prizes",
  };

  // Scene set-up: the device's notification service (a recording one when none is given) and
  // the clock the fire times count from.
  std::shared_ptr<engine::sdk::NotificationService> notifications;
  Clock clock;

  NotificationController() = default;
  NotificationController(const NotificationController& other)
      : BaseController(other), notifications(other.notifications), clock(other.clock) {}

  void LocateController() override { Controllers::Add<NotificationController>(this); }
  void OnEventRaise(std::string_view, const EventParam&) override {}
  void BehaviourStart() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  void RegisterNotification();
  void CancelAllNotification();
  std::string RandomMessage() const;
  void ScheduleNotification(const std::string& title, const std::string& text, std::chrono::seconds delay);

  // The developer console's "Send Test Notification" (input "Second", default 10): one more
  // reminder that many seconds after each later departure; 0 takes it away.
  void SendTestNotification(int seconds);
  int testNotificationSeconds() const { return m_CheatCodeShowNotificationTime; }

  engine::sdk::NotificationChannel Channel() const;
  engine::sdk::NotificationService& Service();

 private:
  bool IsOn();

  int m_CheatCodeShowNotificationTime = 0;
};

}  // namespace Tarsk
