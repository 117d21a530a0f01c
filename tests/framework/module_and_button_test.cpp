/*
 * Checks how the module controller sets itself up and how a common button comes to raise an event.
 * The controller tests first install an in-memory preference store and a finder, then add the
 * controller component and look at what it left behind: the instance, the located console, the log
 * filter and the frame rate. The button test builds a probe under the event root and reads the
 * shared call record to see which presses got through.
 */
#include <gtest/gtest.h>

#include "framework/common_button.hpp"
#include "framework/module_controller.hpp"
#include "framework/support/framework_fixture.hpp"
#include "platform/app/application.hpp"
#include "platform/store/memory_preference_store.hpp"
#include "platform/store/preference_store.hpp"

using namespace test;
using TarskModules::ModuleController;

namespace {

class ConsoleStandIn : public engine::Behaviour {
  ENGINE_COMPONENT(ConsoleStandIn)
};

class ModuleControllerTest : public FrameworkTest {
 protected:
  // Runs after the base constructor, whose static reset would otherwise come on top of what is
  // installed here.
  ModuleControllerTest() {
    engine::PreferenceStore::SetCurrent(std::make_shared<engine::MemoryPreferenceStore>());
    ModuleController::SetFinders(
        [](engine::GameObject& root) -> engine::Behaviour* {
          // The true argument includes inactive children, which lets a switched-off console be
          // found.
          return root.GetComponentInChildren<ConsoleStandIn>(true);
        },
        nullptr);
  }
  // The store, finders and environment are process-wide, so they are put back here; the log switch
  // test leaves the environment at Device.
  ~ModuleControllerTest() override {
    ModuleController::SetFinders(nullptr, nullptr);
    engine::PreferenceStore::SetCurrent(nullptr);
    engine::Application::set_environment(engine::Environment::Development);
  }
};

TEST_F(ModuleControllerTest, ASecondModuleControllerIsDestroyedSilently) {
  auto* first = scene.CreateGameObject("modules");
  auto* console = scene.CreateGameObject("console", first->transform());
  // Switched off before the controller is added, so the lookup has to succeed on an inactive
  // object.
  console->SetActive(false);
  console->AddComponent<ConsoleStandIn>();
  first->AddComponent<ModuleController>();
  EXPECT_EQ(ModuleController::instance(), first->GetComponent<ModuleController>());
  EXPECT_EQ(ModuleController::cheatCode(), console->GetComponent<ConsoleStandIn>()) << "found while inactive";
  EXPECT_TRUE(scene.IsKeptOnLoad(first));

  // The Ref turns false once its object is destroyed, where a raw pointer would be left dangling.
  engine::Ref<engine::GameObject> second(scene.CreateGameObject("modules2"));
  second->AddComponent<ModuleController>();
  Frame();
  EXPECT_FALSE(second);
  EXPECT_EQ(ModuleController::instance(), first->GetComponent<ModuleController>());
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
}

TEST_F(ModuleControllerTest, TheStoredLogSwitchOpensTheFilterOnADevice) {
  struct Case {
    bool stored;
    int value;
    engine::LogType expected;
  };
  const Case cases[] = {{false, 0, engine::LogType::Warning},
                        {true, 0, engine::LogType::Warning},
                        {true, 1, engine::LogType::Log}};
  for (const Case& c : cases) {
    // Forgets the controller of the previous pass; otherwise the next one would count as a second
    // instance and be destroyed.
    ModuleController::ResetStatics();
    engine::Application::set_environment(engine::Environment::Device);
    engine::PreferenceStore::Current().DeleteAll();
    if (c.stored) engine::PreferenceStore::Current().SetInt(ModuleController::LOG_ENABLED_KEY, c.value);
    // Error is not an expected result in the table, so a match shows that the controller itself
    // changed the filter.
    engine::Log::SetFilter(engine::LogType::Error);
    scene.CreateGameObject("modules")->AddComponent<ModuleController>();
    EXPECT_EQ(engine::Log::Filter(), c.expected) << "stored " << c.stored << " value " << c.value;
  }
  EXPECT_EQ(ModuleController::LOG_ENABLED_KEY, "engineLogger.logEnabled");
}

class CommonButtonTest : public FrameworkTest {};

TEST_F(CommonButtonTest, RaisesItsEventOnlyOnceSetEventNamedIt) {
  ProbeController* p = nullptr;
  Tarsk::CommonButton* common = nullptr;
  engine::Button* button = nullptr;
  Build([&] {
    p = Probe("p", Root()->transform());
    auto* go = scene.CreateGameObject("button");
    button = go->AddComponent<engine::Button>();
    common = go->AddComponent<Tarsk::CommonButton>();
  });
  int oldHandler = 0;
  button->AddListener([&] { ++oldHandler; });
  // Drops whatever the probe recorded while the tree was built, so the next check sees the press
  // alone.
  Calls().clear();
  button->Press();
  EXPECT_TRUE(Calls().empty()) << "raises nothing until SetEvent";
  EXPECT_EQ(oldHandler, 1);

  // Naming the event replaces the button's listeners: the old counter stays at 1 and one listener
  // remains.
  common->SetEvent(Tarsk::EventList::GamePlay::START_NEW_TURN);
  button->Press();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"p:GamePlay.START_NEW_TURN"}));
  EXPECT_EQ(oldHandler, 1) << "earlier handlers were removed";
  EXPECT_EQ(button->listenerCount(), 1);
  button->set_interactable(false);
  EXPECT_FALSE(button->Press());
  EXPECT_EQ(Calls().size(), 1u);
}

}  // namespace
