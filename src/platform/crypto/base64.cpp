#include "platform/crypto/base64.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <string>

namespace engine::crypto {
namespace {

// The library takes int lengths; work in slices that keep whole groups.
constexpr std::size_t kGroupsPerSlice = std::size_t{1} << 24;

int SextetOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string Base64::Encode(ByteView bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::string slice;
  for (std::size_t offset = 0; offset < bytes.size(); offset += 3 * kGroupsPerSlice) {
    const std::size_t len = std::min(3 * kGroupsPerSlice, bytes.size() - offset);
    slice.resize((len + 2) / 3 * 4 + 1);  // the library ends with a NUL
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(slice.data()), bytes.data() + offset,
                                  static_cast<int>(len));
    out.append(slice.data(), static_cast<std::size_t>(n));
  }
  return out;
}

std::optional<Bytes> Base64::Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t pad = 0;
  if (!text.empty() && text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
  const std::size_t body = text.size() - pad;
  for (std::size_t i = 0; i < body; ++i)
    if (SextetOf(text[i]) < 0) return std::nullopt;
  // Left-over bits under the padding must be zero: "Zh==" is not another spelling of "Zg==".
  if (pad == 1 && (SextetOf(text[body - 1]) & 0x03) != 0) return std::nullopt;
  if (pad == 2 && (SextetOf(text[body - 1]) & 0x0f) != 0) return std::nullopt;

  // The library is lenient about white space and padding; after the checks above it only
  // decodes, with the padding spelled as zero bits.
  std::string clean(text);
  std::fill(clean.end() - static_cast<std::ptrdiff_t>(pad), clean.end(), 'A');
  Bytes out(clean.size() / 4 * 3);
  std::size_t written = 0;
  for (std::size_t offset = 0; offset < clean.size(); offset += 4 * kGroupsPerSlice) {
    const std::size_t len = std::min(4 * kGroupsPerSlice, clean.size() - offset);
    const int n =
        EVP_DecodeBlock(out.data() + written, reinterpret_cast<const unsigned char*>(clean.data() + offset),
                        static_cast<int>(len));
    if (n < 0 || static_cast<std::size_t>(n) != len / 4 * 3) return std::nullopt;
    written += static_cast<std::size_t>(n);
  }
  out.resize(written - pad);
  return out;
}

}  // namespace engine::crypto
