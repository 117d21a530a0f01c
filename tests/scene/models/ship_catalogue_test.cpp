/*
 * Builds ship models from their designs and checks the finished geometry, attachment points, skins
 * and variety. The parameterised cases take one model at a time by index, while the plain tests
 * compare designs and models across the whole catalogue. Helpers at the top place parts in ship
 * space, merge their bounds and look for the surface under or beside a point, and the checks
 * measure against those results. Ship space has its water line at y = 0, the bow towards +Z and
 * the sides along X. The turret is modelled along -X and turned to face the bow by its pose, so a
 * check has to compare values from the same space.
 */
#include "scene/models/ship_catalogue.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "mesh_checks.hpp"
#include "scene/models/mesh_shapes.hpp"
#include "scene/models/ship_model.hpp"
#include "scene/models/ship_model_builder.hpp"

using engine::Matrix4;
using engine::Mesh;
using engine::Vector3;
using modeltest::Box3;
using namespace skarrow::scene::models;

namespace {

// A caller that leaves out the scale gets the part at its modelled size, so parts whose own scale
// matters must pass it explicitly.
Matrix4 PoseMatrix(const Pose& p, const Vector3& scale = Vector3(1.0f)) {
  return MeshShapes::Transform(p.position, p.euler, scale);
}

// Points into the ShipModel it was made from and owns no mesh, so the model must outlive it. The
// name in `what` is used both to skip parts and to label failures.
struct Placed {
  std::string what;
  const MeshPart* part;
  Matrix4 toRoot;
};

// Every drawn part of the intact ship with its transform to ship space.
std::vector<Placed> Intact(const ShipModel& s) {
  // The mounts are nested: the captain's cannon sits in turret space, the turret in tank-body
  // space, and the body in ship space. The gunner hangs from the body and not from the turret, so
  // the turret's pose must not be multiplied in for him.
  const Matrix4 body = PoseMatrix(s.tankBody);
  const Matrix4 turret = body * PoseMatrix(s.turret.pose, s.turret.scale);
  std::vector<Placed> out{{"hull", &s.hull, PoseMatrix(s.hull.pose, s.hull.scale)},
                          {"turret", &s.turret, turret},
                          {"captainCannon", &s.captainCannon, turret * PoseMatrix(s.captainCannon.pose)},
                          {"gunner", &s.gunner, body * PoseMatrix(s.gunner.pose, s.gunner.scale)}};
  // These lists hold poses given directly in ship space, so no parent matrix is applied. Fragments
  // and the foam line are left out because they are not part of the intact ship.
  for (const auto* list : {&s.details, &s.crew, &s.looseItems, &s.wheels}) {
    for (const MeshPart& p : *list) out.push_back({p.name, &p, PoseMatrix(p.pose, p.scale)});
  }
  return out;
}

// Merges the bounds of the placed parts, so masts, crew and turret can push the box well beyond
// the hull.
Box3 IntactBounds(const ShipModel& s) {
  Box3 b;
  for (const Placed& p : Intact(s)) b.Add(modeltest::BoundsOf(*p.part->mesh, p.toRoot));
  return b;
}

// Measures the mesh without applying the hull's pose or scale, so the box matches ship space only
// while those leave the mesh unchanged.
Box3 HullBounds(const ShipModel& s) { return modeltest::BoundsOf(*s.hull.mesh); }

int Triangles(const std::vector<Placed>& parts) {
  int n = 0;
  for (const Placed& p : parts) n += p.part->mesh->triangleCount();
  return n;
}

// The highest surface of `parts` under `p` (in x-z), no higher than a hair above it.
float SurfaceBelow(const std::vector<const MeshPart*>& parts, const Vector3& p) {
  // Stands for "nothing found" and is returned unchanged when no triangle lies under the point.
  // DeckNear tests for it with a slightly higher limit.
  float best = -1e30f;
  auto scan = [&](const MeshPart& part) {
    const Matrix4 t = PoseMatrix(part.pose, part.scale);
    const Mesh& m = *part.mesh;
    // Writing the bound as i + 2 < size avoids the unsigned wrap that size - 2 would give for an
    // empty index list.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      const Vector3 a(t * engine::Vector4(m.positions[m.indices[i]], 1.0f));
      const Vector3 b(t * engine::Vector4(m.positions[m.indices[i + 1]], 1.0f));
      const Vector3 c(t * engine::Vector4(m.positions[m.indices[i + 2]], 1.0f));
      // Twice the signed area of the triangle as seen from above. A wall standing upright has
      // almost none, so it is skipped before the divisions below.
      const float det = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
      if (std::abs(det) < 1e-6f) continue;
      // u, v and 1 - u - v are the weights of a, b and c at the point. With a, b, c at (0,0),
      // (1,0), (0,1) in x-z and p at (0.25, 0.25), det is 1, u is 0.5 and v is 0.25, leaving 0.25
      // for c. A negative weight, or u + v above 1, puts the point outside the triangle.
      const float u = ((b.z - c.z) * (p.x - c.x) + (c.x - b.x) * (p.z - c.z)) / det;
      const float v = ((c.z - a.z) * (p.x - c.x) + (a.x - c.x) * (p.z - c.z)) / det;
      if (u < 0.0f || v < 0.0f || u + v > 1.0f) continue;
      const float y = u * a.y + v * b.y + (1.0f - u - v) * c.y;
      // The 0.05 margin lets a figure standing exactly on a surface find it despite rounding.
      // Anything higher, such as a roof over its head, is ignored.
      if (y <= p.y + 0.05f) best = std::max(best, y);
    }
  };
  for (const MeshPart* part : parts) scan(*part);
  return best;
}

// Only the hull and the details count as ground here. Crew, loose items, wheels and the turret are
// left out, so a figure standing on one of those does not find it as its floor.
float SurfaceBelow(const ShipModel& s, const Vector3& p) {
  std::vector<const MeshPart*> parts{&s.hull};
  for (const MeshPart& d : s.details) parts.push_back(&d);
  return SurfaceBelow(parts, p);
}

// Height of the deck nearest the side at (x, z), walking in towards the middle.
float DeckNear(const ShipModel& s, float x, float z) {
  std::vector<const MeshPart*> parts;
  for (const MeshPart& d : s.details) {
    if (d.name == "deck") parts.push_back(&d);
  }
  // Scales x towards the centreline in steps of a twentieth: for x = 6 it tries 6, then 5.7, then
  // 5.4. A point on the hull's side may lie just outside the deck's edge, where the first probe
  // would miss.
  for (float t = 1.0f; t >= 0.0f; t -= 0.05f) {
    // Probing from a huge height switches off the ceiling in SurfaceBelow, so the topmost deck
    // surface at this spot wins.
    const float y = SurfaceBelow(parts, {x * t, 1e6f, z});
    if (y > -1e29f) return y;
  }
  return -1e30f;
}

// Outermost x of the mesh's surface on the line through (y, z) along X, on the side `sign`.
float SideX(const Mesh& m, float y, float z, float sign) {
  // Starting at zero means that a line missing the mesh returns 0, and that surfaces across the
  // centreline from the wanted side are ignored. With sign -1 and hits at x = 5 and x = -5, the
  // candidates are -5 and 5, so best is 5 and the result is -5.
  float best = 0.0f;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vector3& a = m.positions[m.indices[i]];
    const Vector3& b = m.positions[m.indices[i + 1]];
    const Vector3& c = m.positions[m.indices[i + 2]];
    // The same weights as in SurfaceBelow, but with the triangle projected onto the y-z plane.
    // Triangles seen edge-on along X are dropped.
    const float det = (b.z - c.z) * (a.y - c.y) + (c.y - b.y) * (a.z - c.z);
    if (std::abs(det) < 1e-6f) continue;
    const float u = ((b.z - c.z) * (y - c.y) + (c.y - b.y) * (z - c.z)) / det;
    const float v = ((c.z - a.z) * (y - c.y) + (a.y - c.y) * (z - c.z)) / det;
    if (u < 0.0f || v < 0.0f || u + v > 1.0f) continue;
    best = std::max(best, sign * (u * a.x + v * b.x + (1.0f - u - v) * c.x));
  }
  return sign * best;
}

// The table: the catalogue followed by both boss forms. Registering it reads only the designs,
// and each case builds just its own model, so a test process does not pay for the whole fleet.
size_t ModelCount() { return CatalogueDesigns().size() + 2; }

// Indices run through the catalogue first and then the bosses: with 20 designs, 20 is the normal
// boss and 21 the Flying Dutchman. ModelCount and BuildModel rely on the same order, so the three
// must change together or a case would carry the wrong ship's name.
std::string ModelId(size_t i) {
  const auto& designs = CatalogueDesigns();
  if (i < designs.size()) return designs[i].id;
  return BossDesign(i == designs.size() ? BossForm::Normal : BossForm::FlyingDutchman).id;
}

ShipModel BuildModel(size_t i) {
  const auto& designs = CatalogueDesigns();
  if (i < designs.size()) return ShipModelBuilder(designs[i]).Build();
  return BuildBossModel(i == designs.size() ? BossForm::Normal : BossForm::FlyingDutchman);
}

// Copies the shared catalogue before adding the bosses, so the catalogue itself keeps its size.
std::vector<ShipModel> AllModels() {
  std::vector<ShipModel> v = ShipCatalogue();
  v.push_back(BuildBossModel(BossForm::Normal));
  v.push_back(BuildBossModel(BossForm::FlyingDutchman));
  return v;
}

// Each case gets a freshly built model that lives as long as the fixture, which keeps the part
// pointers collected in a test body valid. Tests see it as const.
class ShipModelTest : public ::testing::TestWithParam<size_t> {
 protected:
  void SetUp() override { model_ = BuildModel(GetParam()); }
  const ShipModel& ship() const { return model_; }

 private:
  ShipModel model_;
};

TEST_P(ShipModelTest, EveryMeshIsValidWithUnitNormalsThatMatchTheWinding) {
  const ShipModel& s = ship();
  std::vector<const MeshPart*> parts;
  for (const Placed& p : Intact(s)) parts.push_back(p.part);
  for (const MeshPart& f : s.fragments) parts.push_back(&f);
  parts.push_back(&s.foamLine);
  for (const MeshPart* p : parts) {
    SCOPED_TRACE(p->name);
    // A missing mesh ends the test here, because the checks below dereference the pointer.
    ASSERT_NE(p->mesh, nullptr);
    EXPECT_TRUE(p->mesh->IsValid());
    EXPECT_GT(p->mesh->triangleCount(), 0);
    EXPECT_EQ(modeltest::FirstBadNormal(*p->mesh), -1);
    EXPECT_EQ(modeltest::WindingMismatches(*p->mesh), 0);
  }
}

// Solid parts are closed and wound consistently, so nothing shows a hole or a face turned
// inside out; the open surfaces are the shell (closed by the deck), the stripe and the foam.
TEST_P(ShipModelTest, SolidPartsAreClosed) {
  const ShipModel& s = ship();
  // Works on a copy, so appending the deck does not alter the model under test. The deck is
  // appended without its pose, so hull and deck have to be modelled in the same space for their
  // rims to meet.
  Mesh hullAndDeck = *s.hull.mesh;
  for (const MeshPart& d : s.details) {
    if (d.name == "deck") hullAndDeck.Append(*d.mesh);
  }
  EXPECT_EQ(modeltest::OpenEdges(hullAndDeck), 0) << "hull with its deck";
  for (const Placed& p : Intact(s)) {
    // The hull and deck were already checked as one body above. The foam line needs no exception
    // because Intact does not list it.
    if (p.what == "hull" || p.what == "deck" || p.what == "stripe") continue;
    EXPECT_EQ(modeltest::OpenEdges(*p.part->mesh), 0) << p.what;
  }
  for (const MeshPart& f : s.fragments) EXPECT_EQ(modeltest::OpenEdges(*f.mesh), 0) << f.name;
}

TEST_P(ShipModelTest, HullMatchesItsLengthBeamAndWaterline) {
  const ShipModel& s = ship();
  const Box3 b = HullBounds(s);
  const Vector3 size = b.Size();
  // The tolerances grow with the ship: at length 40 the hull may measure 38 to 42, and its middle
  // may lie up to 2 from the origin.
  EXPECT_NEAR(size.z, s.length, s.length * 0.05f);
  EXPECT_NEAR(size.x, s.beam, s.beam * 0.05f);
  EXPECT_NEAR((b.lo.z + b.hi.z) * 0.5f, 0.0f, s.length * 0.05f) << "root amidships";
  EXPECT_NEAR((b.lo.x + b.hi.x) * 0.5f, 0.0f, 0.01f);
  // With the water line at y = 0, the keel has to lie between 2.5 and 5.5 below it and the hull's
  // top between 3.5 and 13 above it.
  EXPECT_LE(b.lo.y, -2.5f) << "draft";
  EXPECT_GE(b.lo.y, -5.5f);
  EXPECT_GE(b.hi.y, 3.5f) << "freeboard";
  EXPECT_LE(b.hi.y, 13.0f);
  EXPECT_GE(s.length, 40.0f);
  EXPECT_GE(s.beam, 12.0f);
}

TEST_P(ShipModelTest, HeightIsTheTopOfTheShipAndThePlateIsAboveIt) {
  const ShipModel& s = ship();
  const Box3 all = IntactBounds(s);
  // The height covers the intact ship, masts, turret and crew included, and not just the hull. A
  // part added on top therefore has to be reflected in the stored height, and the plate moves with
  // it.
  EXPECT_NEAR(s.height, all.hi.y, 0.01f);
  EXPECT_GT(s.plate.y, s.height + 1.0f);
  EXPECT_LT(s.plate.y, s.height + 10.0f);
  EXPECT_NEAR(s.plate.x, 0.0f, 1.0f);
  EXPECT_LT(std::abs(s.plate.z), s.length * 0.25f);
}

TEST_P(ShipModelTest, MuzzleIsAtTheMouthOfABarrelPointingForward) {
  const ShipModel& s = ship();
  // Taken without the turret's pose or scale, because the muzzle is given in the turret mesh's own
  // space.
  const Box3 turret = modeltest::BoundsOf(*s.turret.mesh);
  // Turret space: the mouth is the -X end of the turret, within its height and width.
  EXPECT_NEAR(s.muzzle.x, turret.lo.x, 0.3f);
  EXPECT_GT(s.muzzle.y, turret.lo.y);
  EXPECT_LT(s.muzzle.y, turret.hi.y);
  EXPECT_GE(s.muzzle.z, turret.lo.z);
  EXPECT_LE(s.muzzle.z, turret.hi.z);
  EXPECT_LT(s.muzzle.x, -turret.hi.x) << "the barrel reaches further than the back of the turret";
  // Ship space at rest: the barrel looks towards the bow.
  const Matrix4 toRoot = PoseMatrix(s.tankBody) * PoseMatrix(s.turret.pose, s.turret.scale);
  // The fourth component of 1 makes the matrix apply its translation, so these are positions and
  // not directions.
  const Vector3 mouth(toRoot * engine::Vector4(s.muzzle, 1.0f));
  const Vector3 pivot(toRoot * engine::Vector4(0, 0, 0, 1.0f));
  // A barrel along -X in turret space must end up along +Z here, which holds only if the resting
  // pose turns the turret a quarter turn. The small x tolerance catches a turret that is left
  // looking to one side.
  EXPECT_GT(mouth.z - pivot.z, 3.0f);
  EXPECT_NEAR(mouth.x, pivot.x, 0.5f);
  // The turret stands on the ship.
  const Box3 hull = HullBounds(s);
  EXPECT_GT(s.tankBody.position.y, 0.0f);
  // The pivot's height is replaced by the hull's lowest y, so only its x and z decide whether the
  // turret stands within the hull's outline.
  EXPECT_TRUE(hull.Grown(0.5f).Contains({pivot.x, hull.lo.y, pivot.z}));
}

TEST_P(ShipModelTest, CaptainCannonIsASecondBarrelAlongTheFirst) {
  const ShipModel& s = ship();
  const Box3 c = modeltest::BoundsOf(*s.captainCannon.mesh);
  const Vector3 size = c.Size();
  EXPECT_GT(size.x, 2.0f * size.y);
  EXPECT_GT(size.x, 2.0f * size.z);
  EXPECT_LT(c.lo.x, -1.0f) << "points along -X like the main barrel";
  // Applies the cannon's own pose and nothing further, which leaves it in turret space, where the
  // muzzle and the turret bounds are also given.
  const Box3 placed = modeltest::BoundsOf(*s.captainCannon.mesh, PoseMatrix(s.captainCannon.pose));
  const Box3 turret = modeltest::BoundsOf(*s.turret.mesh);
  EXPECT_GE(placed.lo.x, s.muzzle.x - 0.5f);
  EXPECT_LE(placed.hi.x, turret.hi.x + 0.5f);
  EXPECT_GE(placed.lo.y, turret.lo.y);
}

TEST_P(ShipModelTest, FiguresAreSmallAndStandOnTheShip) {
  const ShipModel& s = ship();
  const Box3 intact = IntactBounds(s);
  EXPECT_GE(s.crew.size(), 2u);
  EXPECT_LE(s.crew.size(), 5u);
  EXPECT_GE(s.looseItems.size(), 2u);
  EXPECT_LE(s.looseItems.size(), 5u);
  // Crew and loose items follow the same standing rules and must also keep clear of each other, so
  // they are gathered in one list.
  std::vector<const MeshPart*> onDeck;
  for (const MeshPart& c : s.crew) {
    const Box3 b = modeltest::BoundsOf(*c.mesh);
    EXPECT_NEAR(b.Size().y, 2.5f, 0.3f) << c.name;
    onDeck.push_back(&c);
  }
  for (const MeshPart& i : s.looseItems) onDeck.push_back(&i);
  for (const MeshPart* p : onDeck) {
    SCOPED_TRACE(p->name);
    // With the feet at the mesh's y = 0, the pose position is the point of contact, which is what
    // allows it to be compared with the surface height below.
    EXPECT_NEAR(modeltest::BoundsOf(*p->mesh).lo.y, 0.0f, 1e-3f) << "stands on its own origin";
    EXPECT_GT(p->pose.position.y, 0.5f);
    EXPECT_TRUE(intact.Contains(p->pose.position));
    // If there is no surface below, the search returns its huge negative value and this check
    // fails, so a figure floating beside the ship is caught too.
    EXPECT_NEAR(SurfaceBelow(s, p->pose.position), p->pose.position.y, 0.3f) << "on a deck or roof";
  }
  for (size_t i = 0; i < onDeck.size(); ++i) {
    for (size_t j = i + 1; j < onDeck.size(); ++j) {
      // Only the distance seen from above counts. Two figures on different decks still have to
      // stand more than 0.9 apart in x-z.
      const Vector3 d = onDeck[i]->pose.position - onDeck[j]->pose.position;
      EXPECT_GT(std::hypot(d.x, d.z), 0.9f) << onDeck[i]->name << " and " << onDeck[j]->name << " overlap";
    }
  }
  // The gunner is a figure of the same size close to the turret, but not inside it.
  const Box3 g = modeltest::BoundsOf(*s.gunner.mesh);
  EXPECT_NEAR(g.Size().y, 2.5f, 0.3f);
  // The turret's pose and the gunner's are both relative to the tank body, so the two compare
  // directly, with distances measured from the body's origin. A turret measuring 10 by 6 gives a
  // reach of 5, and the gunner must then stand between 3 and 9 away.
  const Box3 turret = modeltest::BoundsOf(*s.turret.mesh, PoseMatrix(s.turret.pose));
  const float reach = std::max(turret.Size().x, turret.Size().z) * 0.5f;
  const float away = std::hypot(s.gunner.pose.position.x, s.gunner.pose.position.z);
  EXPECT_LT(away, reach + 4.0f);
  EXPECT_GT(away, std::min(turret.Size().x, turret.Size().z) * 0.5f);
}

TEST_P(ShipModelTest, FragmentsTogetherLookLikeTheShip) {
  const ShipModel& s = ship();
  EXPECT_GE(s.fragments.size(), 8u);
  EXPECT_LE(s.fragments.size(), 16u);
  Box3 pieces;
  for (const MeshPart& f : s.fragments) {
    const Box3 local = modeltest::BoundsOf(*f.mesh);
    // Each piece is centred on its own origin so that it tumbles about itself.
    EXPECT_LT(glm::length((local.lo + local.hi) * 0.5f), 0.01f) << f.name;
    // Applying the fragment's pose and scale puts the centred piece back where it belongs on the
    // ship.
    pieces.Add(modeltest::BoundsOf(*f.mesh, PoseMatrix(f.pose, f.scale)));
  }
  // The fragments are expected to cover the hull, details and wheels. Turret, cannon, gunner, crew
  // and loose items are not added, so a fragment made from one of them could push the bounds
  // apart.
  Box3 shipNoTurret = HullBounds(s);
  for (const MeshPart& d : s.details)
    shipNoTurret.Add(modeltest::BoundsOf(*d.mesh, PoseMatrix(d.pose, d.scale)));
  for (const MeshPart& w : s.wheels)
    shipNoTurret.Add(modeltest::BoundsOf(*w.mesh, PoseMatrix(w.pose, w.scale)));
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(pieces.lo[axis], shipNoTurret.lo[axis], 1.0f) << "axis " << axis;
    EXPECT_NEAR(pieces.hi[axis], shipNoTurret.hi[axis], 1.0f) << "axis " << axis;
  }
  int hullPieces = 0;
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test: "hull_3" counts, "old_hull_3" does not.
  for (const MeshPart& f : s.fragments) hullPieces += f.name.rfind("hull_", 0) == 0 ? 1 : 0;
  EXPECT_GE(hullPieces, 6) << "the hull is cut into segments";
}

TEST_P(ShipModelTest, AnchorsSitWhereTheGameLooksForThem) {
  const ShipModel& s = ship();
  const Box3 hull = HullBounds(s);
  const Box3 intact = IntactBounds(s);
  EXPECT_TRUE(hull.Grown(0.5f).Contains(s.bulletTarget));
  // The target may lie on either side of the ship, so the side is taken from the target itself. An
  // x of exactly 0 counts as positive.
  const float sign = s.bulletTarget.x < 0.0f ? -1.0f : 1.0f;
  EXPECT_NEAR(s.bulletTarget.x, SideX(*s.hull.mesh, s.bulletTarget.y, s.bulletTarget.z, sign), 0.3f)
      << "on the hull's side";
  EXPECT_GT(s.bulletTarget.y, 0.0f);
  // Without a deck at this z the helper returns its huge negative value, and the comparison below
  // fails instead of passing unnoticed.
  const float deck = DeckNear(s, s.bulletTarget.x, s.bulletTarget.z);
  EXPECT_LT(s.bulletTarget.y, deck);
  EXPECT_GT(s.bulletTarget.y, deck - 2.5f) << "near the deck";
  EXPECT_TRUE(hull.Grown(2.0f).Contains(s.hitFx));
  EXPECT_LT(std::abs(s.hitFx.z), s.length * 0.2f) << "mid-deck";
  EXPECT_GE(s.burnPoints.size(), 3u);
  for (const Vector3& p : s.burnPoints) EXPECT_TRUE(intact.Grown(0.5f).Contains(p));
  EXPECT_GE(s.deadFxPoints.size(), 2u);
  for (const Vector3& p : s.deadFxPoints) EXPECT_TRUE(hull.Grown(2.0f).Contains(p));
  EXPECT_NEAR(s.waterFlow.y, 0.0f, 0.5f);
  EXPECT_GT(s.waterFlow.z, s.length * 0.3f) << "at the bow";
  EXPECT_LE(s.waterFlow.z, hull.hi.z);
  ASSERT_GE(s.aimPoints.size(), 3u);
  EXPECT_LE(s.aimPoints.size(), 6u);
  // The limits start reversed so that the first aim point sets both. The size assertion above
  // guarantees that the loop runs.
  float zMin = 1e9f, zMax = -1e9f;
  for (const Vector3& p : s.aimPoints) {
    EXPECT_TRUE(intact.Grown(1.0f).Contains(p));
    EXPECT_GT(p.y, 1.0f) << "deck height or above";
    zMin = std::min(zMin, p.z);
    zMax = std::max(zMax, p.z);
  }
  EXPECT_GT(zMax - zMin, s.length * 0.4f) << "spread along the length";
}

TEST_P(ShipModelTest, FoamLineIsAFlatWhiteStripRoundTheHull) {
  const ShipModel& s = ship();
  const Mesh& foam = *s.foamLine.mesh;
  // Normals and colours are read with the position's index, so the mesh must hold one of each for
  // every vertex.
  for (size_t i = 0; i < foam.positions.size(); ++i) {
    EXPECT_NEAR(foam.positions[i].y, 0.2f, 0.1f);
    EXPECT_GT(foam.normals[i].y, 0.99f);
    // Testing the weakest channel rules out a bright tint: (1, 1, 0.5) fails although two of its
    // channels are full.
    EXPECT_GT(std::min({foam.colors[i].r, foam.colors[i].g, foam.colors[i].b}), 0.8f);
  }
  const Box3 f = modeltest::BoundsOf(foam), hull = HullBounds(s);
  EXPECT_LT(f.lo.z, hull.lo.z) << "trails behind the stern";
  EXPECT_GT(f.hi.z, s.length * 0.3f);
  EXPECT_GT(f.hi.x, hull.hi.x * 0.8f);
}

TEST_P(ShipModelTest, HasSkinsAndKeepsToTheTriangleBudget) {
  const ShipModel& s = ship();
  ASSERT_GE(s.skins.size(), 3u);
  std::set<std::string> names;
  for (const engine::Material& m : s.skins) {
    EXPECT_FALSE(m.name.empty());
    names.insert(m.name);
    for (int c = 0; c < 4; ++c) {
      EXPECT_GE(m.color[c], 0.0f);
      EXPECT_LE(m.color[c], 1.0f);
    }
  }
  // Names are collected in a set, so two skins sharing a name make it smaller than the list.
  EXPECT_EQ(names.size(), s.skins.size());
  // The intact ship with its foam and the set of fragments have separate budgets: 3500 triangles
  // in each passes, although together they exceed 4000.
  EXPECT_LT(Triangles(Intact(s)) + s.foamLine.mesh->triangleCount(), 4000);
  int fragments = 0;
  for (const MeshPart& f : s.fragments) fragments += f.mesh->triangleCount();
  EXPECT_LT(fragments, 4000);
}

// The range excludes its end, so the last index is ModelCount() - 1. The model id becomes the
// suffix of the test name, and GoogleTest accepts only unique names made of letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(Catalogue, ShipModelTest, ::testing::Range<size_t>(0, ModelCount()),
                         [](const auto& info) { return ModelId(info.param); });

// Values are compared exactly, without tolerance, so the builder has to be deterministic. A
// different id stops the comparison at once, because the remaining differences would say nothing.
void ExpectSameModel(const ShipModel& a, const ShipModel& b) {
  ASSERT_EQ(a.id, b.id);
  auto same = [&](const MeshPart& x, const MeshPart& y) {
    EXPECT_EQ(x.name, y.name);
    EXPECT_EQ(x.pose.position, y.pose.position) << x.name;
    EXPECT_EQ(x.pose.euler, y.pose.euler) << x.name;
    ASSERT_TRUE(x.mesh && y.mesh);
    EXPECT_TRUE(modeltest::SameMesh(*x.mesh, *y.mesh)) << x.name;
  };
  auto sameList = [&](const std::vector<MeshPart>& x, const std::vector<MeshPart>& y) {
    // The assertion returns from this lambda only, so lists of unequal length are not indexed and
    // the remaining parts of the model are still compared.
    ASSERT_EQ(x.size(), y.size());
    for (size_t i = 0; i < x.size(); ++i) same(x[i], y[i]);
  };
  same(a.hull, b.hull);
  same(a.turret, b.turret);
  same(a.captainCannon, b.captainCannon);
  same(a.gunner, b.gunner);
  same(a.foamLine, b.foamLine);
  sameList(a.details, b.details);
  sameList(a.crew, b.crew);
  sameList(a.looseItems, b.looseItems);
  sameList(a.fragments, b.fragments);
  sameList(a.wheels, b.wheels);
  EXPECT_EQ(a.tankBody.position, b.tankBody.position);
  EXPECT_EQ(a.muzzle, b.muzzle);
  EXPECT_EQ(a.bulletTarget, b.bulletTarget);
  EXPECT_EQ(a.hitFx, b.hitFx);
  EXPECT_EQ(a.burnPoints, b.burnPoints);
  EXPECT_EQ(a.deadFxPoints, b.deadFxPoints);
  EXPECT_EQ(a.aimPoints, b.aimPoints);
  EXPECT_EQ(a.waterFlow, b.waterFlow);
  EXPECT_EQ(a.plate, b.plate);
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(a.skins, b.skins);
}

TEST(ShipCatalogue, RebuildingADesignGivesTheSameModel) {
  const auto& designs = CatalogueDesigns();
  const auto& ships = ShipCatalogue();
  // The loop below pairs designs and ships by index, so the sizes must agree before it starts.
  ASSERT_EQ(designs.size(), ships.size());
  EXPECT_EQ(&ShipCatalogue(), &ships) << "built once";
  for (size_t i = 0; i < designs.size(); ++i) {
    SCOPED_TRACE(designs[i].id);
    ExpectSameModel(ships[i], ShipModelBuilder(designs[i]).Build());
  }
  for (BossForm form : {BossForm::Normal, BossForm::FlyingDutchman}) {
    // Two builds through the boss function must match each other, and so must one made by passing
    // the boss design straight to the builder.
    const ShipModel first = BuildBossModel(form);
    ExpectSameModel(first, BuildBossModel(form));
    ExpectSameModel(first, ShipModelBuilder(BossDesign(form)).Build());
  }
}

TEST(ShipCatalogue, HasTwentyUniqueModelsWeakestFirst) {
  const auto& ships = ShipCatalogue();
  ASSERT_GE(ships.size(), 20u);
  std::set<std::string> ids;
  for (const ShipModel& s : AllModels()) {
    EXPECT_FALSE(s.id.empty());
    EXPECT_FALSE(s.displayName.empty()) << s.id;
    // The set refuses a repeated id and reports it through `second`. The bosses are included, so
    // they may not reuse a catalogue id either.
    EXPECT_TRUE(ids.insert(s.id).second) << "duplicate id " << s.id;
  }
  // Equal neighbours are allowed; only a ship shorter than its predecessor breaks the order.
  for (size_t i = 1; i < ships.size(); ++i) {
    EXPECT_GE(ships[i].length, ships[i - 1].length) << ships[i].id << " is smaller than the one before";
  }
  EXPECT_LE(ships.front().length, 45.0f) << "a little gunboat first";
  EXPECT_GE(ships.back().length, 85.0f) << "a big battleship last";
  EXPECT_LE(ships.back().length, 90.0f);
}

TEST(ShipCatalogue, IsVariedInHullTurretMastsAndColour) {
  std::set<HullStyle> hulls;
  std::set<TurretStyle> turrets;
  std::set<int> masts;
  std::set<SailStyle> sails;
  std::set<int> funnels;
  int flagged = 0;
  std::set<std::string> defaultSkins;
  for (const ShipDesign& d : CatalogueDesigns()) {
    hulls.insert(d.hull);
    turrets.insert(d.turret);
    masts.insert(d.masts);
    sails.insert(d.sails);
    funnels.insert(d.funnels);
    flagged += d.flags ? 1 : 0;
    // The first skin stands for the default one, so a design needs at least one skin before it is
    // read here.
    defaultSkins.insert(d.skins.front().name);
  }
  EXPECT_EQ(hulls.size(), 10u) << "every hull family is sailed by someone";
  EXPECT_EQ(turrets.size(), 5u);
  // Compares the exact set: each count from 0 to 3 must occur, and a ship with 4 masts would fail.
  EXPECT_EQ(masts, (std::set<int>{0, 1, 2, 3}));
  EXPECT_EQ(sails.size(), 3u);
  EXPECT_GE(funnels.size(), 3u);
  EXPECT_GT(flagged, 0);
  EXPECT_LT(flagged, static_cast<int>(CatalogueDesigns().size()));
  EXPECT_GE(defaultSkins.size(), 5u);
}

TEST(ShipCatalogue, OnlyTankStyleShipsRunOnWheels) {
  int withWheels = 0;
  const auto& designs = CatalogueDesigns();
  for (size_t i = 0; i < designs.size(); ++i) {
    const bool tank = designs[i].hull == HullStyle::Tank;
    // Relies on the catalogue keeping its ships in the order of the designs. It checks both
    // directions, so wheels on another hull fail just like a tank hull without them.
    EXPECT_EQ(!ShipCatalogue()[i].wheels.empty(), tank) << designs[i].id;
    withWheels += tank ? 1 : 0;
  }
  EXPECT_GE(withWheels, 1);
  for (BossForm form : {BossForm::Normal, BossForm::FlyingDutchman})
    EXPECT_TRUE(BuildBossModel(form).wheels.empty());
}

TEST(ShipCatalogue, WheelsAreRollersAlongBothSides) {
  for (const ShipModel& s : ShipCatalogue()) {
    if (s.wheels.empty()) continue;
    SCOPED_TRACE(s.id);
    const Box3 hull = HullBounds(s);
    int starboard = 0, port = 0;
    for (const MeshPart& w : s.wheels) {
      const Box3 b = modeltest::BoundsOf(*w.mesh);
      // A disc that is thin along X and equally tall and deep must roll about the X axis.
      EXPECT_LT(b.Size().x, b.Size().y * 0.5f) << "axis along X";
      EXPECT_NEAR(b.Size().y, b.Size().z, b.Size().y * 0.1f) << "round";
      EXPECT_LT(glm::length((b.lo + b.hi) * 0.5f), 0.2f) << "turns about its own centre";
      // Compares either side with the hull's +X extent, which works because the hull is symmetric
      // about x = 0.
      EXPECT_GE(std::abs(w.pose.position.x), hull.hi.x) << "outside the hull side";
      EXPECT_LT(std::abs(w.pose.position.y), 4.0f) << "down at the water line";
      (w.pose.position.x > 0.0f ? starboard : port)++;
    }
    EXPECT_GE(starboard, 4);
    EXPECT_LE(starboard, 6);
    EXPECT_EQ(starboard, port);
  }
}

// Averages over vertices without weighting by area, so finely divided regions count for more. A
// mesh without colours returns zero instead of dividing by zero.
engine::Color AverageColor(const Mesh& m) {
  engine::Color sum(0.0f);
  for (const engine::Color& c : m.colors) sum += c;
  return m.colors.empty() ? sum : sum / static_cast<float>(m.colors.size());
}

TEST(ShipCatalogue, BossesOutclassEveryShip) {
  float longest = 0.0f, widest = 0.0f, tallest = 0.0f;
  for (const ShipModel& s : ShipCatalogue()) {
    longest = std::max(longest, s.length);
    widest = std::max(widest, s.beam);
    tallest = std::max(tallest, HullBounds(s).hi.y);
  }
  for (BossForm form : {BossForm::Normal, BossForm::FlyingDutchman}) {
    const ShipModel boss = BuildBossModel(form);
    SCOPED_TRACE(boss.id);
    EXPECT_GT(boss.length, longest);
    EXPECT_GT(boss.beam, widest);
    // A boss must be longer and wider than every catalogue ship, but its hull may be lower:
    // against a tallest hull of 12 it needs 9.
    EXPECT_GE(HullBounds(boss).hi.y, tallest * 0.75f);
  }
}

TEST(ShipCatalogue, WarlordIsDarkWithRedAccents) {
  const ShipModel boss = BuildBossModel(BossForm::Normal);
  const engine::Color hull = AverageColor(*boss.hull.mesh);
  EXPECT_LT((hull.r + hull.g + hull.b) / 3.0f, 0.4f);
  int red = 0;
  for (const MeshPart& d : boss.details) {
    // Counts vertices, not triangles: (0.7, 0.1, 0.1) qualifies, while an orange such as (0.7,
    // 0.3, 0.1) does not.
    for (const engine::Color& c : d.mesh->colors) red += c.r > 0.6f && c.g < 0.2f && c.b < 0.2f ? 1 : 0;
  }
  EXPECT_GT(red, 50);
  EXPECT_NE(BuildBossModel(BossForm::Normal).id, BuildBossModel(BossForm::FlyingDutchman).id);
}

TEST(ShipCatalogue, FlyingDutchmanIsAGhostlyGalleonWithTatteredSails) {
  const ShipDesign design = BossDesign(BossForm::FlyingDutchman);
  EXPECT_EQ(design.hull, HullStyle::Galleon);
  const ShipModel ghost = ShipModelBuilder(design).Build();
  const engine::Color hull = AverageColor(*ghost.hull.mesh);
  EXPECT_GT(hull.g, hull.r * 1.3f) << "green-teal";
  EXPECT_GT(hull.b, hull.r * 1.3f);
  // Switching off the one flag on a copy of the design leaves the tattering as the sole difference
  // between the two builds.
  ShipDesign whole = design;
  whole.tattered = false;
  const ShipModel mended = ShipModelBuilder(whole).Build();
  auto mastTriangles = [](const ShipModel& s) {
    int n = 0;
    // Looks only at details whose name starts with "mast_", so the sails have to be part of those
    // meshes for the comparison to see their holes.
    for (const MeshPart& d : s.details) n += d.name.rfind("mast_", 0) == 0 ? d.mesh->triangleCount() : 0;
    return n;
  };
  EXPECT_LT(mastTriangles(ghost), mastTriangles(mended)) << "holes in the sails";
  // If the mended ship had 1000 mast triangles, the ghost would have to keep between 501 and 999.
  EXPECT_GT(mastTriangles(ghost), mastTriangles(mended) / 2) << "but still sails";
}

}  // namespace
