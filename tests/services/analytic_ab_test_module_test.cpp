/*
 * Checks A/B test set-up from validation through assignment to reading. A configuration goes into
 * SetUpTest, which refuses it with logged errors or registers it, and may then pick a variant,
 * store its index through the data module and report its event name. The fixture keeps the store
 * apart from the module, so a test can replace the module and see what survives into a later run.
 * Process-wide settings are replaced for each test and put back afterwards.
 */
#include "services/analytic_ab_test_module.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/preference_data_module.hpp"
#include "framework/utils/json_text_module.hpp"
#include "platform/app/application.hpp"
#include "platform/core/random.hpp"
#include "platform/log/log.hpp"
#include "platform/store/memory_preference_store.hpp"

using Tarsk::ABTestConfig;
using Tarsk::AnalyticABTestModule;

namespace {

// The default events and weights both have three entries. A case that passes another number of
// events must pass its own weights too, or it also breaks the rule that the sizes match.
ABTestConfig MakeTest(std::string key = "ab_boss",
                      std::vector<std::string> events = {"off_v0", "on_v1", "re_v2"},
                      std::vector<int> weights = {1, 1, 1}) {
  ABTestConfig c;
  c.KeyName = std::move(key);
  c.IsActive = true;
  c.ListEventsAB = std::move(events);
  c.ListRandomRatio = std::move(weights);
  return c;
}

class AnalyticABTestModuleTest : public ::testing::Test {
 protected:
  AnalyticABTestModuleTest() {
    engine::Log::SetConsoleEcho(false);
    engine::Log::SetFilter(engine::LogType::Log);
    engine::Log::ClearRecent();
    engine::Application::set_environment(engine::Environment::Development);
    // Terminate is shared by the whole process, so the recorder stands in for the real exit and
    // lets a test look at the status code. It captures this fixture and must be replaced before
    // the fixture is gone.
    AnalyticABTestModule::Terminate() = [this](int code) { exitCodes.push_back(code); };
    store = std::make_shared<engine::MemoryPreferenceStore>();
    data =
        std::make_shared<Tarsk::PreferenceDataModule>(std::make_shared<Tarsk::JsonTextModule>(), store.get());
    module = std::make_unique<AnalyticABTestModule>(data);
  }
  ~AnalyticABTestModuleTest() override {
    engine::Application::set_environment(engine::Environment::Device);
    // Puts back a real exit, since the recorder would otherwise write into a destroyed fixture.
    AnalyticABTestModule::Terminate() = [](int code) { std::exit(code); };
  }
  // A later run of the same installation: a new module over the same store.
  void NextRun() { module = std::make_unique<AnalyticABTestModule>(data); }
  // Collects the event names handed to the report callback. The version defaults to 7, which is
  // the number the assignment test later finds in the store.
  void SetUpTest(const ABTestConfig& c, bool isNewInstall = true, int version = 7) {
    module->SetUpTest(c, version, isNewInstall, [this](const std::string& e) { reported.push_back(e); });
  }
  // Returns the whole texts in the order logged, so comparisons also catch extra or reordered
  // messages.
  static std::vector<std::string> LinesOf(engine::LogType type) {
    std::vector<std::string> out;
    for (const auto& line : engine::Log::Recent())
      if (line.type == type) out.push_back(line.text);
    return out;
  }

  // Members are destroyed in reverse order: the module goes first, then the data module, and last
  // the store, to which the data module was given only a plain pointer.
  std::shared_ptr<engine::MemoryPreferenceStore> store;
  std::shared_ptr<Tarsk::PreferenceDataModule> data;
  std::unique_ptr<AnalyticABTestModule> module;
  std::vector<std::string> reported;
  std::vector<int> exitCodes;
};

// --- Validation ---

TEST_F(AnalyticABTestModuleTest, EveryBrokenRuleIsLoggedAndTheTestIsLeftOutInDevelopment) {
  struct Case {
    const char* what;
    ABTestConfig config;
    std::vector<std::string> errors;
  };
  // One broken rule does not end the validation. In the last case both blank names are reported,
  // yet not as duplicates of each other, and three events against two weights and a zero sum add
  // two more errors. With an empty key those messages end at the colon.
  const std::vector<Case> cases = {
      {"blank key", MakeTest(" \t"), {"AB Key name is empty"}},
      {"blank variant", MakeTest("k", {"a_v0", " "}, {1, 1}), {"AB event name is empty:k"}},
      {"repeated variant", MakeTest("k", {"a_v0", "b_v1", "a_v0"}), {"AB Duplicate event name:k"}},
      {"sizes differ",
       MakeTest("k", {"a_v0", "b_v1"}, {1}),
       {"AB Event array and ratio array are not same size:k"}},
      {"weights add up to 0", MakeTest("k", {"a_v0", "b_v1"}, {0, 0}), {"AB Sum ratio = 0:k"}},
      {"several at once",
       MakeTest("", {"", "", "x"}, {0, 0}),
       {"AB Key name is empty", "AB event name is empty:", "AB event name is empty:",
        "AB Event array and ratio array are not same size:", "AB Sum ratio = 0:"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Log::ClearRecent();
    reported.clear();
    SetUpTest(c.config);
    EXPECT_EQ(LinesOf(engine::LogType::Error), c.errors);
    EXPECT_EQ(module->GetConfig(c.config.KeyName), nullptr) << "not registered";
    EXPECT_FALSE(data->HasKey(c.config.KeyName)) << "nothing stored";
    EXPECT_TRUE(reported.empty());
  }
  EXPECT_TRUE(exitCodes.empty()) << "development goes on without the test";
}

TEST_F(AnalyticABTestModuleTest, ARepeatedKeyIsRefusedAndTheFirstTestKept) {
  SetUpTest(MakeTest("k", {"a_v0", "b_v1"}, {1, 0}));
  ASSERT_NE(module->GetConfig("k"), nullptr);
  engine::Log::ClearRecent();
  SetUpTest(MakeTest("k", {"c_v0"}, {1}));
  EXPECT_EQ(LinesOf(engine::LogType::Error), std::vector<std::string>{"AB Duplicate key name"});
  // Two variants means the first configuration is still there, since the refused one has a single
  // variant.
  EXPECT_EQ(module->GetConfig("k")->ListEventsAB.size(), 2u);
}

TEST_F(AnalyticABTestModuleTest, AnInvalidTestOnADeviceStopsTheProgramWithStatusTwo) {
  engine::Application::set_environment(engine::Environment::Device);
  // The recorder returns where a real exit would not, so the module must also leave the test
  // unregistered by itself.
  SetUpTest(MakeTest("k", {"a_v0", "b_v1"}, {0, 0}));
  EXPECT_EQ(exitCodes, std::vector<int>{2});
  EXPECT_EQ(module->GetConfig("k"), nullptr);
}

TEST_F(AnalyticABTestModuleTest, AZeroWeightIsOnlyWarnedAboutAndNeverChosen) {
  SetUpTest(MakeTest("k", {"a_v0", "b_v1", "c_v2"}, {1, 0, 3}));
  EXPECT_TRUE(LinesOf(engine::LogType::Error).empty());
  EXPECT_EQ(LinesOf(engine::LogType::Warning), std::vector<std::string>{"AB ratio = 0: k,b_v1 (warning)"});
  ASSERT_NE(module->GetConfig("k"), nullptr);

  std::set<int> seen;
  // Reseeding before each draw tests the first number of 2000 different sequences. Index 1 has
  // weight 0 and must not turn up even where the ranges of its neighbours meet.
  for (std::uint32_t seed = 0; seed < 2000; ++seed) {
    engine::Random::InitState(seed);
    seen.insert(AnalyticABTestModule::RandomIndexByWeight({1, 0, 3}, 3));
  }
  EXPECT_EQ(seen, (std::set<int>{0, 2}));
}

TEST_F(AnalyticABTestModuleTest, WeightsDecideHowOftenEachVariantIsChosen) {
  std::vector<int> counts(3, 0);
  // The fixed seed makes the run repeatable. Weights 1, 0 and 3 add up to 4, so about 2000 of the
  // 8000 draws should give index 0 and 6000 index 2; the tolerance of 0.03 is 240 draws.
  engine::Random::InitState(42);
  for (int i = 0; i < 8000; ++i)
    ++counts.at(static_cast<std::size_t>(AnalyticABTestModule::RandomIndexByWeight({1, 0, 3}, 3)));
  // About a quarter and three quarters; far looser than chance would ever miss.
  EXPECT_NEAR(counts[0] / 8000.0, 0.25, 0.03);
  EXPECT_NEAR(counts[2] / 8000.0, 0.75, 0.03);

  // The chance that 200 even draws miss one of four variants is negligible.
  std::set<int> uniform;
  for (int i = 0; i < 200; ++i) uniform.insert(AnalyticABTestModule::RandomIndexByWeight({}, 4));
  EXPECT_EQ(uniform, (std::set<int>{0, 1, 2, 3})) << "no weights: every variant can come";
}

// --- Assignment ---

TEST_F(AnalyticABTestModuleTest, APlayerIsAssignedOnceAndKeepsTheVariantInLaterRuns) {
  engine::Random::InitState(3);
  // Only index 1 has a weight, so the result does not depend on the seed.
  SetUpTest(MakeTest("k", {"a_v0", "b_v1", "c_v2"}, {0, 1, 0}));
  EXPECT_EQ(reported, std::vector<std::string>{"b_v1"});
  // The index is stored under the key itself and the version under the key with "Ver" in front.
  // The fallback -9 cannot be mistaken for either.
  EXPECT_EQ(data->GetInt("k", -9), 1);
  EXPECT_EQ(data->GetInt("Verk", -9), 7);
  EXPECT_TRUE(engine::Log::RecentContains("AB Test: k AB Value: 1"));

  // A later run with other weights and a new build: the first assignment stands, nothing reported.
  NextRun();
  reported.clear();
  // These weights would pick index 2, and the version would become 8, if the player were assigned
  // again.
  SetUpTest(MakeTest("k", {"a_v0", "b_v1", "c_v2"}, {0, 0, 1}), false, 8);
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(module->GetValue("k", -1), 1);
  EXPECT_EQ(data->GetInt("Verk", -9), 7);
}

TEST_F(AnalyticABTestModuleTest, WhoTakesPartDependsOnTheTestsSwitches) {
  struct Case {
    const char* what;
    bool isActive, isOnlyNewInstall, isNewInstall;
    bool assigned;
  };
  const Case cases[] = {
      {"active, new install", true, false, true, true},
      {"added in a later build", true, false, false, true},
      {"new installs only, later run", true, true, false, false},
      {"new installs only, first run", true, true, true, true},
      {"inactive", false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both steps are needed: clearing the store forgets the earlier assignment, and a new module
    // forgets the key, which would otherwise be refused as a duplicate.
    store->DeleteAll();
    NextRun();
    reported.clear();
    ABTestConfig test = MakeTest("k", {"a_v0"}, {1});
    test.IsActive = c.isActive;
    test.IsOnlyNewInstall = c.isOnlyNewInstall;
    SetUpTest(test, c.isNewInstall);
    EXPECT_NE(module->GetConfig("k"), nullptr) << "registered either way";
    EXPECT_EQ(module->IsActive("k"), c.isActive);
    EXPECT_EQ(module->HasValue("k"), c.assigned);
    EXPECT_EQ(reported.size(), c.assigned ? 1u : 0u);
  }
}

TEST_F(AnalyticABTestModuleTest, AForcedVariantIsStoredReportedAndAlwaysRead) {
  // The weights alone would pick index 0, so "c_v2" can come only from the forced value.
  ABTestConfig test = MakeTest("k", {"a_v0", "b_v1", "c_v2"}, {1, 0, 0});
  test.IsForceValue = true;
  test.ForceValue = 2;
  SetUpTest(test);
  EXPECT_EQ(reported, std::vector<std::string>{"c_v2"});
  EXPECT_EQ(data->GetInt("k", -9), 2);
  data->SetInt("k", 0);
  EXPECT_EQ(module->GetValue("k", 0), 2) << "whatever is stored";
}

TEST_F(AnalyticABTestModuleTest, AForcedValueThatNamesNoVariantIsStoredButNotReported) {
  ABTestConfig test = MakeTest("k", {"a_v0", "b_v1"}, {1, 1});
  test.IsForceValue = true;
  // Two variants have the indices 0 and 1, so 5 has no event name to report.
  test.ForceValue = 5;
  SetUpTest(test);
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(data->GetInt("k", -9), 5);
}

// --- Reading ---

TEST_F(AnalyticABTestModuleTest, GetValueReducesStoredValuesButKeepsNegativeOnes) {
  ABTestConfig test = MakeTest("k", {"a_v0", "b_v1", "c_v2"}, {1, 1, 1});
  test.IsActive = false;  // registered, never assigned
  test.DefaultValue = 4;
  SetUpTest(test);
  struct Case {
    const char* what;
    std::optional<int> stored;
    int expected;
  };
  // Values from 0 up are taken modulo the three variants: the default 4 gives 1, and so does 7. A
  // stored -3 stays as it is, although its remainder would be 0.
  const Case cases[] = {
      {"nothing stored: the default, reduced", std::nullopt, 1},
      {"in range", 2, 2},
      {"beyond the variants", 7, 1},
      {"negative", -3, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store->DeleteAll();
    if (c.stored) data->SetInt("k", *c.stored);
    // For a registered key the configured default wins over the fallback: 99 would reduce to 0,
    // not 1. Only an unknown key returns the fallback, and unreduced.
    EXPECT_EQ(module->GetValue("k", 99), c.expected);
  }
  EXPECT_EQ(module->GetValue("unknown", 99), 99);
  EXPECT_FALSE(module->IsActive("unknown"));
  EXPECT_EQ(module->GetConfig("unknown"), nullptr);
}

}  // namespace
