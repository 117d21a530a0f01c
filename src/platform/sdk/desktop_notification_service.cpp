/*
 * Turns reminders into one-shot timers of the user's systemd, so they can fire after the game has
 * exited. ScheduleCommand builds a systemd-run command that later starts notify-send or gdbus, Run
 * executes it and waits, and CancelAllNotifications stops the timers by a name pattern built on
 * the shared prefix. RegisterChannel must come before SendNotification for the channel's name to
 * appear as the sender. The first failed send turns later sends and cancels off for this object.
 */
#include "platform/sdk/desktop_notification_service.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/log/log.hpp"

// Handed to posix_spawn so the tools inherit the session's variables, which they use to find the
// user's systemd and message bus.
extern char** environ;

namespace engine::sdk {

namespace {

std::optional<std::string> OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return std::nullopt;
  std::stringstream dirs(path);
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (dir.empty()) continue;
    const std::filesystem::path candidate = std::filesystem::path(dir) / program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return std::nullopt;
}

std::string Sanitise(std::string_view text) {
  std::string out;
  // The cast matters: isalnum is undefined for negative char values, which bytes of UTF-8 text can
  // be. "My Game!-" becomes "MyGame-".
  for (char c : text)
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') out += c;
  return out;
}

}  // namespace

std::optional<DesktopNotificationService::Tools> DesktopNotificationService::FindTools() {
  auto run = OnPath("systemd-run"), ctl = OnPath("systemctl"), notify = OnPath("notify-send"),
       gdbus = OnPath("gdbus");
  if (!run || !ctl || (!notify && !gdbus)) return std::nullopt;
  // An empty path stands for a missing notifier; ScheduleCommand falls back to gdbus when
  // notifySend is empty.
  return Tools{*run, *ctl, notify.value_or(""), gdbus.value_or("")};
}

DesktopNotificationService::DesktopNotificationService(std::string unitPrefix, std::optional<Tools> tools)
    : m_UnitPrefix(Sanitise(unitPrefix)), m_Tools(std::move(tools)) {
  // CancelCommand adds "*.timer" to this prefix; were it empty, the pattern would match every
  // timer of the user.
  if (m_UnitPrefix.empty()) m_UnitPrefix = "game-reminder-";
}

std::vector<std::string> DesktopNotificationService::ScheduleCommand(const Tools& tools,
                                                                     const std::string& unit,
                                                                     long long seconds,
                                                                     const LocalNotification& notification,
                                                                     const std::string& appName) {
  // A fire time already past is raised to one second: -30 gives --on-active=1s. AccuracySec is set
  // because systemd may by default delay a timer by up to a minute.
  std::vector<std::string> argv{tools.systemdRun,
                                "--user",
                                "--quiet",
                                "--collect",
                                "--unit=" + unit,
                                "--on-active=" + std::to_string(seconds < 1 ? 1 : seconds) + "s",
                                "--timer-property=AccuracySec=1s"};
  if (tools.notifySend.empty()) {
    // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout).
    argv.insert(argv.end(),
                {tools.gdbus, "call", "--session", "--dest", "org.freedesktop.Notifications", "--object-path",
                 "/org/freedesktop/Notifications", "--method", "org.freedesktop.Notifications.Notify",
                 VariantString(appName), "uint32 0", "''", VariantString(notification.title),
                 VariantString(notification.text), "@as []", "@a{sv} {}", "int32 -1"});
    return argv;
  }
  argv.push_back(tools.notifySend);
  if (!appName.empty()) argv.push_back("--app-name=" + appName);
  // "--" ends the options: a text starting with "-" stays a text.
  argv.push_back("--");
  argv.push_back(notification.title);
  argv.push_back(notification.text);
  return argv;
}

std::string DesktopNotificationService::VariantString(std::string_view text) {
  // gdbus parses its method arguments as GVariant text, so quotes and backslashes are escaped:
  // it's becomes 'it\'s'.
  std::string out = "'";
  for (char c : text) {
    if (c == '\\' || c == '\'') out += '\\';
    out += c;
  }
  return out + "'";
}

std::vector<std::string> DesktopNotificationService::CancelCommand(const Tools& tools,
                                                                   const std::string& unitPrefix) {
  // The pattern leaves out the process id, so timers set by earlier runs with the same prefix stop
  // too.
  return {tools.systemctl, "--user", "--quiet", "stop", unitPrefix + "*.timer"};
}

void DesktopNotificationService::RegisterChannel(const NotificationChannel& channel) {
  // The desktop has no channels; the channel's name is the sender's name.
  m_AppName = channel.name;
}

bool DesktopNotificationService::Run(const std::vector<std::string>& argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> copy = argv;
  std::vector<char*> args;
  for (auto& a : copy) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = -1;
  // args[0] must be a path, since posix_spawn, unlike posix_spawnp, does not search PATH.
  const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  // Waiting reaps the child and gives its exit code; systemd-run exits once the timer is set, not
  // when it fires.
  if (::waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void DesktopNotificationService::GiveUp(const std::string& why) {
  m_Failed = true;
  // Without tools every send comes here again, so m_Told keeps the message to one line.
  if (m_Told) return;
  m_Told = true;
  Log::Info("Local notifications are off: " + why);
}

void DesktopNotificationService::SendNotification(const LocalNotification& notification, const std::string&) {
  if (!m_Tools) return GiveUp("this desktop has no systemd-run and systemctl, or no notify-send or gdbus");
  if (m_Failed) return;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(notification.fireTime -
                                                                        std::chrono::system_clock::now())
                           .count();
  // The process id separates running copies of the game, the counter the reminders of one object,
  // as in game-reminder-4321-7.
  const std::string unit = m_UnitPrefix + std::to_string(::getpid()) + "-" + std::to_string(m_Next++);
  if (!Run(ScheduleCommand(*m_Tools, unit, seconds, notification, m_AppName)))
    GiveUp("the desktop session takes no timers");
}

void DesktopNotificationService::CancelAllNotifications() {
  if (!m_Tools || m_Failed) return;
  // Nothing to stop is not a failure.
  Run(CancelCommand(*m_Tools, m_UnitPrefix));
}

}  // namespace engine::sdk
