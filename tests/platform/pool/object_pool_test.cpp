/*
 * Checks how ObjectPool makes, reuses and gives up copies of a template object in a running scene.
 * The tests take the inactive template from SetUp through Spawn and then Despawn or DespawnAll,
 * reading FreeCount and LiveCount between the steps. A copy moves from free to live and back as
 * the same object, so its Marker count tells a first activation from a reuse. Where an object is
 * destroyed, a Tick comes before the result is checked.
 */
#include "platform/pool/object_pool.hpp"

#include <gtest/gtest.h>

#include "platform/core/engine.hpp"

using namespace engine;

namespace {

class Marker : public Behaviour {
  ENGINE_COMPONENT(Marker)
 public:
  int awakes = 0;
  void Awake() override { ++awakes; }
};

class ObjectPoolTest : public ::testing::Test {
 protected:
  Engine engine;
  Scene& scene = engine.scene();
  // Declared after engine and scene because members are built in that order and the pool takes the
  // scene.
  ObjectPool pool{scene};
  GameObject* tmpl = nullptr;
  void SetUp() override {
    tmpl = scene.CreateGameObject("coin");
    tmpl->SetActive(false);  // templates wait switched off in the scene
    tmpl->AddComponent<Marker>();
    // Neither the origin nor zero rotation, so a copy left at a default pose fails the checks.
    tmpl->transform()->set_position({3, 0, 4});
    tmpl->transform()->set_localEulerAngles({0, 30, 0});
  }
};

TEST_F(ObjectPoolTest, CopiesComeOutActiveAtTheTemplatePoseAndAreReused) {
  Transform* parent = scene.CreateGameObject("pile")->transform();
  // The parent stands off the origin to tell world from local placement: a template pose taken as
  // local would put the copy at (103, 0, 4), not (3, 0, 4).
  parent->set_position({100, 0, 0});
  GameObject* a = pool.Spawn(*tmpl, parent);
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_NEAR(glm::length(a->transform()->position() - Vector3(3, 0, 4)), 0.0f, 1e-4f);
  EXPECT_NEAR(a->transform()->eulerAngles().y, 30.0f, 1e-3f);
  EXPECT_EQ(a->transform()->parent(), parent);
  EXPECT_EQ(a->GetComponent<Marker>()->awakes, 1);

  // Moved away first, so the next spawn passes only if it sets the pose again.
  a->transform()->set_position({9, 9, 9});
  pool.Despawn(a);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(pool.FreeCount(*tmpl), 1);
  GameObject* b = pool.Spawn(*tmpl);
  EXPECT_EQ(b, a) << "the freed copy comes back";
  EXPECT_NEAR(glm::length(b->transform()->position() - Vector3(3, 0, 4)), 0.0f, 1e-4f)
      << "at the template pose again";
  EXPECT_EQ(b->GetComponent<Marker>()->awakes, 1) << "Awake only once per copy";
  EXPECT_EQ(pool.LiveCount(), 1);
}

TEST_F(ObjectPoolTest, DestroyedFreeCopiesAreSkippedAndStrangersAreDestroyed) {
  GameObject* a = pool.Spawn(*tmpl);
  pool.Despawn(a);
  scene.Destroy(a);
  engine.Tick(0.016f);
  EXPECT_EQ(pool.FreeCount(*tmpl), 0);
  // Compared with null and not with a: the old address proves nothing, since the allocator may
  // hand it out again.
  GameObject* fresh = pool.Spawn(*tmpl);
  EXPECT_NE(fresh, nullptr);

  // The Ref turns false once its object is destroyed, where a plain pointer would dangle.
  Ref<GameObject> stranger(scene.CreateGameObject("stranger"));
  pool.Despawn(stranger.Get());
  engine.Tick(0.016f);
  EXPECT_FALSE(stranger);

  pool.Spawn(*tmpl);
  // Two copies are live here, fresh and the one just spawned, so both end up on the free list.
  pool.DespawnAll();
  EXPECT_EQ(pool.LiveCount(), 0);
  EXPECT_EQ(pool.FreeCount(*tmpl), 2);
}

// Copies made ahead wait switched off beside the template; spawning hands them out at the
// template's pose under the asked parent, and only once they are all out is another made.
TEST_F(ObjectPoolTest, PrewarmedCopiesWaitOffAndServeTheFirstSpawns) {
  Transform* shelf = scene.CreateGameObject("shelf")->transform();
  tmpl->transform()->SetParent(shelf);
  pool.Prewarm(*tmpl, 2);
  EXPECT_EQ(pool.FreeCount(*tmpl), 2);
  EXPECT_EQ(pool.LiveCount(), 0);
  // The template and its two copies.
  ASSERT_EQ(shelf->childCount(), 3);
  for (Transform* child : shelf->children()) {
    if (child == tmpl->transform()) continue;
    EXPECT_FALSE(child->gameObject()->activeSelf());
    EXPECT_EQ(child->gameObject()->GetComponent<Marker>()->awakes, 0) << "no Awake before the first spawn";
  }
  // The count is a target and not an addition: with 2 already free, asking for 2 adds none.
  pool.Prewarm(*tmpl, 2);  // already made: nothing more
  EXPECT_EQ(pool.FreeCount(*tmpl), 2);

  Transform* pile = scene.CreateGameObject("pile")->transform();
  pile->set_position({100, 0, 0});
  GameObject* a = pool.Spawn(*tmpl, pile);
  GameObject* b = pool.Spawn(*tmpl, pile);
  EXPECT_EQ(shelf->childCount(), 1) << "both came off the shelf";
  for (GameObject* go : {a, b}) {
    EXPECT_TRUE(go->activeInHierarchy());
    EXPECT_EQ(go->transform()->parent(), pile);
    EXPECT_NEAR(glm::length(go->transform()->position() - Vector3(3, 0, 4)), 0.0f, 1e-4f);
    EXPECT_EQ(go->GetComponent<Marker>()->awakes, 1);
  }
  EXPECT_EQ(pool.FreeCount(*tmpl), 0);
  // Nothing is free and both earlier copies are still out, so the pool has to make a third.
  GameObject* c = pool.Spawn(*tmpl, pile);
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  EXPECT_EQ(pool.LiveCount(), 3);
  pool.DespawnAll();
  EXPECT_EQ(pool.FreeCount(*tmpl), 3);
}

}  // namespace
