#include "platform/log/log.hpp"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {
namespace {

constexpr std::size_t kRingCapacity = 1000;
// Room each line of the ring has from the start: a usual line is written into it without
// allocating, and a longer one keeps its room for the lines that come later in its place.
constexpr std::size_t kLineRoom = 96;

struct LogState {
  std::mutex mutex;
  // Read by every thread that logs (the SDK workers too), without the lock.
  std::atomic<LogType> filter{LogType::Log};
  // The last lines, oldest at `first`; every slot is kept and written over.
  std::vector<LogLine> ring;
  std::size_t first = 0;
  std::size_t count = 0;
  bool echo = true;
  std::shared_ptr<spdlog::logger> console;

  const LogLine& Line(std::size_t i) const { return ring[(first + i) % kRingCapacity]; }

  LogState() {
    ring.resize(kRingCapacity);
    for (LogLine& line : ring) line.text.reserve(kLineRoom);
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
  LogLine& line = s.ring[(s.first + s.count) % kRingCapacity];
  line.type = type;
  line.text.assign(text);
  if (s.count < kRingCapacity)
    ++s.count;
  else
    s.first = (s.first + 1) % kRingCapacity;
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
  const std::size_t n = std::min(max, s.count);
  std::vector<LogLine> lines;
  lines.reserve(n);
  for (std::size_t i = s.count - n; i < s.count; ++i) lines.push_back(s.Line(i));
  return lines;
}

bool Log::RecentContains(std::string_view fragment) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  for (std::size_t i = 0; i < s.count; ++i)
    if (s.Line(i).text.find(fragment) != std::string::npos) return true;
  return false;
}

void Log::ClearRecent() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.first = 0;
  s.count = 0;
}

}  // namespace engine
