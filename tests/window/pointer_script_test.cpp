/*
 * Feeds short scripts to engine::PointerScript as text, or as files on disk, and checks the
 * actions or the message that come back. Parse and Load both return a variant holding either a
 * script or an error string, so each test asserts which one it has before reading it. Whether the
 * points fit a window is asked separately, of a script that has already parsed. Advance then plays
 * the actions out by time and keeps its place between calls.
 */
#include "platform/backend/pointer_script.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::PointerScript;

// Parses from memory. The name passed along is what the messages begin with, as in "play.txt:2:
// expected a time".
PointerScript::Result Parse(const std::string& text) {
  std::istringstream in(text);
  return PointerScript::Parse(in, "play.txt");
}

TEST(PointerScriptTest, ReadsTimedActionsSkippingCommentsAndBlankLines) {
  auto result = Parse(
      "# a tap and a drag\n"
      "\n"
      "0.50 down 270 700\n"
      "  0.80   move 300.5 650   # half pixels are fine\n"
      "0.80 move 310 640\n"
      "1.2 up 310 640\n"
      "2 quit\n");
  // If parsing failed, the variant holds the message, which is printed here as the reason.
  ASSERT_TRUE(std::holds_alternative<PointerScript>(result)) << std::get<std::string>(result);
  const auto& actions = std::get<PointerScript>(result).actions();
  // Seven lines less the comment and the blank one. The two actions at 0.80 both count: a time may
  // repeat, though it may not go back.
  ASSERT_EQ(actions.size(), 5u);
  EXPECT_EQ(actions[0].kind, PointerScript::Kind::Down);
  EXPECT_DOUBLE_EQ(actions[0].time, 0.5);
  EXPECT_EQ(actions[0].position, glm::vec2(270.0f, 700.0f));
  EXPECT_EQ(actions[0].line, 3);
  EXPECT_EQ(actions[1].position, glm::vec2(300.5f, 650.0f));
  EXPECT_EQ(actions[3].kind, PointerScript::Kind::Up);
  EXPECT_EQ(actions[4].kind, PointerScript::Kind::Quit);
  EXPECT_EQ(actions[4].line, 7);
}

TEST(PointerScriptTest, APointOutsideTheWindowIsNamedByItsLine) {
  struct Case {
    const char* text;
    const char* expected;  // empty: the script fits a 540x960 window
  };
  // The limits run from 0 to size minus one: 539 959 fits a 540x960 window, while x = 540, y = 960
  // and x = -1 each fall outside.
  const Case cases[] = {
      {"0 down 0 0\n1 up 539 959\n2 quit\n", ""},
      {"0 down 270 700\n# the edge itself is one past the last pixel\n1 move 540 700\n",
       "play.txt:3: 540 700 is outside the 540x960 window (x from 0 to 539, y from 0 to 959)"},
      {"0 down 270 960\n",
       "play.txt:1: 270 960 is outside the 540x960 window (x from 0 to 539, y from 0 to 959)"},
      {"0 down 270 700\n1 up -1 700\n",
       "play.txt:2: -1 700 is outside the 540x960 window (x from 0 to 539, y from 0 to 959)"},
  };
  for (const Case& c : cases) {
    auto result = Parse(c.text);
    ASSERT_TRUE(std::holds_alternative<PointerScript>(result)) << c.text;
    // The script's text holds no window size, so a point off the window still parses and is found
    // here, once the size is given.
    const auto problem = std::get<PointerScript>(result).CheckInside(540, 960);
    if (std::string(c.expected).empty()) {
      EXPECT_FALSE(problem) << c.text << ": " << problem.value_or("");
    } else {
      // An assert rather than an expect, because the next line dereferences the optional.
      ASSERT_TRUE(problem) << c.text;
      EXPECT_EQ(*problem, c.expected);
    }
  }
}

TEST(PointerScriptTest, AMistakeNamesTheFileTheLineAndWhatIsWrong) {
  struct Case {
    std::string text;
    std::string says;
  };
  // Rows cover bad times (a word, a negative, infinity, one earlier than the line before), then
  // unknown or absent actions, then too few, malformed, surplus or out-of-range arguments.
  const Case cases[] = {
      {"0.5 down 1 2\nsoon down 1 2\n", "play.txt:2: expected a time"},
      {"-1 down 1 2\n", "play.txt:1: expected a time"},
      {"inf down 1 2\n", "play.txt:1: expected a time"},
      {"1.0 down 1 2\n0.5 up 1 2\n", "play.txt:2: time 0.5 is earlier"},
      {"0.5 jump 1 2\n", "play.txt:1: unknown action 'jump'"},
      {"0.5\n", "play.txt:1: expected an action"},
      {"0.5 down 1\n", "play.txt:1: 'down' needs two numbers"},
      {"0.5 move 1 two\n", "play.txt:1: 'move' needs two numbers"},
      {"0.5 up 1 2 3\n", "play.txt:1: unexpected '3'"},
      {"\n\n0.5 quit now\n", "play.txt:3: unexpected 'now'"},
      // A double beyond float range would be an infinite position.
      {"1.2 up 300777777777777777777777777777777777777777777777777 650\n",
       "play.txt:1: 'up' position is outside -1000000 to 1000000 pixels"},
      {"0.5 move 10 -1000001\n", "play.txt:1: 'move' position is outside"},
      {"0.5 type\n", "play.txt:1: 'type' needs the word"},
      {"0.5 type two words\n", "play.txt:1: unexpected 'words'"},
  };
  for (const Case& c : cases) {
    auto result = Parse(c.text);
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.text;
    // A search, not an equality check, since many rows give just the start of the message.
    EXPECT_NE(std::get<std::string>(result).find(c.says), std::string::npos) << std::get<std::string>(result);
  }
}

TEST(PointerScriptTest, ATypedWordIsOneActionWithItsText) {
  auto result = Parse("0.5 down 1 2\n0.6 type Harbour9  # the access code\n");
  ASSERT_TRUE(std::holds_alternative<PointerScript>(result)) << std::get<std::string>(result);
  const auto& actions = std::get<PointerScript>(result).actions();
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[1].kind, PointerScript::Kind::Type);
  // The trailing comment and the spaces before it are cut off, so the word comes back bare.
  EXPECT_EQ(actions[1].text, "Harbour9");
  EXPECT_EQ(actions[0].text, "");
}

TEST(PointerScriptTest, AdvanceHandsOutEachDueActionOnceInOrder) {
  auto result = Parse("0.1 down 1 1\n0.1 move 2 2\n0.5 up 3 3\n");
  ASSERT_TRUE(std::holds_alternative<PointerScript>(result));
  // Advance changes the script's state, so the test plays a copy it can modify.
  PointerScript script = std::get<PointerScript>(result);
  std::vector<int> seen;
  auto record = [&](const PointerScript::Action& a) { seen.push_back(a.line); };
  script.Advance(0.05, record);
  EXPECT_TRUE(seen.empty());
  // Both actions stamped 0.1 come out of this one call, in file order.
  script.Advance(0.1, record);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  script.Advance(0.3, record);
  // Still two: what has been handed out is not repeated, and the one at 0.5 is not due yet.
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_FALSE(script.finished());
  script.Advance(10.0, record);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(script.finished());
}

TEST(PointerScriptTest, OnlyARegularFileOfBoundedSizeIsRead) {
  // mkdtemp writes the folder's real name over the X's, so this has to be a writable array and not
  // a pointer to a literal.
  char pattern[] = "/tmp/skarrow-script-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path dir = pattern;
  const std::filesystem::path big = dir / "big.txt";
  {
    // The stream lives in its own block, so it is flushed and closed before Load looks at the
    // file's size.
    std::ofstream out(big);
    const std::string line = "0.5 move 1 1\n";
    // The <= writes one line more than fits. With 13-byte lines and a 16 MiB limit, 1290555 lines
    // make 16777215 bytes, one short of the limit, and the extra line takes the file past it.
    for (std::uintmax_t n = 0; n <= PointerScript::kMaxFileSize / line.size(); ++n) out << line;
  }
  struct Case {
    std::string path;
    std::string says;
  };
  // /dev/zero never ends, so it has to be refused for its type: reading it until the end would
  // hang the test.
  const Case cases[] = {
      {"/dev/zero", "/dev/zero: cannot be read: it is not a regular file"},
      {dir.string(), dir.string() + ": cannot be read: it is a folder, not a script"},
      {big.string(), big.string() + ": is larger than 16 MiB"},
  };
  for (const Case& c : cases) {
    auto result = PointerScript::Load(c.path);
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.path;
    // The whole message is compared here, so a change of wording in Load has to be made in the
    // table too.
    EXPECT_EQ(std::get<std::string>(result), c.says);
  }
  std::filesystem::remove_all(dir);
}

TEST(PointerScriptTest, AMissingFileSaysSo) {
  auto result = PointerScript::Load("/nonexistent/skarrow/script.txt");
  ASSERT_TRUE(std::holds_alternative<std::string>(result));
  EXPECT_NE(std::get<std::string>(result).find("script.txt: cannot be read"), std::string::npos);
}

}  // namespace
