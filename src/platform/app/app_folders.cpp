/*
 * Decides where the data and assets folders are, and makes a folder ready for writing. An explicit
 * flag wins and is never replaced by a default when it fails; without one, the environment or a
 * list of candidate places is tried in order. Failures come back as text meant for the person who
 * started the program. The path helpers use the error_code forms of the file system calls, so a
 * failed lookup becomes a message or a skipped place instead of a file system exception.
 */
#include "platform/app/app_folders.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

namespace engine {
namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

// Absolute so that a later change of the working folder cannot move it.
ValueOrError<fs::path> AbsoluteFlag(const std::string& value, std::string_view flag) {
  // Rejected before the path is made absolute, so an empty flag gets its own message.
  if (value.empty()) return ValueOrError<fs::path>::Fail(std::string(flag) + " was given an empty folder");
  std::error_code ec;
  fs::path abs = fs::absolute(value, ec);
  if (ec) return ValueOrError<fs::path>::Fail(std::string(flag) + " " + Quoted(value) + ": " + ec.message());
  return ValueOrError<fs::path>::Ok(abs.lexically_normal());
}

std::optional<fs::path> AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  // A variable that is unset, empty or relative counts as absent, which lets the caller go on to
  // its next choice.
  if (!value || !*value) return std::nullopt;
  fs::path p(value);
  if (!p.is_absolute()) return std::nullopt;
  return p;
}

}  // namespace

ValueOrError<fs::path> AppFolders::ResolveDataFolder(const std::optional<std::string>& flag) {
  if (flag) return AbsoluteFlag(*flag, "--data-dir");
  // With no usable XDG_DATA_HOME and HOME set to /home/player, the result is
  // /home/player/.local/share/skarrow.
  if (auto xdg = AbsoluteEnv("XDG_DATA_HOME")) return ValueOrError<fs::path>::Ok(*xdg / kFolderName);
  if (auto home = AbsoluteEnv("HOME"))
    return ValueOrError<fs::path>::Ok(*home / ".local" / "share" / kFolderName);
  return ValueOrError<fs::path>::Fail(
      "cannot tell where the data folder goes: neither XDG_DATA_HOME nor HOME holds an absolute path; "
      "give one with --data-dir DIR");
}

ValueOrError<fs::path> AppFolders::ResolveAssetsFolder(const std::optional<std::string>& flag,
                                                       const fs::path& exeFolder, const fs::path& fallback) {
  std::error_code ec;
  if (flag) {
    auto given = AbsoluteFlag(*flag, "--assets");
    if (!given) return given;
    // status follows symbolic links, so a link to a folder is accepted. The marker file is not
    // asked for here, unlike in the search below.
    const auto st = fs::status(*given, ec);
    if (!fs::exists(st))
      return ValueOrError<fs::path>::Fail("the assets folder given with --assets, " + Quoted(*given) +
                                          ", does not exist");
    if (!fs::is_directory(st))
      return ValueOrError<fs::path>::Fail("the assets folder given with --assets, " + Quoted(*given) +
                                          ", is not a folder");
    return given;
  }

  std::vector<fs::path> candidates;
  // From /srv/game/build/bin this tries /srv/game/build/bin/assets, /srv/game/build/assets and
  // /srv/game/assets. An empty folder is skipped because the paths would then be relative to the
  // working folder.
  if (!exeFolder.empty()) {
    candidates.push_back(exeFolder / "assets");
    candidates.push_back(exeFolder / ".." / "assets");
    candidates.push_back(exeFolder / ".." / ".." / "assets");
  }
  if (!fallback.empty()) candidates.push_back(fallback);

  std::string looked;
  for (const fs::path& candidate : candidates) {
    // An error while checking reads as false, so the search moves on to the next candidate.
    if (fs::is_regular_file(candidate / kAssetsMarker, ec)) {
      fs::path found = fs::weakly_canonical(candidate, ec);
      // Resolving links can fail even after the marker was found; the path is then only tidied as
      // text.
      return ValueOrError<fs::path>::Ok(ec ? candidate.lexically_normal() : found);
    }
    looked += (looked.empty() ? "" : ", ") + Quoted(candidate.lexically_normal());
  }
  return ValueOrError<fs::path>::Fail(
      "cannot find the assets folder (a folder holding " + std::string(kAssetsMarker) + "; looked in " +
      (looked.empty() ? std::string("no place") : looked) + "); give it with --assets DIR");
}

std::optional<std::string> AppFolders::EnsureFolder(const fs::path& folder, std::string_view what) {
  const std::string name = "the " + std::string(what) + " " + Quoted(folder);
  std::error_code ec;
  const auto st = fs::status(folder, ec);
  if (fs::exists(st)) {
    if (!fs::is_directory(st)) return name + " exists but is not a folder";
  } else {
    // Existing parents are no error.
    fs::create_directories(folder, ec);
    if (ec) return "cannot create " + name + ": " + ec.message();
  }
  // Making files in a folder takes both write and search permission. This also runs for a folder
  // that already existed.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return name + " is not writable: " + std::strerror(errno);
  return std::nullopt;
}

fs::path AppFolders::ExecutableFolder() {
  std::error_code ec;
  // The link names the running binary itself, whatever the working folder is.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path();
}

fs::path AppFolders::SourceAssetsFolder() {
#ifdef SKARROW_SOURCE_ASSETS_DIR
  // The macro comes from the build; without it the empty path adds no candidate to the assets
  // search.
  return fs::path(SKARROW_SOURCE_ASSETS_DIR);
#else
  return {};
#endif
}

}  // namespace engine
