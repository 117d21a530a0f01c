/*
 * Checks the switches that override plain fields of the Game record from NAME=VALUE text. Add
 * checks one switch and stores it, AddFile does the same for each line of a file, and Apply then
 * writes the stored values into a Game. Both report a mistake as an optional error text, where no
 * value means success. The last tests cover the list of available fields and the text conversion
 * of their values.
 */
#include "data/run_state_switches.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "data/record_fields.hpp"

namespace {

using Tarsk::Game;
using Tarsk::RunStateSwitches;

TEST(RunStateSwitchesTest, AcceptedSwitchesSetTheirFieldsAndTheLastOfANameWins) {
  RunStateSwitches switches;
  // Spaces around the equals sign, capitals in a bool and negative numbers are accepted.
  // multiShipVersion is given twice, and the later 3 must replace the 2.
  for (const char* s : {"isHaveBoss=false", "multiShipVersion = 2", "aimDragScale=0.25", "isHaveArena=TRUE",
                        "reduceEnemyDamageAfterLose=-5", "multiShipVersion=3"})
    ASSERT_EQ(switches.Add(s), std::nullopt) << s;
  Game game;
  // Set to true first, since the field is false by default and the switch would otherwise change
  // nothing that can be seen.
  game.isHaveBoss = true;
  switches.Apply(game);
  EXPECT_FALSE(game.isHaveBoss);
  EXPECT_EQ(game.multiShipVersion, 3);
  EXPECT_FLOAT_EQ(game.aimDragScale, 0.25f);
  EXPECT_TRUE(game.isHaveArena);
  EXPECT_EQ(game.reduceEnemyDamageAfterLose, -5);
}

TEST(RunStateSwitchesTest, AMistakeNamesTheFieldAndAddsNothing) {
  struct Case {
    const char* text;
    const char* says;
  };
  // The number cases probe the limits of each type: 99999999999 is beyond an int, and 1e39 is
  // beyond the largest float, about 3.4e38. A number must also use up the whole text, so 2.5 is
  // not read as the int 2.
  const Case cases[] = {
      {"isHaveBosss=true", "no switch 'isHaveBosss'"},
      {"isHaveBoss", "expected NAME=VALUE"},
      {"isHaveBoss=maybe", "'isHaveBoss' takes a bool"},
      {"multiShipVersion=2.5", "'multiShipVersion' takes a int"},
      {"multiShipVersion=0x10", "'multiShipVersion' takes a int"},
      {"multiShipVersion=99999999999", "'multiShipVersion' takes a int"},
      {"multiShipVersion=", "'multiShipVersion' takes a int"},
      {"aimDragScale=nan", "'aimDragScale' takes a float"},
      {"aimDragScale=inf", "'aimDragScale' takes a float"},
      {"aimDragScale=1e39", "'aimDragScale' takes a float"},
      // A nested record is not a plain field.
      {"enemyAttack=3", "no switch 'enemyAttack'"},
      {"IsInArena=true", "no switch 'IsInArena'"},
  };
  for (const Case& c : cases) {
    RunStateSwitches switches;
    auto error = switches.Add(c.text);
    ASSERT_TRUE(error.has_value()) << c.text;
    EXPECT_NE(error->find(c.says), std::string::npos) << *error;
    // A rejected switch must leave nothing stored, or a later Apply would act on a half-read
    // entry.
    EXPECT_TRUE(switches.empty()) << c.text;
  }
}

// Gives each test a new temporary folder and removes it afterwards, so files from one test cannot
// reach another.
class SwitchFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/skarrow-switches-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string Write(const std::string& text) {
    const std::string path = (dir / "switches.txt").string();
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the path is returned.
    std::ofstream(path) << text;
    return path;
  }
  std::filesystem::path dir;
};

TEST_F(SwitchFileTest, OneSwitchALineWithCommentsAndBlankLines) {
  RunStateSwitches switches;
  ASSERT_EQ(
      switches.AddFile(Write("# the arena variant\n\nisHaveArena=true  # on\n   \nmultiShipVersion=1\n")),
      std::nullopt);
  // Five lines give two switches: the comment line, the empty line and the line of spaces add
  // none, and the comment after true is not part of its value.
  ASSERT_EQ(switches.switches().size(), 2u);
  Game game;
  switches.Apply(game);
  EXPECT_TRUE(game.isHaveArena);
  EXPECT_EQ(game.multiShipVersion, 1);
}

TEST_F(SwitchFileTest, AMistakeNamesTheFileAndLine) {
  RunStateSwitches switches;
  // The mistake is on the third line. The comment line before it still counts, so the number
  // matches what an editor shows.
  const std::string path = Write("isHaveArena=true\n# fine\nisHaveSlotMachine=yes\n");
  auto error = switches.AddFile(path);
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find(path + ":3: switch 'isHaveSlotMachine' takes a bool"), std::string::npos) << *error;
}

TEST_F(SwitchFileTest, OnlyARegularFileIsRead) {
  RunStateSwitches switches;
  // A folder exists but cannot hold switches, so its message differs from that of a missing file.
  auto folder = switches.AddFile(dir.string());
  ASSERT_TRUE(folder.has_value());
  EXPECT_NE(folder->find("not a regular file"), std::string::npos);
  auto missing = switches.AddFile((dir / "none.txt").string());
  ASSERT_TRUE(missing.has_value());
  EXPECT_NE(missing->find("cannot be read"), std::string::npos);
}

TEST(RunStateSwitchesTest, TheListGivesEveryPlainFieldWithItsTypeAndDefault) {
  const std::string list = RunStateSwitches::Describe();
  EXPECT_NE(list.find("isHaveBoss bool false\n"), std::string::npos) << list;
  EXPECT_NE(list.find("isTankAttack bool true\n"), std::string::npos);
  EXPECT_NE(list.find("arenaShipId int -1\n"), std::string::npos);
  // The line break in the searched text makes sure the default ends there, so 0.60000002 would not
  // match.
  EXPECT_NE(list.find("aimDragScale float 0.6\n"), std::string::npos);
  EXPECT_NE(list.find("streakPowerBarSmallerEachTurn float 0.5\n"), std::string::npos);
  EXPECT_EQ(list.find("enemyAttack"), std::string::npos) << "nested records are not switches";
}

TEST(RecordFieldsTest, ValuesReadBackAsTheyWereWritten) {
  EXPECT_EQ(Tarsk::field_text::Format(0.6f), "0.6");
  EXPECT_EQ(Tarsk::field_text::Format(30.0f), "30");
  EXPECT_EQ(Tarsk::field_text::Format(0.1), "0.1");
  EXPECT_EQ(Tarsk::field_text::Parse<int>(" 42 "), 42);
  EXPECT_EQ(Tarsk::field_text::Parse<int>("2147483648"), std::nullopt);
  // Written as a subtraction because 2147483648 does not fit an int, so the negated literal would
  // have a wider type.
  EXPECT_EQ(Tarsk::field_text::Parse<int>("-2147483648"), -2147483647 - 1);
  EXPECT_EQ(Tarsk::field_text::Parse<long long>("9000000000"), 9000000000LL);
  EXPECT_EQ(Tarsk::field_text::Parse<double>("1e300"), 1e300);
  // The same text is a valid double above, so the limit belongs to the type asked for.
  EXPECT_EQ(Tarsk::field_text::Parse<float>("1e300"), std::nullopt);
}

}  // namespace
