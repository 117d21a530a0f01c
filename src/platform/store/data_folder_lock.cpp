#include "platform/store/data_folder_lock.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

DataFolderLock::Result DataFolderLock::Acquire(const std::filesystem::path& folder) {
  Result result;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    result.message = fmt::format("the data folder {} cannot be made: {}", folder.string(), ec.message());
    return result;
  }
  const std::filesystem::path file = folder / kFileName;
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    result.message = fmt::format("the data folder {} cannot be locked: {}: {}", folder.string(),
                                 file.string(), std::strerror(errno));
    return result;
  }
  // flock belongs to this open file: a second open of the file, in this process or another, is refused.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    result.inUse = error == EWOULDBLOCK;
    result.message =
        result.inUse
            ? fmt::format("the data folder {} is in use by another skarrow", folder.string())
            : fmt::format("the data folder {} cannot be locked: {}", folder.string(), std::strerror(error));
    return result;
  }
  // Who holds it, for a person looking at the folder; the lock itself is what counts.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) (void)!::write(fd, pid.data(), pid.size());
  result.lock.reset(new DataFolderLock(folder, fd));
  return result;
}

DataFolderLock::~DataFolderLock() {
  if (m_Fd >= 0) ::close(m_Fd);
}

}  // namespace engine
