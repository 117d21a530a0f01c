/*
 * Checks how the data controller reports saves that the preference store refuses. A store with a
 * switchable failure is made current, and a controller is wired to it with a callback that writes
 * down each report. The tests then save, directly or by pausing the app, and compare the failure
 * count, the last error and the reports heard.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/data_controller.hpp"
#include "data/secure_preference_data_module.hpp"
#include "data/support/data_fixture.hpp"
#include "framework/utils/json_text_module.hpp"
#include "platform/core/engine.hpp"

using Tarsk::DataController;
using Tarsk::PlayerSecret;
using Tarsk::Pool;

namespace {

// A store whose disk is full until told otherwise.
class FullDiskStore : public engine::MemoryPreferenceStore {
 public:
  bool full = true;
  bool Save() override { return !full; }
  std::string lastSaveError() const override { return full ? "database or disk is full" : ""; }
};

class SaveFailureTest : public test::DataTest {
 protected:
  // The store, config, data module and callback are all in place before BehaviourAwake is called
  // by hand, so the controller starts up with the failing store already current.
  SaveFailureTest() {
    disk = std::make_shared<FullDiskStore>();
    engine::PreferenceStore::SetCurrent(disk);
    auto* c = engine.scene().CreateGameObject("DataController")->AddComponent<DataController>();
    c->m_GameConfig = std::make_shared<Tarsk::GameConfig>();
    c->m_DataSecure =
        std::make_shared<Tarsk::SecurePreferenceDataModule>(std::make_shared<Tarsk::JsonTextModule>());
    // The callback captures the fixture and appends to its list, so it must not be called after
    // the fixture is gone.
    c->onSaveResult = [this](bool saved, const std::string& why) {
      heard.push_back((saved ? "saved" : "failed: ") + why);
    };
    c->BehaviourAwake();
    controller = c;
  }

  engine::Engine engine;
  std::shared_ptr<FullDiskStore> disk;
  DataController* controller = nullptr;
  std::vector<std::string> heard;
};

TEST_F(SaveFailureTest, EveryFailedSaveIsCountedWithItsReasonAndTheNextSaveTriesAgain) {
  EXPECT_FALSE(controller->SaveData());
  // Pausing the app is a save point as well, so this is the second failed save.
  controller->BehaviourPauseApp(true);
  EXPECT_EQ(controller->saveFailures(), 2);
  EXPECT_EQ(controller->lastSaveError(), "database or disk is full");
  EXPECT_TRUE(engine::Log::RecentContains("Could not store preference value"));

  disk->full = false;
  Pool::Get<PlayerSecret>()->levelGame = 9;
  EXPECT_TRUE(controller->SaveData()) << "the record is written again at the next save point";
  EXPECT_EQ(controller->saveFailures(), 2) << "failures stay counted";
  EXPECT_TRUE(controller->lastSaveError().empty());
  EXPECT_EQ(heard, (std::vector<std::string>{"failed: database or disk is full",
                                             "failed: database or disk is full", "saved"}))
      << "told of each failure and of the first save that worked again";
  EXPECT_TRUE(controller->SaveData());
  // Success is reported only when it follows a failure, so the list stays at three entries.
  EXPECT_EQ(heard.size(), 3u) << "a save that works after one that worked says nothing";
}

TEST_F(SaveFailureTest, ADebugResetIsNotAFailure) {
  // The disk is still full here, yet the save returns true and no failure is counted.
  Pool::Get<Tarsk::Game>()->isDebugReset = true;
  EXPECT_TRUE(controller->SaveData());
  EXPECT_EQ(controller->saveFailures(), 0);
  EXPECT_TRUE(heard.empty());
}

}  // namespace
