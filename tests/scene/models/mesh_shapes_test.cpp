/*
 * Checks the basic solids that models are built from, using measurements taken from the finished
 * triangles. A table pairs each shape with its expected volume, and one parameterised test builds
 * every entry under three transforms and runs the helpers from mesh_checks.hpp on it. The single
 * tests after it pin down what volume and closedness cannot show: where a shape sits, which way it
 * slopes or faces, and its colour.
 */
#include "scene/models/mesh_shapes.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mesh_checks.hpp"

using engine::Color;
using engine::Matrix4;
using engine::Mesh;
using engine::Vector2;
using engine::Vector3;
using skarrow::scene::models::MeshShapes;

namespace {

const Color kGrey(0.5f, 0.5f, 0.5f, 1.0f);

struct ShapeCase {
  std::string name;
  std::function<void(Mesh&, const Matrix4&)> build;
  // The round shapes are inscribed, so the true ball is their upper limit: radius 2 gives 4/3 pi 8
  // = 33.51 for the sphere and half of that for the dome.
  float volume;     // exact for flat-sided solids; for round ones, the lower bound of the range
  float maxVolume;  // 0 when `volume` is exact
};

std::vector<ShapeCase> Shapes() {
  return {
      {"box",
       [](Mesh& m, const Matrix4& t) {
         MeshShapes::Box(m, {2, 3, 4}, kGrey, t);
       },
       24.0f, 0.0f},
      {"frustum_box",
       [](Mesh& m, const Matrix4& t) {
         // Volume of a frustum: h/3 (A + B + sqrt(A B)) = 3/3 (16 + 4 + 8) = 28.
         MeshShapes::TaperedBox(m, {4, 4}, {2, 2}, 3.0f, {0, 0}, kGrey, t);
       },
       28.0f, 0.0f},
      {"leaning_box",
       [](Mesh& m, const Matrix4& t) {
         // Shifting the top sideways shears the box but leaves each level's area alone, so the
         // volume stays 2 x 2 x 2 = 8.
         MeshShapes::TaperedBox(m, {2, 2}, {2, 2}, 2.0f, {1, 0.5f}, kGrey, t);
       },
       8.0f, 0.0f},
      {"wedge",
       [](Mesh& m, const Matrix4& t) {
         // Half of the 2 x 3 x 4 box.
         MeshShapes::Wedge(m, {2, 3, 4}, kGrey, t);
       },
       12.0f, 0.0f},
      {"prism",
       [](Mesh& m, const Matrix4& t) {
         MeshShapes::Prism(m, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, 3.0f, kGrey, t);
       },
       12.0f, 0.0f},
      // Regular polygon area 0.5 n r^2 sin(2 pi / n).
      {"cylinder", [](Mesh& m, const Matrix4& t) { MeshShapes::Cylinder(m, 1.0f, 2.0f, 8, kGrey, t); },
       2.0f * 0.5f * 8.0f * std::sin(6.2831853f / 8.0f), 0.0f},
      {"cone", [](Mesh& m, const Matrix4& t) { MeshShapes::Cone(m, 1.0f, 3.0f, 6, kGrey, t); },
       0.5f * 6.0f * std::sin(6.2831853f / 6.0f), 0.0f},
      {"sphere", [](Mesh& m, const Matrix4& t) { MeshShapes::Sphere(m, 2.0f, 4, 6, kGrey, t); }, 12.0f,
       33.52f},
      {"rock", [](Mesh& m, const Matrix4& t) { MeshShapes::Sphere(m, 2.0f, 4, 7, kGrey, t, 0.4f, 9); }, 8.0f,
       50.0f},
      {"dome", [](Mesh& m, const Matrix4& t) { MeshShapes::Dome(m, 2.0f, 3, 8, kGrey, t); }, 8.0f, 16.76f},
  };
}

class MeshShapesTest : public ::testing::TestWithParam<ShapeCase> {};

// Under a plain, a turned and a mirrored transform every solid stays closed, wound outwards,
// with unit normals that agree with the winding and the volume it should have.
TEST_P(MeshShapesTest, ClosedOutwardSolidOfTheRightVolume) {
  const ShapeCase& c = GetParam();
  // All three only move, turn or mirror, so the determinant is 1 or -1 and the expected volume
  // holds for each. Mirroring reverses the winding of every triangle; a builder that did not swap
  // it back would give a negative volume.
  const Matrix4 transforms[] = {
      Matrix4(1.0f), MeshShapes::Transform({3, -2, 5}, {30, 45, 10}),
      MeshShapes::Transform({-1, 4, 2}, {0, 70, 0}, {-1, 1, 1}),  // mirrored
  };
  for (const Matrix4& t : transforms) {
    SCOPED_TRACE(::testing::Message() << "determinant " << glm::determinant(glm::mat3(t)));
    Mesh m;
    c.build(m, t);
    // Checked first and fatally, because the helpers below index positions and normals without
    // bounds checks.
    ASSERT_TRUE(m.IsValid());
    ASSERT_GT(m.triangleCount(), 0);
    EXPECT_EQ(modeltest::OpenEdges(m), 0);
    EXPECT_EQ(modeltest::FirstBadNormal(m), -1);
    EXPECT_EQ(modeltest::WindingMismatches(m), 0);
    const float v = modeltest::SignedVolume(m);
    if (c.maxVolume == 0.0f) {
      EXPECT_NEAR(v, c.volume, c.volume * 0.01f);
    } else {
      EXPECT_GT(v, c.volume);
      EXPECT_LT(v, c.maxVolume);
    }
  }
}

// The shape name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, MeshShapesTest, ::testing::ValuesIn(Shapes()),
                         [](const auto& info) { return info.param.name; });

// Box reaches half its size to either side of the origin, while Wedge and Cylinder stand on y = 0.
// Code that places parts relies on this difference.
TEST(MeshShapes, BoxIsCentredAndStandingShapesStartAtTheFloor) {
  Mesh box, wedge, cylinder;
  MeshShapes::Box(box, {2, 3, 4}, kGrey);
  MeshShapes::Wedge(wedge, {2, 3, 4}, kGrey);
  MeshShapes::Cylinder(cylinder, 1.0f, 2.5f, 6, kGrey);
  const auto b = modeltest::BoundsOf(box), w = modeltest::BoundsOf(wedge), c = modeltest::BoundsOf(cylinder);
  EXPECT_NEAR(b.lo.x, -1.0f, 1e-5f);
  EXPECT_NEAR(b.hi.y, 1.5f, 1e-5f);
  EXPECT_NEAR(b.lo.z, -2.0f, 1e-5f);
  EXPECT_NEAR(w.lo.y, 0.0f, 1e-5f);
  EXPECT_NEAR(w.hi.y, 3.0f, 1e-5f);
  EXPECT_NEAR(c.lo.y, 0.0f, 1e-5f);
  EXPECT_NEAR(c.hi.y, 2.5f, 1e-5f);
}

TEST(MeshShapes, WedgeSlopesDownTowardsTheFront) {
  Mesh m;
  MeshShapes::Wedge(m, {2, 3, 4}, kGrey);
  // Only an upper limit: at z = 0 no vertex may be higher than 3 x 2 / 4 = 1.5.
  for (const Vector3& p : m.positions) {
    // Height falls linearly from 3 at the back (z = -2) to 0 at the front (z = +2).
    EXPECT_LE(p.y, 3.0f * (2.0f - p.z) / 4.0f + 1e-4f);
  }
}

TEST(MeshShapes, DegenerateFacesAreLeftOut) {
  Mesh m;
  MeshShapes::Wedge(m, {2, 3, 4}, kGrey);  // its top face has no area
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const Vector3& a = m.positions[m.indices[t]];
    // The cross product's length is twice the triangle's area, so a collapsed triangle gives zero.
    const Vector3 n = glm::cross(m.positions[m.indices[t + 1]] - a, m.positions[m.indices[t + 2]] - a);
    EXPECT_GT(glm::length(n), 1e-6f);
  }
  // A wedge is five faces: two triangles and three quads.
  EXPECT_EQ(m.triangleCount(), 8);
}

TEST(MeshShapes, TriangleFacesItsOutwardHintAlsoWhenMirrored) {
  // The same corners wind the other way once x is mirrored: the edges (0,0,1) and (1,0,0) cross to
  // +Y, but (0,0,1) and (-1,0,0) cross to -Y. The hint points up in both cases, and the normal has
  // to follow it.
  for (const Matrix4& t : {Matrix4(1.0f), MeshShapes::Transform({}, {}, {-1, 1, 1})}) {
    Mesh m;
    // Wound clockwise seen from +Y on purpose.
    MeshShapes::Triangle(m, t, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, kGrey, {0, 1, 0});
    ASSERT_EQ(m.triangleCount(), 1);
    EXPECT_GT(m.normals[0].y, 0.99f);
  }
}

TEST(MeshShapes, PanelShowsOneFaceEachWay) {
  Mesh m;
  MeshShapes::Panel(m, Matrix4(1.0f), {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, kGrey, {0, 0, 1});
  ASSERT_EQ(m.triangleCount(), 2);
  EXPECT_GT(m.normals[0].z, 0.99f);
  // Vertex 3 starts the second triangle; the two sides cannot share vertices because their normals
  // are opposite.
  EXPECT_LT(m.normals[3].z, -0.99f);
  // Two triangles back to back walk each edge once in either direction, so even this flat panel
  // counts as closed.
  EXPECT_EQ(modeltest::OpenEdges(m), 0);
}

TEST(MeshShapes, ColourGoesOnEveryVertex) {
  Mesh m;
  const Color red(1, 0, 0, 1);
  MeshShapes::Frustum(m, 1.0f, 0.5f, 1.0f, 5, red);
  for (const Color& c : m.colors) EXPECT_EQ(c, red);
}

}  // namespace
