/*
 * Runs the built program through its command line and checks its exit status, its output and the
 * files it leaves behind. Each test calls Skarrow(), which returns stdout and stderr as one
 * string, and then searches that text or takes the JSON summary from it with LastJsonLine(). State
 * passes between two runs only through the data folder, so tests about saving keep it from one run
 * to the next, while others start again with --fresh or by deleting it. Status 0 stands for a run
 * that went through and 2 for input that was refused.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/program_run.hpp"

namespace fs = std::filesystem;
using skarrow_test::LastJsonLine;
using skarrow_test::ProgramRun;
using skarrow_test::Skarrow;

namespace {

// A new temporary folder for each test. Common() points the program at a data folder inside it, so
// no test meets the save of another or of the person running them.
class SkarrowProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to be a writable array: mkdtemp replaces the X's with the name it chose.
    char pattern[] = "/tmp/skarrow-game-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Common() const {
    return "--data-dir '" + (dir / "data").string() + "' --assets '" + std::string(SKARROW_ASSETS) + "'";
  }
  fs::path dir;
};

TEST_F(SkarrowProgramTest, BootsRunsAndSavesThePlayerForTheNextRun) {
  ProgramRun first = Skarrow("headless " + Common() + " --frames 30 --env development");
  ASSERT_EQ(first.status, 0) << first.output;
  // A new player's record starts with version 0.0.0. The second run reads 0.1.0, the version this
  // program reports, which can only come from the record the first run saved.
  EXPECT_NE(first.output.find("m_PlayerSecret.lastVersion : 0.0.0"), std::string::npos) << first.output;
  EXPECT_TRUE(fs::exists(dir / "data" / "preferences.db"));

  ProgramRun second = Skarrow("headless " + Common() + " --frames 30 --env development");
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_NE(second.output.find("m_PlayerSecret.lastVersion : 0.1.0"), std::string::npos)
      << "the record of the first run was saved on quit and loaded\n"
      << second.output;
}

TEST_F(SkarrowProgramTest, AnUnreadableStoreIsKeptAsideAndTheGameStarts) {
  // The program has not run yet, so the folder has to be made here before a file can be put into
  // it.
  fs::create_directories(dir / "data");
  // An SQLite file begins with a fixed header, and this text does not, so it cannot be opened as a
  // database.
  const std::string garbage = "this is not a database, it is a shopping list";
  std::ofstream(dir / "data" / "preferences.db") << garbage;
  ProgramRun run = Skarrow("headless " + Common() + " --frames 10");
  ASSERT_EQ(run.status, 0) << run.output;
  bool keptAside = false;
  for (const auto& entry : fs::directory_iterator(dir / "data")) {
    const std::string name = entry.path().filename().string();
    // The rest of the name is left open, so the test matches the prefix and then looks for the
    // full name in the log.
    if (name.rfind("preferences.db.unreadable-", 0) == 0) {
      keptAside = true;
      std::ifstream in(entry.path());
      std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(content, garbage) << "the unreadable file is kept as it was";
      EXPECT_NE(run.output.find(name), std::string::npos) << "the log says where it went:\n" << run.output;
    }
  }
  EXPECT_TRUE(keptAside) << run.output;
}

TEST_F(SkarrowProgramTest, BadInputStopsWithStatusTwoAndSaysWhy) {
  struct Case {
    std::string args;
    std::string mentions;
  };
  {
    // The block closes the stream, so the script is complete on disk before the program reads it.
    // The second line releases at x = 700, outside a window 540 wide, and so the message is
    // expected to say "wide.txt:2".
    std::ofstream script(dir / "wide.txt");
    script << "0.5 down 100 100\n1.0 up 700 100\n";
  }
  // `mentions` is the part of the message that leads the user to the mistake. In the cases with a
  // missing number another option follows directly, and the program must not take that option for
  // the value. "--size 12x" stands without a command and so goes to play, the default.
  const Case cases[] = {
      {"headless --frames nope", "--frames"},
      {"headless --env moon", "--env"},
      {"headless --no-such-flag", "no-such-flag"},
      {"headless --assets '" + (dir / "missing").string() + "'", "missing"},
      {"headless --settings '" + (dir / "none.json").string() + "'", "none.json"},
      // The window's own options are checked before any window opens.
      {"play --env moon", "--env"},
      {"--size 12x", "--size"},
      {"play --size 0x960", "--size"},
      {"play --after-frames 5", "--screenshot"},
      {"play --script '" + (dir / "no-script.txt").string() + "'", "no-script.txt"},
      {"play --assets '" + (dir / "missing").string() + "'", "missing"},
      {"fly", "fly"},
      {"bogus", "unknown command 'bogus'; the commands are play (the default), headless and sim"},
      {"sim --levels --seed 3", "--levels: a number is missing (found the option --seed in its place)"},
      {"headless --frames --env development", "--frames: a number is missing"},
      {"play --speed --fixed-step", "--speed: a number is missing"},
      // Script points are window pixels: one outside the window is a mistake, named by its line.
      {"play --size 540x960 --script '" + (dir / "wide.txt").string() + "'",
       "wide.txt:2: 700 100 is outside the 540x960 window"},
  };
  for (const Case& c : cases) {
    // --data-dir comes after the case's own arguments, so none of the cases can reach the save of
    // the person running the tests.
    ProgramRun run = Skarrow(c.args + " --data-dir '" + (dir / "data").string() + "'");
    EXPECT_EQ(run.status, 2) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(c.mentions), std::string::npos) << c.args << "\n" << run.output;
  }
}

TEST_F(SkarrowProgramTest, VersionAndHelpNameTheProgramAndItsCommands) {
  ProgramRun version = Skarrow("--version");
  EXPECT_EQ(version.status, 0) << version.output;
  // The whole output is compared, and it includes stderr, so a stray warning would fail the test
  // as well.
  EXPECT_EQ(version.output, "skarrow 0.1.0\n");
  ProgramRun help = Skarrow("--help");
  EXPECT_EQ(help.status, 0) << help.output;
  for (const char* command : {"play", "headless", "sim"})
    EXPECT_NE(help.output.find(command), std::string::npos) << help.output;
}

TEST_F(SkarrowProgramTest, NoSecretOfTheSettingsReachesTheLog) {
  // The development environment is used because its log prints fields of the player's record, as
  // the first test shows, which makes a leak more likely to appear here.
  ProgramRun run = Skarrow("headless " + Common() + " --frames 10 --env development");
  ASSERT_EQ(run.status, 0) << run.output;
  std::ifstream in(fs::path(SKARROW_ASSETS) / "settings.json");
  std::string settings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* key :
       {"secure_store_key_passphrase", "secure_store_data_passphrase", "secure_store_salt_base64"}) {
    // The key is searched for with its quotes, so a longer name that merely contains it does not
    // match.
    const size_t at = settings.find(std::string("\"") + key + "\"");
    ASSERT_NE(at, std::string::npos) << key;
    // The value is cut out by hand: the first quote after the colon opens it and the next one
    // closes it. With quotes at 10 and 15, substr takes the 4 characters from 11 to 14. This holds
    // as long as the value has no escaped quote.
    const size_t open = settings.find('"', settings.find(':', at) + 1);
    const size_t close = settings.find('"', open + 1);
    const std::string value = settings.substr(open + 1, close - open - 1);
    // An empty value would be found at position 0 of any output and reported as a leak, so it is
    // ruled out first.
    ASSERT_FALSE(value.empty()) << key;
    EXPECT_EQ(run.output.find(value), std::string::npos) << key << " was printed";
  }
}

}  // namespace

namespace {

// What `sim --levels 10 --seed 2 --fresh` plays. A change to the game's rules moves these
// figures: they are kept here, in one place, to be updated with such a change, and any other
// change that moves them has changed what a seed plays.
struct SeededFigure {
  const char* key;
  double value;
};
// The figures below belong to exactly these arguments; changing the seed or the number of levels
// means taking all of them anew.
constexpr const char* kSeededRunArgs = "--levels 10 --seed 2 --fresh --json";
// The figures must also agree with each other when they are updated: won and lost add up to the
// levels played (10 + 0), the level reached is 1 plus the wins (11), and the two kinds of ads add
// up to ads_shown (7 + 3 = 10).
constexpr SeededFigure kSeededRun[] = {
    {"levels_played", 10},
    {"won", 10},
    {"lost", 0},
    {"level_reached", 11},
    {"gold_earned", 1287},
    {"gold_spent", 1072},
    {"upgrades_bought", 16},
    {"cards_bought", 0},
    {"ads_shown", 10},
    {"interstitials_shown", 7},
    {"rewarded_ads_shown", 3},
    {"game_seconds", 671.3},
};

TEST_F(SkarrowProgramTest, ASeededRunPlaysItsKnownFigures) {
  ProgramRun run = Skarrow("sim " + Common() + " " + kSeededRunArgs);
  ASSERT_EQ(run.status, 0) << run.output;
  const nlohmann::json figures = LastJsonLine(run.output);
  ASSERT_TRUE(figures.is_object()) << run.output;
  for (const SeededFigure& f : kSeededRun) {
    ASSERT_TRUE(figures.contains(f.key)) << f.key;
    // Exact comparison works for 671.3 too, since the literal here and the same digits in the JSON
    // are both read as the nearest double.
    EXPECT_EQ(figures[f.key].get<double>(), f.value) << f.key;
  }
}

TEST_F(SkarrowProgramTest, SimPlaysLevelsAndASecondRunGoesOnFromTheFirst) {
  ProgramRun first = Skarrow("sim " + Common() + " --levels 3 --seed 7 --fresh --json");
  ASSERT_EQ(first.status, 0) << first.output;
  const nlohmann::json a = LastJsonLine(first.output);
  ASSERT_TRUE(a.is_object()) << first.output;
  // levels_per_second depends on the speed of the machine, so only its presence is checked.
  for (const char* key : {"levels_played", "won", "lost", "level_start", "level_reached", "gold_earned",
                          "gold_spent", "upgrades_bought", "ads_shown", "levels_per_second"})
    EXPECT_TRUE(a.contains(key)) << key;
  EXPECT_EQ(a["levels_played"], 3);
  EXPECT_EQ(a["won"].get<int>() + a["lost"].get<int>(), 3);
  EXPECT_EQ(a["level_start"], 1);
  // The player starts at level 1 and moves on only by winning: three wins lead to level 4, two
  // wins and a loss to level 3.
  EXPECT_EQ(a["level_reached"].get<int>(), 1 + a["won"].get<int>()) << "a won level moves the player on";
  EXPECT_GT(a["gold_earned"].get<double>(), 0.0);

  // No --fresh here, so the run has to take up the saved player.
  ProgramRun second = Skarrow("sim " + Common() + " --levels 2 --seed 7 --json");
  ASSERT_EQ(second.status, 0) << second.output;
  const nlohmann::json b = LastJsonLine(second.output);
  EXPECT_EQ(b["level_start"], a["level_reached"]) << "the record of the first run was kept";

  // The same folder still holds a player further on, so a start at level 1 shows that --fresh sets
  // the saved record aside.
  ProgramRun fresh = Skarrow("sim " + Common() + " --levels 1 --fresh --json");
  ASSERT_EQ(fresh.status, 0) << fresh.output;
  EXPECT_EQ(LastJsonLine(fresh.output)["level_start"], 1);
}

TEST_F(SkarrowProgramTest, SimSummaryForPeople) {
  ProgramRun run = Skarrow("sim " + Common() + " --levels 1 --fresh");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("skarrow sim: 1 of 1 levels played"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("upgrades bought"), std::string::npos) << run.output;
}

TEST_F(SkarrowProgramTest, SimRefusesBadArguments) {
  // A number out of range, a word, a negative seed and an unknown option. Each must also print
  // something, so that the program does not stop without a reason.
  for (const char* args : {"--levels 0", "--levels many", "--seed -3", "--frobnicate"}) {
    ProgramRun run = Skarrow("sim " + Common() + " " + args);
    EXPECT_EQ(run.status, 2) << args << "\n" << run.output;
    EXPECT_FALSE(run.output.empty()) << args;
  }
}

TEST_F(SkarrowProgramTest, SimWithTheSameSeedPlaysTheSameGame) {
  std::vector<nlohmann::json> runs;
  for (int i = 0; i < 2; ++i) {
    // Both runs use the same folder, and --fresh keeps the second from going on with the player of
    // the first.
    ProgramRun run = Skarrow("sim " + Common() + " --levels 4 --seed 11 --fresh --json");
    ASSERT_EQ(run.status, 0) << run.output;
    runs.push_back(LastJsonLine(run.output));
  }
  // Only figures that follow from the game itself are compared. levels_per_second is left out
  // because it measures real time and differs from run to run.
  for (const char* key : {"won", "level_reached", "gold_earned", "gold_spent", "upgrades_bought", "ads_shown",
                          "interstitials_shown", "rewarded_ads_shown", "game_seconds"})
    EXPECT_EQ(runs[0][key], runs[1][key]) << key;
}

// The headless report's line on the battle: "level N: ally HP/MAX, enemies HP/MAX ...".
std::string BattleLine(const std::string& output) {
  // Gives an empty string when the line is absent, so callers check for that. If no newline
  // follows, the length passed to substr is huge and is cut at the end of the text, which still
  // gives the whole line.
  const size_t at = output.find("skarrow: level ");
  return at == std::string::npos ? "" : output.substr(at, output.find('\n', at) - at);
}

TEST_F(SkarrowProgramTest, HeadlessWithTheSameSeedRunsTheSameFrames) {
  std::vector<std::string> lines;
  for (int i = 0; i < 2; ++i) {
    fs::remove_all(dir / "data");  // both from a new player
    ProgramRun run = Skarrow("headless " + Common() + " --seed 7 --frames 1800 --set isAutoPlay=true");
    ASSERT_EQ(run.status, 0) << run.output;
    lines.push_back(BattleLine(run.output));
  }
  // Without this, two runs that printed no battle line at all would count as equal.
  EXPECT_FALSE(lines[0].empty());
  EXPECT_EQ(lines[0], lines[1]);
}

TEST_F(SkarrowProgramTest, RunStateSwitchesReachTheGame) {
  // Nobody touches the screen: after 30 s the first level still waits for its first tap.
  ProgramRun still = Skarrow("headless " + Common() + " --seed 3 --frames 1800");
  ASSERT_EQ(still.status, 0) << still.output;
  // Full health on both sides means that no shot was fired. This is the baseline for the runs
  // below, which differ from it only in the switches and in starting from a deleted folder.
  EXPECT_EQ(BattleLine(still.output), "skarrow: level 1: ally 110/110, enemies 40/40") << still.output;

  // With the bot switched on, from the command line or from a file, it has fired.
  std::ofstream(dir / "bot.txt") << "# let the bot play\nisAutoPlay = true\n";
  for (const std::string& how :
       {std::string("--set isAutoPlay=true"), "--set-file '" + (dir / "bot.txt").string() + "'",
        "--set-file '" + (dir / "bot.txt").string() + "' --set isHaveBoss=false"}) {
    // The run before has saved a player, and each way of setting the switch has to be tried on the
    // same first level.
    fs::remove_all(dir / "data");
    ProgramRun run = Skarrow("headless " + Common() + " --seed 3 --frames 1800 " + how);
    ASSERT_EQ(run.status, 0) << how << "\n" << run.output;
    const std::string line = BattleLine(run.output);
    EXPECT_FALSE(line.empty()) << run.output;
    // The enemies no longer have all their 40 points, so something has hit them. The line is
    // checked for content first, because an empty one would pass this test too.
    EXPECT_EQ(line.find("enemies 40/40"), std::string::npos) << how << ": " << line;
  }
}

TEST_F(SkarrowProgramTest, ABadSwitchStopsWithStatusTwoAndNamesIt) {
  std::ofstream(dir / "bad.txt") << "isHaveArena=true\nisHaveSlotMachine=sometimes\n";
  struct Case {
    std::string args;
    std::string says;
  };
  // The bad names and values cover a misspelt switch, a word for a bool, a fraction for an int,
  // nan for a float and a missing value. The wording "a int" is matched as the program prints it.
  const Case cases[] = {
      {"headless --set isHaveBosss=true", "no switch 'isHaveBosss'"},
      {"sim --set isHaveBoss=maybe", "switch 'isHaveBoss' takes a bool"},
      {"sim --set multiShipVersion=1.5", "switch 'multiShipVersion' takes a int"},
      {"play --set aimDragScale=nan", "switch 'aimDragScale' takes a float"},
      {"headless --set isHaveBoss", "expected NAME=VALUE"},
      {"sim --set-file '" + (dir / "bad.txt").string() + "'", "bad.txt:2: switch 'isHaveSlotMachine'"},
      {"headless --set-file '" + (dir / "none.txt").string() + "'", "none.txt: cannot be read"},
      {"play --set-file '" + dir.string() + "'", "not a regular file"},
  };
  for (const Case& c : cases) {
    ProgramRun run = Skarrow(c.args + " " + Common());
    EXPECT_EQ(run.status, 2) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
  }
}

TEST_F(SkarrowProgramTest, TheSwitchesAreListedWithTypesAndDefaults) {
  ProgramRun run = Skarrow("--list-switches");
  ASSERT_EQ(run.status, 0) << run.output;
  // The newline at the end pins the default down: "float 30" alone would also match a default of
  // 300.
  EXPECT_NE(run.output.find("isHaveBoss bool false\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("timeDelayFullAds float 30\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("multiShipVersion int 0\n"), std::string::npos) << run.output;
}

// The simulation with `switches` plays its levels to the end; the stuck check would stop it
// at the first game-over screen that waits for good.
void ExpectSimCompletes(const std::string& common, const std::string& switches) {
  // A failed ASSERT leaves only this helper, which is enough here because each caller does nothing
  // after it.
  ProgramRun run = Skarrow("sim " + common + " --levels 6 --seed 5 --fresh --json " + switches);
  ASSERT_EQ(run.status, 0) << switches << "\n" << run.output;
  const nlohmann::json summary = LastJsonLine(run.output);
  ASSERT_TRUE(summary.is_object()) << run.output;
  EXPECT_EQ(summary["levels_played"], 6) << switches;
  // When the run was cut short, stopped_because gives the reason in the failure message; if the
  // key is absent, the default keeps the message itself from throwing.
  EXPECT_EQ(summary["completed"], true)
      << switches << ": " << summary.value("stopped_because", std::string());
}

TEST_F(SkarrowProgramTest, TheSimPlaysOnWithTheSlotMachineOnTheNewerGameOverScreen) {
  // Both switches are set, as this test is about the two together; the next one leaves
  // isUseNewGameOverUI at its default.
  ExpectSimCompletes(Common(), "--set isHaveSlotMachine=true --set isUseNewGameOverUI=true");
}

TEST_F(SkarrowProgramTest, TheSimPlaysOnWithTheSlotMachineSwitchedOnForTheOlderScreen) {
  ExpectSimCompletes(Common(), "--set isHaveSlotMachine=true");
}

TEST_F(SkarrowProgramTest, TheSimPlaysOnWithTheArena) {
  ExpectSimCompletes(Common(), "--set isHaveArena=true");
}

}  // namespace
