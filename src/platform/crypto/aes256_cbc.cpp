#include "platform/crypto/aes256_cbc.hpp"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace engine::crypto {
namespace {

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// The library takes int lengths; larger inputs go through in slices of whole blocks.
constexpr std::size_t kSlice = std::size_t{1} << 30;

enum class Direction { Encrypt, Decrypt };

std::optional<Bytes> Run(Direction direction, bool padded, const Aes256Cbc::Key& key, const Aes256Cbc::Iv& iv,
                         ByteView in) {
  std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return std::nullopt;
  const int enc = direction == Direction::Encrypt ? 1 : 0;
  if (EVP_CipherInit_ex2(ctx.get(), EVP_aes_256_cbc(), key.data(), iv.data(), enc, nullptr) != 1 ||
      EVP_CIPHER_CTX_set_padding(ctx.get(), padded ? 1 : 0) != 1) {
    ERR_clear_error();
    return std::nullopt;
  }
  // Never more than one block beyond the input, whichever the direction.
  Bytes out(in.size() + Aes256Cbc::kBlockSize);
  std::size_t written = 0;
  for (std::size_t offset = 0; offset < in.size(); offset += kSlice) {
    const std::size_t len = std::min(kSlice, in.size() - offset);
    int n = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data() + written, &n, in.data() + offset, static_cast<int>(len)) !=
        1) {
      Wipe(out);
      ERR_clear_error();
      return std::nullopt;
    }
    written += static_cast<std::size_t>(n);
  }
  int n = 0;
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &n) != 1) {
    // A bad padding leaves plain text of a foreign value in the buffer: do not hand it back.
    Wipe(out);
    ERR_clear_error();
    return std::nullopt;
  }
  written += static_cast<std::size_t>(n);
  out.resize(written);
  return out;
}

bool WholeBlocks(ByteView bytes) { return bytes.size() % Aes256Cbc::kBlockSize == 0; }

}  // namespace

std::optional<Bytes> Aes256Cbc::Encrypt(const Key& key, const Iv& iv, ByteView plain) {
  return Run(Direction::Encrypt, true, key, iv, plain);
}

std::optional<Bytes> Aes256Cbc::Decrypt(const Key& key, const Iv& iv, ByteView cipher) {
  if (cipher.empty() || !WholeBlocks(cipher)) return std::nullopt;
  return Run(Direction::Decrypt, true, key, iv, cipher);
}

std::optional<Bytes> Aes256Cbc::EncryptBlocks(const Key& key, const Iv& iv, ByteView plain) {
  if (!WholeBlocks(plain)) return std::nullopt;
  return Run(Direction::Encrypt, false, key, iv, plain);
}

std::optional<Bytes> Aes256Cbc::DecryptBlocks(const Key& key, const Iv& iv, ByteView cipher) {
  if (!WholeBlocks(cipher)) return std::nullopt;
  return Run(Direction::Decrypt, false, key, iv, cipher);
}

}  // namespace engine::crypto
