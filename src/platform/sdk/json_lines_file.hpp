#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine::sdk {

// An append-only file of compact JSON objects, one per line, where the analytics back ends
// leave what they received so designers can read a session afterwards. SDKs given the same
// path share one open file, so their lines never interleave mid-line.
class JsonLinesFile {
 public:
  static constexpr const char* kDefaultFileName = "analytics-events.jsonl";

  // The shared file for `path`, opened (and its folder made) on the first line written.
  // Null for an empty path: nothing is written then.
  static std::shared_ptr<JsonLinesFile> Open(const std::filesystem::path& path);
  // `analytics-events.jsonl` in the application's data folder; empty while that is unset.
  static std::filesystem::path DefaultPath();

  // At this size the file is rotated: it becomes `.1`, `.1` becomes `.2`, and so on, and the
  // oldest of kKeptFiles goes; a new file starts.
  static constexpr std::uintmax_t kRotateBytes = 4u * 1024u * 1024u;
  static constexpr int kKeptFiles = 3;

  explicit JsonLinesFile(std::filesystem::path path, std::uintmax_t rotateBytes = kRotateBytes,
                         int keptFiles = kKeptFiles)
      : m_Path(std::move(path)), m_RotateBytes(rotateBytes), m_KeptFiles(keptFiles) {}
  JsonLinesFile(const JsonLinesFile&) = delete;
  JsonLinesFile& operator=(const JsonLinesFile&) = delete;

  // Writes and flushes one line. A file that cannot be written is reported once in the log;
  // the game goes on without it.
  void Append(const nlohmann::ordered_json& line);
  // The line every back end writes: {"sdk","call","name","params","time"}, time in the
  // SDK's virtual seconds, so a headless run writes the same file every time.
  void AppendEvent(std::string_view sdk, std::string_view call, std::string_view name,
                   nlohmann::ordered_json params, double timeSeconds);

  const std::filesystem::path& path() const { return m_Path; }

 private:
  bool OpenLocked();
  void RotateLocked();

  const std::filesystem::path m_Path;
  const std::uintmax_t m_RotateBytes;
  const int m_KeptFiles;
  std::mutex m_Mutex;
  std::ofstream m_Out;
  std::uintmax_t m_Size = 0;  // of the open file
  bool m_Failed = false;
};

}  // namespace engine::sdk
