/*
 * Searches the font folders for one file by name. Find gathers candidate roots with the user's own
 * folders ahead of the shared ones and returns the first match, so a personal copy wins over a
 * system one; MissingMessage supplies the text for when nothing turns up.
 */
#include "platform/render/font_locator.hpp"

#include <cstdlib>
#include <sstream>
#include <system_error>
#include <vector>

namespace engine {
namespace fs = std::filesystem;

std::optional<fs::path> FontLocator::Find(const std::string& fileName) {
  std::vector<fs::path> roots;
  // A variable set to an empty string counts as unset here and below.
  if (const char* v = std::getenv("XDG_DATA_HOME"); v && *v) roots.push_back(fs::path(v) / "fonts");
  if (const char* home = std::getenv("HOME"); home && *home)
    roots.push_back(fs::path(home) / ".local/share/fonts");
  std::string dirs = "/usr/local/share:/usr/share";
  if (const char* v = std::getenv("XDG_DATA_DIRS"); v && *v) dirs = v;
  std::stringstream list(dirs);
  for (std::string d; std::getline(list, d, ':');)
    if (!d.empty()) roots.push_back(fs::path(d) / "fonts");
  roots.emplace_back("/usr/local/share/fonts");
  roots.emplace_back("/usr/share/fonts");
  for (const fs::path& root : roots) {
    // The error_code overloads report a missing or unreadable folder through ec instead of
    // throwing, so a failed walk just moves on to the next root.
    std::error_code ec;
    if (!fs::is_directory(root, ec)) continue;
    // The usual place first, then anywhere below the folder.
    for (const fs::path& guess :
         {root / "truetype/dejavu" / fileName, root / "dejavu" / fileName, root / fileName})
      if (fs::is_regular_file(guess, ec)) return guess;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      if (it->path().filename() == fileName && it->is_regular_file(ec)) return it->path();
  }
  return std::nullopt;
}

std::string FontLocator::MissingMessage(const std::string& fileName) {
  return "the font " + fileName +
         " was not found in the system's font folders; install fonts-dejavu-core (scripts/setup.sh does)";
}

}  // namespace engine
