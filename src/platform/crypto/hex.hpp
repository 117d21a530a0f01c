#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/bytes.hpp"

namespace engine::crypto {

class Hex {
 public:
  // Two lowercase digits per byte.
  static std::string Encode(ByteView bytes);
  // Either case; nothing for an odd length or a character that is not a hex digit.
  static std::optional<Bytes> Decode(std::string_view text);
};

}  // namespace engine::crypto
