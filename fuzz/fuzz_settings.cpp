// settings.json is edited by hand: whatever it holds must load or be refused with a message
// naming the file, never crash or abort.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/security_preferences.hpp"
#include "platform/app/settings.hpp"
#include "platform/log/log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = (engine::Log::SetConsoleEcho(false), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto settings = engine::Settings::Parse(text, "fuzz/settings.json");
  if (!settings) {
    if (settings.error().find("fuzz/settings.json") == std::string::npos) __builtin_trap();
    return 0;
  }
  const engine::Settings& s = settings.value();
  (void)s.Describe();
  for (const std::string& key : s.Keys()) {
    (void)s.GetString(key);
    (void)s.GetStringList(key);
    (void)s.GetInt(key);
    (void)s.GetBool(key);
  }
  if (auto missing = s.CheckRequiredKeys()) {
    if (missing->empty()) __builtin_trap();
    return 0;
  }
  // A file that passes the key checks must set up the secure store or say why not.
  if (auto error = Tarsk::SecurityPreferences::InitialiseFromSettings(s)) {
    if (error->empty()) __builtin_trap();
  }
  Tarsk::SecurityPreferences::Forget();
  return 0;
}
