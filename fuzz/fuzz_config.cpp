// A configuration file edited by hand must load or be refused with a message naming the file,
// never crash. Every file of the configuration folder takes its turn.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/config/config_loader.hpp"
#include "platform/log/log.hpp"

namespace fs = std::filesystem;

namespace {

struct Folder {
  fs::path dir;
  std::vector<std::string> files;
  Folder() {
    engine::Log::SetConsoleEcho(false);
    dir = fs::temp_directory_path() / ("skarrow-fuzz-config-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(SKARROW_CONFIG_DIR, dir, fs::copy_options::recursive);
    for (const auto& entry : fs::directory_iterator(SKARROW_CONFIG_DIR)) {
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file() && name != "README.md") files.push_back(name);
    }
    std::sort(files.begin(), files.end());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Folder folder;
  if (size == 0) return 0;
  // The first byte picks the file, the rest is its new content.
  const std::string& target = folder.files[data[0] % folder.files.size()];
  {
    std::ofstream out(folder.dir / target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));
  }
  auto result = Tarsk::ConfigLoader::LoadAll(folder.dir);
  if (!result.ok() && result.error().Text().empty()) __builtin_trap();
  fs::copy_file(fs::path(SKARROW_CONFIG_DIR) / target, folder.dir / target,
                fs::copy_options::overwrite_existing);
  return 0;
}
