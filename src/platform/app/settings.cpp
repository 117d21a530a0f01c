/*
 * Turns a JSON file into a read-only set of named values and answers typed lookups on it. The path
 * picked by ResolveFile goes to Load, which checks the file and reads it whole, then to Parse,
 * which checks the JSON and builds the object. The typed getters look a key up through Find and
 * return failures as text begun by Where; CheckRequiredKeys runs those getters over a table.
 * Copies of a Settings share one immutable JSON tree. The process-wide instance has no keys until
 * SetCurrent replaces it.
 */
#include "platform/app/settings.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// CheckRequiredKeys walks this table in order, so the earliest entry at fault is the one reported.
// An empty text or an empty list satisfies its kind.
constexpr Settings::KeySpec kRequired[] = {
    {Settings::kApplicationId, Settings::Kind::String},
    {Settings::kVersion, Settings::Kind::String},
    {Settings::kDisplayName, Settings::Kind::String},
    {Settings::kSecureStoreSaltBase64, Settings::Kind::String},
    {Settings::kSecureStoreKeyPassphrase, Settings::Kind::String},
    {Settings::kSecureStoreDataPassphrase, Settings::Kind::String},
    {Settings::kConsoleAccessCode, Settings::Kind::String},
    {Settings::kHiddenGiftCodes, Settings::Kind::StringList},
    {Settings::kHelperServerUrl, Settings::Kind::String},
    {Settings::kPasteServiceUrl, Settings::Kind::String},
    {Settings::kPasteServiceDevKey, Settings::Kind::String},
    {Settings::kPasteServiceUserKey, Settings::Kind::String},
    {Settings::kSupportMail, Settings::Kind::String},
    {Settings::kPrivacyUrl, Settings::Kind::String},
    {Settings::kGeolocationUrl, Settings::Kind::String},
    {Settings::kStoreUrl, Settings::Kind::String},
};

// The gift codes are listed too: a code in a log is a code anyone can redeem.
constexpr std::string_view kSecrets[] = {
    Settings::kSecureStoreSaltBase64,     Settings::kSecureStoreKeyPassphrase,
    Settings::kSecureStoreDataPassphrase, Settings::kConsoleAccessCode,
    Settings::kHiddenGiftCodes,           Settings::kPasteServiceDevKey,
    Settings::kPasteServiceUserKey,
};

// Searched for anywhere in the lower-cased key, so entries must be lower case. "token" also masks
// a key such as "Session_Tokens".
constexpr std::string_view kSecretWords[] = {"password", "passphrase", "secret",     "token",
                                             "salt",     "private",    "credential", "access_code"};

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Describes a value by its JSON type alone, so error messages can use it without quoting the
// value.
std::string KindOf(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "true or false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "a whole number";
    case Json::value_t::number_float:
      return "a fractional number";
    case Json::value_t::string:
      return "a text";
    case Json::value_t::array:
      return "a list";
    case Json::value_t::object:
      return "an object";
    default:
      return "an unreadable value";
  }
}

std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t byte) {
  // The parser counts bytes from 1 and points at the character it stopped on.
  const std::size_t end = std::min(text.size(), byte > 0 ? byte - 1 : 0);
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

}  // namespace

std::span<const Settings::KeySpec> Settings::RequiredKeys() { return kRequired; }

std::span<const std::string_view> Settings::SecretKeys() { return kSecrets; }

bool Settings::IsSecretKey(std::string_view key) {
  if (std::find(std::begin(kSecrets), std::end(kSecrets), key) != std::end(kSecrets)) return true;
  std::string lower(key);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (std::string_view word : kSecretWords)
    if (lower.find(word) != std::string::npos) return true;
  // Whole name or suffix only, since "key" as a substring would mask too much: "api_key" is
  // hidden, "keyboard_layout" is not.
  const std::string_view l = lower;
  return l == "key" || l.ends_with("_key") || l.ends_with("_keys");
}

fs::path Settings::ResolveFile(const std::optional<std::string>& flag, const fs::path& assetsFolder) {
  // A flag that was given but is empty still wins; Load then refuses the empty path.
  if (flag) return fs::path(*flag);
  // The temporary string supplies the terminating zero that a string_view does not promise. It may
  // die after the call, because the returned pointer refers to the environment.
  if (const char* env = std::getenv(std::string(kEnvVar).c_str()); env && *env) return fs::path(env);
  return assetsFolder / kFileName;
}

ValueOrError<Settings> Settings::Load(const fs::path& file) {
  using R = ValueOrError<Settings>;
  if (file.empty()) return R::Fail("no settings file was given");
  const std::string name = "settings file " + Quoted(file.string());
  std::error_code ec;
  // The error-code overload keeps a missing file from throwing. Symbolic links are followed, so a
  // link to a regular file is accepted.
  const auto st = fs::status(file, ec);
  if (!fs::exists(st)) return R::Fail(name + " does not exist");
  if (fs::is_directory(st)) return R::Fail(name + " is a folder, not a file");
  // A device or a pipe (/dev/zero) could be read for ever.
  if (!fs::is_regular_file(st)) return R::Fail(name + " is not a regular file");
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec) return R::Fail(name + " cannot be read: " + ec.message());
  // The limit itself is allowed: 1048576 bytes pass, one more is refused.
  if (size > kMaxFileSize)
    return R::Fail(name + " is larger than " + std::to_string(kMaxFileSize / 1024) + " KiB");
  // Binary mode leaves line endings untranslated, so the count of bytes read can be compared with
  // the size on disk.
  std::ifstream in(file, std::ios::binary);
  if (!in) return R::Fail(name + " cannot be read: " + std::strerror(errno));
  // One byte more than its size tells a file that grows while it is read.
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Reaching the end of the file is the normal outcome of asking for one byte too many and sets
  // the fail bit, so only bad() is tested. A 200-byte file is asked for 201 and gives 200; getting
  // 201 means it grew.
  if (in.bad()) return R::Fail(name + " cannot be read");
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > size) return R::Fail(name + " changed while it was read");
  return Parse(text, file);
}

ValueOrError<Settings> Settings::Parse(std::string_view text, const fs::path& source) {
  using R = ValueOrError<Settings>;
  const std::string name = "settings file " + Quoted(source.string());

  // A repeated key would silently hide one of its values.
  std::vector<std::set<std::string>> open;
  std::string duplicate;
  // Keeps one set of keys for each object still open, innermost last, so a name may recur in
  // different objects: {"a":{"x":1},"b":{"x":2}} passes, {"a":1,"a":2} does not. Only the first
  // repeated key is remembered for the message.
  auto watch = [&](int, Json::parse_event_t event, Json& parsed) {
    if (event == Json::parse_event_t::object_start) {
      open.emplace_back();
    } else if (event == Json::parse_event_t::object_end) {
      if (!open.empty()) open.pop_back();
    } else if (event == Json::parse_event_t::key && !open.empty()) {
      const auto& key = parsed.get_ref<const std::string&>();
      if (!open.back().insert(key).second && duplicate.empty()) duplicate = key;
    }
    // Returning false would make the parser discard the element; this callback only observes.
    return true;
  };

  Json root;
  try {
    root = Json::parse(text.begin(), text.end(), watch);
  } catch (const Json::parse_error& e) {
    // Only the position: the parser's own message quotes the text it read, which may be a secret.
    const auto [line, column] = LineAndColumn(text, e.byte);
    return R::Fail(name + " is not valid JSON (line " + std::to_string(line) + ", column " +
                   std::to_string(column) + ")");
  } catch (const Json::out_of_range&) {
    // A number beyond the range of a double (1e400); the parser's message would quote it.
    return R::Fail(name + " holds a number too large to read");
  } catch (const Json::exception&) {
    // The two exceptions caught above derive from this one, so this handler has to stay last.
    return R::Fail(name + " is not valid JSON");
  }
  if (!root.is_object()) return R::Fail(name + " must hold a JSON object, but holds " + KindOf(root));
  // Checked after the parse, so a syntax error or a root of the wrong type is reported ahead of a
  // repeated key.
  if (!duplicate.empty()) return R::Fail(name + ": key " + Quoted(duplicate) + " appears more than once");

  Settings settings;
  settings.m_File = source;
  settings.m_Root = std::make_shared<const Json>(std::move(root));
  return R::Ok(std::move(settings));
}

// Starts with an empty object instead of null, so the lookups can dereference m_Root unchecked. A
// moved-from Settings loses its tree and must be assigned again before any lookup.
Settings::Settings() : m_Root(std::make_shared<const Json>(Json::object())) {}

std::string Settings::Where(std::string_view key) const {
  const std::string file =
      m_File.empty() ? std::string("settings (none loaded)") : "settings file " + Quoted(m_File.string());
  return file + ": key " + Quoted(key);
}

// Looks at top-level keys only. The pointer leads into the shared tree and stays valid while some
// Settings still holds that tree.
const Json* Settings::Find(std::string_view key) const {
  const auto it = m_Root->find(key);
  return it == m_Root->end() ? nullptr : &*it;
}

// A key that holds null counts as present, although the typed getters refuse it as the wrong kind.
bool Settings::Has(std::string_view key) const { return Find(key) != nullptr; }

std::vector<std::string> Settings::Keys() const {
  std::vector<std::string> keys;
  // ordered_json keeps insertion order, so the keys come out as they stand in the file.
  for (const auto& [key, value] : m_Root->items()) keys.push_back(key);
  return keys;
}

ValueOrError<std::string> Settings::GetString(std::string_view key) const {
  using R = ValueOrError<std::string>;
  const Json* value = Find(key);
  if (!value) return R::Fail(Where(key) + " is missing");
  if (!value->is_string()) return R::Fail(Where(key) + " must be a text, but holds " + KindOf(*value));
  return R::Ok(value->get<std::string>());
}

ValueOrError<std::vector<std::string>> Settings::GetStringList(std::string_view key) const {
  using R = ValueOrError<std::vector<std::string>>;
  const Json* value = Find(key);
  if (!value) return R::Fail(Where(key) + " is missing");
  if (!value->is_array())
    return R::Fail(Where(key) + " must be a list of texts, but holds " + KindOf(*value));
  std::vector<std::string> out;
  for (std::size_t i = 0; i < value->size(); ++i) {
    const Json& item = (*value)[i];
    // One wrong item fails the whole list; the index in the message counts from 0. An empty list
    // is a valid result.
    if (!item.is_string())
      return R::Fail(Where(key) + " must be a list of texts, but item " + std::to_string(i) + " is " +
                     KindOf(item));
    out.push_back(item.get<std::string>());
  }
  return R::Ok(std::move(out));
}

ValueOrError<std::int64_t> Settings::GetInt(std::string_view key) const {
  using R = ValueOrError<std::int64_t>;
  const Json* value = Find(key);
  if (!value) return R::Fail(Where(key) + " is missing");
  // The parser stores non-negative integers as unsigned, and is_number_integer() accepts those
  // too, so the range has to be tested first. 9223372036854775807 passes; one more would turn
  // negative in the conversion and is refused here. 3.0 is stored as a fraction and fails the next
  // test.
  if (value->is_number_unsigned() &&
      value->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
    return R::Fail(Where(key) + " is a whole number too large to use");
  if (!value->is_number_integer())
    return R::Fail(Where(key) + " must be a whole number, but holds " + KindOf(*value));
  return R::Ok(value->get<std::int64_t>());
}

ValueOrError<bool> Settings::GetBool(std::string_view key) const {
  using R = ValueOrError<bool>;
  const Json* value = Find(key);
  if (!value) return R::Fail(Where(key) + " is missing");
  if (!value->is_boolean())
    return R::Fail(Where(key) + " must be true or false, but holds " + KindOf(*value));
  return R::Ok(value->get<bool>());
}

std::optional<std::string> Settings::CheckRequiredKeys() const {
  for (const KeySpec& required : kRequired) {
    std::string error;
    switch (required.kind) {
      case Kind::String:
        error = GetString(required.key).error();
        break;
      case Kind::StringList:
        error = GetStringList(required.key).error();
        break;
      case Kind::Integer:
        error = GetInt(required.key).error();
        break;
      case Kind::Boolean:
        error = GetBool(required.key).error();
        break;
    }
    // A getter's failure text begins with Where and is therefore not empty, so an empty error
    // means the key passed.
    if (!error.empty()) return error;
  }
  return std::nullopt;
}

std::string Settings::Describe() const {
  std::string out =
      m_File.empty() ? std::string("settings (none loaded)") : "settings from " + Quoted(m_File.string());
  for (const auto& [key, value] : m_Root->items()) {
    out += "\n  " + key + " = ";
    if (IsSecretKey(key)) {
      // null, "", [] and {} show as empty. A secret holding 0 or false shows as hidden, since
      // those are values.
      const bool empty = value.is_null() ||
                         (value.is_string() && value.get_ref<const std::string&>().empty()) ||
                         ((value.is_array() || value.is_object()) && value.empty());
      out += empty ? "<empty>" : "<hidden>";
    } else {
      // dump() without an indent keeps even a nested value on one line.
      out += value.dump();
    }
  }
  return out;
}

namespace {
// Built on first use, so it is ready even for code that runs during static initialisation.
Settings& CurrentSettings() {
  static Settings current;
  return current;
}
}  // namespace

const Settings& Settings::Current() { return CurrentSettings(); }

// Assigns into the same object: references obtained from Current() stay valid and see the new
// values, but views or pointers into the old tree may dangle.
void Settings::SetCurrent(Settings settings) { CurrentSettings() = std::move(settings); }

}  // namespace engine
