/*
 * Checks that hex is written in lowercase, read in either case and refused when malformed, while
 * empty text is valid and gives no bytes.
 */
#include "platform/crypto/hex.hpp"

#include <gtest/gtest.h>

using engine::crypto::Bytes;
using engine::crypto::Hex;

namespace {

TEST(Hex, EncodesLowercaseAndDecodesEitherCase) {
  const Bytes bytes{0x00, 0x01, 0x7f, 0x80, 0xab, 0xff};
  EXPECT_EQ(Hex::Encode(bytes), "00017f80abff");
  EXPECT_EQ(Hex::Decode("00017f80abff"), bytes);
  EXPECT_EQ(Hex::Decode("00017F80ABFF"), bytes);
  EXPECT_EQ(Hex::Encode(Bytes{}), "");
  EXPECT_EQ(Hex::Decode(""), Bytes{});
}

TEST(Hex, RejectsOddLengthsAndNonDigits) {
  // "0x00" has an even length, so only its 'x' can fail it.
  for (const char* bad : {"0", "abc", "0g", "zz", " 0", "0x00", "-1"})
    EXPECT_FALSE(Hex::Decode(bad).has_value()) << '"' << bad << '"';
}

}  // namespace
