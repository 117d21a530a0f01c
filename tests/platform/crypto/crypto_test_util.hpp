#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/crypto/hex.hpp"

namespace crypto_test {

// Vectors are written in hex as published; a typo in one must fail loudly, not read as empty.
inline engine::crypto::Bytes FromHex(std::string_view hex) {
  auto bytes = engine::crypto::Hex::Decode(hex);
  EXPECT_TRUE(bytes.has_value()) << "bad hex in a test vector: " << hex;
  return bytes.value_or(engine::crypto::Bytes{});
}

template <std::size_t N>
std::array<std::uint8_t, N> ArrayFromHex(std::string_view hex) {
  const auto bytes = FromHex(hex);
  EXPECT_EQ(bytes.size(), N) << hex;
  std::array<std::uint8_t, N> out{};
  std::copy_n(bytes.begin(), std::min(N, bytes.size()), out.begin());
  return out;
}

}  // namespace crypto_test
