#include "platform/crypto/md5.hpp"

#include <openssl/err.h>
#include <openssl/evp.h>

#include "platform/crypto/hex.hpp"

namespace engine::crypto {

std::optional<Md5::Digest> Md5::Compute(ByteView bytes) {
  Digest digest{};
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_md5(), nullptr) != 1 ||
      size != digest.size()) {
    ERR_clear_error();
    return std::nullopt;
  }
  return digest;
}

std::optional<std::string> Md5::HexOf(std::string_view text) {
  const auto digest = Compute(AsBytes(text));
  if (!digest) return std::nullopt;
  return Hex::Encode(*digest);
}

}  // namespace engine::crypto
