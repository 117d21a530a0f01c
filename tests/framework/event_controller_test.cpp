/*
 * Checks how EventController finds the controllers below a scene's root, runs their start-up and
 * frame calls, and broadcasts events to them. The tests mostly build a small scene, place
 * recording probes under the root, step frames and raise events. The listeners write what they
 * receive to one shared list, and its order is what many of the tests compare. That list only
 * grows, so a test that compares all of it after start-up clears it first. The last test stands
 * apart and checks the catalogue of event names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/event_list.hpp"
#include "framework/support/framework_fixture.hpp"

using namespace test;
using engine::Log;
using Tarsk::EventController;
using Tarsk::EventList;

namespace {

// Settles consent only when the test says so.
class FakeConsent : public engine::Behaviour, public Tarsk::IConsentGate {
  ENGINE_COMPONENT(FakeConsent)
 public:
  // Holds the callback instead of calling it, which keeps the start-up suspended until a test runs
  // it. Being non-empty also shows that the gate was asked.
  std::function<void()> pending;
  void StartGetConsent(std::function<void()> onDone) override { pending = std::move(onDone); }
};

class EventControllerTest : public FrameworkTest {};

// Keeps BaseController's activity: its object's active flag.
class PlainListener : public Tarsk::BaseController, public Tarsk::IController, public Tarsk::IEventListener {
  ENGINE_COMPONENT(PlainListener)
 public:
  void LocateController() override {}
  void OnEventRaise(std::string_view e, const Tarsk::EventParam&) override {
    // Written in the same "label:event" form as the probes' entries, so both kinds of listener can
    // be compared in one list.
    Calls().push_back("plain:" + std::string(e));
  }
};

// Listens only while its gate is open, whatever its object's flag says.
class GatedListener : public ProbeController {
  ENGINE_COMPONENT(GatedListener)
 public:
  bool open = true;
  bool IsActive() override { return open; }
};

TEST_F(EventControllerTest, StartUpRunsAwakeThenStartThenFrameCallsInSceneOrder) {
  Build([&] {
    auto* root = Root();
    Probe("a", root->transform());
    Probe("b", root->transform());
  });
  // The Awake calls come while the scene is built, before any frame; Start waits for the first
  // one.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Awake", "b.Awake"}));
  Calls().clear();
  Frame(0.02f);
  // The order goes by phase and not by controller: b has started before a gets its first
  // FixedUpdate. The frame of 0.02 s holds one fixed step.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate",
                                               "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
  EXPECT_TRUE(Log::RecentContains("EventController Awake"));
  EXPECT_TRUE(Log::RecentContains("EventController Start"));
  EXPECT_FALSE(EventController::IsCheckInstance()) << "cleared on the first frame";
  EXPECT_EQ(Tarsk::Controllers::Get<EventController>(), eventController);
}

TEST_F(EventControllerTest, OnlyTwoLevelsBelowTheRootAreFound) {
  // Filled in by the lambda through its reference capture, so they can be used once Build has
  // returned.
  ProbeController *child, *grandChild, *tooDeep;
  Build([&] {
    auto* root = Root();
    child = Probe("child", root->transform());
    grandChild = Probe("grandChild", child->transform());
    tooDeep = Probe("tooDeep", grandChild->transform());
  });
  EXPECT_TRUE(child->located);
  EXPECT_TRUE(grandChild->located);
  EXPECT_FALSE(tooDeep->located);
  EventController::RaiseEvent(EventList::GamePlay::NEW_GAME);
  EXPECT_EQ(CountOf("tooDeep:GamePlay.NEW_GAME"), 0);
  EXPECT_EQ(CountOf("grandChild:GamePlay.NEW_GAME"), 1);
  // The child and the grandchild; the third level was never registered, so it is not merely
  // skipped at delivery.
  EXPECT_EQ(eventController->listenerCount(), 2u);
}

TEST_F(EventControllerTest, AControllerInactiveAtStartUpIsLeftOutForTheWholeScene) {
  ProbeController* sleeper;
  Build([&] {
    auto* root = Root();
    Probe("awake", root->transform());
    sleeper = Probe("sleeper", root->transform(), false);
  });
  // Switching the object on afterwards does not help, since the search for controllers ran at
  // start-up and is not repeated.
  sleeper->gameObject()->SetActive(true);
  Frame();
  EventController::RaiseEvent(EventList::GamePlay::GAMEOVER);
  // rfind with position 0 looks only at the beginning, so this says that no entry starts with
  // "sleeper".
  for (const auto& c : Calls()) EXPECT_EQ(c.rfind("sleeper", 0), std::string::npos) << c;
  EXPECT_FALSE(sleeper->located);
}

TEST_F(EventControllerTest, AControllerSwitchedOffLaterIsSkippedUntilSwitchedOnAgain) {
  ProbeController* p;
  // Active at start-up and so registered, unlike the sleeper above. From then on its activity is
  // asked at each call, which lets it drop out and come back.
  Build([&] { p = Probe("p", Root()->transform()); });
  Frame();
  p->gameObject()->SetActive(false);
  Calls().clear();
  Frame();
  EventController::RaiseEvent(EventList::GamePlay::NEW_GAME);
  EXPECT_TRUE(Calls().empty());
  p->gameObject()->SetActive(true);
  Frame();
  EventController::RaiseEvent(EventList::GamePlay::NEW_GAME);
  EXPECT_EQ(CountOf("p.Update"), 1);
  EXPECT_EQ(CountOf("p:GamePlay.NEW_GAME"), 1);
}

TEST_F(EventControllerTest, AnEventRaisedInsideAHandlerReachesEveryoneFirst) {
  Build([&] {
    auto* root = Root();
    Probe("first", root->transform());
    auto* mid = Probe("mid", root->transform());
    // mid answers one event by raising a different one. Raising the same one would call its
    // handler again without end.
    mid->onEvent = std::string(EventList::GamePlay::ALLY_SHIP_SHOOT);
    mid->raiseInside = std::string(EventList::GamePlay::CAMERA_ENEMY_SHIP);
    Probe("last", root->transform());
  });
  Calls().clear();
  EventController::RaiseEvent(EventList::GamePlay::ALLY_SHIP_SHOOT);
  // Delivery is nested, not queued: the inner event runs through all three listeners, mid
  // included, before the outer one goes on. So `last` hears CAMERA_ENEMY_SHIP before the
  // ALLY_SHIP_SHOOT that caused it.
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{"first:GamePlay.ALLY_SHIP_SHOOT", "mid:GamePlay.ALLY_SHIP_SHOOT",
                                      "first:GamePlay.CAMERA_ENEMY_SHIP", "mid:GamePlay.CAMERA_ENEMY_SHIP",
                                      "last:GamePlay.CAMERA_ENEMY_SHIP", "last:GamePlay.ALLY_SHIP_SHOOT"}));
}

TEST_F(EventControllerTest, AFailingListenerEndsOnlyThatBroadcast) {
  ProbeController* bad;
  Build([&] {
    auto* root = Root();
    // Placed ahead of `after`, so its exception comes while `after` is still waiting. The
    // broadcast catches and logs it, and RaiseEvent returns normally.
    bad = Probe("bad", root->transform());
    bad->throwOnEvent = true;
    Probe("after", root->transform());
  });
  EventController::RaiseEvent(EventList::GamePlay::NEW_GAME);
  EXPECT_EQ(CountOf("after:GamePlay.NEW_GAME"), 0);
  EXPECT_TRUE(Log::RecentContains("listener failed"));
  // The next broadcast starts afresh: the failure has not removed `after` from the listeners.
  bad->throwOnEvent = false;
  EventController::RaiseEvent(EventList::GamePlay::GAMEOVER);
  EXPECT_EQ(CountOf("after:GamePlay.GAMEOVER"), 1);
}

TEST_F(EventControllerTest, TheDebugEchoSkipsOnlyTheOneSecondTick) {
  Build([&] { Root(); });
  // The echo is written as plain log lines, so the filter is set to that type before they are
  // looked for.
  engine::Log::SetFilter(engine::LogType::Log);
  EventController::SetDebugShowEventRaise(true);
  for (auto name : EventList::Service::All) EventController::RaiseEvent(name);
  for (auto name : EventList::GamePlay::All) EventController::RaiseEvent(name);
  // The expected value is worked out for each name: true for all the service events except the
  // tick.
  for (auto name : EventList::Service::All)
    EXPECT_EQ(Log::RecentContains("RaiseEventLocal: " + std::string(name)),
              name != EventList::Service::COUNT_ONE_SEC)
        << name;
  EXPECT_TRUE(Log::RecentContains("RaiseEventLocal: GamePlay.NEW_GAME"));
  // The NEW_GAME echo from the loop above would otherwise still be found.
  Log::ClearRecent();
  EventController::SetDebugShowEventRaise(false);
  EventController::RaiseEvent(EventList::GamePlay::NEW_GAME);
  EXPECT_FALSE(Log::RecentContains("RaiseEventLocal"));
}

TEST_F(EventControllerTest, DelayedEventsWaitInScaledTime) {
  Build([&] { Probe("p", Root()->transform()); });
  Frame(0.1f);
  Calls().clear();
  // At half speed each frame of 0.1 s counts as 0.05 s, so the delay of 1 s takes 20 frames.
  engine::Time::set_timeScale(0.5f);
  EventController::RaiseEventDelay(1.0f, EventList::GamePlay::GAMEOVER);
  for (int i = 0; i < 19; ++i) Frame(0.1f);
  EXPECT_EQ(CountOf("p:GamePlay.GAMEOVER"), 0) << "1.9 s of real time is 0.95 s of game time";
  // The 20th frame brings the sum to 1.0, which float rounding may leave a hair short, so a 21st
  // takes it to 1.05.
  Frame(0.1f);
  Frame(0.1f);
  EXPECT_EQ(CountOf("p:GamePlay.GAMEOVER"), 1);
}

TEST_F(EventControllerTest, ADelayedEventDiesWithItsEventController) {
  Build([&] { Probe("p", Root("first")->transform()); });
  // A second scene's controller receives nothing of the first one's delay.
  EventController::RaiseEventDelay(0.5f, EventList::GamePlay::GAMEOVER);
  scene.Destroy(eventController->gameObject());
  // 2 s in all, four times the delay, so an event that had outlived its controller would have
  // arrived.
  for (int i = 0; i < 20; ++i) Frame(0.1f);
  EXPECT_EQ(CountOf("p:GamePlay.GAMEOVER"), 0);
  EXPECT_EQ(EventController::Instance(), nullptr);
  EventController::RaiseEvent(EventList::GamePlay::NEW_GAME);  // dropped without an instance
  EventController::RaiseEventDelay(0.1f, EventList::GamePlay::NEW_GAME);
}

TEST_F(EventControllerTest, WithAConsentGateNothingStartsUntilConsentIsSettled) {
  FakeConsent* consent;
  Build([&] {
    consent = scene.CreateGameObject("consent")->AddComponent<FakeConsent>();
    Probe("p", Root()->transform());
  });
  ASSERT_TRUE(consent->pending);
  // The controller's whole object is switched off while consent is open, which is why the frames
  // below reach nobody.
  EXPECT_FALSE(eventController->gameObject()->activeSelf());
  EventController::RaiseEvent(EventList::GamePlay::NEW_GAME);  // not yet delivered
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_TRUE(Calls().empty());

  // Settling consent runs Awake inside this call. The list then holds nothing else, so the
  // NEW_GAME raised earlier was dropped and not kept for later. Start follows on the next frame.
  consent->pending();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"p.Awake"}));
  Frame();
  EXPECT_EQ(Calls()[1], "p.Start");
  EXPECT_EQ(CountOf("p.Update"), 1);
}

TEST_F(EventControllerTest, TwoNewEventControllersInOneSceneAreAnError) {
  Build([&] {
    Root("one");
    Root("two");
    Probe("p", eventController->transform());
  });
  EXPECT_TRUE(Log::RecentContains("More than 1 EventController on Scene"));
  // Neither of the two wins: there is no instance, and the probe below one of them is not even
  // woken.
  EXPECT_EQ(EventController::Instance(), nullptr);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(EventControllerTest, AReloadedSceneReplacesTheKeptControllerAndKeepsTheStaticOnes) {
  // A Ref reads null once its object is destroyed, where a raw pointer would dangle. The checks on
  // `kept` and `first` after the reload rest on that.
  engine::Ref<ProbeController> kept;
  int loads = 0;
  // Runs on each load of the scene, and `loads` tells the first from the reload. Only the first
  // creates the `kept` probe, so a second "kept.Awake" must come from the same object.
  scene.RegisterScene(0, [&](engine::Scene& s) {
    ++loads;
    auto* root = Root();
    eventController->m_IsDontDestroy = true;
    if (loads == 1) {
      auto* statics = s.CreateGameObject("statics");
      auto* container = statics->AddComponent<Tarsk::StaticObjectsContainer>();
      container->staticControllersParent = statics->transform();
      kept = Probe("kept", statics->transform());
    } else {
      // The new scene carries its own container again; it must give way to the kept one.
      auto* extra = s.CreateGameObject("statics");
      extra->AddComponent<Tarsk::StaticObjectsContainer>()->staticControllersParent = extra->transform();
    }
    Probe("local", root->transform());
  });
  scene.LoadSceneNow(0);
  Frame();
  engine::Ref<EventController> first(EventController::Instance());
  ASSERT_TRUE(first);
  EXPECT_EQ(CountOf("kept.Awake"), 1);

  scene.LoadScene(0);
  // The reload is not expected to be complete when LoadScene returns, so frames are stepped before
  // the checks.
  Frame();
  Frame();
  EXPECT_EQ(loads, 2);
  EXPECT_FALSE(first) << "the kept controller's object was replaced";
  ASSERT_NE(EventController::Instance(), nullptr);
  EXPECT_TRUE(kept) << "static controllers survive the reload";
  // One call from each controller: the first at the first load, its replacement after the reload.
  EXPECT_EQ(CountOf("kept.Awake"), 2) << "and are dispatched by the new controller";
  std::vector<Tarsk::StaticObjectsContainer*> containers;
  scene.FindObjectsOfType(containers, true);
  EXPECT_EQ(containers.size(), 1u);
  Calls().clear();
  EventController::RaiseEvent(EventList::GamePlay::NEW_GAME);
  // Each is called once, the static controller ahead of the scene's own.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"kept:GamePlay.NEW_GAME", "local:GamePlay.NEW_GAME"}));
}

TEST_F(EventControllerTest, PauseAndQuitAreForwarded) {
  Build([&] { Probe("p", Root()->transform()); });
  Frame();
  Calls().clear();
  engine.SetPaused(true);
  engine.SetPaused(false);
  engine.Quit();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"p.Pause", "p.Resume", "p.Quit"}));
}

TEST_F(EventControllerTest, ADestroyedControllerIsSkippedNotCalled) {
  ProbeController* p;
  Build([&] {
    auto* root = Root();
    Probe("stays", root->transform());
    p = Probe("gone", root->transform());
  });
  scene.Destroy(p->gameObject());
  // A frame passes after Destroy, so the removal is complete before the event goes out.
  Frame();
  Calls().clear();
  EventController::RaiseEvent(EventList::GamePlay::NEW_GAME);
  Frame();
  EXPECT_EQ(CountOf("stays:GamePlay.NEW_GAME"), 1);
  EXPECT_EQ(CountOf("gone:GamePlay.NEW_GAME"), 0);
  // `stays` is a ProbeController too and still alive, but the entry belonged to the destroyed one
  // and does not fall back to it.
  EXPECT_EQ(Tarsk::Controllers::Get<ProbeController>(), nullptr) << "the registry entry reads null too";
}

TEST_F(EventControllerTest, EachListenerIsAskedByItsOwnRuleOfActivity) {
  PlainListener* plain = nullptr;
  GatedListener* gated = nullptr;
  Build([&] {
    auto* root = Root();
    plain = scene.CreateGameObject("plain", root->transform())->AddComponent<PlainListener>();
    gated = scene.CreateGameObject("gated", root->transform())->AddComponent<GatedListener>();
    gated->label = "gated";
  });
  Frame();
  // One round: the three switches and the entries expected. `plain` follows its object's flag
  // alone and `gated` its gate alone, so an open gate is heard even with the object off.
  struct Step {
    bool plainOn, gatedObjectOn, gateOpen;
    std::vector<std::string> heard;
  };
  const std::string e(EventList::GamePlay::NEW_GAME);
  const Step steps[] = {
      {true, true, true, {"plain:" + e, "gated:" + e}},
      {false, true, true, {"gated:" + e}},
      {true, true, false, {"plain:" + e}},
      {true, false, true, {"plain:" + e, "gated:" + e}},  // its own rule ignores the flag
      {false, false, false, {}},
  };
  for (const Step& s : steps) {
    // All three switches are set in each round, so no row depends on the one before it.
    plain->gameObject()->SetActive(s.plainOn);
    gated->gameObject()->SetActive(s.gatedObjectOn);
    gated->open = s.gateOpen;
    Calls().clear();
    EventController::RaiseEvent(EventList::GamePlay::NEW_GAME);
    EXPECT_EQ(Calls(), s.heard);
  }
}

// The catalogue, in its order: each group lists exactly these names after its prefix.
TEST(EventListTest, EveryNameIsItsGroupPrefixPlusItsConstant) {
  EXPECT_EQ(EventList::NONE, "NONE");
  const std::vector<std::string> gamePlay = {
      "RESET_CONFIG",
      "CHEAT_RESET_LEVEL",
      "UPDATE_GOLD",
      "NEW_GAME",
      "SHOW_GROUP_INIT_NEW",
      "CAMERA_NEW_GAME",
      "START_NEW_TURN",
      "READY_ALLY_AIM",
      "ALLY_SELECT_SHIP",
      "ALLY_NEW_SHIP",
      "ALLY_NEW_SHIP_DONE",
      "ALLY_SHIP_SHOOT",
      "CAMERA_CANNON_STREAK",
      "ALLY_SHIP_SHOOT_COMPLETE",
      "CAMERA_ENEMY_SHIP",
      "ENEMY_SHIP_SHOOT",
      "ENEMY_SHIP_DEAD",
      "GAMEOVER",
      "END_LEVEL_ADS",
      "HYBRID_COLLECT_CARD",
      "HYBRID_COLLECT_CARD_DONE",
      "CLICK_BUY_RANDOM_SHIP_COLLECTION",
      "SUCCESS_BUY_RANDOM_SHIP_COLLECTION",
      "BUY_SHIP_CHOOSE_ONE_NORMAL",
      "BUY_SHIP_CHOOSE_ONE_WITH_ADS",
      "BUY_SHIP_SELECT_OLD_SHIP",
      "BUY_SHIP_SELECT_NEW_SHIP",
      "POPUP_HIDDEN_SELECT_OLD_SHIP",
      "POPUP_HIDDEN_SELECT_NEW_SHIP",
      "BUY_UPGRADE_CHOOSE_ONE_NORMAL",
      "BUY_UPGRADE_CHOOSE_ONE_WITH_ADS",
      "SLOT_MACHINE_DONE",
      "NEW_GAME_AFTER_ARENA",
      "ON_COUNTDOWN_ARENA_DONE",
      "ON_CREATE_ENEMIES_DONE",
      "ON_CREATE_ALLY_DONE",
      "ON_UPDATE_HP_BAR",
      "ALLY_SNIPER_START_AIM",
      "ALLY_SNIPER_ZOOM_AIM",
      "ALLY_SNIPER_END_AIM",
      "CHANGE_TARGET_ENEMY",
  };
  const std::vector<std::string> service = {
      "LOAD_SCENE",   "INIT_DONE",     "LOGIN_DONE",           "FIREBASE_LOADED",    "FACEBOOK_LOADED",
      "INIT_AD_DONE", "COUNT_ONE_SEC", "REMOTE_CONFIG_LOADED", "UPDATE_TIME_SERVER",
  };
  // The lists are compared whole and in order, so a missing, additional or moved name fails.
  // "NEW_GAME" in the list above must match "GamePlay.NEW_GAME".
  std::vector<std::string> got;
  for (auto n : EventList::GamePlay::All) got.emplace_back(n);
  std::vector<std::string> want;
  for (const auto& n : gamePlay) want.push_back("GamePlay." + n);
  EXPECT_EQ(got, want);
  got.clear();
  want.clear();
  for (auto n : EventList::Service::All) got.emplace_back(n);
  for (const auto& n : service) want.push_back("Service." + n);
  EXPECT_EQ(got, want);
  // The loops read the names through All; here one constant of each group is also checked
  // directly.
  EXPECT_EQ(EventList::GamePlay::ON_UPDATE_HP_BAR, "GamePlay.ON_UPDATE_HP_BAR");
  EXPECT_EQ(EventList::Service::COUNT_ONE_SEC, "Service.COUNT_ONE_SEC");
}

}  // namespace
