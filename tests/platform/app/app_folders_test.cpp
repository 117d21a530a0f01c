/*
 * Checks how the data, assets and executable folders are found, using real temporary folders and
 * environment variables. The two resolvers take their candidates in order of rank and return
 * either a path or an error text that tells the user which flag to pass. EnsureFolder and
 * EnsureDataFolder work the other way round: they return an error text on failure and nullopt on
 * success. The data folder is resolved without being created, while the assets folder has to exist
 * already.
 */
#include "platform/app/app_folders.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>  // program_invocation_name
#include <filesystem>

#include "app_test_support.hpp"
#include "platform/app/application.hpp"

using app_test::ScopedEnv;
using app_test::TempFolder;
using app_test::WriteFile;
using engine::AppFolders;
namespace fs = std::filesystem;

namespace {

TEST(DataFolder, FlagThenXdgDataHomeThenHome) {
  // Nullopt and an empty text are different inputs: for the variables, unset and set to nothing;
  // for the flag, not given and given without a value.
  struct Case {
    const char* name;
    std::optional<std::string> flag;
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::string expected;  // empty: an error is expected
  };
  // An unusable XDG_DATA_HOME is passed over in favour of HOME, since the XDG rules say to ignore
  // relative paths. A flag gets no such leniency: an empty one is an error even though both
  // variables would do.
  const Case cases[] = {
      {"flag wins over both", "/srv/game-data", "/xdg", "/home/ann", "/srv/game-data"},
      {"flag is normalised", "/srv/./a/../game-data", std::nullopt, "/home/ann", "/srv/game-data"},
      {"xdg wins over home", std::nullopt, "/xdg", "/home/ann", "/xdg/skarrow"},
      {"empty xdg is ignored", std::nullopt, "", "/home/ann", "/home/ann/.local/share/skarrow"},
      {"relative xdg is ignored", std::nullopt, "rel/xdg", "/home/ann", "/home/ann/.local/share/skarrow"},
      {"home alone", std::nullopt, std::nullopt, "/home/ann", "/home/ann/.local/share/skarrow"},
      {"nothing to go on", std::nullopt, std::nullopt, std::nullopt, ""},
      {"relative home is no help", std::nullopt, std::nullopt, "ann", ""},
      {"empty flag", "", "/xdg", "/home/ann", ""},
  };
  for (const Case& c : cases) {
    // Both variables are set or unset for each case, so the values of the person running the tests
    // cannot leak in. They have to be in place before the resolver reads them, and are put back at
    // the end of the iteration.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    const auto got = AppFolders::ResolveDataFolder(c.flag);
    if (c.expected.empty()) {
      ASSERT_FALSE(got.ok()) << c.name;
      EXPECT_NE(got.error().find("--data-dir"), std::string::npos) << c.name << ": " << got.error();
    } else {
      ASSERT_TRUE(got.ok()) << c.name << ": " << got.error();
      EXPECT_EQ(got->string(), c.expected) << c.name;
    }
  }
}

TEST(DataFolder, RelativeFlagIsTakenFromTheWorkingFolder) {
  const auto got = AppFolders::ResolveDataFolder(std::string("some/data"));
  ASSERT_TRUE(got.ok());
  EXPECT_TRUE(got->is_absolute());
  // The path is made absolute at once, so a later change of working folder cannot redirect it.
  EXPECT_EQ(*got, (fs::current_path() / "some/data").lexically_normal());
}

TEST(EnsureFolder, CreatesMissingParentsAndAcceptsAnExistingFolder) {
  TempFolder tmp;
  const fs::path deep = tmp / "a/b/c/skarrow";
  EXPECT_EQ(AppFolders::EnsureFolder(deep, "data folder"), std::nullopt);
  EXPECT_TRUE(fs::is_directory(deep));
  // A second call on the same folder must succeed as well, because every start after the first
  // finds it there.
  EXPECT_EQ(AppFolders::EnsureFolder(deep, "data folder"), std::nullopt);
}

TEST(EnsureFolder, ExplainsWhyAFolderCannotBeMade) {
  TempFolder tmp;
  WriteFile(tmp / "plain-file", "x");
  struct Case {
    fs::path folder;
    const char* reason;
  };
  // The first path exists as a file. The second needs that file as its parent, so creating it
  // fails in the file system.
  const Case cases[] = {
      {tmp / "plain-file", "is not a folder"},
      {tmp / "plain-file/sub", "cannot create"},
  };
  for (const Case& c : cases) {
    const auto error = AppFolders::EnsureFolder(c.folder, "data folder");
    ASSERT_TRUE(error.has_value()) << c.folder;
    EXPECT_NE(error->find(c.folder.string()), std::string::npos) << *error;
    EXPECT_NE(error->find("data folder"), std::string::npos) << *error;
    EXPECT_NE(error->find(c.reason), std::string::npos) << *error;
  }
}

TEST(EnsureFolder, RefusesAFolderItCannotWriteTo) {
  // Permission bits do not stop root, so the folder would count as writable and the test would
  // fail for no reason.
  if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  TempFolder tmp;
  const fs::path locked = tmp / "locked";
  fs::create_directories(locked);
  // Read and execute without write: the folder can be entered and listed, but no file can be made
  // in it. TempFolder gives the permissions back when it cleans up.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  const auto error = AppFolders::EnsureFolder(locked, "data folder");
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("not writable"), std::string::npos) << *error;
}

TEST(ApplicationDataFolder, IsMadeOnDemand) {
  // The data folder is static state that outlives this test, so it is saved here and restored at
  // the end.
  const fs::path saved = engine::Application::dataFolder();
  TempFolder tmp;
  engine::Application::set_dataFolder({});
  EXPECT_TRUE(engine::Application::EnsureDataFolder().has_value());
  engine::Application::set_dataFolder(tmp / "made/later");
  // Setting the path must not touch the disk; the folder appears with the EnsureDataFolder call
  // below.
  EXPECT_FALSE(fs::exists(tmp / "made/later"));
  EXPECT_EQ(engine::Application::EnsureDataFolder(), std::nullopt);
  EXPECT_TRUE(fs::is_directory(tmp / "made/later"));
  engine::Application::set_dataFolder(saved);
}

class AssetsFolder : public ::testing::Test {
 protected:
  // <tmp>/dist/bin holds the executable; assets may sit at three depths around it.
  void SetUp() override { fs::create_directories(exe()); }
  fs::path exe() const { return tmp / "dist/bin"; }
  // The settings.json is what the search looks for; its content is not examined here, so an empty
  // object will do.
  void MakeAssets(const fs::path& folder) { WriteFile(folder / "settings.json", "{}"); }
  TempFolder tmp;
};

TEST_F(AssetsFolder, AGivenFolderIsUsedAsItIs) {
  // This folder has no settings.json, while the one beside the executable does. A folder named by
  // the flag still wins and is not held to that requirement.
  fs::create_directories(tmp / "mine");
  MakeAssets(exe() / "assets");
  const auto got = AppFolders::ResolveAssetsFolder((tmp / "mine").string(), exe(), {});
  ASSERT_TRUE(got.ok()) << got.error();
  EXPECT_EQ(*got, tmp / "mine");
}

TEST_F(AssetsFolder, AGivenFolderMustExistAndBeAFolder) {
  WriteFile(tmp / "a-file", "x");
  MakeAssets(exe() / "assets");  // never a silent fallback when the flag is wrong
  for (const fs::path& bad : {tmp / "missing", tmp / "a-file"}) {
    const auto got = AppFolders::ResolveAssetsFolder(bad.string(), exe(), {});
    ASSERT_FALSE(got.ok()) << bad;
    EXPECT_NE(got.error().find("--assets"), std::string::npos) << got.error();
    EXPECT_NE(got.error().find(bad.string()), std::string::npos) << got.error();
  }
  // An empty text is a flag given with a bad value, not a missing flag, so it must not start the
  // search.
  EXPECT_FALSE(AppFolders::ResolveAssetsFolder(std::string(), exe(), {}).ok());
}

TEST_F(AssetsFolder, SearchesBesideTheExecutableNearestFirstThenTheFallback) {
  const fs::path here = exe() / "assets", up1 = tmp / "dist/assets", up2 = tmp / "assets",
                 fallback = tmp / "source/assets";
  MakeAssets(fallback);
  // The search runs afresh on each call. Folders are added below from the farthest to the nearest
  // and none is removed, so each new one has to outrank those already there.
  auto find = [&] { return AppFolders::ResolveAssetsFolder(std::nullopt, exe(), fallback); };

  EXPECT_EQ(*find(), fallback);
  MakeAssets(up2);
  EXPECT_EQ(*find(), up2);
  MakeAssets(up1);
  EXPECT_EQ(*find(), up1);
  MakeAssets(here);
  EXPECT_EQ(*find(), here);
}

TEST_F(AssetsFolder, AnAssetsFolderWithoutSettingsIsNotTheGamesAssets) {
  // The nearest candidate exists but is empty. The search has to go past it to the one two levels
  // up instead of stopping at the first folder of the right name.
  fs::create_directories(exe() / "assets");
  MakeAssets(tmp / "assets");
  const auto got = AppFolders::ResolveAssetsFolder(std::nullopt, exe(), {});
  ASSERT_TRUE(got.ok()) << got.error();
  EXPECT_EQ(*got, tmp / "assets");
}

TEST_F(AssetsFolder, NothingFoundSaysWhereItLookedAndHowToSayWhere) {
  const auto got = AppFolders::ResolveAssetsFolder(std::nullopt, exe(), tmp / "nowhere");
  ASSERT_FALSE(got.ok());
  // The error lists the fallback along with the three places around the executable, nearest first.
  for (const fs::path& place : {exe() / "assets", tmp / "dist/assets", tmp / "assets", tmp / "nowhere"})
    EXPECT_NE(got.error().find(place.string()), std::string::npos) << got.error();
  EXPECT_NE(got.error().find("--assets"), std::string::npos);
}

TEST(ExecutableFolder, IsTheFolderOfThisTestProgram) {
  const fs::path folder = AppFolders::ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(fs::is_directory(folder));
  // argv[0] as the shell passed it, whatever the program is called.
  EXPECT_TRUE(fs::exists(folder / fs::path(program_invocation_name).filename())) << folder;
}

}  // namespace
