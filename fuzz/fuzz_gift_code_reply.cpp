// A gift-code reply is outside input: whatever the server (or something pretending to be it)
// answers must read as a grant or as nothing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "services/gift_code_reply.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto reply = Tarsk::GiftCodeReply::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  // Only an object carries members.
  if (!reply.isObject && (reply.gold || reply.skipLevel || reply.gamedata)) __builtin_trap();
  return 0;
}
