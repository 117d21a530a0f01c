/*
 * Checks how the text of the download button follows a press, with the network reported as
 * reachable or not. The fixture builds an engine with a routine scheduler and starts the
 * controller by hand, without waiting for a tick. An offline press finishes inside the call, while
 * an online press starts a routine that needs engine ticks to end.
 */
#include "data/design_data_controller.hpp"

#include <gtest/gtest.h>

#include "config_test_support.hpp"
#include "platform/core/engine.hpp"
#include "platform/routine/routine_scheduler.hpp"

namespace Tarsk {
namespace {

class DesignDataControllerTest : public config_test::PoolTest {
 protected:
  DesignDataControllerTest() {
    engine::GameObject* go = engine.scene().CreateGameObject("DesignData");
    controller = go->AddComponent<DesignDataController>();
    controller->BehaviourStart();
  }
  engine::Engine engine;
  // Initialized after engine, whose AddSystem it calls, and before the constructor body adds the
  // controller, so the order of these members matters.
  engine::RoutineScheduler& routines = engine.AddSystem<engine::RoutineScheduler>();
  DesignDataController* controller = nullptr;
};

TEST_F(DesignDataControllerTest, TheButtonIsPutUpAtStart) {
  EXPECT_EQ(controller->buttonText(), "Download DATA");
  controller->LocateController();
  EXPECT_EQ(Controllers::Get<DesignDataController>(), controller);
}

TEST_F(DesignDataControllerTest, WithoutANetworkThePressReportsNoChangeAtOnce) {
  engine::Log::SetFilter(engine::LogType::Log);
  controller->SetNetworkReachable(false);
  controller->OnPressDownloadData();
  EXPECT_EQ(controller->buttonText(), "Download DATA (last change: 0)");
  EXPECT_TRUE(engine::Log::RecentContains("Download DATA (last change: 0)"));
  // The callback cleared itself: loading again reports nothing new.
  controller->LoadData();
  EXPECT_EQ(controller->buttonText(), "Download DATA (last change: 0)");
}

TEST_F(DesignDataControllerTest, WithANetworkTheDownloadEndsWithoutReporting) {
  controller->SetNetworkReachable(true);
  controller->OnPressDownloadData();
  EXPECT_EQ(controller->buttonText(), "Download DATA (Downloading ....)");
  EXPECT_EQ(routines.runningCount(), 1);
  // Three ticks are more than the one frame the routine needs. The unchanged text afterwards shows
  // that its end did not run the callback, which is why the offline load below can still use it.
  for (int i = 0; i < 3; ++i) engine.Tick(1.0f / 60.0f);
  EXPECT_EQ(routines.runningCount(), 0) << "the routine is over after a frame";
  EXPECT_EQ(controller->buttonText(), "Download DATA (Downloading ....)");
  // A later offline load still finds the callback of that press.
  controller->SetNetworkReachable(false);
  controller->LoadData();
  EXPECT_EQ(controller->buttonText(), "Download DATA (last change: 0)");
}

}  // namespace
}  // namespace Tarsk
