/*
 * Checks how engine::RichText turns tagged text into runs, each with its text and an optional
 * colour, and how Plain gives the same text without the tags it understands.
 */
#include "platform/render/rich_text.hpp"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::RichText;

TEST(RichTextTest, ColourTagsSplitTheTextIntoColouredRuns) {
  const auto runs = RichText::Parse("Gold <color=#FFD23C>+150</color> and <color=red>-20</color>!");
  // The runs are "Gold ", "+150", " and ", "-20" and "!": text between tags makes a run of its
  // own, spaces included.
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].text, "Gold ");
  EXPECT_FALSE(runs[0].color);
  EXPECT_EQ(runs[1].text, "+150");
  ASSERT_TRUE(runs[1].color);
  EXPECT_NEAR(runs[1].color->r, 1.0f, 1e-6f);
  EXPECT_NEAR(runs[1].color->g, 0xD2 / 255.0f, 1e-6f);
  // Six hex digits give no alpha, so the colour is opaque.
  EXPECT_NEAR(runs[1].color->a, 1.0f, 1e-6f);
  EXPECT_EQ(runs[3].text, "-20");
  EXPECT_EQ(*runs[3].color, Color(1, 0, 0, 1));
  EXPECT_EQ(runs[4].text, "!");
}

TEST(RichTextTest, NestedColoursComeBackInOrder) {
  const auto runs = RichText::Parse("<color=blue>a<color=#00FF0080>b</color>c</color>d");
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(*runs[0].color, Color(0, 0, 1, 1));
  // Eight digits carry alpha last: 0x80 is 128, about half.
  EXPECT_NEAR(runs[1].color->a, 128 / 255.0f, 1e-6f);
  // Closing the inner tag returns to blue, not to no colour, so open colours must be kept as a
  // stack.
  EXPECT_EQ(*runs[2].color, Color(0, 0, 1, 1));
  EXPECT_FALSE(runs[3].color);
}

TEST(RichTextTest, OtherTagsAreDroppedAndBrokenOnesStayAsText) {
  struct Case {
    const char* in;
    const char* plain;
  };
  // In the #12 row the bad opening tag stays as text, yet its closing tag is still dropped.
  const Case cases[] = {
      {"<b>BOLD</b> <i>it</i> <size=40>big</size>", "BOLD it big"},
      {"x <sprite name=\"coin\"> 30", "x  30"},
      {"a < b and c > d", "a < b and c > d"},
      {"<color=#12>bad</color>", "<color=#12>bad"},
      {"<color=mauve>m", "<color=mauve>m"},
      {"open <color=#FFFFFF", "open <color=#FFFFFF"},
  };
  for (const Case& c : cases) EXPECT_EQ(RichText::Plain(c.in), c.plain) << c.in;
  EXPECT_EQ(RichText::Parse("<b>x</b>", false)[0].text, "<b>x</b>") << "rich text off keeps the tags";
}

}  // namespace
