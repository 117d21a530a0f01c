/*
 * Keeps channels and sent notifications in memory under one mutex, handing out copies. Fire times
 * are not acted on, so a notification stays pending until CancelAllNotifications.
 */
#include "platform/sdk/notification_service.hpp"

#include <algorithm>

namespace engine::sdk {

// Registering a known id replaces that channel in place, keeping its position.
void RecordingNotificationService::RegisterChannel(const NotificationChannel& channel) {
  std::lock_guard lock(m_Mutex);
  auto it =
      std::find_if(m_Channels.begin(), m_Channels.end(), [&](const auto& c) { return c.id == channel.id; });
  if (it != m_Channels.end())
    *it = channel;
  else
    m_Channels.push_back(channel);
}

// Duplicates are kept and the channel id is not checked against the registered ones.
void RecordingNotificationService::SendNotification(const LocalNotification& notification,
                                                    const std::string& channelId) {
  std::lock_guard lock(m_Mutex);
  ++m_SendCount;
  m_Pending.push_back({notification, channelId});
}

void RecordingNotificationService::CancelAllNotifications() {
  std::lock_guard lock(m_Mutex);
  // Counts survive cancelling: two sends and a cancel leave nothing pending, sendCount 2 and
  // cancelCount 1.
  ++m_CancelCount;
  m_Pending.clear();
}

std::vector<RecordingNotificationService::Pending> RecordingNotificationService::pending() const {
  std::lock_guard lock(m_Mutex);
  return m_Pending;
}

std::vector<NotificationChannel> RecordingNotificationService::channels() const {
  std::lock_guard lock(m_Mutex);
  return m_Channels;
}

int RecordingNotificationService::cancelCount() const {
  std::lock_guard lock(m_Mutex);
  return m_CancelCount;
}

int RecordingNotificationService::sendCount() const {
  std::lock_guard lock(m_Mutex);
  return m_SendCount;
}

}  // namespace engine::sdk
