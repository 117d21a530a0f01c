/*
 * Turns the JSON files of the configuration folder into checked records, stopping at the first
 * fault. LoadGameConfig walks the members of GameConfig through GameConfigMembers, which sends
 * each to LoadFile or LoadNode; the other two assets go straight to LoadFile. LoadFile reads and
 * parses the text, then LoadNode checks the shape, reads the values and applies the value rules.
 * The helpers return an optional error, where empty means success.
 */
#include "data/config/config_loader.hpp"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "data/config/config_shape_checker.hpp"
#include "data/config/config_validator.hpp"
#include "platform/json/json.hpp"

namespace Tarsk {

namespace fs = std::filesystem;

namespace {

// The member of another file that names the file being loaded.
struct Reference {
  // Label of the naming file, which goes into ConfigError::file when the named file can't be read.
  std::string file;
  std::string field;
};

// The generic form uses forward slashes on every platform, so folder "cfg" and name "a.json" give
// "cfg/a.json" in error texts.
std::string Label(const fs::path& folder, std::string_view name) {
  return (folder / fs::path(name)).generic_string();
}

// Builds a member path for errors: "arena" and "nameData" give "arena.nameData", while an empty
// prefix, meaning the top of a file, gives just "nameData".
std::string Join(std::string_view prefix, std::string_view member) {
  if (prefix.empty()) return std::string(member);
  return fmt::format("{}.{}", prefix, member);
}

// Asset files name each other relative to the configuration folder, and may not leave it.
std::optional<std::string> CheckFileName(const std::string& name) {
  // A name of nothing but blanks counts as missing, like an empty one.
  if (name.find_first_not_of(" \t\r\n") == std::string::npos) return "names no file";
  const fs::path path(name);
  // Both tests are needed on Windows: "C:x" has a root name but no root directory, "/x" the
  // reverse, and joining either to the folder could lead out of it.
  if (path.has_root_name() || path.has_root_directory()) {
    return fmt::format("\"{}\" must be a file name inside the configuration folder", name);
  }
  // Compares whole path components, so "a..b.json" passes while "sub/../x.json" is refused,
  // although it would end up inside the folder.
  for (const fs::path& part : path) {
    if (part == "..") return fmt::format("\"{}\" must be a file name inside the configuration folder", name);
  }
  return std::nullopt;
}

// Why the file cannot be read, or nothing when `out` holds its text.
std::optional<std::string> ReadText(const fs::path& path, std::string& out) {
  // With an error_code the filesystem calls report failures here instead of throwing.
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (error || !fs::exists(status)) return "not found";
  if (!fs::is_regular_file(status)) return "is not a file";
  const std::uintmax_t size = fs::file_size(path, error);
  if (error) return "cannot be read: " + error.message();
  // A file of exactly 16 MiB still passes. The message spells out the figure, so change it
  // together with kMaxFileSize.
  if (size > ConfigLoader::kMaxFileSize) return "is larger than 16 MiB";
  // Binary mode leaves "\r\n" as it is; SetNameText strips the '\r' itself.
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot be opened";
  std::ostringstream text;
  // An empty file sets the fail bit on `text`, not on `in`, so it comes through as an empty string
  // and not as a read error.
  text << in.rdbuf();
  if (in.bad()) return "cannot be read";
  out = std::move(text).str();
  return std::nullopt;
}

std::optional<ConfigError> MissingFile(const std::optional<Reference>& reference, const std::string& label,
                                       std::string_view name, const std::string& problem) {
  // A file named by another file is reported at the member that names it, since that is where a
  // wrong name gets corrected; otherwise the error points at the file itself.
  if (reference)
    return ConfigError{reference->file, reference->field, fmt::format("file \"{}\" {}", name, problem)};
  return ConfigError{label, "", "file " + problem};
}

std::optional<ConfigError> LoadNames(ArenaConfig& arena, const fs::path& folder, const std::string& label,
                                     const std::string& prefix) {
  const std::string field = Join(prefix, "nameData");
  // Must come before the name is joined to the folder, as ReadText opens whatever path it is
  // given.
  if (auto problem = CheckFileName(arena.nameData)) return ConfigError{label, field, *problem};
  std::string text;
  if (auto problem = ReadText(folder / fs::path(arena.nameData), text)) {
    return MissingFile(Reference{label, field}, label, arena.nameData, *problem);
  }
  arena.SetNameText(text);
  return std::nullopt;
}

// `node` as a T: shape, reading, then the value rules. `out` is only replaced when all pass.
template <class T>
std::optional<ConfigError> LoadNode(const nlohmann::json& node, T& out, const fs::path& folder,
                                    const std::string& label, const std::string& prefix) {
  // Has to precede the reader, which would let an absent member keep its default without an error.
  if (auto problem = ConfigShapeChecker::Check<T>(node, prefix)) {
    return ConfigError{label, problem->field, problem->problem};
  }
  T value{};
  engine::json::JsonReader reader(node);
  if (!reader.ReadRoot(value)) return ConfigError{label, prefix, reader.Error()};
  // Only the arena has a second, plain text file. It is loaded before ValidateAsset, so the
  // validator receives the arena with its names filled in.
  if constexpr (std::is_same_v<T, ArenaConfig>) {
    if (auto error = LoadNames(value, folder, label, prefix)) return error;
  }
  ConfigValidator validator(label, prefix);
  ValidateAsset(validator, value);
  if (!validator.ok()) return validator.error();
  out = std::move(value);
  return std::nullopt;
}

template <class T>
std::optional<ConfigError> LoadFile(const fs::path& folder, std::string_view name, T& out,
                                    const std::optional<Reference>& reference) {
  const std::string label = Label(folder, name);
  std::string text;
  if (auto problem = ReadText(folder / fs::path(name), text))
    return MissingFile(reference, label, name, *problem);
  nlohmann::json document;
  std::string parseError;
  if (!engine::json::Json::Parse(text, document, &parseError)) return ConfigError{label, "", parseError};
  // The prefix is empty because member paths start again at the top of this file, which the label
  // already identifies.
  return LoadNode(document, out, folder, label, "");
}

// Visits GameConfig and loads each member from game_config.json: a string names the member's own file,
// anything else is the member inline.
class GameConfigMembers {
 public:
  // Keeps references to the root and the folder, so both must outlive this object; the label is
  // its own copy.
  GameConfigMembers(const nlohmann::json& root, const fs::path& folder, std::string label)
      : m_Root(root), m_Folder(folder), m_Label(std::move(label)) {}

  template <class T>
  void Field(std::string_view name, T& member) {
    // Visit goes on to the remaining members after a failure, so this keeps the first error and
    // skips further loading.
    if (m_Error) return;
    // Noted as a view, so the name must stay valid until Finish compares it with the keys of the
    // file.
    m_Seen.push_back(name);
    auto it = m_Root.find(name);
    if (it == m_Root.end()) {
      m_Error = ConfigError{m_Label, std::string(name), "missing member"};
      return;
    }
    if (it->is_string()) {
      const std::string& fileName = it->template get_ref<const std::string&>();
      if (auto problem = CheckFileName(fileName)) {
        m_Error = ConfigError{m_Label, std::string(name), *problem};
        return;
      }
      m_Error = LoadFile(m_Folder, fileName, member, Reference{m_Label, std::string(name)});
    } else {
      // The member name becomes the prefix, so a fault in inline data is reported with its full
      // path inside game_config.json.
      m_Error = LoadNode(*it, member, m_Folder, m_Label, std::string(name));
    }
  }

  // Properties are neither loaded nor noted as seen, so they add no key that Finish would accept.
  template <class F>
  void Property(std::string_view, F&&) {}

  // Call it after Visit: until the members have been noted, Finish would take their keys for
  // unknown ones.
  std::optional<ConfigError> Finish() {
    if (m_Error) return m_Error;
    for (auto it = m_Root.begin(); it != m_Root.end(); ++it) {
      const std::string& key = it.key();
      // Keys starting with '_' are designers' notes, skipped here just as ConfigShapeChecker skips
      // them inside the members.
      if (!key.empty() && key.front() == '_') continue;
      bool known = false;
      for (std::string_view name : m_Seen) known = known || name == key;
      if (!known) return ConfigError{m_Label, key, "unknown member (misspelt?)"};
    }
    return std::nullopt;
  }

 private:
  const nlohmann::json& m_Root;
  const fs::path& m_Folder;
  std::string m_Label;
  std::vector<std::string_view> m_Seen;
  std::optional<ConfigError> m_Error;
};

// Passes no reference, because the file name is fixed in the code and a missing file can only be
// reported against itself.
template <class T>
ConfigResult<std::shared_ptr<T>> LoadWholeFile(const fs::path& folder, std::string_view name) {
  auto asset = std::make_shared<T>();
  if (auto error = LoadFile(folder, name, *asset, std::nullopt)) return *error;
  return asset;
}

}  // namespace

ConfigResult<std::shared_ptr<GameConfig>> ConfigLoader::LoadGameConfig(const fs::path& folder) {
  const std::string label = Label(folder, kGameConfigFile);
  std::string text;
  if (auto problem = ReadText(folder / fs::path(kGameConfigFile), text)) {
    return ConfigError{label, "", "file " + *problem};
  }
  nlohmann::json root;
  std::string parseError;
  if (!engine::json::Json::Parse(text, root, &parseError)) return ConfigError{label, "", parseError};
  // GameConfigMembers looks up members by name and reads iterator keys, which works only on a JSON
  // object.
  if (!root.is_object())
    return ConfigError{label, "", std::string("expected an object, got ") + root.type_name()};
  auto config = std::make_shared<GameConfig>();
  GameConfigMembers members(root, folder, label);
  // Runs Field for the members of GameConfig; errors collect in `members` and surface only through
  // Finish.
  config->Visit(members);
  if (auto error = members.Finish()) return *error;
  return config;
}

ConfigResult<std::shared_ptr<ServicesConfig>> ConfigLoader::LoadServicesConfig(const fs::path& folder) {
  return LoadWholeFile<ServicesConfig>(folder, kServicesConfigFile);
}

ConfigResult<std::shared_ptr<AudioConfigSet>> ConfigLoader::LoadAudioConfig(const fs::path& folder) {
  return LoadWholeFile<AudioConfigSet>(folder, kAudioConfigFile);
}

// Loads in a fixed order and returns at the first failure, so a fault in the game configuration
// hides any in the services or audio files until it is corrected.
ConfigResult<ConfigBundle> ConfigLoader::LoadAll(const fs::path& folder) {
  auto game = LoadGameConfig(folder);
  if (!game) return game.error();
  auto services = LoadServicesConfig(folder);
  if (!services) return services.error();
  auto audio = LoadAudioConfig(folder);
  if (!audio) return audio.error();
  // std::move selects the rvalue overload of value(), which moves each shared pointer into the
  // bundle; the three results are not to be used afterwards.
  return ConfigBundle{std::move(game).value(), std::move(services).value(), std::move(audio).value()};
}

}  // namespace Tarsk
