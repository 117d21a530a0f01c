#include "platform/crypto/bytes.hpp"

#include <openssl/crypto.h>

namespace engine::crypto {

void Wipe(std::span<std::uint8_t> bytes) {
  if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
}

}  // namespace engine::crypto
