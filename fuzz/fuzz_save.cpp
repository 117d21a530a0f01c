// The stored player record is outside input: whatever text comes back from the store must
// read as a record or be refused, never crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/player_secret.hpp"
#include "framework/utils/json_text_module.hpp"
#include "platform/log/log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Tarsk::JsonTextModule json;
  static bool quiet = (engine::Log::SetConsoleEcho(false), true);
  (void)quiet;
  std::string error;
  auto record =
      json.FromJson<Tarsk::PlayerSecret>(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (record) {
    // What was read must write back and read again.
    const std::string again = json.ToJson(*record);
    if (!json.FromJson<Tarsk::PlayerSecret>(again)) __builtin_trap();
  }
  return 0;
}
