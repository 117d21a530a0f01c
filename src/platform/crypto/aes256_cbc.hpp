#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/crypto/bytes.hpp"

namespace engine::crypto {

// AES with a 256-bit key in CBC mode. Every call starts from the given IV, so the same key, IV
// and input always give the same output; the save format relies on that.
class Aes256Cbc {
 public:
  static constexpr std::size_t kKeySize = 32;
  static constexpr std::size_t kBlockSize = 16;
  using Key = std::array<std::uint8_t, kKeySize>;
  using Iv = std::array<std::uint8_t, kBlockSize>;

  // PKCS#7 padding: the output is 1 to 16 bytes longer than the input, always whole blocks.
  // Nothing only when the cipher library itself fails.
  static std::optional<Bytes> Encrypt(const Key& key, const Iv& iv, ByteView plain);

  // Nothing for an empty input, a length that is not whole blocks, or padding that does not
  // check out (a wrong key or a garbled text usually ends there). Never throws.
  static std::optional<Bytes> Decrypt(const Key& key, const Iv& iv, ByteView cipher);

  // The raw mode without padding, for callers that frame their own blocks: the input must be
  // whole blocks (none is fine), otherwise nothing.
  static std::optional<Bytes> EncryptBlocks(const Key& key, const Iv& iv, ByteView plain);
  static std::optional<Bytes> DecryptBlocks(const Key& key, const Iv& iv, ByteView cipher);
};

}  // namespace engine::crypto
