/*
 * Pins down a strict Base64 codec: encoding gives one padded form without line breaks, and
 * decoding refuses malformed text rather than repairing it. Fixed vectors settle the exact text, a
 * sweep over lengths 0 to 256 runs encoder and decoder against each other, and a table of near
 * misses covers refusal. Decode returns an optional, so an empty result for empty text is a
 * success and differs from failure.
 */
#include "platform/crypto/base64.hpp"

#include <gtest/gtest.h>

#include <string>

using engine::crypto::AsBytes;
using engine::crypto::AsText;
using engine::crypto::Base64;
using engine::crypto::Bytes;

namespace {

// RFC 4648, section 10.
TEST(Base64, MatchesTheRfc4648TestVectors) {
  struct Case {
    const char* plain;
    const char* encoded;
  };
  const Case cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Base64::Encode(AsBytes(c.plain)), c.encoded) << c.plain;
    const auto decoded = Base64::Decode(c.encoded);
    ASSERT_TRUE(decoded.has_value()) << c.encoded;
    EXPECT_EQ(AsText(*decoded), c.plain);
  }
}

TEST(Base64, UsesTheStandardAlphabetForTheLastTwoSextets) {
  // fb ff bf is 111110 111111 111110 111111: '+' and '/' rather than the URL-safe '-' and '_'.
  const Bytes bytes{0xfb, 0xff, 0xbf};
  EXPECT_EQ(Base64::Encode(bytes), "+/+/");
  EXPECT_EQ(Base64::Decode("+/+/"), bytes);
  EXPECT_FALSE(Base64::Decode("-_-_").has_value());
}

TEST(Base64, RoundTripsEveryByteValueAtEveryPaddingLength) {
  Bytes all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
  for (std::size_t len = 0; len <= all.size(); ++len) {
    const Bytes part(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(len));
    const std::string text = Base64::Encode(part);
    // Each started group of three bytes costs four characters: 0 bytes give 0, 1 to 3 give 4, and
    // 256 give 344.
    ASSERT_EQ(text.size(), (len + 2) / 3 * 4) << len;
    EXPECT_EQ(text.find_first_of(" \r\n"), std::string::npos) << "no line breaks, length " << len;
    EXPECT_EQ(Base64::Decode(text), part) << len;
  }
}

TEST(Base64, RejectsInvalidTextInsteadOfGuessing) {
  struct Case {
    // A std::string rather than a char pointer, so that the row with the embedded NUL keeps all
    // four characters.
    std::string text;
    const char* why;
  };
  // In "Zh==" the 'h' is 100001, but only its top two bits belong to the byte; the low four must
  // be zero, as in "Zg==".
  const Case cases[] = {
      {"Z", "length not a multiple of four"},
      {"Zg", "missing padding"},
      {"Zg=", "short padding"},
      {"Zm9vY", "dangling character"},
      {"Zm9v!A==", "character outside the alphabet"},
      {"Zm9v\n", "line break"},
      {" Zm9v", "leading space"},
      {"Zm9v ", "trailing space"},
      {"Zm 9v", "inner space"},
      {"Zg==Zg==", "padding in the middle"},
      {"=Zg=", "padding at the start"},
      {"Zm=v", "padding before a data character"},
      {"Z===", "three padding characters"},
      {"====", "padding only"},
      {"Zh==", "non-zero bits under two padding characters"},
      {"Zm9=", "non-zero bits under one padding character"},
      {std::string("Zm\0v", 4), "embedded NUL"},
      {"Zm\xc3\xa9", "non-ASCII bytes"},
  };
  for (const Case& c : cases) EXPECT_FALSE(Base64::Decode(c.text).has_value()) << c.why;
}

}  // namespace
