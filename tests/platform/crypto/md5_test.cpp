#include "platform/crypto/md5.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/crypto/hex.hpp"

using engine::crypto::Md5;

namespace {

// The test suite of RFC 1321, appendix A.5.
TEST(Md5, MatchesTheRfc1321TestSuite) {
  struct Case {
    const char* message;
    const char* digest;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : cases) {
    const auto hex = Md5::HexOf(c.message);
    ASSERT_TRUE(hex.has_value()) << c.message;
    EXPECT_EQ(*hex, c.digest) << '"' << c.message << '"';
    const auto raw = Md5::Compute(engine::crypto::AsBytes(c.message));
    ASSERT_TRUE(raw.has_value());
    EXPECT_EQ(engine::crypto::Hex::Encode(*raw), c.digest);
  }
}

TEST(Md5, HashesEveryByteOfTheTextIncludingNulAndNonAscii) {
  // References from Python's hashlib. A C-string path would stop at the NUL and hash "a" only.
  EXPECT_EQ(*Md5::HexOf(std::string("a\0b", 3)), "70350f6027bce3713f6b76473084309b");
  // Texts are hashed as their UTF-8 bytes: "\u00e9" is c3 a9.
  EXPECT_EQ(*Md5::HexOf("\xc3\xa9"), "66ddcd97cfdeabb2f6fb8a999b4bc76f");
}

TEST(Md5, HexIsAlwaysThirtyTwoLowercaseDigits) {
  for (const char* text :
       {"", "PlayerData", "a much longer text that spans more than one block of sixty-four bytes"}) {
    const std::string hex = *Md5::HexOf(text);
    ASSERT_EQ(hex.size(), 32u) << text;
    for (char ch : hex) EXPECT_TRUE((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f')) << hex;
  }
}

}  // namespace
