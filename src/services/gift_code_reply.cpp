/*
 * Reads three whole-number grants from a JSON reply, with isObject telling an object that grants
 * nothing, such as {}, from a body that is not an object.
 */
#include "services/gift_code_reply.hpp"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace Tarsk {

namespace {
int WholeMember(const nlohmann::json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_number_integer()) return 0;
  // The check is made at full width before narrowing: 3000000000 exceeds the int maximum of
  // 2147483647 and gives 0 instead of a wrapped value.
  if (it->is_number_unsigned()) {
    const auto v = it->get<std::uint64_t>();
    return v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(v) : 0;
  }
  const auto v = it->get<std::int64_t>();
  return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max() ? static_cast<int>(v)
                                                                                      : 0;
}
}  // namespace

GiftCodeReply GiftCodeReply::Parse(std::string_view body) {
  GiftCodeReply reply;
  // The false argument turns off parse exceptions, so malformed text comes back as a discarded
  // value.
  const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return reply;
  reply.isObject = true;
  reply.gold = WholeMember(json, "gold");
  reply.skipLevel = WholeMember(json, "skipLevel");
  reply.gamedata = WholeMember(json, "gamedata");
  return reply;
}

}  // namespace Tarsk
