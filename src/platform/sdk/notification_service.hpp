#pragma once

// Local reminder notifications: what the game asks of the device (register a channel, send a
// notification at a time, cancel every one of the application's). Two implementations: a
// recording one (headless runs and tests: it keeps what is pending and what was called) and
// a desktop one, which hands each reminder to the user's session timer so it shows after the
// game has quit.

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace engine::sdk {

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;  // the platform's levels; 4 is high
  bool canBypassDnd = false;
  bool canShowBadge = false;
  bool enableLights = false;
  bool enableVibration = false;
};

struct LocalNotification {
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  std::chrono::system_clock::time_point fireTime;
};

class NotificationService {
 public:
  virtual ~NotificationService() = default;
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  virtual void SendNotification(const LocalNotification& notification, const std::string& channelId) = 0;
  // Every scheduled and shown notification of the application.
  virtual void CancelAllNotifications() = 0;
};

// Keeps what the game scheduled, as a device would, and counts the calls.
class RecordingNotificationService : public NotificationService {
 public:
  struct Pending {
    LocalNotification notification;
    std::string channelId;
  };

  void RegisterChannel(const NotificationChannel& channel) override;
  void SendNotification(const LocalNotification& notification, const std::string& channelId) override;
  void CancelAllNotifications() override;

  std::vector<Pending> pending() const;
  std::vector<NotificationChannel> channels() const;
  int cancelCount() const;
  int sendCount() const;

 private:
  mutable std::mutex m_Mutex;
  std::vector<Pending> m_Pending;
  std::vector<NotificationChannel> m_Channels;
  int m_CancelCount = 0;
  int m_SendCount = 0;
};

}  // namespace engine::sdk
