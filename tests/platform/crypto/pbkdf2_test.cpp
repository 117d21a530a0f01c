#include "platform/crypto/pbkdf2.hpp"

#include <gtest/gtest.h>

#include <string>

#include "crypto_test_util.hpp"
#include "platform/crypto/hex.hpp"

using crypto_test::FromHex;
using engine::crypto::AsBytes;
using engine::crypto::Bytes;
using engine::crypto::Hex;
using engine::crypto::Pbkdf2;

namespace {

struct Vector {
  std::string password;
  std::string salt;
  std::uint32_t iterations;
  const char* derived;
};

void ExpectDerives(const Vector& v) {
  const Bytes expected = FromHex(v.derived);
  const auto got = Pbkdf2::HmacSha1(AsBytes(v.password), AsBytes(v.salt), v.iterations, expected.size());
  ASSERT_TRUE(got.has_value()) << v.password << " / " << v.iterations;
  EXPECT_EQ(Hex::Encode(*got), v.derived) << v.password << " / " << v.iterations;
}

// RFC 6070, section 2; the two empty-input cases are from Python's hashlib.
TEST(Pbkdf2HmacSha1, MatchesTheRfc6070Vectors) {
  const Vector vectors[] = {
      {"password", "salt", 1, "0c60c80f961f0e71f3a9b524af6012062fe037a6"},
      {"password", "salt", 2, "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957"},
      {"password", "salt", 4096, "4b007901b765489abead49d926f721d065a429c1"},
      // 25 bytes: crosses into the second 20-byte block of the stream.
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
      // NULs inside the password and the salt are data, not terminators.
      {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, "56fa6aa75548099dcc37d7f03425e0c3"},
      {"", "salt", 1, "a33dddc30478185515311f8752895d36ea4363a2"},
      {"password", "", 1, "8754c32c64b0f524fc50c00f788135de2d2dd767"},
  };
  for (const Vector& v : vectors) ExpectDerives(v);
}

// The slow vector of RFC 6070 (2^24 iterations, a few seconds): an iteration count cut to
// 16 bits or to a smaller type would still pass the quick ones.
TEST(Pbkdf2HmacSha1, MatchesTheRfc6070VectorWithSixteenMillionIterations) {
  ExpectDerives({"password", "salt", 16777216, "eefe3d61cd4da4e4e9945b3d6ba2158c2634e984"});
}

TEST(Pbkdf2HmacSha1, RefusesZeroIterationsAndZeroLength) {
  EXPECT_FALSE(Pbkdf2::HmacSha1(AsBytes("password"), AsBytes("salt"), 0, 20).has_value());
  EXPECT_FALSE(Pbkdf2::HmacSha1(AsBytes("password"), AsBytes("salt"), 1, 0).has_value());
}

// The save format draws a 32-byte key and then a 16-byte IV from one stream: the IV is bytes
// 32..47 of that stream, not a fresh 16-byte derivation (which would repeat the key's start).
TEST(Pbkdf2HmacSha1, KeyAndIvAreTheFirst32AndNext16BytesOfOneStream) {
  const std::string password = "harbour lights";
  const Bytes salt = FromHex("0102030405060708");
  // Reference from a straightforward Python implementation of RFC 2898 over hmac/sha1.
  const char* kKey = "5efe9e70f588c59edc0b9624e1f303974aad8ca023d6ef9cabde4c664a049f50";
  const char* kIv = "0943c19f8e3a85efda5e87ce71986c2a";

  const auto pair = Pbkdf2::DeriveAesKeyAndIv(AsBytes(password), salt, 1000);
  ASSERT_TRUE(pair.has_value());
  EXPECT_EQ(Hex::Encode(pair->key), kKey);
  EXPECT_EQ(Hex::Encode(pair->iv), kIv);

  // Shorter outputs are prefixes of the same stream.
  const auto key32 = Pbkdf2::HmacSha1(AsBytes(password), salt, 1000, 32);
  const auto all48 = Pbkdf2::HmacSha1(AsBytes(password), salt, 1000, 48);
  const auto first16 = Pbkdf2::HmacSha1(AsBytes(password), salt, 1000, 16);
  ASSERT_TRUE(key32 && all48 && first16);
  EXPECT_EQ(Hex::Encode(*key32), kKey);
  EXPECT_EQ(Hex::Encode(*all48), std::string(kKey) + kIv);
  EXPECT_NE(Hex::Encode(pair->iv), Hex::Encode(*first16));
}

TEST(Pbkdf2HmacSha1, EveryInputChangesTheKey) {
  const Bytes salt = FromHex("0102030405060708");
  const auto base = Pbkdf2::DeriveAesKeyAndIv(AsBytes("harbour lights"), salt, 1000);
  const auto otherPassword = Pbkdf2::DeriveAesKeyAndIv(AsBytes("harbour lightS"), salt, 1000);
  const auto otherSalt =
      Pbkdf2::DeriveAesKeyAndIv(AsBytes("harbour lights"), FromHex("0102030405060709"), 1000);
  const auto otherCount = Pbkdf2::DeriveAesKeyAndIv(AsBytes("harbour lights"), salt, 999);
  ASSERT_TRUE(base && otherPassword && otherSalt && otherCount);
  EXPECT_NE(base->key, otherPassword->key);
  EXPECT_NE(base->key, otherSalt->key);
  EXPECT_NE(base->key, otherCount->key);
  EXPECT_FALSE(Pbkdf2::DeriveAesKeyAndIv(AsBytes("harbour lights"), salt, 0).has_value());
}

}  // namespace
