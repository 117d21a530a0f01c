// The desktop reminders: the commands handed to the session, and a desktop without them.
#include "platform/sdk/desktop_notification_service.hpp"

#include <gtest/gtest.h>

#include "platform/log/log.hpp"

namespace {

using engine::sdk::DesktopNotificationService;

TEST(DesktopNotificationService, ATimerRunsTheNotificationToolWithPlainArguments) {
  // The paths are systemd-run, systemctl, notify-send and gdbus in that order, and an empty one
  // means the tool is absent. With notify-send present it is the one the timer runs.
  const DesktopNotificationService::Tools tools{"/usr/bin/systemd-run", "/usr/bin/systemctl",
                                                "/usr/bin/notify-send", ""};
  engine::sdk::LocalNotification n;
  n.title = "Skarrow";
  // Starts with a dash and holds shell syntax, to show that the text travels as one unchanged
  // argument.
  n.text = "-rf; $(reboot) 'quoted'";
  const auto argv =
      DesktopNotificationService::ScheduleCommand(tools, "skarrow-reminder-1", 86400, n, "Skarrow Channel");
  // Each element is one argument, so no shell gets to expand $(reboot). The "--" ends the options,
  // which keeps a title or text with a leading dash from being read as one. AccuracySec is set
  // because systemd may otherwise fire a timer up to a minute late. The delay sits at index 5,
  // where later checks look for it.
  const std::vector<std::string> expected{"/usr/bin/systemd-run",
                                          "--user",
                                          "--quiet",
                                          "--collect",
                                          "--unit=skarrow-reminder-1",
                                          "--on-active=86400s",
                                          "--timer-property=AccuracySec=1s",
                                          "/usr/bin/notify-send",
                                          "--app-name=Skarrow Channel",
                                          "--",
                                          "Skarrow",
                                          "-rf; $(reboot) 'quoted'"};
  EXPECT_EQ(argv, expected);
  // A moment already past still fires, a second on.
  EXPECT_EQ(DesktopNotificationService::ScheduleCommand(tools, "u", -5, n, "")[5], "--on-active=1s");
  // Cancelling takes the prefix, not a full unit name. The pattern built from it matches
  // skarrow-reminder-1.timer and its siblings, so one stop command covers them all; systemctl
  // expands the star itself.
  EXPECT_EQ(DesktopNotificationService::CancelCommand(tools, "skarrow-reminder-"),
            (std::vector<std::string>{"/usr/bin/systemctl", "--user", "--quiet", "stop",
                                      "skarrow-reminder-*.timer"}));
}

// Without notify-send the notification service is called through gdbus, whose arguments are
// GVariant text: the texts go in as quoted strings.
TEST(DesktopNotificationService, WithoutNotifySendGdbusCallsTheNotificationService) {
  const DesktopNotificationService::Tools tools{"/usr/bin/systemd-run", "/usr/bin/systemctl", "",
                                                "/usr/bin/gdbus"};
  engine::sdk::LocalNotification n;
  n.title = "Skarrow";
  // Holds an apostrophe and, once C++ has read the literal, a single backslash. Both need escaping
  // inside a quoted GVariant string: Cap'n becomes Cap\'n and \o/ becomes \\o/.
  n.text = "Hey, Cap'n! Where ye gone? \\o/";
  const auto argv = DesktopNotificationService::ScheduleCommand(tools, "u", 60, n, "Skarrow");
  // After the method name come the arguments of Notify: application, replaced id, icon, title,
  // text, actions, hints and timeout. The empty array and dictionary carry type prefixes because
  // GVariant cannot infer a type from empty brackets.
  const std::vector<std::string> tail{"/usr/bin/gdbus",
                                      "call",
                                      "--session",
                                      "--dest",
                                      "org.freedesktop.Notifications",
                                      "--object-path",
                                      "/org/freedesktop/Notifications",
                                      "--method",
                                      "org.freedesktop.Notifications.Notify",
                                      "'Skarrow'",
                                      "uint32 0",
                                      "''",
                                      "'Skarrow'",
                                      "'Hey, Cap\\'n! Where ye gone? \\\\o/'",
                                      "@as []",
                                      "@a{sv} {}",
                                      "int32 -1"};
  // Has to hold before the next line, which steps back from the end by the tail's length and would
  // otherwise start before the beginning.
  ASSERT_GE(argv.size(), tail.size());
  EXPECT_EQ(std::vector<std::string>(argv.end() - static_cast<long>(tail.size()), argv.end()), tail);
  EXPECT_EQ(argv[5], "--on-active=60s");
}

TEST(DesktopNotificationService, WithoutTheToolsItSaysSoOnceAndGoesOn) {
  engine::Log::SetConsoleEcho(false);
  engine::Log::SetFilter(engine::LogType::Log);
  // Lines logged by earlier tests would otherwise be counted below.
  engine::Log::ClearRecent();
  DesktopNotificationService service("skarrow-reminder-", std::nullopt);
  EXPECT_FALSE(service.available());
  engine::sdk::LocalNotification n;
  n.fireTime = std::chrono::system_clock::now() + std::chrono::hours(24);
  service.SendNotification(n, "notification_channel");
  service.SendNotification(n, "notification_channel");
  service.CancelAllNotifications();
  int lines = 0;
  for (const auto& l : engine::Log::Recent())
    lines += l.text.find("Local notifications are off") != std::string::npos;
  // Two sends and a cancel share a single message, so a game that keeps scheduling does not fill
  // the log.
  EXPECT_EQ(lines, 1);
}

// A session whose timer tool refuses (here: a program that always fails) turns reminders off.
TEST(DesktopNotificationService, ASessionThatRefusesTurnsRemindersOff) {
  // /bin/false ignores its arguments and exits with a failure status, so the paths exist but every
  // command fails.
  const DesktopNotificationService::Tools failing{"/bin/false", "/bin/false", "/bin/false", ""};
  DesktopNotificationService service("skarrow-reminder-", failing);
  // Having tools is enough to count as available at first; only a failed command changes that.
  EXPECT_TRUE(service.available());
  engine::sdk::LocalNotification n;
  n.fireTime = std::chrono::system_clock::now() + std::chrono::seconds(10);
  service.SendNotification(n, "notification_channel");
  // Checked straight after the send, so the failure has to be known by the time SendNotification
  // returns.
  EXPECT_FALSE(service.available());
}

}  // namespace
