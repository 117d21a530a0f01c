#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/notification_service.hpp"

namespace engine::sdk {

// Reminders on a Linux desktop: each notification becomes a transient timer of the user's
// systemd session that runs notify-send at its time, so it shows after the game has quit;
// cancelling stops the game's timers. The programs are run directly (no shell), with the
// texts as plain arguments. Where the session has no timers or no notification tool, the
// game logs that once and plays on without reminders.
class DesktopNotificationService : public NotificationService {
 public:
  struct Tools {
    std::string systemdRun;
    std::string systemctl;
    // notify-send, or else gdbus talking to the freedesktop notification service itself.
    std::string notifySend;
    std::string gdbus;
  };
  // The tools on PATH; nothing when the timers or both ways of showing are missing.
  static std::optional<Tools> FindTools();

  // `unitPrefix` names the game's timers ("skarrow-reminder-"): only A-Z a-z 0-9 - _ are kept.
  explicit DesktopNotificationService(std::string unitPrefix, std::optional<Tools> tools = FindTools());

  void RegisterChannel(const NotificationChannel& channel) override;
  void SendNotification(const LocalNotification& notification, const std::string& channelId) override;
  void CancelAllNotifications() override;
  bool available() const { return m_Tools.has_value() && !m_Failed; }

  // The commands run, as argument lists.
  static std::vector<std::string> ScheduleCommand(const Tools& tools, const std::string& unit,
                                                  long long seconds, const LocalNotification& notification,
                                                  const std::string& appName);
  // A text as a GVariant string literal (gdbus reads its arguments as such).
  static std::string VariantString(std::string_view text);
  static std::vector<std::string> CancelCommand(const Tools& tools, const std::string& unitPrefix);

 private:
  bool Run(const std::vector<std::string>& argv);
  void GiveUp(const std::string& why);

  std::string m_UnitPrefix;
  std::optional<Tools> m_Tools;
  std::string m_AppName;
  int m_Next = 0;
  bool m_Failed = false;
  bool m_Told = false;
};

}  // namespace engine::sdk
