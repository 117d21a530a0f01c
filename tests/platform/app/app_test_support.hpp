#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>

namespace app_test {

// Sets or unsets one environment variable for the life of the object, then puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, std::optional<std::string> value) : m_Name(std::move(name)) {
    if (const char* old = ::getenv(m_Name.c_str())) m_Old = old;
    Apply(value);
  }
  ~ScopedEnv() { Apply(m_Old); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Apply(const std::optional<std::string>& value) {
    if (value)
      ::setenv(m_Name.c_str(), value->c_str(), 1);
    else
      ::unsetenv(m_Name.c_str());
  }
  std::string m_Name;
  std::optional<std::string> m_Old;
};

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "skarrow-app-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    m_Path = std::filesystem::weakly_canonical(pattern);  // results are compared with resolved paths
  }
  ~TempFolder() {
    std::error_code ec;
    // Tests may take permissions away; give them back so the folder can go.
    std::filesystem::permissions(m_Path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    for (auto it = std::filesystem::recursive_directory_iterator(m_Path, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (it->is_directory(ec))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_Path, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return m_Path; }
  std::filesystem::path operator/(const std::filesystem::path& sub) const { return m_Path / sub; }

 private:
  std::filesystem::path m_Path;
};

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << text;
  ASSERT_TRUE(out.good()) << file;
}

// A complete settings object with recognisable secret values, for tests to change one key at a time.
inline nlohmann::ordered_json CompleteSettings() {
  return {
      {"application_id", "com.skarrow.test"},
      {"version", "9.8.7"},
      {"display_name", "Skarrow Test"},
      {"secure_store_salt_base64", "c2FsdHNhbHQ="},
      {"secure_store_key_passphrase", "keyphrase-ahoy-4411"},
      {"secure_store_data_passphrase", "dataphrase-avast-9922"},
      {"console_access_code", "7319"},
      {"hidden_gift_codes", {"GIFTCODE-ALPHA", "GIFTCODE-BRAVO"}},
      {"helper_server_url", "http://127.0.0.1:1"},
      {"paste_service_url", "http://127.0.0.1:1/paste"},
      {"paste_service_dev_key", "pastedev-5150"},
      {"paste_service_user_key", ""},
      {"support_mail", "help@skarrow.invalid"},
      {"privacy_url", "https://skarrow.invalid/p"},
      {"geolocation_url", "http://127.0.0.1:1/geo"},
      {"store_url", "https://skarrow.invalid/s"},
  };
}

// The secret values of CompleteSettings(): none may show up in any text meant for people.
inline const char* const kFixtureSecrets[] = {"c2FsdHNhbHQ=", "keyphrase-ahoy-4411", "dataphrase-avast-9922",
                                              "7319",         "GIFTCODE-ALPHA",      "GIFTCODE-BRAVO",
                                              "pastedev-5150"};

}  // namespace app_test
