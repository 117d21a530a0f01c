/*
 * Exercises the static registries that let code find shared objects by type: data records, groups,
 * controllers, component maps and the per-behaviour lookup caches. The tests register something,
 * read it back by type, then replace, destroy or clear it and read again. Together they pin down
 * who creates an entry, who merely refers to it, and what a reader gets once it is gone. The
 * registries are static, so these tests rely on the fixture to empty them in between.
 */
#include <gtest/gtest.h>

#include "framework/base_controller.hpp"
#include "framework/component_map.hpp"
#include "framework/controllers.hpp"
#include "framework/pool.hpp"
#include "framework/support/framework_fixture.hpp"
#include "framework/templates/empty_config.hpp"
#include "framework/templates/empty_controller.hpp"
#include "framework/templates/empty_group.hpp"

using namespace test;
using Tarsk::Controllers;
using Tarsk::Pool;

namespace {

// Both defaults are non-zero, so a record that was merely zeroed would fail the test.
struct RunState {
  int level = 1;
  bool isHaveBoss = true;
};

struct Slot {
  int value = 0;
};

class Base : public engine::Behaviour {
  ENGINE_COMPONENT(Base)
};
class Derived : public Base {
  ENGINE_COMPONENT(Derived)
};

class RegistriesTest : public FrameworkTest {};

TEST_F(RegistriesTest, ADataRecordReadFromAnEmptyPoolIsCreatedOnceWithItsDefaults) {
  RunState* first = Pool::Get<RunState>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->level, 1);
  EXPECT_TRUE(first->isHaveBoss);
  // The changed level is a marker: reading 7 afterwards shows that the later Get returned the same
  // record and did not build a new one.
  first->level = 7;
  EXPECT_EQ(Pool::Get<RunState>(), first);
  EXPECT_EQ(Pool::Get<RunState>()->level, 7);

  auto replacement = std::make_shared<RunState>();
  Pool::Set(replacement);
  EXPECT_EQ(Pool::Get<RunState>(), replacement.get()) << "the last registration wins";
}

TEST_F(RegistriesTest, SettingNullIsRefusedAndKeepsTheEarlierEntry) {
  auto record = std::make_shared<RunState>();
  Pool::Set(record);
  // The empty pointer still carries the record type, so the call addresses the same entry as the
  // valid record above.
  Pool::Set(std::shared_ptr<RunState>());
  EXPECT_TRUE(engine::Log::RecentContains("Cannot set null object to Pool"));
  EXPECT_EQ(Pool::Get<RunState>(), record.get());
}

// Unlike a data record, a group belongs to its scene object. Get returns null until LocateGroup
// has registered it, and null again after that object is destroyed.
TEST_F(RegistriesTest, AGroupIsHeldWeaklyAndNeverCreatedByAGet) {
  EXPECT_EQ(Pool::Get<Tarsk::EmptyGroup>(), nullptr);
  auto* go = scene.CreateGameObject("group");
  auto* group = go->AddComponent<Tarsk::EmptyGroup>();
  group->LocateGroup();
  EXPECT_EQ(Pool::Get<Tarsk::EmptyGroup>(), group);
  scene.DestroyImmediate(go);
  EXPECT_EQ(Pool::Get<Tarsk::EmptyGroup>(), nullptr);
}

TEST_F(RegistriesTest, ControllersAreKeyedByTheNamedTypeAndALaterAddWins) {
  EXPECT_EQ(Controllers::Get<Tarsk::EmptyController>(), nullptr);
  auto* a = scene.CreateGameObject("a")->AddComponent<Derived>();
  // The template argument picks the key, so this Derived object is filed under Base and a lookup
  // by Derived finds nothing.
  Controllers::Add<Base>(a);
  EXPECT_EQ(Controllers::Get<Base>(), a);
  EXPECT_EQ(Controllers::Get<Derived>(), nullptr) << "the key is the static type";
  auto* b = scene.CreateGameObject("b")->AddComponent<Base>();
  Controllers::Add<Base>(b);
  EXPECT_EQ(Controllers::Get<Base>(), b);

  // A null controller is logged but still overwrites the entry, whereas Pool refuses a null and
  // keeps the old record.
  Controllers::Add<Base>(nullptr);
  EXPECT_TRUE(engine::Log::RecentContains("add null controller"));
  EXPECT_EQ(Controllers::Get<Base>(), nullptr) << "a null is stored, so a later Get reads null";
}

TEST_F(RegistriesTest, TheTemplateControllerRegistersItselfAndLogsTheNoneEvent) {
  Tarsk::EmptyController* c = nullptr;
  Build([&] {
    auto* root = Root();
    c = scene.CreateGameObject("empty", root->transform())->AddComponent<Tarsk::EmptyController>();
  });
  EXPECT_EQ(Controllers::Get<Tarsk::EmptyController>(), c);
  Tarsk::EventController::RaiseEvent(Tarsk::EventList::NONE);
  EXPECT_TRUE(engine::Log::RecentContains("event none"));
  c->gameObject()->SetActive(false);
  EXPECT_FALSE(c->IsActive());
}

TEST_F(RegistriesTest, GroupsAnywhereUnderTheSceneRootRegisterInactiveOnesIncluded) {
  Build([&] {
    auto* root = Root();
    auto* sceneRoot = scene.CreateGameObject("SceneRoot");
    auto* deep = scene.CreateGameObject("a", sceneRoot->transform());
    deep = scene.CreateGameObject("b", deep->transform());
    deep = scene.CreateGameObject("c", deep->transform());
    // The group sits three levels below the scene root on an inactive object, so the search must
    // go deep and include inactive objects.
    deep->SetActive(false);
    deep->AddComponent<Tarsk::EmptyGroup>();
    // The scene root is not a child of the controller's object, so it is handed over here, before
    // the build ends and Awake runs.
    eventController->m_SceneRootObj = sceneRoot;
    (void)root;
  });
  ASSERT_NE(Pool::Get<Tarsk::EmptyGroup>(), nullptr);
  EXPECT_EQ(Pool::Get<Tarsk::EmptyGroup>()->gameObject()->name(), "c");
}

// Follows one map through its life. Ids 10 and 20 are added, 10 is removed, and its object comes
// back under id 30. RemoveAll then empties the map but keeps both objects for reuse.
TEST_F(RegistriesTest, ComponentMapReusesRemovedObjectsAndCachesItsIdLists) {
  auto& map = Pool::GetMap<Slot>();
  EXPECT_EQ(&map, &Pool::GetMap<Slot>());
  Slot* s1 = map.AddNew(10);
  s1->value = 42;
  map.AddNew(20);
  // Holding this array lets the test tell a cached result from a rebuilt one: it is the same
  // object until an id is removed, then a new one is made and this one keeps 10 and 20.
  auto ids = map.GetArrayObjID();
  EXPECT_EQ(*ids, (std::vector<int>{10, 20}));
  EXPECT_EQ(map.GetArrayObjID(), ids) << "the same array object while nothing changed";

  Pool::Remove(10);
  EXPECT_FALSE(map.IsContain(10));
  EXPECT_NE(map.GetArrayObjID(), ids);
  EXPECT_EQ(*ids, (std::vector<int>{10, 20})) << "an array handed out earlier is not rewritten";
  // Takes the object freed by removing id 10, with value 42 still in it, so a caller that needs
  // fresh data must set the fields itself.
  Slot* reused = map.AddNew(30);
  EXPECT_EQ(reused, s1);
  EXPECT_EQ(reused->value, 42) << "reused as it was, not reset";

  // Unlike the array, this list is a single object refilled in place, so a reference kept by a
  // caller changes along with the map.
  const std::vector<int>* list = &map.GetListObjID();
  EXPECT_EQ(*list, (std::vector<int>{20, 30}));
  map.AddNew(30);  // a present id is the caller's error
  EXPECT_EQ(map.Count(), 2u);
  EXPECT_EQ(map.Get(99), nullptr);

  // A separately made map is reached by RemoveAll as well, just like the one obtained through
  // GetMap.
  auto loose = Pool::NewMap<Slot>();
  loose->AddNew(5);
  Pool::RemoveAll();
  EXPECT_EQ(map.Count(), 0u);
  EXPECT_EQ(loose->Count(), 0u);
  // The two free objects are those last used for ids 20 and 30; the first of them was created for
  // 20, the other for 10.
  EXPECT_EQ(map.pool().FreeCount(), 2u);
  EXPECT_EQ(&map.GetListObjID(), list) << "the list is refilled, not replaced";
  EXPECT_TRUE(list->empty());
}

class Cacher : public Tarsk::BaseBehaviour {
  ENGINE_COMPONENT(Cacher)
};

TEST_F(RegistriesTest, BaseBehaviourCachesLookupsOncePerType) {
  auto* go = scene.CreateGameObject("cacher");
  auto* c = go->AddComponent<Cacher>();
  EXPECT_EQ(Tarsk::BaseBehaviour::SingleFind<Derived>(), nullptr);
  // The component now exists, yet the next lookup still gives null, because the earlier miss was
  // stored. Search only when the object is expected to be there.
  auto* later = scene.CreateGameObject("later")->AddComponent<Derived>();
  EXPECT_EQ(Tarsk::BaseBehaviour::SingleFind<Derived>(), nullptr) << "a miss is cached too";
  EXPECT_EQ(Tarsk::BaseBehaviour::SingleFind<Cacher>(), c);
  (void)later;

  // This miss does not affect SingleGetChild below, which finds a Base in the child.
  EXPECT_EQ(c->SingleGet<Base>(), nullptr);
  auto* hidden = scene.CreateGameObject("child", go->transform());
  hidden->SetActive(false);
  auto* base = hidden->AddComponent<Base>();
  EXPECT_EQ(c->SingleGetChild<Base>(true), base);
  // With false, a fresh search would skip the inactive child; the cached answer from the call with
  // true is returned instead.
  EXPECT_EQ(c->SingleGetChild<Base>(false), base) << "the first call's flag decides";
  scene.DestroyImmediate(hidden);
  EXPECT_EQ(c->SingleGetChild<Base>(), nullptr) << "a destroyed cached component reads null";

  // The counter shows which factory really ran: makeA gives 10 on the first run, makeB 200 on the
  // second, makeA 30 on the third. Calls that return a stored value leave it unchanged.
  int made = 0;
  auto makeA = std::function<int()>([&] { return ++made * 10; });
  auto makeB = std::function<int()>([&] { return ++made * 100; });
  EXPECT_EQ(c->SingleCreateIfNotExist<int>(makeA), 10);
  EXPECT_EQ(c->SingleCreateIfNotExist<int>(makeB), 10);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(c->SingleCreateIfNotExist<int>("custom", makeB), 200);
  // Clears the entry keyed by type alone; one stored under an explicit name survives.
  c->SingleClear<int>();
  EXPECT_EQ(c->SingleCreateIfNotExist<int>("custom", makeA), 200) << "the custom entry stays";
  EXPECT_EQ(c->SingleCreateIfNotExist<int>(makeA), 30) << "the type-named entry was cleared";
}

TEST(TemplatesTest, TheEmptyShapesHoldTheirDefaults) {
  Tarsk::EmptyConfig config;
  EXPECT_EQ(config.configData, 0);
  EXPECT_EQ(static_cast<int>(Tarsk::EmptyEnum::ENUM_1), 0);
  EXPECT_EQ(static_cast<int>(Tarsk::EmptyEnum::ENUM_2), 1);
}

}  // namespace
