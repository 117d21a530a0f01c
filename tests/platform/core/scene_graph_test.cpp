/*
 * Exercises object lifetime, activation, lookup, scene loads, cloning, time and sibling order
 * through a real engine. A probe behaviour writes its lifecycle callbacks to a shared log, which
 * tests compare with an expected sequence. Destroy and LoadScene only ask for work that is done at
 * the end of a frame, so a test has to call Tick before it looks for the outcome, whereas
 * SetActive and LoadSceneNow act at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/log/log.hpp"

using namespace engine;

namespace {

// The fixture empties this before each test, and tests empty it again just before the step they
// measure, so that setup calls do not mix in.
std::vector<std::string> g_Calls;

class Probe : public Behaviour {
  ENGINE_COMPONENT(Probe)
 public:
  // Tests set this after AddComponent returns, so anything logged inside that call carries the
  // default.
  std::string tag = "probe";
  Ref<GameObject> buddy;
  void Awake() override { g_Calls.push_back(tag + ".Awake"); }
  void OnEnable() override { g_Calls.push_back(tag + ".OnEnable"); }
  void Start() override { g_Calls.push_back(tag + ".Start"); }
  void Update() override { g_Calls.push_back(tag + ".Update"); }
  void OnDisable() override { g_Calls.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { g_Calls.push_back(tag + ".OnDestroy"); }
  // A copied component still refers to the template's object. Remap exchanges that for its
  // counterpart in the copy and returns a reference to something outside the copied tree
  // unchanged.
  void OnCloned(const CloneMap& map) override { buddy = map.Remap(buddy); }
};

class Thrower : public Behaviour {
  ENGINE_COMPONENT(Thrower)
 public:
  // Throws in each frame, so the engine has to catch it for the frame to go on.
  void Update() override { throw std::runtime_error("boom in update"); }
};

bool Near(const Vector3& a, const Vector3& b, float eps = 1e-4f) { return glm::length(a - b) < eps; }

class SceneGraphTest : public ::testing::Test {
 protected:
  void SetUp() override { g_Calls.clear(); }
  Engine engine;
  Scene& scene = engine.scene();
};

TEST_F(SceneGraphTest, RefReadsNullOnlyAfterTheFrameThatDestroyedIt) {
  GameObject* go = scene.CreateGameObject("ship");
  Probe* probe = go->AddComponent<Probe>();
  Ref<GameObject> goRef(go);
  Ref<Probe> probeRef(probe);
  // Copied before the destroy: a copy must turn null as well, with nobody touching it.
  Ref<Probe> copy = probeRef;

  scene.Destroy(go);
  EXPECT_TRUE(goRef) << "destroy is deferred to the end of the frame";
  EXPECT_TRUE(goRef->IsDestroyRequested());
  engine.Tick(0.016f);
  EXPECT_FALSE(goRef);
  EXPECT_FALSE(probeRef);
  EXPECT_FALSE(copy);
  EXPECT_EQ(copy.Get(), nullptr);
  // The reference now reads null but still remembers that it once had a target.
  EXPECT_TRUE(copy.WasSet());
  EXPECT_EQ(scene.objectCount(), 0u);
}

TEST_F(SceneGraphTest, DestroyingAParentTakesItsChildrenAndCallsOnDestroyOnce) {
  GameObject* parent = scene.CreateGameObject("parent");
  GameObject* child = scene.CreateGameObject("child", parent->transform());
  child->AddComponent<Probe>()->tag = "child";
  Ref<GameObject> childRef(child);
  g_Calls.clear();
  scene.Destroy(parent);
  scene.Destroy(child);  // asked twice: still one teardown
  engine.Tick(0.016f);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(std::count(g_Calls.begin(), g_Calls.end(), "child.OnDestroy"), 1);
}

TEST_F(SceneGraphTest, LifecycleOrderDuringABuildAndAcrossActivation) {
  // The builder runs inside LoadSceneNow, and callbacks are held back until it is done. That is
  // why a.Awake already carries the tag set after AddComponent.
  scene.RegisterScene(0, [](Scene& s) {
    GameObject* a = s.CreateGameObject("a");
    a->AddComponent<Probe>()->tag = "a";
    GameObject* off = s.CreateGameObject("off");
    off->SetActive(false);
    off->AddComponent<Probe>()->tag = "off";
    // Nothing is awake while the tree is still being built.
    EXPECT_TRUE(g_Calls.empty());
  });
  scene.LoadSceneNow(0);
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));

  g_Calls.clear();
  engine.Tick(0.016f);
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.Start", "a.Update"}));

  g_Calls.clear();
  // The variable holds the active object a here; the inactive one is out of reach by name, as the
  // next lookup shows.
  GameObject* off = scene.Find("a");  // Find skips inactive objects
  ASSERT_NE(off, nullptr);
  EXPECT_EQ(scene.Find("off"), nullptr);
  std::vector<Probe*> all;
  // Passing true includes inactive objects, which is the way to get at the switched-off probe. It
  // is expected second, in order of creation.
  scene.FindObjectsOfType(all, true);
  ASSERT_EQ(all.size(), 2u);
  // This probe has never been active, so its Awake is still due and runs just before OnEnable,
  // inside this call. Switching it off again logs OnDisable alone.
  all[1]->gameObject()->SetActive(true);
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"off.Awake", "off.OnEnable"}));
  g_Calls.clear();
  all[1]->gameObject()->SetActive(false);
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"off.OnDisable"}));
}

TEST_F(SceneGraphTest, ParentDeactivationReachesOnlyChildrenThatWereActive) {
  GameObject* root = scene.CreateGameObject("root");
  GameObject* on = scene.CreateGameObject("on", root->transform());
  GameObject* off = scene.CreateGameObject("off", root->transform());
  on->AddComponent<Probe>()->tag = "on";
  // Switched off before it gets its probe, so that probe has not woken and must stay silent
  // through both changes to root.
  off->SetActive(false);
  off->AddComponent<Probe>()->tag = "off";
  g_Calls.clear();
  root->SetActive(false);
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"on.OnDisable"}));
  EXPECT_FALSE(on->activeInHierarchy());
  // The parent's change leaves the child's own flag alone, and it is this flag that brings the
  // child back when root is switched on. For off the flag is false, so it stays inactive.
  EXPECT_TRUE(on->activeSelf());
  g_Calls.clear();
  root->SetActive(true);
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"on.OnEnable"}));
  EXPECT_FALSE(off->activeInHierarchy());
}

TEST_F(SceneGraphTest, FindingComponentsWithAndWithoutInactiveObjects) {
  GameObject* root = scene.CreateGameObject("root");
  GameObject* hidden = scene.CreateGameObject("hidden", root->transform());
  hidden->AddComponent<Probe>()->tag = "hidden";
  hidden->SetActive(false);
  EXPECT_EQ(scene.FindObjectOfType<Probe>(), nullptr);
  ASSERT_NE(scene.FindObjectOfType<Probe>(true), nullptr);
  EXPECT_EQ(scene.FindObjectOfType<Probe>(true)->tag, "hidden");
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Probe>(true), nullptr);
}

TEST_F(SceneGraphTest, KeptObjectsSurviveALoadAndTheFirstSceneCanBeReloaded) {
  // Counts runs of the builder: one for LoadSceneNow and one for the later reload make 2.
  int builds = 0;
  scene.RegisterScene(0, [&](Scene& s) {
    ++builds;
    s.CreateGameObject("level");
  });
  scene.LoadSceneNow(0);
  GameObject* keeper = scene.CreateGameObject("keeper");
  GameObject* keptChild = scene.CreateGameObject("keptChild", keeper->transform());
  scene.DontDestroyOnLoad(keptChild);  // keeps its whole root
  Ref<GameObject> keeperRef(keeper);
  // The reload creates another object with the same name. The reference tells the old level, which
  // must be gone, from the new one that Find returns.
  Ref<GameObject> level(scene.Find("level"));

  scene.LoadScene(0);
  EXPECT_TRUE(level) << "a load takes effect at the end of the frame";
  engine.Tick(0.016f);
  EXPECT_EQ(builds, 2);
  EXPECT_TRUE(keeperRef);
  EXPECT_FALSE(level);
  EXPECT_NE(scene.Find("level"), nullptr);
  EXPECT_EQ(scene.loadedSceneIndex(), 0);
}

TEST_F(SceneGraphTest, InstantiateCopiesTheSubtreeAtItsPoseAndRedirectsInnerReferences) {
  GameObject* tmpl = scene.CreateGameObject("bullet");
  tmpl->transform()->set_position({1, 2, 3});
  tmpl->transform()->set_localEulerAngles({0, 90, 0});
  GameObject* trail = scene.CreateGameObject("trail", tmpl->transform());
  // The template's yaw of 90 turns this offset of (0,0,-1) into (-1,0,0), so the trail stands at
  // (1,2,3) + (-1,0,0) = (0,2,3) in the world, and so must its copy.
  trail->transform()->set_localPosition({0, 0, -1});
  Probe* p = tmpl->AddComponent<Probe>();
  p->tag = "copy";
  // A reference inside the copied tree, which has to lead to the copied trail afterwards. The
  // trail's own reference to outsider leads out of the tree and must stay as it is.
  p->buddy = trail;
  GameObject* outsider = scene.CreateGameObject("outsider");
  trail->AddComponent<Probe>()->buddy = outsider;
  // Switched off before cloning, so the copy is born inactive and no callback runs until it is
  // activated.
  tmpl->SetActive(false);
  g_Calls.clear();

  GameObject* copy = scene.Instantiate(*tmpl);
  EXPECT_FALSE(copy->activeSelf()) << "a copy keeps the template's active flag";
  EXPECT_TRUE(g_Calls.empty());
  copy->SetActive(true);
  EXPECT_EQ(g_Calls.front(), "copy.Awake");

  EXPECT_TRUE(Near(copy->transform()->position(), {1, 2, 3}));
  ASSERT_EQ(copy->transform()->childCount(), 1);
  GameObject* copiedTrail = copy->transform()->GetChild(0)->gameObject();
  EXPECT_NE(copiedTrail, trail);
  EXPECT_TRUE(Near(copiedTrail->transform()->position(), {0, 2, 3}));
  EXPECT_EQ(copy->GetComponent<Probe>()->buddy.Get(), copiedTrail);
  EXPECT_EQ(copiedTrail->GetComponent<Probe>()->buddy.Get(), outsider) << "outside references stay";
  EXPECT_NE(copy->GetInstanceID(), tmpl->GetInstanceID());
}

TEST_F(SceneGraphTest, AnExceptionInOneUpdateIsLoggedAndOthersStillRun) {
  // The recent log lines are shared by the whole process, so older ones are dropped before the
  // search below.
  Log::ClearRecent();
  // Created first, so its exception comes before the Update of good is due.
  scene.CreateGameObject("bad")->AddComponent<Thrower>();
  scene.CreateGameObject("good")->AddComponent<Probe>()->tag = "good";
  engine.Tick(0.016f);
  EXPECT_TRUE(Log::RecentContains("boom in update"));
  EXPECT_NE(std::find(g_Calls.begin(), g_Calls.end(), "good.Update"), g_Calls.end());
}

TEST_F(SceneGraphTest, TimeScalesDeltaButNotRealTime) {
  Time::set_timeScale(0.5f);
  engine.Tick(0.1f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
  Time::set_timeScale(0.0f);
  engine.Tick(0.1f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
  // Scaled time gained 0.1 * 0.5 = 0.05 in the first frame and nothing in the second. Real time
  // gained 0.1 in both, giving 0.2, and the frozen frame still counts as a frame.
  EXPECT_NEAR(Time::time(), 0.05f, 1e-6);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 0.2, 1e-6);
  EXPECT_EQ(Time::frameCount(), 2);
}

TEST_F(SceneGraphTest, SiblingOrderCanBeChanged) {
  GameObject* root = scene.CreateGameObject("root");
  for (const char* n : {"a", "b", "c"}) scene.CreateGameObject(n, root->transform());
  Transform* c = root->transform()->Find("c");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetSiblingIndex(), 2);
  // Turns a, b, c into c, a, b: the others move up by one and keep their order.
  c->SetAsFirstSibling();
  EXPECT_EQ(root->transform()->GetChild(0), c);
  EXPECT_EQ(root->transform()->GetChild(1)->gameObject()->name(), "a");
  // An index past the end is clamped to the last place, which is 2 with three children.
  c->SetSiblingIndex(99);
  EXPECT_EQ(c->GetSiblingIndex(), 2);
}

}  // namespace
