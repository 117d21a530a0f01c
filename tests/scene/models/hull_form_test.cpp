#include "scene/models/hull_form.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "mesh_checks.hpp"

using engine::Mesh;
using engine::Vector2;
using skarrow::scene::models::HullBody;
using skarrow::scene::models::HullColors;
using skarrow::scene::models::HullEdge;
using skarrow::scene::models::HullForm;
using skarrow::scene::models::HullStation;

namespace {

// The widest point stays between keel and deck, so the section never folds back on itself.
std::vector<Vector2> Section(float hw, float keel, float deck) {
  const float chine = std::max(keel, 0.5f);
  return {{0, keel}, {hw * 0.5f, keel}, {hw, chine}, {hw, deck}, {0, deck}};
}

// A small hull: flat transom, full midship, a raked bow coming to a point.
HullBody Body(float bulwark, float xOffset = 0.0f) {
  HullBody b;
  b.xOffset = xOffset;
  b.bulwark = bulwark;
  b.edges = {HullEdge::Bottom, HullEdge::Bottom, HullEdge::Side, HullEdge::Deck};
  b.stations = {{-10.0f, Section(3.0f, -2.0f, 4.0f)},
                {0.0f, Section(4.0f, -3.0f, 4.0f)},
                {6.0f, Section(3.0f, -2.5f, 4.5f)},
                {10.0f, Section(0.0f, 1.0f, 5.0f)}};
  return b;
}

class ShipHullFormTest : public ::testing::TestWithParam<float> {};

TEST_P(ShipHullFormTest, ShellAndDeckCloseTheHull) {
  const HullForm form({Body(GetParam())}, HullColors{});
  Mesh m;
  form.AppendShell(m);
  EXPECT_GT(modeltest::OpenEdges(m), 0) << "the shell alone is open on top";
  form.AppendDeck(m);
  EXPECT_EQ(modeltest::OpenEdges(m), 0);
  EXPECT_GT(modeltest::SignedVolume(m), 0.0f);
  EXPECT_EQ(modeltest::WindingMismatches(m), 0);
  const auto b = modeltest::BoundsOf(m);
  EXPECT_NEAR(b.lo.z, -10.0f, 1e-4f);
  EXPECT_NEAR(b.hi.z, 10.0f, 1e-4f);
  EXPECT_NEAR(b.hi.x, 4.0f, 1e-4f);
  EXPECT_NEAR(b.lo.y, -3.0f, 1e-4f);
  EXPECT_NEAR(b.hi.y, 5.0f + GetParam(), 1e-4f);
}

// Cut into halves and segments, every piece is a closed solid and the pieces add up to the
// whole: nothing missing, nothing twice.
TEST_P(ShipHullFormTest, PiecesAreClosedAndAddUpToTheWhole) {
  const HullForm form({Body(GetParam())}, HullColors{});
  Mesh whole;
  form.AppendPiece(whole, 0, -10.0f, 10.0f, 0);
  EXPECT_EQ(modeltest::OpenEdges(whole), 0);
  const float total = modeltest::SignedVolume(whole);
  ASSERT_GT(total, 0.0f);

  const float cuts[] = {-10.0f, -4.0f, 3.0f, 8.5f, 10.0f};
  float sum = 0.0f;
  for (int s = 0; s + 1 < 5; ++s) {
    for (int half : {1, -1}) {
      SCOPED_TRACE(::testing::Message() << "segment " << s << " half " << half);
      Mesh piece;
      form.AppendPiece(piece, 0, cuts[s], cuts[s + 1], half);
      ASSERT_TRUE(piece.IsValid());
      EXPECT_EQ(modeltest::OpenEdges(piece), 0);
      const float v = modeltest::SignedVolume(piece);
      EXPECT_GT(v, 0.0f);
      sum += v;
      const auto b = modeltest::BoundsOf(piece);
      EXPECT_GE(b.lo.z, cuts[s] - 1e-4f);
      EXPECT_LE(b.hi.z, cuts[s + 1] + 1e-4f);
      if (half > 0) {
        EXPECT_GE(b.lo.x, -1e-4f);
      } else {
        EXPECT_LE(b.hi.x, 1e-4f);
      }
    }
  }
  // Cutting re-splits the hull's folded quads, so the volumes agree only closely.
  EXPECT_NEAR(sum, total, total * 5e-3f);
}

INSTANTIATE_TEST_SUITE_P(Bulwark, ShipHullFormTest, ::testing::Values(0.0f, 0.8f),
                         [](const auto& info) { return info.param > 0.0f ? "WithBulwark" : "Flush"; });

TEST(ShipHullForm, AnswersWhereTheDeckAndSidesAre) {
  const HullForm form({Body(0.0f)}, HullColors{});
  EXPECT_FLOAT_EQ(form.DeckHeight(0.0f), 4.0f);
  EXPECT_NEAR(form.DeckHeight(8.0f), 4.75f, 1e-4f);  // halfway up the sheer
  EXPECT_FLOAT_EQ(form.DeckHeight(12.0f), 0.0f);     // off the hull
  EXPECT_NEAR(form.HalfWidth(0.0f, 2.0f), 4.0f, 1e-4f);
  EXPECT_NEAR(form.HalfWidth(0.0f, -3.0f), 2.0f, 1e-4f);  // flat bottom
  EXPECT_FLOAT_EQ(form.HalfWidth(0.0f, 9.0f), 0.0f);      // above the deck
  EXPECT_FLOAT_EQ(form.HalfWidth(-11.0f, 0.0f), 0.0f);
  EXPECT_TRUE(form.OnDeck(3.0f, 0.0f, 0.5f));
  EXPECT_FALSE(form.OnDeck(3.8f, 0.0f, 0.5f));
  EXPECT_FALSE(form.OnDeck(0.0f, 10.5f, 0.0f));
}

TEST(ShipHullForm, WaterlineEndsWhereTheRakedBowLeavesTheWater) {
  const HullForm form({Body(0.0f)}, HullColors{});
  // The keel rises from -2.5 at z = 6 to +1 at z = 10: it leaves the water near z = 8.86.
  EXPECT_NEAR(form.WaterlineBowZ(), 8.86f, 0.3f);
  EXPECT_NEAR(form.WaterlineSternZ(), -10.0f, 1e-4f);
}

TEST(ShipHullForm, TwinHullsReportTheirOuterSides) {
  const HullForm form({Body(0.0f, 8.0f), Body(0.0f, -8.0f)}, HullColors{});
  EXPECT_NEAR(form.HalfWidth(0.0f, 2.0f), 12.0f, 1e-4f);
  EXPECT_TRUE(form.OnDeck(8.0f, 0.0f, 1.0f));
  EXPECT_FALSE(form.OnDeck(0.0f, 0.0f, 0.0f));  // open water between the hulls
  Mesh m;
  form.AppendShell(m);
  form.AppendDeck(m);
  EXPECT_EQ(modeltest::OpenEdges(m), 0);
}

}  // namespace
