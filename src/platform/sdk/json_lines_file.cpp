#include "platform/sdk/json_lines_file.hpp"

#include <map>
#include <system_error>

#include "platform/app/application.hpp"
#include "platform/log/log.hpp"

namespace engine::sdk {

std::shared_ptr<JsonLinesFile> JsonLinesFile::Open(const std::filesystem::path& path) {
  if (path.empty()) return nullptr;
  static std::mutex registryMutex;
  static std::map<std::filesystem::path, std::weak_ptr<JsonLinesFile>> registry;
  std::error_code ec;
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

void JsonLinesFile::Append(const nlohmann::ordered_json& line) {
  // Invalid UTF-8 in a name must not throw out of an SDK call; it is replaced instead.
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  std::lock_guard lock(m_Mutex);
  if (m_Failed) return;
  if (!m_Out.is_open()) {
    std::error_code ec;
    if (m_Path.has_parent_path()) std::filesystem::create_directories(m_Path.parent_path(), ec);
    m_Out.open(m_Path, std::ios::out | std::ios::app | std::ios::binary);
    if (!m_Out) {
      m_Failed = true;
      Log::Error("analytics events file cannot be opened: " + m_Path.string());
      return;
    }
  }
  m_Out << text << '\n';
  m_Out.flush();
  if (!m_Out) {
    m_Failed = true;
    Log::Error("analytics events file cannot be written: " + m_Path.string());
  }
}

}  // namespace engine::sdk
