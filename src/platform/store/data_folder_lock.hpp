#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// One game per data folder: an exclusive lock on a file in the folder, held for the life of the
// object (the process). The kernel lets go of it when the process ends, however it ends, so a
// killed game never leaves the folder locked.
class DataFolderLock {
 public:
  static constexpr const char* kFileName = "skarrow.lock";

  struct Result {
    std::unique_ptr<DataFolderLock> lock;  // null when the folder could not be locked
    bool inUse = false;                    // another process holds it
    std::string message;                   // why not, naming the folder
  };

  // Makes the folder when missing. Never waits: a folder in use is reported at once.
  static Result Acquire(const std::filesystem::path& folder);

  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  const std::filesystem::path& folder() const { return m_Folder; }

 private:
  DataFolderLock(std::filesystem::path folder, int fd) : m_Folder(std::move(folder)), m_Fd(fd) {}

  std::filesystem::path m_Folder;
  int m_Fd = -1;
};

}  // namespace engine
