// The designer's tools of skarrow sim, run as a designer runs them: the rows per play, the
// sweeps over seeds in worker processes, the comparison of two asset folders and the page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/program_run.hpp"

namespace fs = std::filesystem;
using skarrow_test::LastJsonLine;
using skarrow_test::ProgramRun;
using skarrow_test::Skarrow;

namespace {

// Each test works in its own temporary folder, which holds the data folder as well as the tables,
// asset copies and pages it asks for, and goes away with all of them at the end. Output comes from
// the plain runner, with stdout and stderr in one string.
class SimToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, since mkdtemp fills in the X's in place.
    char pattern[] = "/tmp/skarrow-sim-tools-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Common() const {
    return "--data-dir '" + (dir / "data").string() + "' --assets '" + std::string(SKARROW_ASSETS) + "'";
  }
  // A file that cannot be opened gives an empty list and no error, so callers check the number of
  // lines before they index into it.
  static std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  fs::path dir;
};

// The summary and the rows describe the same plays, so the test adds up the rows and expects the
// summary's totals. This catches a play that is missing from one of them or counted twice.
TEST_F(SimToolsTest, ARowPerPlayAgreesWithTheSummary) {
  ProgramRun run = Skarrow("sim " + Common() + " --levels 8 --seed 3 --fresh --json --per-level '" +
                           (dir / "plays.jsonl").string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  const nlohmann::json summary = LastJsonLine(run.output);
  const auto lines = Lines(dir / "plays.jsonl");
  ASSERT_EQ(static_cast<int>(lines.size()), summary["levels_played"].get<int>());

  int won = 0, play = 0, ads = 0;
  double gold = 0.0;
  for (const std::string& line : lines) {
    const nlohmann::json row = nlohmann::json::parse(line);
    for (const char* column :
         {"play",         "level",           "attempt",      "won",         "boss",    "enemies",
          "enemy_level",  "enemy_hp",        "enemy_damage", "ally_attack", "ally_hp", "gold_before",
          "gold_after",   "gold_from_level", "tripled",      "ads_shown",   "shots",   "damage_dealt",
          "damage_taken", "boss_revived",    "game_seconds"})
      EXPECT_TRUE(row.contains(column)) << column << " in " << line;
    // The rows are numbered from 1 without gaps, in the order they were played.
    EXPECT_EQ(row["play"], ++play);
    won += row["won"].get<bool>() ? 1 : 0;
    gold += row["gold_from_level"].get<double>();
    ads += row["ads_shown"].get<int>();
    EXPECT_GE(row["enemy_level"].get<int>(), row["level"].get<int>());
    EXPECT_GT(row["shots"].get<int>(), 0) << line;
    // A won level sank every enemy: all their hit points were dealt.
    if (row["won"].get<bool>() && !row["boss_revived"].get<bool>()) {
      // Plays in which the boss was revived are left out by the condition above, because there the
      // damage need not equal the hit points listed for the enemies.
      EXPECT_EQ(row["damage_dealt"], row["enemy_hp"]) << line;
    }
  }
  EXPECT_EQ(won, summary["won"].get<int>());
  // EXPECT_DOUBLE_EQ leaves room for a few units in the last place, as adding up the rows may
  // round differently from the program's own total.
  EXPECT_DOUBLE_EQ(gold, summary["gold_earned"].get<double>());
  EXPECT_EQ(ads, summary["ads_shown"].get<int>());
}

// The ending of the file name picks the format: .csv here, .jsonl in the test above. CSV has a
// header line, so three plays make four lines.
TEST_F(SimToolsTest, TheSameRowsAsCsv) {
  ProgramRun run = Skarrow("sim " + Common() + " --levels 3 --seed 3 --fresh --per-level '" +
                           (dir / "plays.csv").string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  const auto lines = Lines(dir / "plays.csv");
  ASSERT_EQ(lines.size(), 4u) << "a header and three plays";
  EXPECT_EQ(lines[0].rfind("play,level,attempt,won,boss,enemies,enemy_level,", 0), 0u) << lines[0];
  // Play 1, level 1, attempt 1: the first row of a fresh player, in the order of the header's
  // columns.
  EXPECT_EQ(lines[1].rfind("1,1,1,", 0), 0u) << lines[1];
}

TEST_F(SimToolsTest, MistakesStopWithStatusTwo) {
  struct Case {
    std::string args;
    std::string says;
  };
  // `says` is only the part of the message that points to the mistake. "5..2" is a range that runs
  // backwards, and --report is given alone because its page needs a sweep over seeds.
  const Case cases[] = {
      {"--per-level '" + (dir / "plays.txt").string() + "'", ".csv or .jsonl"},
      {"--per-level '" + (dir / "none" / "plays.csv").string() + "'", "cannot be written"},
      {"--player aim:1.5", "--player"},
      {"--player sniper", "--player"},
      {"--seeds 5..2", "--seeds"},
      {"--seeds 1..x", "--seeds"},
      {"--report '" + (dir / "r.html").string() + "'", "give --seeds"},
      {"--seeds 1..2 --compare '" + (dir / "nowhere").string() + "'", "--compare"},
  };
  for (const Case& c : cases) {
    ProgramRun run = Skarrow("sim " + Common() + " --levels 2 " + c.args);
    EXPECT_EQ(run.status, 2) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
  }
}

TEST_F(SimToolsTest, ASweepInParallelGivesTheTableOfTheGamesRunOneByOne) {
  std::vector<nlohmann::json> tables;
  // One worker plays the seeds one after another, while three can play seeds 4, 5 and 6 at the
  // same time. The tables are compared as a whole, so the order in which the workers finish must
  // not show in them.
  for (const char* jobs : {"1", "3"}) {
    ProgramRun run =
        Skarrow("sim " + Common() + " --seeds 4..6 --levels 3 --json --jobs " + std::string(jobs));
    ASSERT_EQ(run.status, 0) << run.output;
    tables.push_back(LastJsonLine(run.output)["a"]);
  }
  EXPECT_EQ(tables[0], tables[1]);
  // Both ends of the range count: 4..6 is three games, and three levels in each make 3 * 3 = 9
  // plays.
  EXPECT_EQ(tables[0]["games"], 3);
  EXPECT_EQ(tables[0]["plays"], 9);

  // And each game is the one a single run of its seed plays.
  int plays = 0;
  for (int seed = 4; seed <= 6; ++seed) {
    // Each seed starts from an empty folder, as a game that went on from the previous seed's
    // player would not be the one in the sweep.
    fs::remove_all(dir / "data");
    ProgramRun run = Skarrow("sim " + Common() + " --levels 3 --fresh --json --seed " + std::to_string(seed));
    ASSERT_EQ(run.status, 0) << run.output;
    plays += LastJsonLine(run.output)["levels_played"].get<int>();
  }
  EXPECT_EQ(plays, 9);
  // Three plays from level 1 cannot get beyond level 10, so the first band holds all nine of them.
  const nlohmann::json& first = tables[0]["bands"][0];
  EXPECT_EQ(first["first_level"], 1);
  EXPECT_EQ(first["last_level"], 10);
  EXPECT_EQ(first["plays"], 9);
}

TEST_F(SimToolsTest, CompareShowsASecondAssetFolderBesideTheFirst) {
  // The same game with every level paying ten times the gold.
  const fs::path richer = dir / "richer";
  fs::copy(SKARROW_ASSETS, richer, fs::copy_options::recursive);
  for (const char* name : {"design.json", "design1.json", "design2.json", "design3.json"}) {
    const fs::path file = richer / "config" / name;
    // Not every one of these files has to be among the assets; a name that is absent is passed
    // over.
    if (!fs::exists(file)) continue;
    // ordered_json keeps the keys in the order of the file, where plain json would sort them, so
    // the copy differs from the original in the pay and the layout only.
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(std::ifstream(file));
    j["goldWin"]["baseValue"] = j["goldWin"]["baseValue"].get<double>() * 10.0;
    std::ofstream(file) << j.dump(2);
  }
  ProgramRun run =
      Skarrow("sim " + Common() + " --seeds 1..2 --levels 3 --json --compare '" + richer.string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  const nlohmann::json both = LastJsonLine(run.output);
  ASSERT_TRUE(both.contains("a") && both.contains("b")) << run.output;
  const double goldA = both["a"]["bands"][0]["gold_per_level"];
  const double goldB = both["b"]["bands"][0]["gold_per_level"];
  // The base value is ten times as high, but the test asks only for more than three times the
  // gold, so it does not depend on all of the pay scaling with that value.
  EXPECT_GT(goldB, goldA * 3.0) << "the richer tables pay more";

  // Without --json the output is for people, and it has to name both folders so that the reader
  // can tell which column is which.
  ProgramRun text =
      Skarrow("sim " + Common() + " --seeds 1..2 --levels 3 --compare '" + richer.string() + "'");
  ASSERT_EQ(text.status, 0) << text.output;
  EXPECT_NE(text.output.find(SKARROW_ASSETS), std::string::npos) << text.output;
  EXPECT_NE(text.output.find(richer.string()), std::string::npos) << text.output;
}

// The page opened in a real browser: every chart put paint on its canvas.
TEST_F(SimToolsTest, TheReportDrawsEveryChartInABrowser) {
  const fs::path page = dir / "report.html";
  ProgramRun run = Skarrow("sim " + Common() + " --seeds 1..2 --levels 4 --report '" + page.string() + "'");
  // Only this one message leads to a skip. A status of 2 for another reason goes on to the
  // assertion below and fails the test.
  if (run.status == 2 && run.output.find("Chart.js is not installed") != std::string::npos)
    GTEST_SKIP() << "no Chart.js on this machine (scripts/setup.sh installs libjs-chart.js)";
  ASSERT_EQ(run.status, 0) << run.output;
  std::string browser;
  for (const char* name : {"chromium-headless-shell", "chromium"}) {
    const std::string which = std::string("command -v ") + name + " >/dev/null 2>&1";
    // `command -v` succeeds when the name can be run from the PATH. The first name found is used,
    // so the headless shell is preferred to the full browser.
    if (std::system(which.c_str()) == 0) {
      browser = name;
      break;
    }
  }
  if (browser.empty())
    GTEST_SKIP() << "no headless browser here (scripts/setup.sh installs chromium-headless-shell)";
  // A profile of its own keeps the run away from the user's browser data and is deleted with
  // `dir`.
  const std::string profile = (dir / "profile").string();
  // The browser refuses to start as root without this; the project's users are not root.
  const std::string sandbox = geteuid() == 0 ? " --no-sandbox" : "";
  const std::string flags = sandbox +
                            " --disable-gpu --disable-background-networking --disable-component-update"
                            " --disable-sync --no-first-run --user-data-dir='" +
                            profile + "'";
  const std::string dom = (dir / "dom.html").string();
  // --dump-dom prints the document after its scripts have run, so text that a script put into the
  // page can be found in it. The page's source alone would not show that anything was drawn.
  ASSERT_EQ(
      std::system((browser + flags + " --dump-dom 'file://" + page.string() + "' > '" + dom + "' 2>/dev/null")
                      .c_str()),
      0);
  std::stringstream content;
  content << std::ifstream(dom).rdbuf();
  // On a failure the first 400 characters of the page are enough to see what was loaded.
  EXPECT_NE(content.str().find("charts drawn: 3"), std::string::npos) << content.str().substr(0, 400);

  const std::string shot = (dir / "report.png").string();
  ASSERT_EQ(std::system((browser + flags + " --window-size=1000,1100 --screenshot='" + shot + "' 'file://" +
                         page.string() + "' >/dev/null 2>&1")
                            .c_str()),
            0);
  ASSERT_TRUE(fs::exists(shot));
  // An image that is nearly blank compresses to very little, so the size serves as a rough sign
  // that something was painted.
  EXPECT_GT(fs::file_size(shot), 10'000u) << "a page with three charts";
}

}  // namespace
