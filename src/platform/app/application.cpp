/*
 * Creates the data folder on request, and reports an error while its path is still empty.
 */
#include "platform/app/application.hpp"

#include "platform/app/app_folders.hpp"

namespace engine {

std::optional<std::string> Application::EnsureDataFolder() {
  if (dataFolder().empty()) return std::string("the data folder has not been set");
  return AppFolders::EnsureFolder(dataFolder(), "data folder");
}

}  // namespace engine
