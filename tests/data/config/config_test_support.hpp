/*
 * Gives a configuration test a clean start and, when it needs files, a disposable copy of them.
 * PoolTest empties the global registries before and after a test, while TempConfigFolder copies
 * the shipped folder into a unique temporary directory. A test reaches the copy through path(),
 * changes it with Write, Edit or Remove, and the destructor deletes the whole tree.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>

#include "framework/controllers.hpp"
#include "framework/pool.hpp"
#include "platform/app/app_folders.hpp"
#include "platform/log/log.hpp"

namespace config_test {

inline std::filesystem::path ShippedConfigFolder() {
  return engine::AppFolders::SourceAssetsFolder() / "config";
}

// Fresh registries for every test: the config reads the run state from Pool.
class PoolTest : public ::testing::Test {
 protected:
  PoolTest() {
    Tarsk::Pool::Clear();
    Tarsk::Controllers::Clear();
    engine::Log::ClearRecent();
    engine::Log::SetConsoleEcho(false);
  }
  // Members of a derived fixture are destroyed before this runs, so an engine held by a test is
  // already gone when the registries are emptied.
  ~PoolTest() override {
    Tarsk::Pool::Clear();
    Tarsk::Controllers::Clear();
  }
};

// A private copy of the shipped configuration folder that a test may break; removed afterwards.
class TempConfigFolder {
 public:
  TempConfigFolder() {
    // mkdtemp replaces the six X characters in place, so it needs this writable string, and m_Root
    // has to be taken from it afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "skarrow-config-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
    m_Root = pattern;
    m_Folder = m_Root / "config";
    std::filesystem::copy(ShippedConfigFolder(), m_Folder, std::filesystem::copy_options::recursive);
  }
  ~TempConfigFolder() {
    // With an error_code, remove_all reports file system errors through it instead of throwing out
    // of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_Root, ignored);
  }
  TempConfigFolder(const TempConfigFolder&) = delete;
  TempConfigFolder& operator=(const TempConfigFolder&) = delete;

  const std::filesystem::path& path() const { return m_Folder; }
  std::string Label(const std::string& file) const { return (m_Folder / file).generic_string(); }

  std::string Read(const std::string& file) const {
    std::ifstream in(m_Folder / file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Write(const std::string& file, const std::string& text) const {
    std::ofstream out(m_Folder / file, std::ios::binary | std::ios::trunc);
    out << text;
  }
  // Parses the file, lets `change` edit the document and writes it back.
  void Edit(const std::string& file, const std::function<void(nlohmann::json&)>& change) const {
    // Malformed JSON throws here, before Write truncates the file. Objects are written back with
    // sorted keys, so the text can change even when the content does not.
    nlohmann::json document = nlohmann::json::parse(Read(file));
    change(document);
    Write(file, document.dump(2));
  }
  void Remove(const std::string& file) const { std::filesystem::remove(m_Folder / file); }

 private:
  std::filesystem::path m_Root;
  std::filesystem::path m_Folder;
};

}  // namespace config_test
