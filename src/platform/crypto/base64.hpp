#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/bytes.hpp"

namespace engine::crypto {

// Base64 with the standard alphabet and '=' padding, no line breaks.
class Base64 {
 public:
  static std::string Encode(ByteView bytes);

  // Strict: the length must be a multiple of four, only the alphabet may appear, '=' only as
  // the last one or two characters, and the bits the padding leaves over must be zero, so
  // every byte sequence has exactly one accepted text. White space is not skipped. Anything
  // else gives nothing.
  static std::optional<Bytes> Decode(std::string_view text);
};

}  // namespace engine::crypto
