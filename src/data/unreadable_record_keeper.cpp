#include "data/unreadable_record_keeper.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/app/application.hpp"

namespace Tarsk {

namespace fs = std::filesystem;

namespace {

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

fs::path UnreadableRecordKeeper::KeepIn(const fs::path& folder, std::string_view key, std::string_view bytes,
                                        std::string& error) {
  const std::string base = fmt::format("{}.unreadable-{}", key, UtcStamp());
  for (int n = 1; n < 1000; ++n) {
    const fs::path target = folder / (n == 1 ? base : fmt::format("{}-{}", base, n));
    // O_EXCL: an earlier copy with the same name stays as it is.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      error = fmt::format("{} could not be created: {}", target.string(), std::strerror(errno));
      return {};
    }
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    ::close(fd);
    if (!written) {
      ::unlink(target.c_str());
      error = fmt::format("{} could not be written: {}", target.string(), std::strerror(writeErrno));
      return {};
    }
    return target;
  }
  error = "every name for the copy is taken";
  return {};
}

std::string UnreadableRecordKeeper::Keep(std::string_view key, std::string_view bytes,
                                         std::string_view next) {
  if (bytes.empty()) return fmt::format("nothing was stored to keep; {}", next);
  const fs::path& folder = engine::Application::dataFolder();
  if (folder.empty()) return fmt::format("it could not be kept: there is no data folder; {}", next);
  std::string error;
  const fs::path kept = KeepIn(folder, key, bytes, error);
  if (kept.empty()) return fmt::format("it could not be kept ({}); {}", error, next);
  return fmt::format("it was kept as {} and {}", kept.string(), next);
}

}  // namespace Tarsk
