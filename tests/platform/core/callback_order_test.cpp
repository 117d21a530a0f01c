// The engine calls only the behaviours that are live and override a callback, in the order
// they were added, however the scene changes while a frame walks them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"

using namespace engine;

namespace {

// One log for all the behaviours below, so a single comparison covers the order across objects and
// across callbacks. It is global and outlives a test, which is why SetUp clears it.
std::vector<std::string> g_Calls;

// Every per-frame callback, with a hook a case can make do something inside the walk.
class Recorder : public Behaviour {
  ENGINE_COMPONENT(Recorder)
 public:
  std::string tag;
  // Both run after the call has been logged, so whatever a case changes here happens in the middle
  // of the engine's walk. An empty hook is skipped.
  std::function<void()> onStart, onUpdate;
  void Start() override {
    g_Calls.push_back(tag + ".Start");
    if (onStart) onStart();
  }
  void FixedUpdate() override { g_Calls.push_back(tag + ".Fixed"); }
  void Update() override {
    g_Calls.push_back(tag + ".Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { g_Calls.push_back(tag + ".Late"); }
  void OnApplicationPause(bool paused) override { g_Calls.push_back(tag + (paused ? ".Pause" : ".Resume")); }
  void OnApplicationQuit() override { g_Calls.push_back(tag + ".Quit"); }
};

// Only an Update.
class UpdateOnly : public Behaviour {
 public:
  std::string tag;
  void Update() override { g_Calls.push_back(tag + ".Update"); }
};
// Inherits its Update from a class that has one.
class InheritsUpdate : public UpdateOnly {};
// Only a LateUpdate.
class LateOnly : public Behaviour {
 public:
  void LateUpdate() override { g_Calls.push_back("late.Late"); }
};
// No callback at all, like a collider or a text.
class DataOnly : public Behaviour {
 public:
  int value = 0;
};

// gtest builds a new fixture object for each test, so every test has its own engine and scene;
// only the global log has to be reset by hand.
class CallbackOrderTest : public ::testing::Test {
 protected:
  void SetUp() override { g_Calls.clear(); }

  // Puts a recorder on a new object named after its tag. The tag is set once AddComponent has
  // returned, which is early enough because Start waits for the next frame.
  Recorder* Add(const std::string& tag, Transform* parent = nullptr) {
    auto* r = scene.CreateGameObject(tag, parent)->AddComponent<Recorder>();
    r->tag = tag;
    return r;
  }
  // Three recorders a, b, c on their own objects, started by a first frame.
  void ThreeStarted() {
    a = Add("a");
    b = Add("b");
    c = Add("c");
    // This frame uses up the three Starts. With the log cleared afterwards, a later frame shows
    // Start entries only for behaviours added since.
    engine.Tick(0.001f);
    g_Calls.clear();
  }
  // Runs one frame and keeps its Start and Update entries in call order. LateUpdate entries are
  // left out, so the expected lists need not name them.
  std::vector<std::string> UpdatesOfOneFrame() {
    g_Calls.clear();
    engine.Tick(0.001f);  // below the fixed step: no physics
    std::vector<std::string> updates;
    for (const auto& call : g_Calls)
      if (call.ends_with(".Update") || call.ends_with(".Start")) updates.push_back(call);
    return updates;
  }

  Engine engine;
  // Taken from engine, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  Scene& scene = engine.scene();
  // These three are null until ThreeStarted fills them. They are plain pointers that do not notice
  // a destroy, so after one they are stale until ThreeStarted runs again.
  Recorder* a = nullptr;
  Recorder* b = nullptr;
  Recorder* c = nullptr;
};

using Calls = std::vector<std::string>;

TEST_F(CallbackOrderTest, AFrameCallsEachCallbackInTheOrderTheBehavioursWereAdded) {
  GameObject* go = scene.CreateGameObject("mixed");
  // Added before r, so its LateUpdate comes before r's, even though the same object gets another
  // behaviour later on.
  go->AddComponent<LateOnly>();
  Recorder* r = Add("r");
  go->AddComponent<DataOnly>();
  auto* u = scene.CreateGameObject("u")->AddComponent<UpdateOnly>();
  u->tag = "u";
  auto* i = scene.CreateGameObject("i")->AddComponent<InheritsUpdate>();
  i->tag = "i";
  ASSERT_NE(r, nullptr);

  // The 0.005 s left over is too short for a third step. Both fixed steps fall after Start and
  // before the one Update of the frame.
  engine.Tick(0.045f);  // two fixed steps of 0.02
  EXPECT_EQ(g_Calls, (Calls{"r.Start", "r.Fixed", "r.Fixed", "r.Update", "u.Update", "i.Update", "late.Late",
                            "r.Late"}));
  // The sizes show which behaviours a walk visits. InheritsUpdate counts for Update through its
  // base class although it overrides nothing itself, and LateUpdate holds the late-only one and r.
  const auto& lists = scene.callbacks();
  EXPECT_EQ(lists.size(BehaviourLists::kUpdate), 3u)
      << "r, u and i; the data and the late-only ones are not walked";
  EXPECT_EQ(lists.size(BehaviourLists::kLateUpdate), 2u);
  EXPECT_EQ(lists.size(BehaviourLists::kFixedUpdate), 1u);
  EXPECT_EQ(lists.size(BehaviourLists::kStart), 0u) << "everything has started";
}

// The place in the order comes from when a behaviour was added, not from when it was last switched
// on: b comes back before a here, and the frame still runs a, b, c.
TEST_F(CallbackOrderTest, AReenabledOrReactivatedBehaviourKeepsItsPlace) {
  ThreeStarted();
  // One goes off through its own flag and the other through its object, so both ways of leaving
  // and rejoining the walk are covered.
  a->set_enabled(false);
  b->gameObject()->SetActive(false);
  EXPECT_EQ(UpdatesOfOneFrame(), (Calls{"c.Update"}));
  b->gameObject()->SetActive(true);
  a->set_enabled(true);
  EXPECT_EQ(UpdatesOfOneFrame(), (Calls{"a.Update", "b.Update", "c.Update"}));
}

// What b's Update does to the others while the frame walks them, and which Updates that frame
// and the next one make.
struct WalkCase {
  const char* what;
  // Optional setup, run after all three have started and before the watched frame; null means
  // none.
  std::function<void(Recorder*, Recorder*, Recorder*)> before;
  // Runs once, inside b's Update, when a has been passed and c is still to come.
  std::function<void(Scene&, Recorder*, Recorder*, Recorder*)> inUpdateOfB;
  // The Start and Update entries expected in the frame of the change and in the one after it.
  Calls thisFrame, nextFrame;
};

// The walk stands at b when the change is made. A change to c therefore counts in the same frame,
// while a's turn has gone by and it has to wait for the next one.
TEST_F(CallbackOrderTest, ChangesDuringAWalkReachOnlyTheBehavioursAheadOfIt) {
  const std::vector<WalkCase> cases = {
      {"disabling one ahead skips it",
       nullptr,
       [](Scene&, Recorder*, Recorder*, Recorder* c) { c->set_enabled(false); },
       {"a.Update", "b.Update"},
       {"a.Update", "b.Update"}},
      {"enabling one ahead calls it",
       [](Recorder*, Recorder*, Recorder* c) { c->set_enabled(false); },
       [](Scene&, Recorder*, Recorder*, Recorder* c) { c->set_enabled(true); },
       {"a.Update", "b.Update", "c.Update"},
       {"a.Update", "b.Update", "c.Update"}},
      {"enabling one behind waits for the next frame",
       [](Recorder* a, Recorder*, Recorder*) { a->set_enabled(false); },
       [](Scene&, Recorder* a, Recorder*, Recorder*) { a->set_enabled(true); },
       {"b.Update", "c.Update"},
       {"a.Update", "b.Update", "c.Update"}},
      {"switching itself off and on goes on to the next",
       nullptr,
       [](Scene&, Recorder*, Recorder* b, Recorder*) {
         // Going off and on inside its own call must neither run b twice nor make the walk lose
         // its place, so c still follows.
         b->set_enabled(false);
         b->set_enabled(true);
       },
       {"a.Update", "b.Update", "c.Update"},
       {"a.Update", "b.Update", "c.Update"}},
      {"enabling one behind and disabling one ahead",
       [](Recorder* a, Recorder*, Recorder*) { a->gameObject()->SetActive(false); },
       [](Scene&, Recorder* a, Recorder*, Recorder* c) {
         // a was off when the walk passed it and c goes off before its turn, which leaves b.Update
         // alone in this frame. In the next one a is back and c is still off.
         a->gameObject()->SetActive(true);
         c->gameObject()->SetActive(false);
       },
       {"b.Update"},
       {"a.Update", "b.Update"}},
      {"destroying one ahead at once",
       nullptr,
       [](Scene& s, Recorder*, Recorder*, Recorder* c) { s.DestroyImmediate(c->gameObject()); },
       {"a.Update", "b.Update"},
       {"a.Update", "b.Update"}},
      {"a deferred destroy still lets it finish the frame",
       nullptr,
       [](Scene& s, Recorder*, Recorder*, Recorder* c) { s.Destroy(c->gameObject()); },
       {"a.Update", "b.Update", "c.Update"},
       {"a.Update", "b.Update"}},
      {"moving one ahead under an inactive parent",
       nullptr,
       [](Scene& s, Recorder*, Recorder*, Recorder* c) {
         // c keeps its own flags switched on; it is the inactive ancestor alone that takes it out
         // of the walk.
         GameObject* hold = s.CreateGameObject("hold");
         hold->SetActive(false);
         c->transform()->SetParent(hold->transform());
       },
       {"a.Update", "b.Update"},
       {"a.Update", "b.Update"}},
      {"a new behaviour starts on the next frame, after the older ones' Starts",
       nullptr,
       [](Scene& s, Recorder*, Recorder*, Recorder*) {
         // The Starts of this frame came before its Updates, so n has missed them. In the next
         // frame n.Start precedes the older Updates, and n.Update comes last because n was added
         // last.
         auto* n = s.CreateGameObject("n")->AddComponent<Recorder>();
         n->tag = "n";
       },
       {"a.Update", "b.Update", "c.Update"},
       {"n.Start", "a.Update", "b.Update", "c.Update", "n.Update"}},
  };
  for (const WalkCase& k : cases) {
    SCOPED_TRACE(k.what);
    // The loop runs over a copy, since destroying a root may alter the scene's own list.
    for (Transform* root : std::vector<Transform*>(scene.RootList()))
      scene.DestroyImmediate(root->gameObject());
    ThreeStarted();
    if (k.before) k.before(a, b, c);
    // The hook fires on every Update of b, but the change must happen once only: repeated in the
    // second frame, it would create another n, for example.
    bool done = false;
    b->onUpdate = [this, &k, &done, ra = a, rb = b, rc = c] {
      if (done) return;
      done = true;
      k.inUpdateOfB(scene, ra, rb, rc);
    };
    EXPECT_EQ(UpdatesOfOneFrame(), k.thisFrame);
    EXPECT_EQ(UpdatesOfOneFrame(), k.nextFrame);
    // The hook refers to the local done, so it is dropped before done goes out of scope at the end
    // of this pass.
    b->onUpdate = nullptr;
  }
}

TEST_F(CallbackOrderTest, AStartThatSwitchesAnotherOnStartsItInTheSameFrame) {
  // `early` is added first but inactive; `late` is added last and inactive.
  GameObject* earlyObject = scene.CreateGameObject("early");
  earlyObject->SetActive(false);
  earlyObject->AddComponent<Recorder>()->tag = "early";
  Recorder* starter = Add("starter");
  GameObject* lateObject = scene.CreateGameObject("late");
  lateObject->SetActive(false);
  lateObject->AddComponent<Recorder>()->tag = "late";
  // Runs in the middle of the Start pass, when the place of early has gone by and that of late is
  // still ahead.
  starter->onStart = [earlyObject, lateObject] {
    earlyObject->SetActive(true);
    lateObject->SetActive(true);
  };
  engine.Tick(0.001f);
  // The later one starts in the same pass; the earlier one in the second pass before Update.
  EXPECT_EQ(g_Calls, (Calls{"starter.Start", "late.Start", "early.Start", "early.Update", "starter.Update",
                            "late.Update", "early.Late", "starter.Late", "late.Late"}));
}

TEST_F(CallbackOrderTest, ActiveInHierarchyFollowsEveryAncestorAndReparenting) {
  GameObject* top = scene.CreateGameObject("top");
  GameObject* mid = scene.CreateGameObject("mid", top->transform());
  Recorder* leaf = Add("leaf", mid->transform());
  GameObject* other = scene.CreateGameObject("other");
  // Gets leaf's Start out of the way, so the frames below log nothing but Updates.
  engine.Tick(0.001f);

  struct Step {
    std::function<void()> act;
    bool leafActive;
    bool leafUpdates;
  };
  // Each step starts from the tree the previous one left, so their order matters. After the first
  // two, both top and mid are off, and each has to come back before leaf does.
  const std::vector<Step> steps = {
      {[&] { top->SetActive(false); }, false, false},
      {[&] { mid->SetActive(false); }, false, false},
      {[&] { top->SetActive(true); }, false, false},  // mid is still off
      {[&] { mid->SetActive(true); }, true, true},
      {[&] { other->SetActive(false); }, true, true},
      {[&] { leaf->transform()->SetParent(other->transform()); }, false, false},
      {[&] { other->SetActive(true); }, true, true},
      {[&] { mid->SetActive(false); }, true, true},  // no longer its ancestor
      {[&] { leaf->transform()->SetParent(mid->transform(), false); }, false, false},
      {[&] { leaf->transform()->SetParent(nullptr); }, true, true},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    steps[i].act();
    EXPECT_EQ(leaf->gameObject()->activeInHierarchy(), steps[i].leafActive);
    EXPECT_EQ(leaf->isActiveAndEnabled(), steps[i].leafActive);
    EXPECT_EQ(UpdatesOfOneFrame(), steps[i].leafUpdates ? Calls{"leaf.Update"} : Calls{});
  }
}

TEST_F(CallbackOrderTest, ACloneOfAnInactiveTemplateWaitsUntilItIsSwitchedOn) {
  GameObject* templ = scene.CreateGameObject("template");
  templ->SetActive(false);
  GameObject* part = scene.CreateGameObject("part", templ->transform());
  // The ancestor is already off, so the frame below must not even run Start.
  part->AddComponent<Recorder>()->tag = "part";
  engine.Tick(0.001f);
  EXPECT_TRUE(g_Calls.empty());

  GameObject* copy = scene.Instantiate(*templ);
  // The part's own flag is on in the copy too; it is inactive because the copied root kept the
  // template's off flag.
  GameObject* copyPart = copy->transform()->GetChild(0)->gameObject();
  EXPECT_FALSE(copyPart->activeInHierarchy());
  EXPECT_EQ(UpdatesOfOneFrame(), Calls{});
  copy->SetActive(true);
  EXPECT_TRUE(copyPart->activeInHierarchy());
  EXPECT_FALSE(part->activeInHierarchy());
  // The tag was copied with the component, so these entries read "part" although they come from
  // the copy. The original part is still inactive and adds nothing.
  EXPECT_EQ(UpdatesOfOneFrame(), (Calls{"part.Start", "part.Update"}));
}

TEST_F(CallbackOrderTest, PauseAndQuitReachTheLiveBehavioursInOrder) {
  ThreeStarted();
  b->set_enabled(false);
  auto* fresh = Add("fresh");  // not started yet: pause and quit reach it all the same
  ASSERT_NE(fresh, nullptr);
  engine.SetPaused(true);
  engine.SetPaused(true);  // no change, no call
  engine.SetPaused(false);
  // Like a repeated pause, a second Quit must add no calls, so each live behaviour appears once
  // with .Quit below. b is disabled and appears nowhere.
  engine.Quit();
  engine.Quit();
  EXPECT_EQ(g_Calls, (Calls{"a.Pause", "c.Pause", "fresh.Pause", "a.Resume", "c.Resume", "fresh.Resume",
                            "a.Quit", "c.Quit", "fresh.Quit"}));
}

}  // namespace
