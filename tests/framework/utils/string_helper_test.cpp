/*
 * Checks number texts and the removal of text between markers. GetNumber hands out references to
 * texts that it keeps, while SetNumber and AppendNumber write into a string owned by the caller
 * and reuse its storage when there is enough room. The removal functions return the input
 * unchanged when the markers do not enclose anything.
 */
#include "framework/utils/string_helper.hpp"

#include <gtest/gtest.h>

#include <climits>

namespace Tarsk {
namespace {

TEST(StringHelper, GetNumberGivesTheSameTextObjectForTheSameValue) {
  const std::string& first = StringHelper::GetNumber(1250);
  EXPECT_EQ(first, "1250");
  EXPECT_EQ(&StringHelper::GetNumber(1250), &first);
  // Many more values later, the first text is still the same object with the same content.
  for (int i = -5000; i < 5000; ++i) StringHelper::GetNumber(i * 3);
  EXPECT_EQ(&StringHelper::GetNumber(1250), &first);
  EXPECT_EQ(first, "1250");
  EXPECT_NE(&StringHelper::GetNumber(1251), &first);
}

TEST(StringHelper, GetNumberWritesDecimalText) {
  // INT_MIN is the hard case, because its positive counterpart does not fit in an int.
  for (int value : {0, 7, -1, 100000, INT_MIN, INT_MAX}) {
    EXPECT_EQ(StringHelper::GetNumber(value), std::to_string(value));
  }
}

TEST(StringHelper, SetNumberWritesIntoTheRoomTheTextHas) {
  struct Case {
    int value;
    const char* expected;
  };
  const Case cases[] = {
      {0, "0"}, {7, "7"}, {-1, "-1"}, {100000, "100000"}, {INT_MIN, "-2147483648"}, {INT_MAX, "2147483647"}};
  // The long start text ensures a capacity well above the 11 characters of the longest number, so
  // the storage must stay the same for all cases.
  std::string text = "an earlier, longer label text than any number";
  const char* room = text.data();
  for (const Case& c : cases) {
    StringHelper::SetNumber(text, c.value);
    EXPECT_EQ(text, c.expected);
    EXPECT_EQ(text.data(), room) << c.value;
  }
}

TEST(StringHelper, AppendNumberAddsToTheEndInTheRoomTheTextHas) {
  struct Case {
    const char* start;
    int value;
    const char* expected;
  };
  const Case cases[] = {{"", 0, "0"},
                        {"40/", 120, "40/120"},
                        {"<color=#00BF00> +", -3, "<color=#00BF00> +-3"},
                        {"x", INT_MIN, "x-2147483648"}};
  for (const Case& c : cases) {
    std::string text;
    // Room is reserved before the start text is assigned, and the pointer is taken after it, so a
    // changed pointer can only come from AppendNumber.
    text.reserve(64);
    text = c.start;
    const char* room = text.data();
    StringHelper::AppendNumber(text, c.value);
    EXPECT_EQ(text, c.expected);
    EXPECT_EQ(text.data(), room) << c.value;
  }
}

TEST(StringHelper, RemoveBetweenParenthesis) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // The markers go away together with the text between them: in "a(b)c(d)e" the cut runs from the
  // first "(" to the last ")", taking "c" as well and leaving "ae".
  const Case cases[] = {
      {"Frigate (Rare)", "Frigate "},
      {"Frigate Rare)", "Frigate Rare)"},  // no opening parenthesis
      {"Frigate (Rare", "Frigate (Rare"},  // no closing parenthesis
      {"Frigate", "Frigate"},
      {"", ""},
      {"(x)", ""},
      {"a(b)c(d)e", "ae"},  // from the first opening to the last closing
      {"a(b(c)d)e", "ae"},
      {")a(", ")a("},          // closing before opening
      {"name ()", "name ()"},  // nothing between the markers
      {"Hull (A) tail", "Hull  tail"},
  };
  for (const Case& c : cases) EXPECT_EQ(StringHelper::RemoveBetweenParenthesis(c.text), c.expected) << c.text;
}

TEST(StringHelper, RemoveBetweenStringTakesWholeMarkers) {
  struct Case {
    const char* text;
    const char* start;
    const char* end;
    const char* expected;
  };
  // In "abc" the end marker "bc" starts at index 1, inside the start marker "ab", so nothing lies
  // between them and the text stays. In "x<<abc>>y" the start marker is at 1 and the end marker at
  // 6, so indices 1 to 7 are removed.
  const Case cases[] = {
      {"x<<abc>>y", "<<", ">>", "xy"},
      {"x<<>>y", "<<", ">>", "x<<>>y"},
      {"abc", "ab", "bc", "abc"},  // the markers overlap
      {"[tag]Hello[/tag]!", "[tag]", "[/tag]", "!"},
      {"keep [this", "[", "]", "keep [this"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringHelper::RemoveBetweenString(c.text, c.start, c.end), c.expected) << c.text;
  }
}

}  // namespace
}  // namespace Tarsk
