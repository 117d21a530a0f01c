/*
 * Gives file-based tests a private temporary folder and byte-exact helpers to plant file contents
 * and compare them afterwards. The folder is a member of the fixture, so it outlives the locals of
 * a test body: a store opened there is destroyed before its folder is removed.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log/log.hpp"

namespace store_test {

namespace fs = std::filesystem;

// A fresh folder per test, removed with everything in it afterwards.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "skarrow-store-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the string must be writable and names the
    // real folder after this call.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    m_Path = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    // The error_code overload does not throw on a failed removal; an exception leaving a
    // destructor would end the test program.
    fs::remove_all(m_Path, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const fs::path& path() const { return m_Path; }

 private:
  fs::path m_Path;
};

inline std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  // A file that cannot be opened gives an empty string, the same as an empty file.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The names in `folder`, sorted, for checks on what was moved aside.
inline std::vector<std::string> FileNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleEcho(false);
    engine::Log::ClearRecent();
  }
  fs::path StorePath() const { return m_Folder.path() / "preferences.db"; }
  const fs::path& folder() const { return m_Folder.path(); }

 private:
  TempFolder m_Folder;
};

}  // namespace store_test
