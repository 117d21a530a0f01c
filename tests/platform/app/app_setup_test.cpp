/*
 * Runs the start-up configuration from its options to the process-wide Application values and
 * current Settings, and checks what ends up there. Configure picks the assets folder, the settings
 * file and the data folder, and returns nullopt or an error text. Its main promise is all or
 * nothing: a failed call leaves the earlier state as it was. Because that state is static, the
 * fixture fills it with marker values before a test and clears it afterwards.
 */
#include "platform/app/app_setup.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "app_test_support.hpp"
#include "platform/app/application.hpp"
#include "platform/app/settings.hpp"

using app_test::CompleteSettings;
using app_test::ScopedEnv;
using app_test::TempFolder;
using app_test::WriteFile;
using engine::Application;
using engine::AppSetup;
using engine::Environment;
using engine::Settings;
namespace fs = std::filesystem;

namespace {

// Lays out a small installed game under a temporary folder. A test takes the working Options,
// alters what it is about and calls Configure.
class AppSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(tmp / "game/assets/settings.json", CompleteSettings().dump());
    fs::create_directories(tmp / "game/bin");
    // These values differ from those in the settings file, so a single field written by a failed
    // Configure shows up in ExpectUnchanged.
    Application::set_environment(Environment::Device);
    Application::set_version("before");
    Application::set_identifier("before.id");
    Application::set_displayName("Before");
    Application::set_dataFolder("/before/data");
    Application::set_assetsFolder("/before/assets");
  }
  void TearDown() override {
    Application::set_environment(Environment::Device);
    Application::set_version({});
    Application::set_identifier({});
    Application::set_displayName({});
    Application::set_dataFolder({});
    Application::set_assetsFolder({});
    // ExpectUnchanged takes an empty file path to mean that no settings were installed, which
    // holds only if the previous test's settings are dropped here.
    Settings::SetCurrent(Settings());
  }
  // The executable sits in <tmp>/game/bin, the assets one level up.
  AppSetup::Options Options() const {
    AppSetup::Options o;
    o.dataDir = (tmp / "data/skarrow").string();
    o.executableFolder = tmp / "game/bin";
    // With no fallback, assets can come only from the flag or from around the executable. The case
    // without any assets depends on this.
    o.fallbackAssetsFolder = fs::path();
    return o;
  }
  void ExpectUnchanged() const {
    EXPECT_EQ(Application::version(), "before");
    EXPECT_EQ(Application::identifier(), "before.id");
    EXPECT_EQ(Application::displayName(), "Before");
    EXPECT_EQ(Application::dataFolder(), "/before/data");
    EXPECT_EQ(Application::assetsFolder(), "/before/assets");
    EXPECT_EQ(Application::environment(), Environment::Device);
    EXPECT_TRUE(Settings::Current().file().empty());
  }
  TempFolder tmp;
  // Takes a SKARROW_SETTINGS of the surrounding shell out of play for the whole test, since it
  // would outrank the file in the assets. Tests that need the variable set it in an inner scope,
  // which returns it to unset.
  ScopedEnv noEnvSettings{"SKARROW_SETTINGS", std::nullopt};
};

TEST_F(AppSetupTest, FillsInTheApplicationAndTheCurrentSettings) {
  auto o = Options();
  o.environment = "development";
  ASSERT_EQ(AppSetup::Configure(o), std::nullopt);
  EXPECT_EQ(Application::environment(), Environment::Development);
  EXPECT_EQ(Application::version(), "9.8.7");
  EXPECT_EQ(Application::identifier(), "com.skarrow.test");
  EXPECT_EQ(Application::displayName(), "Skarrow Test");
  EXPECT_EQ(Application::platform(), "Linux");
  EXPECT_EQ(Application::assetsFolder(), tmp / "game/assets");
  EXPECT_EQ(Application::dataFolder(), tmp / "data/skarrow");
  EXPECT_TRUE(fs::is_directory(tmp / "data/skarrow"));
  EXPECT_EQ(Settings::Current().file(), tmp / "game/assets/settings.json");
  EXPECT_EQ(Settings::Current().GetString(Settings::kStoreUrl).value(), "https://skarrow.invalid/s");
}

TEST_F(AppSetupTest, SettingsComeFromTheFlagThenTheEnvironmentThenTheAssets) {
  // Writes a complete settings file that differs in its version alone, so the version read back
  // tells which file was used.
  auto withVersion = [&](const char* name, const char* version) {
    auto json = CompleteSettings();
    json["version"] = version;
    WriteFile(tmp / name, json.dump());
    return (tmp / name).string();
  };
  const std::string fromFlag = withVersion("flag.json", "3.0.0");
  const std::string fromEnv = withVersion("env.json", "2.0.0");

  auto o = Options();
  ASSERT_EQ(AppSetup::Configure(o), std::nullopt);
  EXPECT_EQ(Application::version(), "9.8.7");
  {
    ScopedEnv env("SKARROW_SETTINGS", fromEnv);
    ASSERT_EQ(AppSetup::Configure(o), std::nullopt);
    EXPECT_EQ(Application::version(), "2.0.0");
    // The variable is still set at this point, so the flag has to win over it and not merely fill
    // a gap.
    o.settingsFile = fromFlag;
    ASSERT_EQ(AppSetup::Configure(o), std::nullopt);
    EXPECT_EQ(Application::version(), "3.0.0");
  }
}

TEST_F(AppSetupTest, AnyProblemIsReportedAndChangesNothing) {
  WriteFile(tmp / "broken.json", "{\"version\": ");
  auto incomplete = CompleteSettings();
  // The file stays valid JSON and loads; it is the check for required keys that has to reject it.
  incomplete.erase("privacy_url");
  WriteFile(tmp / "incomplete.json", incomplete.dump());
  WriteFile(tmp / "a-file", "x");

  struct Case {
    const char* name;
    AppSetup::Options options;
    std::string mentions;
  };
  // Starts from options that work and changes one thing, so a failure can be put down to that
  // change.
  auto with = [&](auto change) {
    auto o = Options();
    change(o);
    return o;
  };
  // The blocked data folder is the telling case: environment, settings and assets are all good
  // there, yet none of them may be stored. Configure therefore has to finish everything that can
  // fail before it writes its first value.
  const Case cases[] = {
      {"unknown environment", with([](auto& o) { o.environment = "staging"; }), "staging"},
      {"missing settings file", with([&](auto& o) { o.settingsFile = (tmp / "absent.json").string(); }),
       (tmp / "absent.json").string()},
      {"bad JSON", with([&](auto& o) { o.settingsFile = (tmp / "broken.json").string(); }), "not valid JSON"},
      {"missing key", with([&](auto& o) { o.settingsFile = (tmp / "incomplete.json").string(); }),
       "key \"privacy_url\" is missing"},
      {"assets flag wrong", with([&](auto& o) { o.assetsDir = (tmp / "nope").string(); }), "--assets"},
      {"no assets anywhere", with([&](auto& o) { o.executableFolder = tmp / "elsewhere"; }), "--assets"},
      {"data folder blocked", with([&](auto& o) { o.dataDir = (tmp / "a-file/skarrow").string(); }),
       (tmp / "a-file/skarrow").string()},
  };
  for (const Case& c : cases) {
    const auto error = AppSetup::Configure(c.options);
    ASSERT_TRUE(error.has_value()) << c.name;
    EXPECT_NE(error->find(c.mentions), std::string::npos) << c.name << ": " << *error;
    // Checked after each case, because the state is not reset between them and a leak would
    // otherwise be blamed on a later one.
    ExpectUnchanged();
  }
}

TEST_F(AppSetupTest, TheDataFolderCanBeLeftUnmade) {
  auto o = Options();
  o.createDataFolder = false;
  ASSERT_EQ(AppSetup::Configure(o), std::nullopt);
  EXPECT_EQ(Application::dataFolder(), tmp / "data/skarrow");
  // Looks at the parent, so that a half-made path would be noticed too.
  EXPECT_FALSE(fs::exists(tmp / "data"));
}

TEST_F(AppSetupTest, TheDataFolderFollowsXdgDataHomeWithoutAFlag) {
  // The folder does not exist yet, so Configure has to create it as well as the game's own folder
  // inside it.
  ScopedEnv xdg("XDG_DATA_HOME", (tmp / "xdg").string());
  auto o = Options();
  o.dataDir.reset();
  ASSERT_EQ(AppSetup::Configure(o), std::nullopt);
  EXPECT_EQ(Application::dataFolder(), tmp / "xdg/skarrow");
  EXPECT_TRUE(fs::is_directory(tmp / "xdg/skarrow"));
}

}  // namespace
