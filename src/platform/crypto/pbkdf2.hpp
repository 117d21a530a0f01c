#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/crypto/aes256_cbc.hpp"
#include "platform/crypto/bytes.hpp"

namespace engine::crypto {

// PBKDF2 (RFC 2898) with HMAC-SHA1.
class Pbkdf2 {
 public:
  // Output of length n is the first n bytes of one endless stream for the same password,
  // salt and iterations: asking for 48 bytes and cutting them gives exactly what drawing 32
  // and then 16 more from a single stream gives.
  // Nothing for zero iterations, zero length, or a library failure.
  static std::optional<Bytes> HmacSha1(ByteView password, ByteView salt, std::uint32_t iterations,
                                       std::size_t length);

  // An AES-256 key and the IV of one stream: bytes 0..31 are the key, bytes 32..47 the IV.
  // Both are wiped when this goes out of scope.
  struct AesKeyAndIv {
    Aes256Cbc::Key key{};
    Aes256Cbc::Iv iv{};
    AesKeyAndIv() = default;
    AesKeyAndIv(const AesKeyAndIv&) = default;
    AesKeyAndIv& operator=(const AesKeyAndIv&) = default;
    ~AesKeyAndIv() {
      Wipe(key);
      Wipe(iv);
    }
  };
  static std::optional<AesKeyAndIv> DeriveAesKeyAndIv(ByteView password, ByteView salt,
                                                      std::uint32_t iterations);
};

}  // namespace engine::crypto
