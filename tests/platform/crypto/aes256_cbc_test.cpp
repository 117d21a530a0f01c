#include "platform/crypto/aes256_cbc.hpp"

#include <gtest/gtest.h>

#include <string>

#include "crypto_test_util.hpp"
#include "platform/crypto/hex.hpp"

using crypto_test::ArrayFromHex;
using crypto_test::FromHex;
using engine::crypto::Aes256Cbc;
using engine::crypto::AsBytes;
using engine::crypto::AsText;
using engine::crypto::Bytes;
using engine::crypto::Hex;

namespace {

// NIST SP 800-38A, F.2.5 (CBC-AES256.Encrypt) and F.2.6 (CBC-AES256.Decrypt).
const Aes256Cbc::Key kNistKey =
    ArrayFromHex<32>("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const Aes256Cbc::Iv kNistIv = ArrayFromHex<16>("000102030405060708090a0b0c0d0e0f");
const char* kNistPlain =
    "6bc1bee22e409f96e93d7e117393172a"
    "ae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52ef"
    "f69f2445df4f9b17ad2b417be66c3710";
const char* kNistCipher =
    "f58c4c04d6e5f1ba779eabfb5f7bfbd6"
    "9cfc4e967edb808d679f777bc6702c7d"
    "39f23369a9d9bacfa530e26304231461"
    "b2eb05e2c39be9fcda6c19078c6a9d1b";

TEST(Aes256Cbc, RawBlocksMatchNistSp800_38a) {
  const auto cipher = Aes256Cbc::EncryptBlocks(kNistKey, kNistIv, FromHex(kNistPlain));
  ASSERT_TRUE(cipher.has_value());
  EXPECT_EQ(Hex::Encode(*cipher), kNistCipher);

  const auto plain = Aes256Cbc::DecryptBlocks(kNistKey, kNistIv, FromHex(kNistCipher));
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(Hex::Encode(*plain), kNistPlain);
}

TEST(Aes256Cbc, PaddedOutputIsTheNistBlocksThenOneFullPaddingBlock) {
  const auto cipher = Aes256Cbc::Encrypt(kNistKey, kNistIv, FromHex(kNistPlain));
  ASSERT_TRUE(cipher.has_value());
  ASSERT_EQ(cipher->size(), 80u);
  EXPECT_EQ(Hex::Encode(Bytes(cipher->begin(), cipher->begin() + 64)), kNistCipher);

  // The fifth block is sixteen 0x10 bytes chained on the fourth cipher block.
  Aes256Cbc::Iv chain{};
  std::copy(cipher->begin() + 48, cipher->begin() + 64, chain.begin());
  const auto padding = Aes256Cbc::EncryptBlocks(kNistKey, chain, Bytes(16, 0x10));
  ASSERT_TRUE(padding.has_value());
  EXPECT_EQ(Bytes(cipher->begin() + 64, cipher->end()), *padding);

  const auto plain = Aes256Cbc::Decrypt(kNistKey, kNistIv, *cipher);
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(Hex::Encode(*plain), kNistPlain);
}

TEST(Aes256Cbc, PaddedTextMatchesTheOpensslCommandLine) {
  // printf 'Skarrow sails!' | openssl enc -aes-256-cbc -K <NIST key> -iv <NIST IV>
  const auto cipher = Aes256Cbc::Encrypt(kNistKey, kNistIv, AsBytes("Skarrow sails!"));
  ASSERT_TRUE(cipher.has_value());
  EXPECT_EQ(Hex::Encode(*cipher), "e85c8cc66de4e076a24cb6e2362ab513");
}

// PKCS#7: n bytes of value n, 1 <= n <= 16, so a whole-block input gains a whole block.
TEST(Aes256Cbc, PadsWithPkcs7AtEveryLength) {
  Bytes message;
  for (std::size_t len = 0; len <= 48; ++len) {
    const auto cipher = Aes256Cbc::Encrypt(kNistKey, kNistIv, message);
    ASSERT_TRUE(cipher.has_value()) << len;
    ASSERT_EQ(cipher->size(), (len / 16 + 1) * 16) << len;

    const auto raw = Aes256Cbc::DecryptBlocks(kNistKey, kNistIv, *cipher);
    ASSERT_TRUE(raw.has_value());
    const std::size_t pad = 16 - len % 16;
    EXPECT_EQ(Bytes(raw->begin(), raw->begin() + static_cast<std::ptrdiff_t>(len)), message) << len;
    EXPECT_EQ(Bytes(raw->begin() + static_cast<std::ptrdiff_t>(len), raw->end()),
              Bytes(pad, static_cast<std::uint8_t>(pad)))
        << len;

    EXPECT_EQ(Aes256Cbc::Decrypt(kNistKey, kNistIv, *cipher), message) << len;
    message.push_back(static_cast<std::uint8_t>(0xa0 + len));
  }
}

TEST(Aes256Cbc, RoundTripsUtf8TextAndLargeInputs) {
  const std::string text = "{\"name\":\"Sk\xc3\xa5rrow\",\"gold\":1250.5}";
  const auto cipher = Aes256Cbc::Encrypt(kNistKey, kNistIv, AsBytes(text));
  ASSERT_TRUE(cipher.has_value());
  EXPECT_EQ(AsText(*Aes256Cbc::Decrypt(kNistKey, kNistIv, *cipher)), text);

  Bytes big(1 << 20);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 131 + 7);
  const auto bigCipher = Aes256Cbc::Encrypt(kNistKey, kNistIv, big);
  ASSERT_TRUE(bigCipher.has_value());
  EXPECT_EQ(Aes256Cbc::Decrypt(kNistKey, kNistIv, *bigCipher), big);
}

TEST(Aes256Cbc, TheIvChangesEveryBlockOfTheOutput) {
  Aes256Cbc::Iv other = kNistIv;
  other[15] ^= 0x01;
  const auto a = Aes256Cbc::Encrypt(kNistKey, kNistIv, FromHex(kNistPlain));
  const auto b = Aes256Cbc::Encrypt(kNistKey, other, FromHex(kNistPlain));
  ASSERT_TRUE(a && b);
  for (std::size_t block = 0; block < a->size() / 16; ++block)
    EXPECT_NE(Bytes(a->begin() + block * 16, a->begin() + block * 16 + 16),
              Bytes(b->begin() + block * 16, b->begin() + block * 16 + 16))
        << "block " << block;
}

TEST(Aes256Cbc, RejectsCipherTextsThatAreNotWholeBlocks) {
  const auto cipher = *Aes256Cbc::Encrypt(kNistKey, kNistIv, AsBytes("twenty bytes of text"));
  ASSERT_EQ(cipher.size(), 32u);
  const Bytes cases[] = {
      Bytes{},
      Bytes(cipher.begin(), cipher.begin() + 15),
      Bytes(cipher.begin(), cipher.begin() + 17),
      Bytes(cipher.begin(), cipher.begin() + 31),
  };
  for (const Bytes& c : cases) EXPECT_FALSE(Aes256Cbc::Decrypt(kNistKey, kNistIv, c).has_value()) << c.size();
  EXPECT_FALSE(Aes256Cbc::EncryptBlocks(kNistKey, kNistIv, Bytes(15)).has_value());
  EXPECT_FALSE(Aes256Cbc::DecryptBlocks(kNistKey, kNistIv, Bytes(17)).has_value());
  EXPECT_EQ(Aes256Cbc::EncryptBlocks(kNistKey, kNistIv, Bytes{}), Bytes{});
}

TEST(Aes256Cbc, ReportsBrokenPaddingAsFailure) {
  // 31 bytes: the last block ends with a single 0x01 padding byte. In CBC, flipping a bit of
  // the previous cipher block flips the same bit of the plain text, so 0x01 becomes 0x00,
  // which no padding allows.
  Bytes cipher = *Aes256Cbc::Encrypt(kNistKey, kNistIv, Bytes(31, 0x41));
  ASSERT_EQ(cipher.size(), 32u);
  cipher[15] ^= 0x01;
  EXPECT_FALSE(Aes256Cbc::Decrypt(kNistKey, kNistIv, cipher).has_value());

  // 0x01 -> 0x11: a length beyond a block.
  cipher[15] ^= 0x01 ^ 0x10;
  EXPECT_FALSE(Aes256Cbc::Decrypt(kNistKey, kNistIv, cipher).has_value());

  // 0x01 -> 0x03 claims three padding bytes, but the two before it are 'A', not 0x03.
  cipher[15] ^= 0x10 ^ 0x02;
  EXPECT_FALSE(Aes256Cbc::Decrypt(kNistKey, kNistIv, cipher).has_value());
}

TEST(Aes256Cbc, WrongKeysAndGarbledTextNeverGiveBackTheMessage) {
  const std::string message = "{\"levelGame\":42,\"gold\":{\"floatValue\":1250.5}}";
  const Bytes cipher = *Aes256Cbc::Encrypt(kNistKey, kNistIv, AsBytes(message));

  // A random last block has valid padding about once in 256 tries, so most of these report
  // failure and none may decrypt to the message.
  int failures = 0;
  for (std::size_t bit = 0; bit < 8 * Aes256Cbc::kKeySize; bit += 4) {
    Aes256Cbc::Key wrong = kNistKey;
    wrong[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
    const auto plain = Aes256Cbc::Decrypt(wrong, kNistIv, cipher);
    if (!plain) {
      ++failures;
      continue;
    }
    EXPECT_NE(AsText(*plain), message) << "key bit " << bit;
  }
  EXPECT_GE(failures, 60);  // of 64

  // A garbled byte in the last block breaks the padding check as often; never the message.
  failures = 0;
  for (std::size_t i = cipher.size() - 16; i < cipher.size(); ++i) {
    for (std::uint8_t flip : {0x01, 0x80}) {
      Bytes garbled = cipher;
      garbled[i] ^= flip;
      const auto plain = Aes256Cbc::Decrypt(kNistKey, kNistIv, garbled);
      if (!plain) {
        ++failures;
        continue;
      }
      EXPECT_NE(AsText(*plain), message) << "byte " << i;
    }
  }
  EXPECT_GE(failures, 28);  // of 32
}

}  // namespace
