#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/bytes.hpp"

namespace engine::crypto {

// MD5 serves as a fingerprint for stored keys and values, not as a defence against a forger.
class Md5 {
 public:
  using Digest = std::array<std::uint8_t, 16>;

  // Nothing when the library refuses MD5 (a FIPS-only configuration does).
  static std::optional<Digest> Compute(ByteView bytes);
  // The digest of the text's UTF-8 bytes as 32 lowercase hex characters.
  static std::optional<std::string> HexOf(std::string_view text);
};

}  // namespace engine::crypto
