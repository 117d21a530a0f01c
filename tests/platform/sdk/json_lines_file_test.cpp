/*
 * Tests the append-only JSON-lines file into which the analytics, social and attribution back ends
 * write. Some tests go through JsonLinesFile::Open, which gives one shared object per location,
 * while the rotation test constructs the file directly so that it can set a small size limit and
 * the number of old files. The default path follows the application's data folder, a process-wide
 * setting that the fixture saves and puts back. Results are judged by reading the files from disk,
 * and failures by searching the recent log.
 */
#include "platform/sdk/json_lines_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/app/application.hpp"
#include "platform/log/log.hpp"
#include "platform/sdk/attribution_sdk.hpp"
#include "platform/sdk/event_analytics_sdk.hpp"
#include "platform/sdk/social_sdk.hpp"
#include "sdk_test_support.hpp"

using namespace engine::sdk;
using sdk_test::ReadJsonLines;
using sdk_test::ReadTextLines;
using sdk_test::Settle;
using sdk_test::TempFolder;

namespace {

// Guards the two pieces of global state used here. The recent log is cleared before each test so
// that counted messages are its own, and the data folder is restored afterwards even when an
// assertion has failed.
class JsonLinesFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleEcho(false);
    engine::Log::ClearRecent();
    savedDataFolder = engine::Application::dataFolder();
  }
  void TearDown() override { engine::Application::set_dataFolder(savedDataFolder); }
  TempFolder folder;
  std::filesystem::path savedDataFolder;
};

TEST_F(JsonLinesFileTest, TheDefaultFileLivesInTheDataFolderAndIsNothingWithoutOne) {
  // With no data folder there is no default path, and opening that empty path gives a null pointer
  // rather than a file in the current directory.
  engine::Application::set_dataFolder({});
  EXPECT_TRUE(JsonLinesFile::DefaultPath().empty());
  EXPECT_EQ(JsonLinesFile::Open(JsonLinesFile::DefaultPath()), nullptr);
  engine::Application::set_dataFolder(folder.path());
  EXPECT_EQ(JsonLinesFile::DefaultPath(), folder / "analytics-events.jsonl");
}

TEST_F(JsonLinesFileTest, TheThreeBackEndsShareOneFileOfWholeLines) {
  engine::Application::set_dataFolder(folder / "data" / "nested");  // made on the first line
  const auto path = JsonLinesFile::DefaultPath();
  EventAnalyticsConfig ac;
  ac.checkLatencySeconds = 0.0f;
  ac.eventsFile = path;
  SocialSdkConfig sc;
  sc.initLatencySeconds = 0.0f;
  sc.eventsFile = path;
  AttributionConfig tc;
  tc.initLatencySeconds = 0.0f;
  tc.eventsFile = path;
  EventAnalyticsSdk analytics(ac);
  SocialSdk social(sc);
  AttributionSdk attribution(tc);
  // The second spelling goes through "nested/.." and back, so it names the same place. Two
  // separate objects on one file could not coordinate their writes or its rotation.
  EXPECT_EQ(JsonLinesFile::Open(path),
            JsonLinesFile::Open(folder / "data" / "nested" / ".." / "nested" / "analytics-events.jsonl"))
      << "one shared file per place, however the path is spelt";
  analytics.CheckAndFixDependenciesAsync(nullptr);
  social.Init(nullptr);
  attribution.SetApplicationId("app");
  attribution.Initialize();
  // Each back end keeps its own clock and worker, so each has to be settled before it takes
  // events.
  Settle(analytics);
  Settle(social);
  Settle(attribution);
  analytics.LogEvent("win", {{"level", 1}});
  social.LogAppEvent("win", 1.0, {{"level", std::int64_t{1}}});
  attribution.SendStandardEvent(AttributionEventType::AdView);
  const auto lines = ReadJsonLines(path);
  ASSERT_EQ(lines.size(), 3u);
  // The lines stand in the order of the calls, although three different objects wrote them.
  EXPECT_EQ(lines[0]["sdk"], "analytics");
  EXPECT_EQ(lines[1]["sdk"], "social");
  EXPECT_EQ(lines[2]["sdk"], "attribution");
  for (const auto& line : lines)
    for (const char* key : {"sdk", "call", "name", "params", "time"}) EXPECT_TRUE(line.contains(key)) << key;
}

TEST_F(JsonLinesFileTest, LinesAreAppendedAcrossRunsAndNeverBrokenByOddText) {
  const auto path = folder / "events.jsonl";
  {
    auto file = JsonLinesFile::Open(path);
    // The text holds a real line break and quotes. Both must be escaped, since a raw line break
    // would split this event into two lines and the raw count below would be 3.
    file->AppendEvent("analytics", "LogEvent", "first", {{"text", "line\nbreak \"quoted\""}}, 0.0);
  }
  {
    auto file = JsonLinesFile::Open(path);  // a new run
    // The byte \xff is not valid UTF-8, which the JSON library by default refuses to serialise by
    // throwing. The event must still come out as a readable line, and the null params must be
    // written as an empty object.
    file->AppendEvent("analytics", "LogEvent", "bad \xff utf8", nlohmann::ordered_json(), 1.5);
  }
  const auto raw = ReadTextLines(path);
  ASSERT_EQ(raw.size(), 2u);
  const auto lines = ReadJsonLines(path);
  EXPECT_EQ(lines[0]["params"]["text"], "line\nbreak \"quoted\"");
  EXPECT_EQ(lines[1]["params"], nlohmann::json::object()) << "params is always an object";
  EXPECT_NE(lines[1]["name"].get<std::string>().find("bad"), std::string::npos);
  EXPECT_DOUBLE_EQ(lines[1]["time"].get<double>(), 1.5);
}

TEST_F(JsonLinesFileTest, AtItsSizeTheFileIsRotatedKeepingTheLastFewWholeLines) {
  const auto path = folder / "events.jsonl";
  // Old files carry a number after the full name, as in events.jsonl.1, and a higher number means
  // older lines.
  auto numbered = [&](int n) { return std::filesystem::path(path.string() + "." + std::to_string(n)); };
  // Each line is about 70 bytes: four fit under 300, the fifth starts a new file.
  JsonLinesFile file(path, 300, 2);
  // Forty lines fill several files of 300 bytes, so the oldest must be deleted and not just
  // renamed.
  for (int i = 0; i < 40; ++i) file.AppendEvent("analytics", "LogEvent", "e" + std::to_string(i), {}, i);
  for (const auto& p : {path, numbered(1), numbered(2)}) {
    ASSERT_TRUE(std::filesystem::exists(p)) << p;
    EXPECT_LE(std::filesystem::file_size(p), 300u) << p;
    for (const auto& line : ReadJsonLines(p)) EXPECT_TRUE(line.is_object()) << p;
  }
  EXPECT_FALSE(std::filesystem::exists(numbered(3))) << "only two old files are kept";
  // The newest lines are in the file itself, the ones before them in .1.
  EXPECT_EQ(ReadJsonLines(path).back()["name"], "e39");
  const auto previous = ReadJsonLines(numbered(1));
  ASSERT_FALSE(previous.empty());
  // Checks that no line is lost between the two files. If the current file holds four lines, e36
  // to e39, then .1 has to end with e35, which is 39 - 4.
  EXPECT_EQ(previous.back()["name"], "e" + std::to_string(39 - static_cast<int>(ReadJsonLines(path).size())));

  // A file already past the size when a new run opens it is rotated at the first line.
  {
    JsonLinesFile again(path, 100, 2);
    again.AppendEvent("analytics", "LogEvent", "next run", {}, 0.0);
  }
  // The new line stands alone: the oversized content was moved away before the write, not after
  // it.
  ASSERT_EQ(ReadJsonLines(path).size(), 1u);
  EXPECT_EQ(ReadJsonLines(path)[0]["name"], "next run");
}

TEST_F(JsonLinesFileTest, AFileThatCannotBeWrittenIsReportedOnceAndTheGameGoesOn) {
  const auto blocker = folder / "not-a-folder";
  { std::ofstream(blocker) << "x"; }
  // The parent of this path is a regular file, so no folder can be made there and the open must
  // fail, whatever rights the user has.
  auto file = JsonLinesFile::Open(blocker / "events.jsonl");
  file->AppendEvent("analytics", "LogEvent", "a", {}, 0.0);
  // The second failure must stay silent, otherwise a game logging events all the time would flood
  // its own log.
  file->AppendEvent("analytics", "LogEvent", "b", {}, 0.0);
  int reports = 0;
  for (const auto& line : engine::Log::Recent())
    if (line.text.find("cannot be opened") != std::string::npos) ++reports;
  EXPECT_EQ(reports, 1);
}

}  // namespace
