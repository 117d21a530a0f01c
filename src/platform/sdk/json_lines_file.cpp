/*
 * Appends JSON objects as lines to a file shared by path, rotating it by size. Append opens the
 * file lazily, rotates when the next line would not fit, then writes and flushes, all under
 * m_Mutex; the Locked helpers rely on the caller holding it. Any open or write failure sets
 * m_Failed for good, so later lines are dropped silently.
 */
#include "platform/sdk/json_lines_file.hpp"

#include <map>
#include <system_error>

#include "platform/app/application.hpp"
#include "platform/log/log.hpp"

namespace engine::sdk {

std::shared_ptr<JsonLinesFile> JsonLinesFile::Open(const std::filesystem::path& path) {
  if (path.empty()) return nullptr;
  static std::mutex registryMutex;
  // Weak entries let a file close when its last user lets go; expired ones are swept on the next
  // Open.
  static std::map<std::filesystem::path, std::weak_ptr<JsonLinesFile>> registry;
  std::error_code ec;
  // Normalised so that "logs/../a.jsonl" and "a.jsonl" find the same entry.
  std::filesystem::path key = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
  if (ec || key.empty()) key = path;
  std::lock_guard lock(registryMutex);
  std::erase_if(registry, [](const auto& entry) { return entry.second.expired(); });
  if (auto existing = registry[key].lock()) return existing;
  auto file = std::make_shared<JsonLinesFile>(key);
  registry[key] = file;
  return file;
}

std::filesystem::path JsonLinesFile::DefaultPath() {
  const auto& folder = Application::dataFolder();
  return folder.empty() ? std::filesystem::path() : folder / kDefaultFileName;
}

void JsonLinesFile::AppendEvent(std::string_view sdk, std::string_view call, std::string_view name,
                                nlohmann::ordered_json params, double timeSeconds) {
  if (!params.is_object()) params = nlohmann::ordered_json::object();
  Append(
      {{"sdk", sdk}, {"call", call}, {"name", name}, {"params", std::move(params)}, {"time", timeSeconds}});
}

bool JsonLinesFile::OpenLocked() {
  std::error_code ec;
  if (m_Path.has_parent_path()) std::filesystem::create_directories(m_Path.parent_path(), ec);
  m_Out.open(m_Path, std::ios::out | std::ios::app | std::ios::binary);
  if (!m_Out) {
    m_Failed = true;
    Log::Error("analytics events file cannot be opened: " + m_Path.string());
    return false;
  }
  // An earlier session's content counts towards the rotation limit.
  m_Size = std::filesystem::file_size(m_Path, ec);
  if (ec) m_Size = 0;
  return true;
}

void JsonLinesFile::RotateLocked() {
  // Needed before reopening, as open fails on a stream that is already open.
  m_Out.close();
  auto numbered = [this](int n) {
    std::filesystem::path p = m_Path;
    p += "." + std::to_string(n);
    return p;
  };
  std::error_code ec;
  std::filesystem::remove(numbered(m_KeptFiles), ec);
  // Highest number first, so no rename lands on a file still to be moved: with 3 kept, .2 becomes
  // .3, then .1 becomes .2.
  for (int n = m_KeptFiles - 1; n >= 1; --n) std::filesystem::rename(numbered(n), numbered(n + 1), ec);
  if (m_KeptFiles >= 1)
    std::filesystem::rename(m_Path, numbered(1), ec);
  else
    std::filesystem::remove(m_Path, ec);
  // Holds only the last step's error, so numbered files that don't exist yet raise no warning.
  if (ec)
    Log::Warning("analytics events file could not be rotated: " + m_Path.string() + ": " + ec.message());
  OpenLocked();
}

void JsonLinesFile::Append(const nlohmann::ordered_json& line) {
  // Invalid UTF-8 in a name must not throw out of an SDK call; it is replaced instead.
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  text += '\n';
  std::lock_guard lock(m_Mutex);
  if (m_Failed) return;
  if (!m_Out.is_open() && !OpenLocked()) return;
  // With a limit of 100 and 90 bytes written, a 10-byte line fits and an 11-byte one rotates. An
  // empty file takes a line of any length.
  if (m_Size > 0 && m_Size + text.size() > m_RotateBytes) {
    RotateLocked();
    if (m_Failed) return;
  }
  m_Out << text;
  m_Out.flush();
  if (!m_Out) {
    m_Failed = true;
    Log::Error("analytics events file cannot be written: " + m_Path.string());
    return;
  }
  m_Size += text.size();
}

}  // namespace engine::sdk
