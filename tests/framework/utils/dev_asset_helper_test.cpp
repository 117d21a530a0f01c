/*
 * Checks how an edited asset is saved to disk: refused outside development, replacing the old file
 * in development, and reported when the file system gets in the way. Each test works in its own
 * temporary folder, so it can inspect both the result and what else was left there.
 */
#include "framework/utils/dev_asset_helper.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/log/log.hpp"

namespace Tarsk {
namespace {

namespace fs = std::filesystem;

struct TuningAsset {
  float tweenScale = 1.f;
  std::vector<int> bossLevels = {5, 15};
  template <class V>
  void Visit(V& v) {
    v.Field("tweenScale", tweenScale);
    v.Field("bossLevels", bossLevels);
  }
};

class DevAssetHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Dir = fs::temp_directory_path() /
            ("dev_asset_helper_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Removes what an interrupted earlier run may have left, since one test counts the folder's
    // entries.
    fs::remove_all(m_Dir);
    fs::create_directories(m_Dir);
    engine::Log::SetConsoleEcho(false);
    engine::Log::ClearRecent();
  }
  void TearDown() override { fs::remove_all(m_Dir); }

  static std::string Read(const fs::path& file) {
    // Binary mode keeps line endings untranslated, so the text compared is exactly what is on
    // disk.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path m_Dir;
};

TEST_F(DevAssetHelperTest, OnADeviceNothingIsWritten) {
  fs::path file = m_Dir / "design.json";
  EXPECT_FALSE(DevAssetHelper::SetDirtyAndSave(false, file, TuningAsset{}));
  EXPECT_FALSE(DevAssetHelper::SetDirtyAndSave(false, file, std::string_view("{}")));
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(DevAssetHelperTest, InDevelopmentTheAssetReplacesItsFile) {
  fs::path file = m_Dir / "design.json";
  {
    // The inner scope closes the stream before the save. This old text is longer than the new one,
    // so writing over it without truncating would leave a tail behind.
    std::ofstream old(file);
    old << "{\"tweenScale\":1.0,\"bossLevels\":[5,15,25,35,45,55,65,75,85,95]}";
  }
  TuningAsset edited;
  edited.tweenScale = 0.8f;
  ASSERT_TRUE(DevAssetHelper::SetDirtyAndSave(true, file, edited));
  // The float 0.8f must come out as the short 0.8, not as the longer digits it has when widened to
  // double.
  EXPECT_EQ(Read(file), R"({"tweenScale":0.8,"bossLevels":[5,15]})");
  EXPECT_EQ(std::distance(fs::directory_iterator(m_Dir), fs::directory_iterator()), 1);  // nothing left over
}

TEST_F(DevAssetHelperTest, AFileThatCannotBeWrittenIsReported) {
  // The parent folder does not exist, so the save fails at writing; the second half gets past that
  // and fails at replacing.
  fs::path file = m_Dir / "missing-folder" / "design.json";
  EXPECT_FALSE(DevAssetHelper::SetDirtyAndSave(true, file, TuningAsset{}));
  EXPECT_TRUE(engine::Log::RecentContains("DevAssetHelper: could not write"));

  fs::path folderInTheWay = m_Dir / "taken";
  // A folder with content stands where the file should go. It must survive, and the partial
  // ".saving" file must be gone.
  fs::create_directories(folderInTheWay / "inside");
  EXPECT_FALSE(DevAssetHelper::SetDirtyAndSave(true, folderInTheWay, std::string_view("{}")));
  EXPECT_TRUE(engine::Log::RecentContains("DevAssetHelper: could not replace"));
  EXPECT_FALSE(fs::exists(m_Dir / "taken.saving"));
  EXPECT_TRUE(fs::is_directory(folderInTheWay / "inside"));
}

}  // namespace
}  // namespace Tarsk
