#include "platform/log/log.hpp"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

namespace engine {
namespace {

constexpr std::size_t kRingCapacity = 1000;

struct LogState {
  std::mutex mutex;
  // Read by every thread that logs (the SDK workers too), without the lock.
  std::atomic<LogType> filter{LogType::Log};
  std::deque<LogLine> ring;
  bool echo = true;
  std::shared_ptr<spdlog::logger> console;

  LogState() {
    console =
        std::make_shared<spdlog::logger>("skarrow", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    console->set_pattern("[%l] %v");
    console->set_level(spdlog::level::trace);
  }
};

LogState& State() {
  static LogState s;
  return s;
}

spdlog::level::level_enum ToSpd(LogType t) {
  switch (t) {
    case LogType::Log:
      return spdlog::level::info;
    case LogType::Warning:
      return spdlog::level::warn;
    case LogType::Assert:
      return spdlog::level::err;
    case LogType::Error:
      return spdlog::level::err;
    case LogType::Exception:
      return spdlog::level::critical;
  }
  return spdlog::level::info;
}

}  // namespace

bool Log::Passes(LogType type) {
  if (type == LogType::Exception) return true;
  return static_cast<int>(type) <= static_cast<int>(State().filter.load(std::memory_order_relaxed));
}

void Log::Write(LogType type, std::string_view text) {
  if (!Passes(type)) return;
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.ring.push_back({type, std::string(text)});
  if (s.ring.size() > kRingCapacity) s.ring.pop_front();
  if (s.echo) s.console->log(ToSpd(type), "{}", text);
}

void Log::SetFilter(LogType filter) {
  // Exceptions always pass, so a filter of Exception means "everything", like Log.
  State().filter.store(filter == LogType::Exception ? LogType::Log : filter, std::memory_order_relaxed);
}

LogType Log::Filter() { return State().filter.load(std::memory_order_relaxed); }

void Log::SetConsoleEcho(bool on) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = on;
}

bool Log::ConsoleEcho() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return s.echo;
}

std::vector<LogLine> Log::Recent(std::size_t max) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::size_t n = std::min(max, s.ring.size());
  return {s.ring.end() - static_cast<std::ptrdiff_t>(n), s.ring.end()};
}

bool Log::RecentContains(std::string_view fragment) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  for (const auto& line : s.ring)
    if (line.text.find(fragment) != std::string::npos) return true;
  return false;
}

void Log::ClearRecent() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.ring.clear();
}

}  // namespace engine
