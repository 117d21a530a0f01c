/*
 * Checks the scenery around the ships: islands, water, bullets, coins, the horizon and the sky. A
 * parameterised suite first asks each listed getter for its mesh twice, to prove that the mesh is
 * sound and that both calls return the same object. The tests after it measure size, position,
 * facing and vertex colours, since shape and look are both baked into the mesh. Colours and
 * normals run parallel to the positions, so one index reads all three.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "mesh_checks.hpp"
#include "scene/models/ship_model.hpp"

using engine::Color;
using engine::Mesh;
using engine::Vector3;
using namespace skarrow::scene::models;

namespace {

// A plain average of the channels, not weighted for the eye; the darkness limits below are set
// against this scale.
float Luminance(const Color& c) { return (c.r + c.g + c.b) / 3.0f; }

struct SceneryCase {
  std::string name;
  // A function instead of a finished mesh, so the test can call the getter twice and compare the
  // pointers.
  std::function<MeshPtr()> get;
};

class SceneryMeshTest : public ::testing::TestWithParam<SceneryCase> {};

TEST_P(SceneryMeshTest, IsValidSharedAndHasUnitNormals) {
  const MeshPtr mesh = GetParam().get();
  ASSERT_NE(mesh, nullptr);
  EXPECT_TRUE(mesh->IsValid());
  EXPECT_GT(mesh->triangleCount(), 0);
  EXPECT_EQ(modeltest::FirstBadNormal(*mesh), -1);
  EXPECT_EQ(mesh.get(), GetParam().get().get()) << "built once and shared";
}

// The huge and the negative island number show that any int yields a usable mesh, not just the
// small variants.
INSTANTIATE_TEST_SUITE_P(Scenery, SceneryMeshTest,
                         ::testing::Values(SceneryCase{"Island0", [] { return IslandMesh(0); }},
                                           SceneryCase{"Island5", [] { return IslandMesh(5); }},
                                           SceneryCase{"IslandHuge", [] { return IslandMesh(123456789); }},
                                           SceneryCase{"IslandNegative", [] { return IslandMesh(-3); }},
                                           SceneryCase{"WaterDetailed", [] { return WaterTileMesh(true); }},
                                           SceneryCase{"WaterCoarse", [] { return WaterTileMesh(false); }},
                                           SceneryCase{"FlatWater", [] { return FlatWaterMesh(); }},
                                           SceneryCase{"Bullet", [] { return BulletMesh(); }},
                                           SceneryCase{"Coin", [] { return CoinMesh(); }},
                                           SceneryCase{"FarIslands", [] { return FarIslandsMesh(); }},
                                           SceneryCase{"SkyDome", [] { return SkyDomeMesh(); }}),
                         [](const auto& info) { return info.param.name; });

TEST(IslandMesh, VariantsAreSandAndGreenIslandsOfDifferentShapes) {
  // Widths are cut to whole units, so islands differing by a mere fraction usually count as the
  // same. Twelve variants must give at least five distinct values.
  std::set<int> widths;
  for (int v = 0; v < 12; ++v) {
    SCOPED_TRACE(v);
    // Keeps a bare reference, which relies on the getter's shared copy staying alive after the
    // returned pointer is gone.
    const Mesh& m = *IslandMesh(v);
    const auto b = modeltest::BoundsOf(m);
    EXPECT_GE(b.Size().x, 55.0f);
    EXPECT_LE(b.Size().x, 165.0f);
    EXPECT_GE(b.Size().z, 55.0f);
    EXPECT_LE(b.Size().z, 165.0f);
    EXPECT_LT(b.lo.y, 0.0f) << "the shore runs under the water";
    EXPECT_GT(b.hi.y, 8.0f) << "hills or palms stand up";
    int sand = 0, green = 0;
    for (const Color& c : m.colors) {
      // Sand is bright in red and green with less blue; green must beat both other channels by 30
      // percent. Shades matching neither, such as trunks or rock, are simply not counted.
      sand += c.r > 0.7f && c.g > 0.6f && c.b < 0.7f ? 1 : 0;
      green += c.g > c.r * 1.3f && c.g > c.b * 1.3f ? 1 : 0;
    }
    EXPECT_GT(sand, 30);
    EXPECT_GT(green, 30);
    widths.insert(static_cast<int>(b.Size().x));
  }
  EXPECT_GE(widths.size(), 5u);
  EXPECT_EQ(IslandMesh(-1), IslandMesh(0)) << "a negative variant falls back to the first";
}

TEST(WaterTileMesh, IsAHundredSquareGridOfSeaAtTheWaterLine) {
  // 20 cells a side make steps of 5 units and 800 triangles, 4 cells make steps of 25 and 32
  // triangles. Both cover the same 100 units, so either can fill a tile's place.
  for (const auto& [detailed, cells] : {std::pair{true, 20}, std::pair{false, 4}}) {
    SCOPED_TRACE(detailed);
    const Mesh& m = *WaterTileMesh(detailed);
    EXPECT_EQ(m.triangleCount(), cells * cells * 2);
    const auto b = modeltest::BoundsOf(m);
    EXPECT_NEAR(b.lo.x, -50.0f, 1e-3f);
    EXPECT_NEAR(b.hi.x, 50.0f, 1e-3f);
    EXPECT_NEAR(b.lo.z, -50.0f, 1e-3f);
    EXPECT_NEAR(b.hi.z, 50.0f, 1e-3f);
    // Compared exactly: the tile is flat at height zero, with no tolerance.
    EXPECT_EQ(b.lo.y, 0.0f);
    EXPECT_EQ(b.hi.y, 0.0f);
    std::set<float> shades;
    for (size_t i = 0; i < m.positions.size(); ++i) {
      EXPECT_GT(m.normals[i].y, 0.999f);
      const Color& c = m.colors[i];
      EXPECT_GT(c.b, c.r + 0.2f) << "sea blue";
      shades.insert(c.b);
    }
    EXPECT_GT(shades.size(), 3u) << "slight variation";
    // Grid vertices sit on the cell corners, so a renderer can displace them as a surface.
    const float step = 100.0f / static_cast<float>(cells);
    for (const Vector3& p : m.positions) {
      // std::remainder measures to the nearest multiple, so 4.9999 with a step of 5 gives -0.0001.
      // With fmod it would give 4.9999, and a tiny rounding error would fail the test.
      EXPECT_NEAR(std::remainder(p.x + 50.0f, step), 0.0f, 1e-3f);
      EXPECT_NEAR(std::remainder(p.z + 50.0f, step), 0.0f, 1e-3f);
    }
  }
  EXPECT_NE(WaterTileMesh(true), WaterTileMesh(false));
}

TEST(FlatWaterMesh, IsOneBigQuadFacingUp) {
  const Mesh& m = *FlatWaterMesh();
  EXPECT_EQ(m.triangleCount(), 2);
  const auto b = modeltest::BoundsOf(m);
  EXPECT_NEAR(b.Size().x, 2000.0f, 1e-2f);
  EXPECT_NEAR(b.Size().z, 2000.0f, 1e-2f);
  EXPECT_EQ(b.Size().y, 0.0f);
  for (const Vector3& n : m.normals) EXPECT_GT(n.y, 0.999f);
}

TEST(BulletMesh, IsADarkClosedBallAboutOneAndAHalfAcross) {
  const Mesh& m = *BulletMesh();
  const auto b = modeltest::BoundsOf(m);
  for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(b.Size()[axis], 1.5f, 0.1f);
  // The middle of the bounds must lie at the origin, so the ball sits on its object's position.
  EXPECT_LT(glm::length((b.lo + b.hi) * 0.5f), 0.05f);
  EXPECT_EQ(modeltest::OpenEdges(m), 0);
  for (const Color& c : m.colors) EXPECT_LT(Luminance(c), 0.3f);
}

TEST(CoinMesh, IsAThinGoldDiscLyingFlat) {
  const Mesh& m = *CoinMesh();
  const auto b = modeltest::BoundsOf(m);
  EXPECT_NEAR(b.Size().x, 3.0f, 0.1f);
  EXPECT_NEAR(b.Size().z, 3.0f, 0.15f);
  EXPECT_LT(b.Size().y, 0.6f);
  EXPECT_NEAR(b.lo.y + b.hi.y, 0.0f, 1e-3f) << "centred";
  EXPECT_EQ(modeltest::OpenEdges(m), 0);
  for (const Color& c : m.colors) {
    EXPECT_GT(c.r, c.g);
    EXPECT_GT(c.g, c.b + 0.3f);
  }
}

TEST(FarIslandsMesh, IsARingOfLowDarkHillsOnTheHorizon) {
  const Mesh& m = *FarIslandsMesh();
  std::set<int> quadrants;
  for (size_t i = 0; i < m.positions.size(); ++i) {
    const Vector3& p = m.positions[i];
    // Distance from the vertical axis, ignoring height: the ring must stay between 700 and 1100
    // units out on every side.
    const float r = std::hypot(p.x, p.z);
    EXPECT_GT(r, 700.0f);
    EXPECT_LT(r, 1100.0f);
    EXPECT_LT(p.y, 100.0f) << "low";
    // Numbers the quarters 0 to 3 by the signs of x and z; x > 0 with z < 0 gives 1. All four must
    // turn up, or the horizon would have a gap.
    quadrants.insert((p.x > 0 ? 1 : 0) + (p.z > 0 ? 2 : 0));
    const Color& c = m.colors[i];
    EXPECT_LT(Luminance(c), 0.4f);
    EXPECT_GT(c.g, c.r) << "blue-green";
    EXPECT_GT(c.b, c.r);
  }
  EXPECT_EQ(quadrants.size(), 4u) << "all round";
}

TEST(SkyDomeMesh, IsAnInwardDomeFromBlueToWhite) {
  const Mesh& m = *SkyDomeMesh();
  // Start values beyond any vertex, so the first one sets both extremes. The colours are taken
  // along with the heights.
  float topY = -1e9f, lowY = 1e9f;
  Color top(0.0f), low(0.0f);
  for (size_t i = 0; i < m.positions.size(); ++i) {
    const Vector3& p = m.positions[i];
    // Every vertex lies on a sphere of radius 1500 around the origin, so a vertex's position is
    // also its outward direction. The next check uses that.
    EXPECT_NEAR(glm::length(p), 1500.0f, 1.0f);
    EXPECT_LT(glm::dot(m.normals[i], p), 0.0f) << "normals look inwards";
    if (p.y > topY) topY = p.y, top = m.colors[i];
    if (p.y < lowY) lowY = p.y, low = m.colors[i];
  }
  EXPECT_GT(topY, 1450.0f);
  EXPECT_LE(lowY, 0.0f) << "reaches the horizon";
  EXPECT_GT(top.b, top.r + 0.2f) << "blue overhead";
  EXPECT_GT(std::min({low.r, low.g, low.b}), 0.9f) << "white at the horizon";
  // Every face is seen from the inside.
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const Vector3& a = m.positions[m.indices[t]];
    const Vector3& b = m.positions[m.indices[t + 1]];
    const Vector3& c = m.positions[m.indices[t + 2]];
    // a + b + c is three times the triangle's centre and so points outwards from the origin. A
    // negative product means that the winding faces the viewer inside, which the stored normals
    // alone would not prove.
    EXPECT_LT(glm::dot(glm::cross(b - a, c - a), a + b + c), 0.0f);
  }
  EXPECT_GT(modeltest::OpenEdges(m), 0) << "open at the bottom: a dome, not a ball";
}

}  // namespace
