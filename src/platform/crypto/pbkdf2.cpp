#include "platform/crypto/pbkdf2.hpp"

#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/kdf.h>
#include <openssl/params.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace engine::crypto {
namespace {

struct KdfFree {
  void operator()(EVP_KDF* kdf) const { EVP_KDF_free(kdf); }
};
struct KdfCtxFree {
  void operator()(EVP_KDF_CTX* ctx) const { EVP_KDF_CTX_free(ctx); }
};

// The library wants a real address even for an empty password or salt.
void* DataOrDummy(ByteView bytes) {
  static std::uint8_t dummy = 0;
  return bytes.empty() ? &dummy : const_cast<std::uint8_t*>(bytes.data());
}

}  // namespace

std::optional<Bytes> Pbkdf2::HmacSha1(ByteView password, ByteView salt, std::uint32_t iterations,
                                      std::size_t length) {
  if (iterations == 0 || length == 0) return std::nullopt;
  std::unique_ptr<EVP_KDF, KdfFree> kdf(EVP_KDF_fetch(nullptr, OSSL_KDF_NAME_PBKDF2, nullptr));
  if (!kdf) {
    ERR_clear_error();
    return std::nullopt;
  }
  std::unique_ptr<EVP_KDF_CTX, KdfCtxFree> ctx(EVP_KDF_CTX_new(kdf.get()));
  if (!ctx) return std::nullopt;

  // Plain RFC 2898 rules: the save format's 8-byte salt is below the SP 800-132 minimum,
  // so the stricter checks stay off whatever the provider's default.
  int pkcs5 = 1;
  const OSSL_PARAM mode[] = {OSSL_PARAM_construct_int(OSSL_KDF_PARAM_PKCS5, &pkcs5),
                             OSSL_PARAM_construct_end()};
  std::uint64_t iter = iterations;
  char digest[] = "SHA1";
  const OSSL_PARAM params[] = {
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_PASSWORD, DataOrDummy(password), password.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, DataOrDummy(salt), salt.size()),
      OSSL_PARAM_construct_uint64(OSSL_KDF_PARAM_ITER, &iter),
      OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
      OSSL_PARAM_construct_end(),
  };
  Bytes out(length);
  if (EVP_KDF_CTX_set_params(ctx.get(), mode) != 1 ||
      EVP_KDF_derive(ctx.get(), out.data(), out.size(), params) != 1) {
    Wipe(out);
    ERR_clear_error();
    return std::nullopt;
  }
  return out;
}

std::optional<Pbkdf2::AesKeyAndIv> Pbkdf2::DeriveAesKeyAndIv(ByteView password, ByteView salt,
                                                             std::uint32_t iterations) {
  auto stream = HmacSha1(password, salt, iterations, Aes256Cbc::kKeySize + Aes256Cbc::kBlockSize);
  if (!stream) return std::nullopt;
  AesKeyAndIv result;
  std::copy_n(stream->begin(), Aes256Cbc::kKeySize, result.key.begin());
  std::copy_n(stream->begin() + Aes256Cbc::kKeySize, Aes256Cbc::kBlockSize, result.iv.begin());
  Wipe(*stream);
  return result;
}

}  // namespace engine::crypto
