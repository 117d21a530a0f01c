#pragma once

#include <fmt/format.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Same order as the engines players know: a filter lets through every type at or above it
// in this list, and exceptions always pass.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

struct LogLine {
  LogType type;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text) { Write(LogType::Log, text); }
  static void Warning(std::string_view text) { Write(LogType::Warning, text); }
  static void Assert(std::string_view text) { Write(LogType::Assert, text); }
  static void Error(std::string_view text) { Write(LogType::Error, text); }
  static void Exception(std::string_view text) { Write(LogType::Exception, text); }

  template <class... A>
  static void Infof(fmt::format_string<A...> f, A&&... a) {
    if (Passes(LogType::Log)) Write(LogType::Log, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Warningf(fmt::format_string<A...> f, A&&... a) {
    if (Passes(LogType::Warning)) Write(LogType::Warning, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Errorf(fmt::format_string<A...> f, A&&... a) {
    Write(LogType::Error, fmt::format(f, std::forward<A>(a)...));
  }

  static void Write(LogType type, std::string_view text);

  // The filter decides what is kept; `LogType::Log` keeps everything, `LogType::Warning`
  // drops ordinary lines.
  static void SetFilter(LogType filter);
  static LogType Filter();
  static bool Passes(LogType type);

  // Echo to the terminal (stderr). Off for headless runs that print their own progress.
  static void SetConsoleEcho(bool on);
  static bool ConsoleEcho();

  // The most recent lines that passed the filter, oldest first (for the log viewer and tests).
  static std::vector<LogLine> Recent(std::size_t max = 200);
  static bool RecentContains(std::string_view fragment);
  static void ClearRecent();
};

}  // namespace engine
