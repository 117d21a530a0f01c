/*
 * Pins down how label markup turns into a flat list of runs, each a piece of coloured text or a
 * sprite. Most tests give a source string and the expected runs to ExpectRuns, which parses and
 * compares them field by field. The rest cover parsing into a reused vector, stripping tags, and
 * the Text component, which feeds its own colour to the parser as the base. Throughout, a tag that
 * cannot be read is kept as visible text instead of being dropped.
 */
#include "platform/ui/rich_text.hpp"

#include <gtest/gtest.h>

#include "platform/ui/text.hpp"

namespace {

using engine::Color;
using engine::RichText;
using engine::RichTextRun;
using Kind = RichTextRun::Kind;

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};

RichTextRun T(std::string s, Color c = kWhite) { return RichTextRun::Plain(std::move(s), c); }
// An icon takes no tint from the text, only its alpha, so the colour is white. An index of -1
// stands for no index given.
RichTextRun S(std::string name, int index, float alpha = 1.0f) {
  RichTextRun r;
  r.kind = Kind::Sprite;
  r.spriteName = std::move(name);
  r.spriteIndex = index;
  r.color = {1, 1, 1, alpha};
  return r;
}

// Spells the parsed runs out for the failure message when the counts differ, as there is then no
// pairing to compare.
std::string Describe(const std::vector<RichTextRun>& runs) {
  std::string out;
  for (const auto& r : runs) {
    if (r.kind == Kind::Text) {
      out += "[" + r.text + " " + std::to_string(r.color.r) + "," + std::to_string(r.color.g) + "," +
             std::to_string(r.color.b) + "," + std::to_string(r.color.a) + "]";
    } else {
      out += "{sprite " + r.spriteName + " " + std::to_string(r.spriteIndex) + "}";
    }
  }
  return out;
}

void ExpectRuns(std::string_view source, const std::vector<RichTextRun>& expected, Color base = kWhite) {
  const auto runs = RichText::Parse(source, base);
  // Guards the indexing below. ASSERT leaves this helper only, so the calling test goes on to its
  // next string.
  ASSERT_EQ(runs.size(), expected.size()) << source << " -> " << Describe(runs);
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].kind, expected[i].kind) << source << " run " << i;
    EXPECT_EQ(runs[i].text, expected[i].text) << source << " run " << i;
    EXPECT_EQ(runs[i].spriteName, expected[i].spriteName) << source << " run " << i;
    EXPECT_EQ(runs[i].spriteIndex, expected[i].spriteIndex) << source << " run " << i;
    for (int k = 0; k < 4; ++k)
      EXPECT_NEAR(runs[i].color[k], expected[i].color[k], 1e-4f) << source << " run " << i;
  }
}

TEST(RichText, NestedColoursReturnToTheOuterOne) {
  ExpectRuns("a<color=#ff0000>b<color=#00ff00>c</color>d</color>e",
             {T("a"), T("b", kRed), T("c", kGreen), T("d", kRed), T("e")});
  // An unclosed tag colours the rest of the text, as the side-cannon label relies on.
  ExpectRuns("3<color=#00BF00> +1", {T("3"), T(" +1", {0, 191.0f / 255.0f, 0, 1})});
  // A stray closing tag is dropped, not shown.
  ExpectRuns("a</color>b", {T("ab")});
  // Tag names match in either case, and the next line shows that the value may stand in quotes.
  ExpectRuns("<COLOR=#FF0000>x</Color>y", {T("x", kRed), T("y")});
  ExpectRuns("<color=\"#ff0000\">x", {T("x", kRed)});
  EXPECT_TRUE(RichText::Parse("").empty());
  // Tags with no text between them leave no empty run behind.
  EXPECT_TRUE(RichText::Parse("<color=#ff0000></color>").empty());
}

TEST(RichText, AlphaComesFromTheTagTimesTheText) {
  // A tag replaces the base red, green and blue but multiplies the alpha: 0x80 is 128, so 128 /
  // 255 here, and half of that under the 0.5 base below.
  ExpectRuns("<color=#ff000080>x</color>y", {T("x", {1, 0, 0, 128.0f / 255.0f}), T("y")});
  // Fading the text (base alpha) fades coloured parts and icons with it.
  ExpectRuns("<color=#ff000080>x</color>y<sprite name=coin>",
             {T("x", {1, 0, 0, 0.5f * 128.0f / 255.0f}), T("y", {1, 1, 1, 0.5f}), S("coin", -1, 0.5f)},
             {1, 1, 1, 0.5f});
}

TEST(RichText, SpriteForms) {
  struct Case {
    const char* source;
    const char* name;
    int index;
  };
  // Quotes matter after a bare equals sign: 3 is an index, while "7" in quotes is a name. A name
  // attribute wins over the value after the equals sign, and an attribute the parser has no use
  // for, such as tint, is skipped as long as a name or index is there.
  const Case cases[] = {
      {"<sprite name=coin>", "coin", -1},
      {"<sprite name=\"coin\">", "coin", -1},
      {"<sprite index=3>", "", 3},
      {"<sprite=3>", "", 3},
      {"<sprite=\"coin\" index=0>", "coin", 0},
      {"<sprite=coin>", "coin", -1},
      {"<sprite=\"7\">", "7", -1},
      {"<sprite=\"ads\" index=0>", "ads", 0},
      {"<sprite=\"coin\" name=\"coin_disable\">", "coin_disable", -1},
      {"<sprite name=\"coin\" index=2>", "coin", 2},
      {"<sprite  name=reticle   tint=1>", "reticle", -1},
  };
  for (const Case& c : cases) ExpectRuns(c.source, {S(c.name, c.index)});

  ExpectRuns("REWARD: <sprite=\"coin\" name=\"coin\"> 1.2K", {T("REWARD: "), S("coin", -1), T(" 1.2K")});
  // The icon stays white inside the red tag.
  ExpectRuns("<color=#ff0000>12 <sprite=\"coin\" index=0></color>", {T("12 ", kRed), S("coin", 0)});
}

TEST(RichText, UnknownOrBrokenTagsStayLiteral) {
  // Near misses of the accepted forms: five hex digits, a colour word, an empty or unclosed value,
  // a negative index, one too large for a 32-bit int, a longer tag name.
  const char* literal[] = {
      "<b>bold</b>",
      "<color=#12345>x",
      "<color=red>x",
      "<color=#gg0000>x",
      "<color>x",
      "a < b",
      "<sprite>",
      "<sprite name=>",
      "<sprite index=x>",
      "<sprite index=-1>",
      "<sprite foo=1>",
      "<spritex=1>",
      "<sprite name=\"coin>",
      "<sprite=>",
      "<sprite name=\"a\"b>",
      "unterminated <color=#ff0000",
      "<sprite index=99999999999>",
  };
  // The source must come back whole as one run, so a rejected tag may not split the text around it
  // either.
  for (const char* s : literal) ExpectRuns(s, {T(s)});
  // A failed '<' does not swallow the real tag after it.
  ExpectRuns("1 < 2 <color=#ff0000>r</color>", {T("1 < 2 "), T("r", kRed)});
  // Only the first of the two brackets is literal; the scan has to start again at the very next
  // character.
  ExpectRuns("<<color=#ff0000>r", {T("<"), T("r", kRed)});
}

TEST(RichText, DeepNestingUnwindsInOrder) {
  // Deeper than any authored text: every closing tag still returns to the colour outside it.
  std::string source, close;
  std::vector<RichTextRun> expected;
  for (int depth = 1; depth <= 12; ++depth) {
    // Neighbouring depths get different blues, ff for odd and 80 for even, so returning to the
    // wrong level shows up as a wrong colour.
    source += "<color=#0000" + std::string(depth % 2 ? "ff" : "80") + ">" + std::to_string(depth);
    expected.push_back(T(std::to_string(depth), {0, 0, depth % 2 ? 1.0f : 128.0f / 255.0f, 1}));
  }
  for (int depth = 11; depth >= 1; --depth) {
    // Closing depth 12 first returns to depth 11, so the letter after it is 'a' + 11 = 'l' in the
    // odd colour; the last one here is 'b' at depth 1.
    source += "</color>" + std::string(1, static_cast<char>('a' + depth));
    expected.push_back(
        T(std::string(1, static_cast<char>('a' + depth)), {0, 0, depth % 2 ? 1.0f : 128.0f / 255.0f, 1}));
  }
  // The loop closed eleven tags; this twelfth one returns to the base colour.
  source += "</color>z";
  expected.push_back(T("z"));
  ExpectRuns(source, expected);
}

TEST(RichText, ParseIntoReusesTheRunsItIsGiven) {
  std::vector<RichTextRun> runs;
  const std::string first =
      "a long first label text <color=#ff0000>in red, long too</color><sprite name=coin> end";
  ASSERT_EQ(RichText::ParseInto(first, kWhite, runs), 4u);
  ASSERT_EQ(runs.size(), 4u);
  // Kept for comparing addresses only. The text is 24 characters long, more than the common
  // standard libraries store inside the string object.
  const char* firstText = runs[0].text.data();
  const std::size_t firstRoom = runs[0].text.capacity();

  // A shorter text fills the front and leaves the rest; what it filled reads as Parse would.
  const std::string second = "<sprite=\"heart\" index=2>12<color=#00ff00>3</color>";
  const std::size_t used = RichText::ParseInto(second, kWhite, runs);
  ASSERT_EQ(used, 3u);
  // The vector does not shrink, so a caller must go by the returned count and not by size().
  EXPECT_EQ(runs.size(), 4u);
  const auto fresh = RichText::Parse(second, kWhite);
  ASSERT_EQ(fresh.size(), used);
  for (std::size_t i = 0; i < used; ++i) EXPECT_EQ(runs[i], fresh[i]) << "run " << i;

  // A text that fits the room the first run had is written into the same string.
  ASSERT_EQ(RichText::ParseInto("the next label", kWhite, runs), 1u);
  EXPECT_EQ(runs[0].text, "the next label");
  EXPECT_EQ(runs[0].text.data(), firstText);
  EXPECT_EQ(runs[0].text.capacity(), firstRoom);
  // Slot 0 held the heart sprite in between, so its name and index must be cleared when it turns
  // back into text.
  EXPECT_EQ(runs[0].spriteIndex, -1);
  EXPECT_TRUE(runs[0].spriteName.empty());
}

TEST(RichText, StripTagsKeepsWhatIsRead) {
  // The spaces on both sides of the removed sprite stay, hence two in a row, and the unknown b tag
  // is kept as text.
  EXPECT_EQ(RichText::StripTags("REWARD: <sprite=\"coin\" name=\"coin\"> <color=#ff0000>12</color> <b>"),
            "REWARD:  12 <b>");
}

TEST(Text, RunsFollowTheComponentColourAndRichTextSwitch) {
  engine::Text text;
  EXPECT_FALSE(text.raycastTarget);
  text.text = "a<color=#00ff00>b";
  text.color = {1, 0, 0, 0.5f};
  auto runs = text.runs();
  ASSERT_EQ(runs.size(), 2u);
  // Untagged text takes the component's colour as it is; the tagged part keeps its own green and
  // takes only the 0.5 alpha.
  EXPECT_EQ(runs[0].color, (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(runs[1].color, (Color{0, 1, 0, 0.5f}));
  EXPECT_EQ(text.plainText(), "ab");

  text.richText = false;
  // With rich text off, the markup is plain characters in a single run.
  runs = text.runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "a<color=#00ff00>b");
  EXPECT_EQ(text.plainText(), "a<color=#00ff00>b");

  text.set_alpha(0.25f);
  EXPECT_FLOAT_EQ(text.alpha(), 0.25f);
}

}  // namespace
