/*
 * Builds a complete ship model from the numbers in a ShipDesign: hull, superstructure, funnels,
 * masts, turret, crew, cargo, breakable fragments, effect points and bounds. A ShipAssembly first
 * lofts the hull form, then Run calls the build steps one after another. Fixed structures become
 * named pieces, while the turret, gunner, figures, cargo and wheels go straight into the model.
 * The steps share the superstructure's position and height, the turret and funnel positions, a
 * list of occupied deck areas and one seeded random generator, so their order matters. Fragments
 * are cut from the finished pieces, and only then does the last step hand those pieces over as the
 * model's details.
 */
#include "scene/models/ship_model_builder.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/log/log.hpp"
#include "scene/models/hull_form.hpp"
#include "scene/models/mesh_shapes.hpp"
#include "scene/models/model_random.hpp"

namespace skarrow::scene::models {

using engine::Color;
using engine::Matrix4;
using engine::Mesh;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr Color kWindow{0.12f, 0.16f, 0.22f, 1.0f};
constexpr Color kSoot{0.12f, 0.12f, 0.13f, 1.0f};
constexpr Color kWood{0.52f, 0.36f, 0.22f, 1.0f};
constexpr Color kDarkWood{0.36f, 0.24f, 0.15f, 1.0f};
constexpr Color kSkin{0.94f, 0.75f, 0.58f, 1.0f};
constexpr Color kPants{0.22f, 0.24f, 0.32f, 1.0f};
constexpr Color kTread{0.17f, 0.17f, 0.18f, 1.0f};
constexpr Color kHub{0.62f, 0.62f, 0.60f, 1.0f};
constexpr Color kBrass{0.86f, 0.66f, 0.25f, 1.0f};

// With more detail groups than this, BuildFragments merges the two nearest ones until the count
// fits. Its segment arithmetic relies on the limit to keep the number of flying pieces down.
constexpr int kMaxFragmentGroups = 6;

// Freezes a finished mesh behind a shared pointer to const, so several parts can point at one
// mesh: all rollers of a tank, or crew members with the same clothes. Nothing may be appended
// after this call; the mesh has been moved away from the caller.
MeshPtr Share(Mesh mesh, std::string name) {
  mesh.name = std::move(name);
  return std::make_shared<const Mesh>(std::move(mesh));
}

// A cylinder lying along X, centred on `centre` (wheels, paddle boxes).
void AxleAlongX(Mesh& m, float radius, float width, int segments, const Color& color, const Vector3& centre) {
  // A cylinder grows from its base along +Y, and a 90 degree turn about Z sends that to -X. The
  // base therefore starts half a width to starboard to end up centred: width 1.8 around x 5 runs
  // from 5.9 down to 4.1.
  MeshShapes::Cylinder(
      m, radius, width, segments, color,
      MeshShapes::Transform(centre + Vector3(width * 0.5f, 0.0f, 0.0f), {0.0f, 0.0f, 90.0f}));
}

Matrix4 PoseMatrix(const Pose& p, const Vector3& scale = Vector3(1.0f)) {
  return MeshShapes::Transform(p.position, p.euler, scale);
}

// A cross-section of an ordinary hull: flat bottom, bilge up to the widest point just above
// the water, then the topsides up to the deck edge.
std::vector<Vector2> PlainSection(float hw, float hb, float keel, float chine, float deck, float topW) {
  // Keeps the bilge between keel and deck where the hull tapers. At a Sloped bow tip with
  // freeboard 5 and draft 3.5 the keel is at 3.15 and the deck at 6, so a bilge asked for at 0.6
  // moves up to 3.15. The min and max are needed because std::clamp requires its lower limit not
  // to exceed the upper one, and the table does not guarantee which of the two heights is larger.
  chine = std::clamp(chine, std::min(keel, deck), std::max(keel, deck));
  return {{0.0f, keel}, {hb, keel}, {hw, chine}, {topW, deck}, {0.0f, deck}};
}

// One station of a hull table: u runs from -1 (stern) to +1 (bow); w is the share of the
// half-beam, deck the share of the freeboard, keel the share of the draft (negative below).
struct Frame {
  float u, w, deck, keel;
};

// Turns a table of shares into real cross-sections. With beam 14, freeboard 5 and draft 3.5, a
// full-width Sloped frame (w 1, deck 1, keel -1) becomes the points (0, -3.5), (3.5, -3.5), (7,
// 0.6), (6.79, 5) and (0, 5). The table runs from stern to bow, and a frame with w 0 closes the
// hull to an edge on the centreline.
HullBody LoftPlain(const std::vector<Frame>& frames, float halfLength, float halfBeam, float freeboard,
                   float draft, float bottomShare, float topShare, float bulwark) {
  HullBody body;
  body.bulwark = bulwark;
  // One entry for each edge between neighbouring points, so five section points need four entries.
  // A point added to PlainSection needs an edge here too.
  body.edges = {HullEdge::Bottom, HullEdge::Bottom, HullEdge::Side, HullEdge::Deck};
  for (const Frame& f : frames) {
    const float hw = halfBeam * f.w;
    const float deck = freeboard * f.deck;
    const float keel = draft * f.keel;
    body.stations.push_back(
        {f.u * halfLength, PlainSection(hw, hw * bottomShare, keel, 0.6f, deck, hw * topShare)});
  }
  return body;
}

// Where things stand on the ship and what is already taken.
struct Area {
  // A rectangle seen from above. The comparisons are strict, so areas that merely touch along an
  // edge do not count as overlapping. Height plays no part: an occupied area blocks its x and z
  // range at every level.
  float x0, x1, z0, z1;
  bool Overlaps(const Area& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
};

struct Roof {
  Area area;
  float y;
};

// A static part with its vertices already in ship space, which is why Finish can give it an empty
// pose. The superstructure uses group 0, funnels 1, the first mast 2, other masts and the
// flagstaff 3, style extras 4, tracks 4 and 5, gun houses 6. Deck and stripe carry -1 and stay out
// of the detail fragments.
struct Piece {
  std::string name;
  Mesh mesh;
  int group;  // fragments: pieces of one group fly off together; -1 for none
};

// Measured in turret space: the origin is on the turning axis at the foot of the turret, and the
// barrels point along -X. The radius decides how much deck is reserved and where the gunner
// stands; the top decides how high the captain's cannon sits.
struct TurretBuild {
  Mesh mesh;
  Vector3 muzzle{0.0f};
  Mesh captain;
  Pose captainPose;
  float radius = 2.0f;
  float top = 2.0f;
};

// Good for one model only. Finish moves the meshes out of the pieces and Run moves the model out
// at the end, so a second ship needs a new assembly. It keeps a reference to the design, which has
// to outlive it.
class ShipAssembly {
 public:
  explicit ShipAssembly(const ShipDesign& d) : d_(d), rng_(d.seed), form_(MakeForm()) {}

  ShipModel Run();

 private:
  HullForm MakeForm() const;
  float L() const { return d_.length; }
  float B() const { return d_.beam; }
  float Deck(float z) const { return form_.DeckHeight(z); }

  // Takes a centre and half sizes. Only FindSpot looks at the reserved areas; structures are
  // placed by formula and do not check them. A step that puts something on deck must reserve its
  // place before crew and cargo are laid out.
  void Reserve(float x, float z, float hx, float hz) { taken_.push_back({x - hx, x + hx, z - hz, z + hz}); }
  bool Free(const Area& a) const {
    return std::none_of(taken_.begin(), taken_.end(), [&](const Area& t) { return t.Overlaps(a); });
  }
  // Drops empty meshes, so a step may add its result without checking whether it drew anything.
  // The stripe of a very low hull ends up empty this way.
  void AddPiece(std::string name, Mesh mesh, int group) {
    if (mesh.triangleCount() > 0) pieces_.push_back({std::move(name), std::move(mesh), group});
  }

  void BuildHull();
  void BuildStripe();
  void BuildSuperstructure();
  void BuildFunnels();
  void BuildMasts();
  void BuildMast(int index, float z, float base, bool fore);
  void BuildSail(Mesh& mesh, float z, float yTop, float yBottom, float halfWidth);
  void BuildFlag(Mesh& mesh, const Vector3& top);
  void BuildStyleExtras();
  void BuildTracks();
  TurretBuild MakeTurret(float s) const;
  void BuildTurret();
  void BuildExtraTurrets();
  Mesh Figure(const Color& shirt, const Color& hat) const;
  bool FindSpot(float halfX, float halfZ, Vector3& at);
  void BuildCrewAndItems();
  void BuildFragments();
  void BuildAnchors();
  void BuildFoam();
  void Finish();

  // Members are initialised in declaration order, and MakeForm reads the design through L() and
  // B(). The reference has to stay declared ahead of form_.
  const ShipDesign& d_;
  // One stream of numbers feeds torn sails, deck layout, figure turns, burn points and hull cuts,
  // in the order Run reaches them. An extra draw in an early step shifts every later result for
  // the same seed, so turning on tattered sails also rearranges the crew.
  ModelRandom rng_;
  HullForm form_;
  ShipModel model_;
  std::vector<Piece> pieces_;
  std::vector<Area> taken_;
  std::vector<Roof> roofs_;  // raised places where figures and cargo may stand too
  // BuildSuperstructure sets these three for every hull style, and funnels, turret, masts and
  // anchors read them. Where no cabin is built the length stays 0 and the top is simply the deck
  // height.
  float superZ_ = 0.0f;      // centre of the main superstructure
  float superLen_ = 0.0f;
  float superTop_ = 0.0f;
  float turretZ_ = 0.0f;
  std::vector<float> funnelZ_;
};

// Frames are listed from stern to bow and give one side of the hull only, from the keel on the
// centreline out and up to the deck on the centreline. Deck shares above 1 give the sheer; a
// positive keel share lifts the bottom out of the water, which makes an overhanging bow.
HullForm ShipAssembly::MakeForm() const {
  const float hl = L() * 0.5f, hb = B() * 0.5f, fb = d_.freeboard, dr = d_.draft;
  std::vector<HullBody> bodies;
  switch (d_.hull) {
    case HullStyle::Sloped:
      // The keel reaches the waterline at u 0.9 and stands well above it at the tip, which rakes
      // the bow. The stern frame keeps 0.80 of the beam, so it ends in a flat transom.
      bodies.push_back(LoftPlain({{-1.0f, 0.80f, 1.00f, -0.55f},
                                  {-0.75f, 0.95f, 1.00f, -0.90f},
                                  {-0.40f, 1.00f, 1.00f, -1.00f},
                                  {0.20f, 1.00f, 1.02f, -1.00f},
                                  {0.50f, 0.86f, 1.06f, -0.95f},
                                  {0.75f, 0.58f, 1.12f, -0.75f},
                                  {0.90f, 0.30f, 1.17f, 0.00f},
                                  {1.00f, 0.00f, 1.20f, 0.90f}},
                                 hl, hb, fb, dr, 0.5f, 0.97f, 0.8f));
      break;
    case HullStyle::RoundStern:
      // Identical to the Sloped table from u -0.40 forward. Only the stern differs: four closely
      // spaced frames bring the width from 0.95 down to 0, and the close spacing keeps the curve
      // round.
      bodies.push_back(LoftPlain({{-1.0f, 0.00f, 1.00f, -0.20f},
                                  {-0.96f, 0.50f, 1.00f, -0.50f},
                                  {-0.86f, 0.80f, 1.00f, -0.80f},
                                  {-0.70f, 0.95f, 1.00f, -0.95f},
                                  {-0.40f, 1.00f, 1.00f, -1.00f},
                                  {0.20f, 1.00f, 1.02f, -1.00f},
                                  {0.50f, 0.86f, 1.06f, -0.95f},
                                  {0.75f, 0.58f, 1.12f, -0.75f},
                                  {0.90f, 0.30f, 1.17f, 0.00f},
                                  {1.00f, 0.00f, 1.20f, 0.90f}},
                                 hl, hb, fb, dr, 0.5f, 0.97f, 0.8f));
      break;
    case HullStyle::Destroyer:
      bodies.push_back(LoftPlain({{-1.0f, 0.78f, 0.95f, -0.50f},
                                  {-0.70f, 0.93f, 0.95f, -0.90f},
                                  {-0.30f, 1.00f, 0.97f, -1.00f},
                                  {0.20f, 1.00f, 1.02f, -1.00f},
                                  {0.45f, 0.86f, 1.10f, -1.00f},
                                  {0.70f, 0.56f, 1.22f, -0.90f},
                                  {0.88f, 0.28f, 1.32f, -0.60f},
                                  {1.00f, 0.00f, 1.38f, 0.10f}},
                                 hl, hb, fb, dr, 0.35f, 1.0f, 0.5f));
      break;
    case HullStyle::Warship:
      bodies.push_back(LoftPlain({{-1.0f, 0.85f, 1.00f, -0.60f},
                                  {-0.80f, 0.97f, 1.00f, -0.95f},
                                  {-0.50f, 1.00f, 1.00f, -1.00f},
                                  {0.30f, 1.00f, 1.00f, -1.00f},
                                  {0.55f, 0.88f, 1.04f, -1.00f},
                                  {0.78f, 0.60f, 1.10f, -0.90f},
                                  {0.92f, 0.30f, 1.15f, -0.60f},
                                  {1.00f, 0.00f, 1.18f, 0.00f}},
                                 hl, hb, fb, dr, 0.6f, 0.98f, 0.6f));
      break;
    case HullStyle::Steamer:
      bodies.push_back(LoftPlain({{-1.0f, 0.00f, 1.00f, -0.25f},
                                  {-0.95f, 0.55f, 1.00f, -0.60f},
                                  {-0.85f, 0.82f, 1.00f, -0.85f},
                                  {-0.65f, 0.96f, 1.00f, -1.00f},
                                  {0.30f, 1.00f, 1.00f, -1.00f},
                                  {0.60f, 0.80f, 1.05f, -1.00f},
                                  {0.85f, 0.42f, 1.10f, -1.00f},
                                  {1.00f, 0.00f, 1.12f, -0.90f}},
                                 hl, hb, fb, dr, 0.55f, 0.97f, 0.9f));
      break;
    case HullStyle::Galleon:
      // Neighbouring frames with very different deck shares form the castle walls. With freeboard
      // 5 and length 50 the deck drops from 7.1 to 5.1 within a single unit at the stern castle,
      // and it climbs again just ahead of u 0.52. FindSpot turns down places that straddle these
      // steps.
      bodies.push_back(LoftPlain({{-1.0f, 0.78f, 1.45f, -0.40f},
                                  {-0.85f, 0.90f, 1.45f, -0.80f},
                                  {-0.62f, 0.97f, 1.42f, -0.95f},
                                  {-0.58f, 0.98f, 1.02f, -1.00f},
                                  {-0.20f, 1.00f, 1.00f, -1.00f},
                                  {0.30f, 1.00f, 1.00f, -1.00f},
                                  {0.52f, 0.90f, 1.02f, -1.00f},
                                  {0.56f, 0.88f, 1.30f, -0.95f},
                                  {0.78f, 0.60f, 1.35f, -0.70f},
                                  {0.92f, 0.30f, 1.40f, -0.20f},
                                  {1.00f, 0.00f, 1.35f, 0.60f}},
                                 hl, hb, fb, dr, 0.45f, 0.86f, 1.0f));
      break;
    case HullStyle::Ironclad:
      // The ram comes from the last two frames: the deck share falls from 0.85 to 0.25 and then
      // 0.05, while the keel stays deep. With freeboard 5 the deck goes from 4.25 to 1.25 to 0.25,
      // leaving a narrow spur mostly below the water.
      bodies.push_back(LoftPlain({{-1.0f, 0.00f, 1.00f, -0.30f},
                                  {-0.93f, 0.60f, 1.00f, -0.60f},
                                  {-0.80f, 0.88f, 1.00f, -0.90f},
                                  {-0.60f, 1.00f, 1.00f, -1.00f},
                                  {0.40f, 1.00f, 1.00f, -1.00f},
                                  {0.70f, 0.75f, 0.95f, -1.00f},
                                  {0.90f, 0.30f, 0.85f, -1.00f},
                                  {0.93f, 0.14f, 0.25f, -0.90f},
                                  {1.00f, 0.00f, 0.05f, -0.70f}},
                                 hl, hb, fb, dr, 0.6f, 0.94f, 0.0f));
      break;
    case HullStyle::Catamaran: {
      // Each hull is 0.15 of the beam to either side of its own centre. With beam 14 that is 2.1,
      // and the offset of 4.9 puts the outer side at 7, so the pair together keeps the design's
      // beam. BuildSuperstructure repeats this share to fit the platform, so the two must change
      // together.
      const float hp = B() * 0.15f;
      for (float sign : {1.0f, -1.0f}) {
        HullBody body = LoftPlain({{-1.0f, 0.70f, 1.00f, -0.60f},
                                   {-0.70f, 0.95f, 1.00f, -0.95f},
                                   {0.20f, 1.00f, 1.00f, -1.00f},
                                   {0.60f, 0.80f, 1.04f, -1.00f},
                                   {0.85f, 0.45f, 1.08f, -0.70f},
                                   {1.00f, 0.00f, 1.10f, 0.20f}},
                                  hl, hp, fb, dr, 0.4f, 0.95f, 0.0f);
        body.xOffset = sign * (hb - hp);
        bodies.push_back(std::move(body));
      }
      break;
    }
    case HullStyle::Submarine: {
      HullBody body;
      body.edges = {HullEdge::Bottom, HullEdge::Bottom, HullEdge::Side,
                    HullEdge::Side,   HullEdge::Side,   HullEdge::Deck};
      // Centre and half height of an ellipse reaching from the draft to the freeboard. With 5 and
      // 3.5 the centre is at 0.75 and the half height 4.25, so a full frame spans -3.5 to 5.
      // Smaller frames shrink around the same centre, which leaves bow and stern pointing at
      // height 0.75. The seven angles give the six edges named above.
      const float cy = (fb - dr) * 0.5f, ry = (fb + dr) * 0.5f;
      const float angles[] = {-90.0f, -50.0f, -15.0f, 20.0f, 50.0f, 70.0f, 90.0f};
      const Frame frames[] = {{-1.0f, 0.12f, 0, 0},  {-0.92f, 0.42f, 0, 0}, {-0.75f, 0.75f, 0, 0},
                              {-0.45f, 0.95f, 0, 0}, {0.35f, 1.0f, 0, 0},   {0.62f, 0.90f, 0, 0},
                              {0.84f, 0.65f, 0, 0},  {0.95f, 0.38f, 0, 0},  {1.0f, 0.10f, 0, 0}};
      for (const Frame& f : frames) {
        HullStation st{f.u * hl, {}};
        for (float a : angles) {
          const float r = glm::radians(a);
          // The cosine of 90 degrees is not exactly 0 in float, so the top and bottom points are
          // put on the centreline by hand. The exact comparison works because the angles come
          // unchanged from the list above.
          const float x = (a == 90.0f || a == -90.0f) ? 0.0f : std::cos(r) * hb * f.w;
          st.side.emplace_back(x, cy + std::sin(r) * ry * f.w);
        }
        body.stations.push_back(std::move(st));
      }
      bodies.push_back(std::move(body));
      break;
    }
    case HullStyle::Tank: {
      HullBody body;
      body.edges = {HullEdge::Bottom, HullEdge::Bottom, HullEdge::Side, HullEdge::Side, HullEdge::Deck};
      const Frame frames[] = {{-1.0f, 0.96f, 0.85f, -0.70f},
                              {-0.90f, 1.00f, 1.00f, -1.00f},
                              {0.55f, 1.00f, 1.00f, -1.00f},
                              {0.80f, 0.98f, 0.78f, -0.85f},
                              {1.00f, 0.90f, 0.35f, -0.20f}};
      for (const Frame& f : frames) {
        const float hw = hb * f.w, deck = fb * f.deck, keel = dr * f.keel;
        // The side rises straight to the shoulder and then slopes inwards to the deck. The
        // shoulder lies 1.4 below the deck but not under 0.4: with freeboard 5 it is at 3.6
        // amidships, while the low bow frame (deck 1.75) would give 0.35 and is held at 0.4. That
        // keeps it above the side's lower point at 0.3.
        const float shoulder = std::max(0.4f, deck - 1.4f);
        body.stations.push_back({f.u * hl,
                                 {{0.0f, keel},
                                  {hw * 0.92f, keel},
                                  {hw, std::min(0.3f, shoulder)},
                                  {hw, shoulder},
                                  {hw * 0.8f, deck},
                                  {0.0f, deck}}});
      }
      bodies.push_back(std::move(body));
      break;
    }
  }
  return HullForm(std::move(bodies), d_.hullColors);
}

// The shell is a part of its own because it takes the hull skins, while the deck becomes an
// ordinary detail piece. The hull pose stays empty, so hull space and root space are the same;
// Finish depends on that when it measures the hull's children.
void ShipAssembly::BuildHull() {
  Mesh shell;
  form_.AppendShell(shell);
  model_.hull = {"hull", Share(std::move(shell), d_.id + "_hull"), {}, Vector3(1.0f)};
  Mesh deck;
  form_.AppendDeck(deck);
  AddPiece("deck", std::move(deck), -1);
}

void ShipAssembly::BuildStripe() {
  if (d_.stripe.a <= 0.0f) return;
  Mesh m;
  const Matrix4 id(1.0f);
  constexpr int kSamples = 24;
  const float z0 = form_.minZ() + 0.2f, z1 = form_.maxZ() - 0.2f;
  struct Cut {
    float z, x0, y0, x1, y1;
  };
  std::vector<Cut> cuts;
  for (int i = 0; i <= kSamples; ++i) {
    const float z = z0 + (z1 - z0) * static_cast<float>(i) / kSamples;
    const float top = Deck(z) - 0.5f, bottom = Deck(z) - 1.3f;
    const float xt = form_.HalfWidth(z, top), xb = form_.HalfWidth(z, bottom);
    // Samples are dropped where the hull is too slim to carry the band or its lower edge would
    // come within 0.4 of the water. A deck lower than 1.7 therefore gets no band there. The
    // samples that remain are joined directly to each other.
    if (xt <= 0.3f || xb <= 0.3f || bottom < 0.4f) continue;
    cuts.push_back({z, xb + 0.18f, bottom, xt + 0.18f, top});  // clear of the hull's folded quads
  }
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    const Cut& a = cuts[i];
    const Cut& b = cuts[i + 1];
    for (float s : {1.0f, -1.0f}) {
      MeshShapes::Quad(m, id, {s * a.x0, a.y0, a.z}, {s * b.x0, b.y0, b.z}, {s * b.x1, b.y1, b.z},
                       {s * a.x1, a.y1, a.z}, d_.stripe, {s, 0.0f, 0.0f});
    }
  }
  AddPiece("stripe", std::move(m), -1);
}

// Places the main structure and records its centre, length and top for the later steps. Submarine,
// ironclad and galleon finish in their own branches; the catamaran adds its platform and then goes
// on to the common cabin code. Each way out has to leave all three values usable.
void ShipAssembly::BuildSuperstructure() {
  const float hl = L() * 0.5f;
  switch (d_.hull) {
    case HullStyle::Destroyer:
    case HullStyle::Warship:
      superZ_ = 0.04f * L();
      break;
    case HullStyle::Catamaran:
      superZ_ = -0.12f * L();
      break;
    case HullStyle::Submarine:
      superZ_ = 0.06f * L();
      break;
    case HullStyle::Galleon:
      // Only a provisional place: the galleon branch below replaces it with the centre of the poop
      // deckhouse, measured from the actual stern.
      superZ_ = -0.78f * hl;
      break;
    case HullStyle::Ironclad:
      superZ_ = -0.02f * L();
      break;
    default:
      superZ_ = -0.10f * L();
      break;
  }

  if (d_.hull == HullStyle::Catamaran) {
    // The platform between the two hulls, flush with their decks.
    const float hp = B() * 0.15f;
    // Each hull's centre is one hp inside the beam and its deck reaches 0.95 hp further in, which
    // makes 1.95 hp. With beam 14 the edge is at 2.905 and the platform 5.91 wide, the extra 0.1
    // closing the seam on both sides.
    const float inner = B() * 0.5f - 1.95f * hp;  // the hulls' inner deck edges
    const float zf = 0.30f * L(), za = -0.36f * L();
    Mesh m;
    const float top = d_.freeboard;
    MeshShapes::Box(m, {inner * 2.0f + 0.1f, 1.2f, zf - za}, d_.hullColors.deck,
                    MeshShapes::Transform({0.0f, top - 0.6f, (zf + za) * 0.5f}));
    AddPiece("platform", std::move(m), 0);
    // The gap between the hulls is not hull deck, so the platform is listed as a roof for FindSpot
    // to use. It is not reserved as a whole; cabin, turret and funnels take their own parts of it.
    roofs_.push_back({{-inner, inner, za, zf}, top});
  }

  if (d_.hull == HullStyle::Submarine) {
    // Conning tower with its planes.
    const float deck = Deck(superZ_);
    // The width is capped at 4 so that a broad boat keeps a slim tower: beam 14 would give 4.48.
    // The tower starts 0.3 below the deck line, which hides its foot in the curved hull, and the
    // recorded top subtracts the same 0.3.
    const float len = 0.16f * L(), w = std::min(B() * 0.32f, 4.0f), h = 5.5f;
    Mesh m;
    MeshShapes::TaperedBox(m, {w, len}, {w * 0.8f, len * 0.8f}, h, {0.0f, -len * 0.06f}, d_.cabin,
                           MeshShapes::Transform({0.0f, deck - 0.3f, superZ_}));
    MeshShapes::Box(m, {w * 2.6f, 0.25f, 1.6f}, d_.metal,
                    MeshShapes::Transform({0.0f, deck + h * 0.6f, superZ_ + len * 0.15f}));
    MeshShapes::Box(m, {w * 0.85f, 0.5f, len * 0.6f}, kWindow,
                    MeshShapes::Transform({0.0f, deck + h - 0.6f, superZ_ + 0.05f * len}));
    MeshShapes::Cylinder(m, 0.18f, 3.0f, 5, d_.metal,
                         MeshShapes::Transform({0.0f, deck + h - 0.3f, superZ_ - len * 0.2f}));
    // Stern fins.
    const float zs = form_.minZ() + 2.5f, ys = Deck(zs);
    MeshShapes::Wedge(m, {0.4f, 3.0f, 4.0f}, d_.metal, MeshShapes::Transform({0.0f, ys - 0.2f, zs + 0.5f}));
    MeshShapes::Box(m, {B() * 0.7f, 0.25f, 2.2f}, d_.metal, MeshShapes::Transform({0.0f, 0.2f, zs + 0.8f}));
    AddPiece("tower", std::move(m), 0);
    Reserve(0.0f, superZ_, w * 0.6f + 0.5f, len * 0.5f + 0.6f);
    roofs_.push_back({{-w * 0.3f, w * 0.3f, superZ_ - len * 0.3f, superZ_ + len * 0.2f}, deck - 0.3f + h});
    superLen_ = len;
    superTop_ = deck - 0.3f + h;
    return;
  }

  if (d_.hull == HullStyle::Ironclad) {
    // The sloped casemate; the turret rides on its roof.
    const float deck = Deck(superZ_);
    const float len = 0.42f * L(), w = B() * 0.72f, h = 3.2f;
    Mesh m;
    MeshShapes::TaperedBox(m, {w, len}, {w * 0.62f, len * 0.8f}, h, {0.0f, 0.0f}, d_.metal,
                           MeshShapes::Transform({0.0f, deck, superZ_}));
    for (int i = 0; i < 3; ++i) {
      for (float s : {1.0f, -1.0f}) {
        const float z = superZ_ + (static_cast<float>(i) - 1.0f) * len * 0.28f;
        // The ports are tilted to lie on the sloping wall. With beam 14 the wall leans in by about
        // 1.9 over a height of 3.2, close to 31 degrees, and at 0.45 of the height it stands about
        // 0.41 of the width from the centre, near the 0.42 used here. A change to the casemate's
        // taper needs new values here.
        MeshShapes::Box(m, {0.5f, 0.9f, 1.1f}, kSoot,
                        MeshShapes::Transform({s * w * 0.42f, deck + h * 0.45f, z}, {0, 0, s * -30.0f}));
      }
    }
    if (d_.decks > 0) {
      MeshShapes::TaperedBox(m, {3.2f, 3.0f}, {2.6f, 2.4f}, 2.0f, {0.0f, 0.0f}, d_.cabin,
                             MeshShapes::Transform({0.0f, deck + h, superZ_ - len * 0.32f}));
      MeshShapes::Box(m, {2.8f, 0.45f, 2.6f}, kWindow,
                      MeshShapes::Transform({0.0f, deck + h + 1.4f, superZ_ - len * 0.32f}));
    }
    AddPiece("casemate", std::move(m), 0);
    Reserve(0.0f, superZ_, w * 0.5f + 0.5f, len * 0.5f + 0.5f);
    superLen_ = len;
    // This is the casemate roof, not the top of the small deckhouse, because BuildTurret sets the
    // turret down at this height.
    superTop_ = deck + h;
    return;
  }

  if (d_.hull == HullStyle::Galleon) {
    // Stern windows, a deckhouse on the poop, the bowsprit.
    const float zs = form_.minZ() + 0.3f;
    const float deck = Deck(zs + 1.0f);
    Mesh m;
    const float hw = form_.HalfWidth(zs, deck - 2.0f);
    // One window for every 1.6 units of half-width, with at least three: a half-width of 5.4 gives
    // 3 and one of 7 gives 4. The minimum also keeps the division by windows - 1 away from zero.
    const int windows = std::max(3, static_cast<int>(hw / 1.6f));
    for (int i = 0; i < windows; ++i) {
      const float x = -hw * 0.7f + hw * 1.4f * static_cast<float>(i) / static_cast<float>(windows - 1);
      MeshShapes::Box(m, {0.9f, 1.1f, 0.3f}, Color(0.95f, 0.82f, 0.35f, 1.0f),
                      MeshShapes::Transform({x, deck - 2.2f, zs - 0.2f}));
    }
    if (d_.decks > 0) {
      MeshShapes::Box(m, {B() * 0.5f, 2.2f, 0.12f * L()}, kDarkWood,
                      MeshShapes::Transform({0.0f, deck + 1.1f, zs + 0.08f * L()}));
      MeshShapes::Box(m, {B() * 0.52f, 0.3f, 0.12f * L() + 0.3f}, kWood,
                      MeshShapes::Transform({0.0f, deck + 2.3f, zs + 0.08f * L()}));
      Reserve(0.0f, zs + 0.08f * L(), B() * 0.26f + 0.4f, 0.06f * L() + 0.5f);
      superTop_ = deck + 2.45f;
    } else {
      superTop_ = deck;
    }
    // Bowsprit.
    const float zb = form_.maxZ();
    // Tilted 65 degrees from upright towards the bow. On a ship 60 long the spar measures 13.2
    // and, starting 2 behind the bow, reaches about 10 beyond it. The model's box is measured from
    // the drawn meshes and so becomes longer than the design length.
    MeshShapes::Cylinder(
        m, 0.35f, 0.22f * L(), 6, kWood,
        MeshShapes::Transform({0.0f, Deck(zb - 1.0f) - 0.5f, zb - 2.0f}, {65.0f, 0.0f, 0.0f}));
    AddPiece("sterncastle", std::move(m), 0);
    superZ_ = zs + 0.08f * L();
    superLen_ = 0.12f * L();
    return;
  }

  // These ships get no cabin, but later steps still read the top, so it is set to the deck. The
  // length stays 0, which makes funnels start close to superZ_ and keeps BuildMasts from looking
  // for a roof.
  if (d_.decks <= 0 || d_.hull == HullStyle::Tank) {
    superTop_ = Deck(superZ_);
    return;
  }

  // Stacked cabins, the top one the bridge with a band of windows.
  Mesh m;
  const bool warship = d_.hull == HullStyle::Warship || d_.hull == HullStyle::Destroyer;
  float w = B() * (warship ? 0.56f : 0.52f);
  float len = L() * (warship ? 0.2f : 0.22f);
  if (d_.hull == HullStyle::Catamaran) w = B() * 0.36f;
  float y = Deck(superZ_);
  float z = superZ_;
  superLen_ = len;
  // Stacks the tiers from the deck up, each narrower, shorter and further forward than the one
  // below. For a warship 60 long the first tier is 12 long; the second is 8.64 long with its
  // centre 2.16 further towards the bow. The window band goes on the lowest and the top tier,
  // which for one deck is the same box.
  for (int tier = 0; tier < d_.decks; ++tier) {
    const float h = tier == 0 ? 2.8f : 2.3f;
    MeshShapes::TaperedBox(m, {w, len}, {w * 0.94f, len * 0.94f}, h, {0.0f, 0.0f}, d_.cabin,
                           MeshShapes::Transform({0.0f, y, z}));
    if (tier == d_.decks - 1 || tier == 0) {
      MeshShapes::Box(m, {w * 0.97f + 0.08f, 0.6f, len * 0.97f + 0.08f}, kWindow,
                      MeshShapes::Transform({0.0f, y + h * 0.62f, z}));
    }
    if (tier == 0) Reserve(0.0f, z, w * 0.5f + 0.6f, len * 0.5f + 0.6f);
    y += h;
    w *= 0.8f;
    len *= 0.72f;
    z += len * 0.25f;  // upper tiers step towards the bow, bridge forward
  }
  // Roof rim.
  MeshShapes::Box(m, {w * 1.25f, 0.3f, len * 1.3f}, d_.metal, MeshShapes::Transform({0.0f, y + 0.15f, z}));
  superTop_ = y + 0.3f;
  AddPiece("cabin", std::move(m), 0);
}

void ShipAssembly::BuildFunnels() {
  if (d_.funnels <= 0) return;
  Mesh m;
  const float r = std::clamp(B() * 0.075f, 0.9f, 2.0f);
  const float h = 5.0f + L() * 0.05f;
  for (int i = 0; i < d_.funnels; ++i) {
    // Lines the funnels up behind the superstructure, going aft. With beam 14 the radius is 1.05
    // and the spacing 4.3, leaving 2.2 between neighbours. This needs the centre and length that
    // BuildSuperstructure recorded.
    float z = superZ_ - superLen_ * 0.5f - r - 0.8f - static_cast<float>(i) * (r * 2.0f + 2.2f);
    if (d_.hull == HullStyle::Steamer)
      z = superZ_ + (static_cast<float>(i) - 0.5f * (d_.funnels - 1)) * (r * 2.0f + 2.2f);
    // A steamer's funnels stand in a centred row on the cabin roof. The 0.3 taken off is the
    // height of the roof rim, so they start on the tier below it rather than floating on the edge.
    const float base = d_.hull == HullStyle::Steamer ? superTop_ - 0.3f : Deck(z);
    const Matrix4 t = MeshShapes::Transform({0.0f, base, z}, {-6.0f, 0.0f, 0.0f});
    // All three cylinders share the matrix t, so the coloured band and the sooty top follow the
    // slight lean aft. They are a little wider than the funnel, since equal radii would put two
    // surfaces in the same place.
    MeshShapes::Cylinder(m, r, h, 8, d_.cabin, t);
    MeshShapes::Cylinder(m, r * 1.04f, h * 0.18f, 8, d_.accent,
                         t * MeshShapes::Transform({0.0f, h * 0.7f, 0.0f}));
    MeshShapes::Cylinder(m, r * 1.06f, h * 0.1f, 8, kSoot,
                         t * MeshShapes::Transform({0.0f, h * 0.92f, 0.0f}));
    funnelZ_.push_back(z);
    Reserve(0.0f, z, r + 0.5f, r + 0.5f);
  }
  AddPiece("funnels", std::move(m), 1);
}

void ShipAssembly::BuildFlag(Mesh& m, const Vector3& top) {
  const Matrix4 id(1.0f);
  const float w = 1.0f + B() * 0.12f, h = w * 0.62f;
  const Vector3 a = top, b = top + Vector3(0.0f, -h, 0.0f);
  const Vector3 c = top + Vector3(0.25f, -h * 0.9f, -w * 0.5f), d = top + Vector3(0.25f, 0.05f, -w * 0.5f);
  const Vector3 e = top + Vector3(-0.1f, -h * 0.85f, -w), f = top + Vector3(-0.1f, 0.1f, -w);
  MeshShapes::Panel(m, id, a, b, c, d_.accent, {1, 0, 0});
  MeshShapes::Panel(m, id, a, c, d, d_.accent, {1, 0, 0});
  MeshShapes::Panel(m, id, d, c, e, d_.accent, {1, 0, 0});
  MeshShapes::Panel(m, id, d, e, f, d_.accent, {1, 0, 0});
}

void ShipAssembly::BuildSail(Mesh& m, float z, float yTop, float yBottom, float halfWidth) {
  // A square sail on a grid, bellied towards the bow; tattered ones lose cells and fray.
  constexpr int kCols = 4, kRows = 3;
  const Matrix4 id(1.0f);
  Vector3 grid[kRows + 1][kCols + 1];
  for (int r = 0; r <= kRows; ++r) {
    for (int c = 0; c <= kCols; ++c) {
      const float u = static_cast<float>(c) / kCols, v = static_cast<float>(r) / kRows;
      // The belly is zero at both side edges and deepest near the middle; with a half-width of 7
      // it stays within about 1.5. The 0.3 added inside the sine leaves the upper edge slightly
      // curved instead of flat along the yard.
      const float belly = std::sin(u * 3.14159f) * std::sin(v * 3.14159f * 0.85f + 0.3f) * halfWidth * 0.22f;
      float y = yTop + (yBottom - yTop) * v;
      // Lifts points of the lower edge by up to 30 percent of the sail's height, which frays it.
      // The random draws happen only for tattered sails.
      if (d_.tattered && r == kRows) y += rng_.Range(0.0f, (yTop - yBottom) * 0.3f);
      grid[r][c] = Vector3(-halfWidth + 2.0f * halfWidth * u, y, z + 0.3f + belly);
    }
  }
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      // Each cell below the top row has a 22 percent chance of being left out. The top row is
      // always kept, so the sail still hangs from its yard.
      if (d_.tattered && r > 0 && rng_.Value() < 0.22f) continue;
      MeshShapes::Panel(m, id, grid[r][c], grid[r][c + 1], grid[r + 1][c + 1], d_.sail, {0, 0, 1});
      MeshShapes::Panel(m, id, grid[r][c], grid[r + 1][c + 1], grid[r + 1][c], d_.sail, {0, 0, 1});
    }
  }
}

void ShipAssembly::BuildMast(int index, float z, float base, bool fore) {
  Mesh m;
  const bool sailing = d_.sails != SailStyle::None;
  // With sails, the second mast or an only mast gets the full height and the others 0.86 of it. A
  // ship 60 long has a 30 high mainmast and 25.8 high companions; the cap of 38 takes effect above
  // a length of 76. Without sails it is a signal mast, 10.8 high at that length.
  const float height = sailing ? std::min(0.5f * L(), 38.0f) * (index == 1 || d_.masts == 1 ? 1.0f : 0.86f)
                               : 6.0f + L() * 0.08f;
  const float r = sailing ? 0.32f + L() * 0.003f : 0.25f;
  const Color mastColor = sailing ? kWood : d_.metal;
  MeshShapes::Frustum(m, r, r * 0.6f, height, 6, mastColor, MeshShapes::Transform({0.0f, base - 0.2f, z}));
  const float top = base + height;
  if (d_.sails == SailStyle::Square) {
    // On a 30 high mast the yards sit 12.6, 21.6 and 28.5 above its base. Each sail hangs from
    // just under its yard to just above the next one, and the lowest stops 3.5 above the base to
    // leave room over the deck.
    const float yards[] = {base + height * 0.42f, base + height * 0.72f, base + height * 0.95f};
    const float widths[] = {B() * 0.5f, B() * 0.4f, B() * 0.3f};
    for (int i = 0; i < 3; ++i) {
      MeshShapes::Box(m, {widths[i] * 2.1f, 0.35f, 0.35f}, kDarkWood,
                      MeshShapes::Transform({0.0f, yards[i], z + 0.35f}));
    }
    BuildSail(m, z, yards[0] - 0.2f, base + 3.5f, widths[0]);
    BuildSail(m, z, yards[1] - 0.2f, yards[0] + 0.3f, widths[1]);
    BuildSail(m, z, yards[2] - 0.2f, yards[1] + 0.3f, widths[2]);
    if (index == 1 || d_.masts == 1) {
      MeshShapes::Frustum(m, 1.1f, 1.3f, 1.0f, 6, kDarkWood,
                          MeshShapes::Transform({0.0f, base + height * 0.8f, z}));
    }
  } else if (d_.sails == SailStyle::Fore) {
    const Matrix4 id(1.0f);
    const float boomY = base + 2.8f;
    // The boom ends at least 1.5 short of the stern unless the minimum of 2 applies. On a ship 50
    // long, a mast at 2.5 gets the full 15, while one at -15 has only 10 units behind it and gets
    // 8.5.
    const float boomLen = std::max(2.0f, std::min({0.3f * L(), 16.0f, z - form_.minZ() - 1.5f}));
    MeshShapes::Box(m, {0.3f, 0.3f, boomLen}, kDarkWood,
                    MeshShapes::Transform({0.0f, boomY, z - boomLen * 0.5f}));
    const Vector3 head(0.0f, top - 0.5f, z - 0.3f), tack(0.0f, boomY + 0.3f, z - 0.3f),
        clew(0.0f, boomY + 0.3f, z - boomLen);
    // The triangle is split at the middle of its long edge, and that point is pushed 0.7 to
    // starboard. The two panels then meet at an angle and the sail looks filled.
    const Vector3 mid = (head + clew) * 0.5f + Vector3(0.7f, 0.0f, 0.0f);
    MeshShapes::Panel(m, id, head, tack, mid, d_.sail, {1, 0, 0});
    MeshShapes::Panel(m, id, tack, clew, mid, d_.sail, {1, 0, 0});
    if (fore) {
      // Jib down to the bow.
      const float zb = form_.maxZ() - 1.0f;
      const Vector3 jHead(0.0f, top - 2.0f, z + 0.4f), jTack(0.0f, Deck(zb) + 1.0f, zb),
          jClew(0.0f, base + 6.0f, z + 1.0f);  // foot kept above the turret's swing
      MeshShapes::Panel(m, id, jHead, jTack, jClew, d_.sail, {1, 0, 0});
    }
  } else {
    // Signal mast: a cross-tree and, on bigger ships, a radar box.
    MeshShapes::Box(m, {B() * 0.4f, 0.25f, 0.25f}, d_.metal,
                    MeshShapes::Transform({0.0f, base + height * 0.7f, z}));
    if (L() >= 60.0f)
      MeshShapes::Box(m, {2.6f, 0.7f, 0.5f}, d_.cabin, MeshShapes::Transform({0.0f, top - 0.8f, z + 0.2f}));
  }
  if (d_.flags) BuildFlag(m, {0.0f, top + (sailing ? 0.0f : 0.2f), z});
  // The mast starts 0.2 below its base and so ends 0.2 below top. This short peg continues from
  // there to 0.4 above, giving the flag something to hang from.
  if (d_.flags)
    MeshShapes::Cylinder(m, 0.12f, 0.6f, 4, mastColor, MeshShapes::Transform({0.0f, top - 0.2f, z}));
  AddPiece("mast_" + std::to_string(index), std::move(m), fore ? 2 : 3);
  Reserve(0.0f, z, r + 0.6f, r + 0.6f);
}

// Must follow superstructure and funnels, because signal masts are placed around both. Ships with
// sails use fixed positions for one, two or three masts; ships without get one near the bridge and
// at most one more aft, even if the design asks for three.
void ShipAssembly::BuildMasts() {
  const float hl = L() * 0.5f;
  if (d_.masts <= 0) {
    if (d_.flags) {
      // A short staff at the stern.
      Mesh m;
      const float z = form_.minZ() + 1.5f, base = Deck(z);
      MeshShapes::Cylinder(m, 0.15f, 5.0f, 4, d_.metal, MeshShapes::Transform({0.0f, base, z}));
      BuildFlag(m, {0.0f, base + 5.0f, z});
      AddPiece("flagstaff", std::move(m), 3);
    }
    return;
  }
  std::vector<float> zs;
  if (d_.sails != SailStyle::None) {
    if (d_.masts == 1) zs = {d_.sails == SailStyle::Fore ? 0.05f * L() : 0.0f};
    if (d_.masts == 2) zs = {0.06f * L(), -0.30f * L()};
    if (d_.masts >= 3) zs = {0.38f * L(), 0.04f * L(), -0.32f * L()};
  } else {
    // Puts the aft mast at -0.3 of the length or, if funnels reach that far, 0.07 of the length
    // behind the last one. At length 60 with a funnel at -20 this gives -24.2, which the limit of
    // 0.8 of the half-length below then brings back to -24, clear of the stern.
    const float aft = funnelZ_.empty() ? -0.3f * L() : std::min(-0.3f * L(), funnelZ_.back() - 0.07f * L());
    // On the bridge, or ahead of the cabin where the funnels stand on its roof.
    zs = {d_.hull == HullStyle::Steamer && d_.funnels > 0 ? superZ_ + superLen_ * 0.5f + 1.5f
                                                          : superZ_ + superLen_ * 0.1f};
    if (d_.masts >= 2) zs.push_back(std::max(aft, -0.8f * hl));
  }
  for (size_t i = 0; i < zs.size(); ++i) {
    const float z = zs[i];
    // Only the first signal mast can stand on the roof, and only if it falls within the recorded
    // cabin length. A steamer's mast ahead of its cabin fails the test and goes down to the deck,
    // as does any mast where the length is 0.
    const bool onCabin =
        d_.sails == SailStyle::None && i == 0 && d_.decks > 0 && std::abs(z - superZ_) < superLen_ * 0.5f;
    const float base = onCabin ? superTop_ : Deck(z);
    BuildMast(static_cast<int>(i), z, base, i == 0);
  }
}

void ShipAssembly::BuildStyleExtras() {
  if (d_.hull == HullStyle::Steamer) {
    // Paddle boxes amidships.
    Mesh m;
    const float r = d_.freeboard * 0.9f;
    for (float s : {1.0f, -1.0f}) {
      // The hull's half-width at height 0.6 plus half the box width, so the inner face just meets
      // the side: a half-width of 7 gives a box from 7 to 8.8. The hub is wider and shifted
      // outwards, ending at 9 so that it stands out of the box.
      const float x = s * (form_.HalfWidth(0.0f, 0.6f) + 0.9f);
      AxleAlongX(m, r, 1.8f, 10, d_.cabin, {x, 0.6f, 0.0f});
      AxleAlongX(m, r * 0.35f, 2.0f, 8, d_.accent, {x + s * 0.1f, 0.6f, 0.0f});
    }
    AddPiece("paddles", std::move(m), 4);
  }
  if (d_.ram) {
    Mesh m;
    const float zb = form_.WaterlineBowZ();
    // The cone is laid forward along +Z with its base 1.5 inside the bow at the waterline. Of its
    // length of 7, the tip extends 5.5 ahead of that point at a height of 0.9.
    MeshShapes::Cone(m, 1.3f, 7.0f, 6, d_.accent,
                     MeshShapes::Transform({0.0f, 0.9f, zb - 1.5f}, {90.0f, 0.0f, 0.0f}));
    // Spikes along the rails.
    for (int i = 0; i < 7; ++i) {
      const float z = form_.minZ() + 0.2f * L() + static_cast<float>(i) * 0.1f * L();
      for (float s : {1.0f, -1.0f}) {
        const float x = s * (form_.HalfWidth(z, Deck(z) - 0.1f) - 0.2f);
        MeshShapes::Cone(m, 0.45f, 1.8f, 4, d_.accent, MeshShapes::Transform({x, Deck(z) + 0.4f, z}));
      }
    }
    AddPiece("ram", std::move(m), 4);
  }
  if (d_.lanterns) {
    Mesh m;
    const Color glow(0.55f, 1.0f, 0.65f, 1.0f);
    for (float zf : {-0.92f, -0.3f, 0.3f, 0.8f}) {
      const float z = zf * L() * 0.5f;
      for (float s : {1.0f, -1.0f}) {
        const float x = s * (form_.HalfWidth(z, Deck(z) - 0.1f) - 0.2f);
        MeshShapes::Cylinder(m, 0.1f, 1.4f, 4, kSoot, MeshShapes::Transform({x, Deck(z) + 0.8f, z}));
        MeshShapes::Box(m, {0.7f, 0.9f, 0.7f}, glow, MeshShapes::Transform({x, Deck(z) + 2.5f, z}));
      }
    }
    AddPiece("lanterns", std::move(m), 4);
  }
}

void ShipAssembly::BuildTracks() {
  if (d_.hull != HullStyle::Tank) return;
  const float hw = form_.HalfWidth(0.0f, 0.3f);
  const float bottom = -1.3f, top = d_.freeboard * 0.55f;
  const float len = L() * 0.86f;
  const float wheelR = (top - bottom) * 0.42f;
  const float wheelY = (top + bottom) * 0.5f;
  const float wheelW = 0.9f;
  for (float s : {1.0f, -1.0f}) {
    Mesh m;
    MeshShapes::Box(m, {1.2f, top - bottom, len}, kTread,
                    MeshShapes::Transform({s * (hw + 0.55f), wheelY, 0.0f}));
    MeshShapes::Box(m, {1.5f, 0.35f, len + 0.6f}, d_.metal,
                    MeshShapes::Transform({s * (hw + 0.7f), top + 0.15f, 0.0f}));
    AddPiece(s > 0 ? "tracks_starboard" : "tracks_port", std::move(m), s > 0 ? 4 : 5);
  }
  // Rollers: one shared mesh, axis along X, centred so that it can spin on its own axis.
  Mesh wheel;
  AxleAlongX(wheel, wheelR, wheelW, 10, d_.metal, {0.0f, 0.0f, 0.0f});
  AxleAlongX(wheel, wheelR * 0.45f, wheelW + 0.2f, 6, kHub, {0.0f, 0.0f, 0.0f});
  // A bolt off the centre, so the roll shows.
  MeshShapes::Box(wheel, {wheelW + 0.3f, wheelR * 0.25f, wheelR * 0.25f}, kSoot,
                  MeshShapes::Transform({0.0f, wheelR * 0.62f, 0.0f}));
  const MeshPtr shared = Share(std::move(wheel), d_.id + "_wheel");
  // At least four rollers, also when the design leaves the number at 0. On a tank 50 long with
  // five of them they run from about -18 to 18, 9 apart. The minimum also keeps n - 1 from being
  // zero below.
  const int n = std::clamp(d_.wheelsPerSide, 4, 6);
  for (float s : {1.0f, -1.0f}) {
    for (int i = 0; i < n; ++i) {
      const float z = -len * 0.42f + len * 0.84f * static_cast<float>(i) / static_cast<float>(n - 1);
      // The tread's outer face is 1.15 beyond the hull side, and adding half the roller width sets
      // the roller's inner face against it. Any less would bury the rollers in the box.
      model_.wheels.push_back({std::string(s > 0 ? "wheel_starboard_" : "wheel_port_") + std::to_string(i),
                               shared,
                               {{s * (hw + 1.15f + wheelW * 0.5f), wheelY, z}, {0.0f, 0.0f, 0.0f}},
                               Vector3(1.0f)});
    }
  }
}

// Draws a turret at scale s with its foot at height 0. It uses no random numbers, so the main
// turret and the gun houses have the same shape for the same scale. The front value is the
// distance from the axis at which the barrel's full length begins to count.
TurretBuild ShipAssembly::MakeTurret(float s) const {
  TurretBuild t;
  Mesh& m = t.mesh;
  const Color housing = d_.metal * Color(1.25f, 1.25f, 1.25f, 1.0f);
  float barrelY = 1.7f * s, barrelR = 0.36f * s, barrelLen = 5.5f * s, front = 1.2f * s;
  std::vector<float> barrelsZ{0.0f};
  switch (d_.turret) {
    case TurretStyle::Single:
      MeshShapes::Cylinder(m, 2.0f * s, 0.8f * s, 10, d_.metal);
      MeshShapes::TaperedBox(m, {3.4f * s, 3.0f * s}, {2.6f * s, 2.4f * s}, 1.8f * s, {0.3f * s, 0.0f},
                             housing, MeshShapes::Transform({0.0f, 0.8f * s, 0.0f}));
      t.radius = 2.0f * s;
      t.top = 2.6f * s;
      front = 1.6f * s;
      break;
    case TurretStyle::Double:
      MeshShapes::Cylinder(m, 2.4f * s, 0.8f * s, 10, d_.metal);
      MeshShapes::TaperedBox(m, {4.0f * s, 4.2f * s}, {3.0f * s, 3.6f * s}, 2.0f * s, {0.4f * s, 0.0f},
                             housing, MeshShapes::Transform({0.0f, 0.8f * s, 0.0f}));
      barrelsZ = {-0.8f * s, 0.8f * s};
      t.radius = 2.4f * s;
      t.top = 2.8f * s;
      front = 1.9f * s;
      break;
    case TurretStyle::Triple:
      MeshShapes::Cylinder(m, 2.9f * s, 0.8f * s, 12, d_.metal);
      MeshShapes::TaperedBox(m, {4.6f * s, 5.4f * s}, {3.4f * s, 4.8f * s}, 2.2f * s, {0.5f * s, 0.0f},
                             housing, MeshShapes::Transform({0.0f, 0.8f * s, 0.0f}));
      barrelsZ = {-1.5f * s, 0.0f, 1.5f * s};
      barrelY = 1.8f * s;
      t.radius = 2.9f * s;
      t.top = 3.0f * s;
      front = 2.1f * s;
      break;
    case TurretStyle::Dome:
      MeshShapes::Cylinder(m, 2.3f * s, 0.6f * s, 10, d_.metal);
      MeshShapes::Dome(m, 2.1f * s, 3, 10, housing, MeshShapes::Transform({0.0f, 0.6f * s, 0.0f}));
      barrelY = 1.5f * s;
      barrelR = 0.5f * s;
      barrelLen = 4.2f * s;
      front = 1.6f * s;
      t.radius = 2.3f * s;
      t.top = 2.7f * s;
      break;
    case TurretStyle::Box:
      MeshShapes::Box(m, {4.4f * s, 1.9f * s, 3.8f * s}, housing,
                      MeshShapes::Transform({0.3f * s, 0.95f * s, 0.0f}));
      MeshShapes::Box(m, {0.8f * s, 1.2f * s, 1.4f * s}, d_.metal,
                      MeshShapes::Transform({-2.2f * s, 1.0f * s, 0.0f}));
      MeshShapes::Cylinder(m, 0.7f * s, 0.5f * s, 8, d_.metal,
                           MeshShapes::Transform({0.9f * s, 1.9f * s, 0.8f * s}));
      barrelY = 1.0f * s;
      barrelR = 0.34f * s;
      barrelLen = 6.0f * s;
      front = 2.5f * s;
      // The distance from the turning axis to the farthest corner. The housing is off centre and
      // reaches 2.5 back and 1.9 to each side, so at scale 1 the radius is 3.14. A turning box
      // then stays inside the reserved circle.
      t.radius = std::sqrt(2.5f * 2.5f + 1.9f * 1.9f) * s;
      t.top = 2.4f * s;
      break;
  }
  // Barrels from inside the housing out along -X, each with a thicker mouth.
  const float mouth = front + barrelLen;
  for (float z : barrelsZ) {
    MeshShapes::Cylinder(m, barrelR, barrelLen + 0.4f * s, 8, d_.metal,
                         MeshShapes::Transform({-front + 0.4f * s, barrelY, z}, {0, 0, 90}));
    MeshShapes::Cylinder(m, barrelR * 1.35f, 0.7f * s, 8, kSoot,
                         MeshShapes::Transform({-mouth + 0.7f * s, barrelY, z}, {0, 0, 90}));
  }
  // One muzzle for all barrels, on the centreline at barrel height. A Double turret has barrels at
  // -0.8 and 0.8 and none in the middle, so this point lies between them.
  t.muzzle = Vector3(-mouth, barrelY, 0.0f);
  // The captain's cannon rides on the roof, parallel to the main barrel.
  const float capLen = barrelLen * 0.8f, capR = barrelR * 0.8f;
  MeshShapes::Cylinder(t.captain, capR, capLen, 8, kBrass,
                       MeshShapes::Transform({0.0f, 0.0f, 0.0f}, {0, 0, 90}));
  MeshShapes::Cylinder(t.captain, capR * 1.35f, 0.5f * s, 8, kSoot,
                       MeshShapes::Transform({-capLen + 0.5f * s, 0.0f, 0.0f}, {0, 0, 90}));
  MeshShapes::Box(t.captain, {1.4f * s, capR * 2.2f, capR * 2.6f}, d_.metal,
                  MeshShapes::Transform({0.5f * s, 0.0f, 0.0f}));
  t.captainPose = {{-front * 0.4f, t.top + capR + 0.05f, 0.0f}, {0.0f, 0.0f, 0.0f}};
  return t;
}

// Needs the superstructure first: the ironclad's turret stands on the casemate roof and the
// submarine's is measured from the tower. It fixes turretZ_ for the extra turrets and reserves the
// ground for turret, gunner and the strip ahead of the barrel.
void ShipAssembly::BuildTurret() {
  switch (d_.hull) {
    case HullStyle::Galleon:
      turretZ_ = 0.20f * L();
      break;
    case HullStyle::Tank:
      turretZ_ = 0.0f;
      break;
    case HullStyle::Ironclad:
      turretZ_ = superZ_ + superLen_ * 0.12f;
      break;
    case HullStyle::Catamaran:
      turretZ_ = 0.20f * L();
      break;
    case HullStyle::Submarine:
      turretZ_ = superZ_ + 0.17f * L();
      break;
    default:
      turretZ_ = 0.27f * L();
      break;
  }
  // Turret size follows the beam around 14: a beam of 14 gives scale 1, one of 8 is held at 0.8
  // and one of 30 at 1.8, each times the design's own factor.
  const float s = d_.turretSize * std::clamp(B() / 14.0f, 0.8f, 1.8f);
  TurretBuild t = MakeTurret(s);
  float y = Deck(turretZ_);
  if (d_.hull == HullStyle::Ironclad) y = superTop_;
  if (d_.hull == HullStyle::Tank) y = Deck(turretZ_) - 0.05f;
  if (d_.hull == HullStyle::Catamaran) y = d_.freeboard;
  model_.tankBody = {{0.0f, y, turretZ_}, {0.0f, 0.0f, 0.0f}};
  // The turret is modelled along -X, and a yaw of 90 degrees turns that to +Z, towards the bow.
  // The turn is on the turret rather than tankBody, so the gunner, who is placed in tankBody
  // space, is not turned with it.
  model_.turret = {"turret",
                   Share(std::move(t.mesh), d_.id + "_turret"),
                   {{0.0f, 0.0f, 0.0f}, {0.0f, 90.0f, 0.0f}},
                   Vector3(1.0f)};
  model_.muzzle = t.muzzle;
  model_.captainCannon = {"captainCannon", Share(std::move(t.captain), d_.id + "_captain_cannon"),
                          t.captainPose, Vector3(1.0f)};
  // The gunner stands aft of the turret on the starboard side, on the same level.
  Mesh gunner = Figure(Color(0.85f, 0.28f, 0.2f, 1.0f), kSoot);
  Vector3 at(t.radius * 0.7f + 0.3f, 0.0f, -(t.radius + 1.0f));
  // The deck may be higher or lower where the gunner stands, so the difference is added. An
  // ironclad is left out because its turret is on the casemate, and the hull deck's height would
  // put the gunner inside it.
  if (d_.hull != HullStyle::Ironclad && d_.hull != HullStyle::Tank) at.y = Deck(turretZ_ + at.z) - y;
  model_.gunner = {
      "gunner", Share(std::move(gunner), d_.id + "_gunner"), {at, {0.0f, 0.0f, 0.0f}}, Vector3(1.0f)};
  // The ironclad's casemate has already reserved the area under its turret. Elsewhere the strip
  // for the line of fire is 2 wide and covers the 6 units ahead of the turret's edge.
  if (d_.hull != HullStyle::Ironclad) {
    Reserve(0.0f, turretZ_, t.radius + 0.6f, t.radius + 0.6f);
    Reserve(at.x, turretZ_ + at.z, 0.7f, 0.7f);
    // Keep the line of fire clear.
    Reserve(0.0f, turretZ_ + t.radius + 3.0f, 1.0f, 3.0f);
  }
}

// Adds at most two fixed gun houses at 0.8 of the main turret's scale, so it has to run after
// turretZ_ is known. On a ship 60 long with the turret at 16.2 they stand at -21.6, turned astern,
// and at 7.8 on a base 2 high. They are merged into one piece and cannot turn.
void ShipAssembly::BuildExtraTurrets() {
  if (d_.extraTurrets <= 0) return;
  const float s = d_.turretSize * std::clamp(B() / 14.0f, 0.8f, 1.8f) * 0.8f;
  Mesh m;
  // Aft turret looking astern, then a raised one behind the main turret.
  const float zs[] = {-0.36f * L(), turretZ_ - 0.14f * L()};
  for (int i = 0; i < std::min(d_.extraTurrets, 2); ++i) {
    TurretBuild t = MakeTurret(s);
    const float z = zs[i];
    float y = Deck(z);
    if (i == 1) {
      MeshShapes::Cylinder(m, t.radius * 1.05f, 2.0f, 10, d_.metal, MeshShapes::Transform({0.0f, y, z}));
      y += 2.0f;
    }
    m.Append(t.mesh, MeshShapes::Transform({0.0f, y, z}, {0.0f, i == 0 ? -90.0f : 90.0f, 0.0f}));
    Reserve(0.0f, z, t.radius + 0.6f, t.radius + 0.6f);
  }
  AddPiece("gun_houses", std::move(m), 6);
}

// The feet are at height 0 and the top of the hat at 2.5, so a figure can be placed directly at
// deck height. The boxes overlap slightly at waist and neck to leave no gaps.
Mesh ShipAssembly::Figure(const Color& shirt, const Color& hat) const {
  Mesh m;
  for (float s : {1.0f, -1.0f}) {
    MeshShapes::Box(m, {0.34f, 0.9f, 0.38f}, kPants, MeshShapes::Transform({s * 0.21f, 0.45f, 0.0f}));
    MeshShapes::Box(m, {0.24f, 0.85f, 0.3f}, shirt,
                    MeshShapes::Transform({s * 0.59f, 1.36f, 0.0f}, {0, 0, s * 8.0f}));
  }
  MeshShapes::Box(m, {0.9f, 0.95f, 0.5f}, shirt, MeshShapes::Transform({0.0f, 1.37f, 0.0f}));
  MeshShapes::Box(m, {0.52f, 0.52f, 0.52f}, kSkin, MeshShapes::Transform({0.0f, 2.1f, 0.0f}));
  MeshShapes::Box(m, {0.66f, 0.14f, 0.66f}, hat, MeshShapes::Transform({0.0f, 2.43f, 0.0f}));
  return m;
}

// Lists all places where the footprint fits on deck or on a roof, shuffles them and takes the
// first that is free, which it then marks as taken. If none is free it returns false and leaves
// the position alone, though the shuffle has still used random numbers.
bool ShipAssembly::FindSpot(float halfX, float halfZ, Vector3& at) {
  struct Candidate {
    float x, z, y;
  };
  std::vector<Candidate> cands;
  // Keeps the centre away from the deck edge in proportion to the larger half size: 0.36 for a
  // figure and 1.38 for a lifeboat. The two ends need only half of that.
  const float margin = std::max(halfX, halfZ) * 0.6f;
  for (float z = form_.minZ() + 3.0f; z <= form_.maxZ() - 3.0f; z += 1.5f) {
    const float deck = Deck(z);
    // Both ends of the footprint on the same deck, so nothing stands across a step.
    if (std::abs(Deck(z - halfZ) - deck) > 0.3f || std::abs(Deck(z + halfZ) - deck) > 0.3f) continue;
    const float hw = form_.HalfWidth(z, deck);
    for (float x = -hw; x <= hw; x += 1.0f) {
      if (form_.OnDeck(x, z, margin) && form_.OnDeck(x, z - halfZ, margin * 0.5f) &&
          form_.OnDeck(x, z + halfZ, margin * 0.5f)) {
        cands.push_back({x, z, deck});
      }
    }
  }
  for (const Roof& r : roofs_) {
    for (float z = r.area.z0 + halfZ; z <= r.area.z1 - halfZ; z += 1.5f) {
      for (float x = r.area.x0 + halfX; x <= r.area.x1 - halfX; x += 1.0f) cands.push_back({x, z, r.y});
    }
  }
  // Fisher-Yates with our own generator, so the layout repeats.
  for (size_t i = cands.size(); i > 1; --i)
    std::swap(cands[i - 1], cands[static_cast<size_t>(rng_.Range(0, static_cast<int>(i)))]);
  for (const Candidate& c : cands) {
    const Area a{c.x - halfX, c.x + halfX, c.z - halfZ, c.z + halfZ};
    if (!Free(a)) continue;
    // The area is stored 0.3 larger all round but tested at its real size, so later neighbours
    // keep a gap of at least 0.3.
    taken_.push_back({a.x0 - 0.3f, a.x1 + 0.3f, a.z0 - 0.3f, a.z1 + 0.3f});
    at = {c.x, c.y, c.z};
    return true;
  }
  return false;
}

// Has to run after everything that reserves deck space. Crew are placed before cargo, so on a
// crowded ship it is the cargo that goes short.
void ShipAssembly::BuildCrewAndItems() {
  const Color shirts[] = {{0.92f, 0.92f, 0.95f, 1.0f},
                          {0.25f, 0.45f, 0.85f, 1.0f},
                          {0.95f, 0.75f, 0.2f, 1.0f},
                          {0.3f, 0.65f, 0.35f, 1.0f}};
  const Color hats[] = {{0.15f, 0.2f, 0.4f, 1.0f}, {0.9f, 0.9f, 0.9f, 1.0f}};
  // Up to five crew members share three meshes, the fourth using the first again. The seed shifts
  // the shirt colours, so ships with different seeds can differ.
  std::vector<MeshPtr> figures;
  for (int i = 0; i < 3; ++i) {
    figures.push_back(
        Share(Figure(shirts[(i + d_.seed) % 4], hats[i % 2]), d_.id + "_crew_" + std::to_string(i)));
  }
  const int crew = std::clamp(d_.crew, 2, 5);
  for (int i = 0; i < crew; ++i) {
    Vector3 at;
    // Giving up at the first failure loses nothing: all figures have the same footprint and taken
    // areas are never released, so a further search would fail as well. Cargo below carries on
    // instead, because the next item may be smaller.
    if (!FindSpot(0.6f, 0.5f, at)) {
      engine::Log::Warningf("Ship model {}: no room on deck for crew member {}", d_.id, i);
      break;
    }
    const float yaw = rng_.Range(-60.0f, 60.0f) + (at.x > 0.0f ? 90.0f : -90.0f) * 0.5f;
    model_.crew.push_back(
        {"crew_" + std::to_string(i), figures[i % figures.size()], {at, {0.0f, yaw, 0.0f}}, Vector3(1.0f)});
  }

  // Loose cargo: crates and barrels on every ship, lifeboats on the bigger modern ones.
  const bool modern = d_.sails == SailStyle::None && d_.hull != HullStyle::Galleon;
  Mesh crate;
  MeshShapes::Box(crate, {1.6f, 1.4f, 1.6f}, kWood, MeshShapes::Transform({0.0f, 0.7f, 0.0f}));
  for (float y : {0.3f, 1.1f})
    MeshShapes::Box(crate, {1.66f, 0.16f, 1.66f}, kDarkWood, MeshShapes::Transform({0.0f, y, 0.0f}));
  Mesh barrel;
  const Color barrelColor = modern ? Color(0.25f, 0.4f, 0.7f, 1.0f) : kWood;
  MeshShapes::Cylinder(barrel, 0.6f, 1.5f, 8, barrelColor);
  for (float y : {0.25f, 1.1f})
    MeshShapes::Cylinder(barrel, 0.64f, 0.14f, 8, kSoot, MeshShapes::Transform({0.0f, y, 0.0f}));
  Mesh boat;
  const Color boatColor = modern ? Color(0.95f, 0.5f, 0.15f, 1.0f) : kWood;
  MeshShapes::TaperedBox(boat, {1.1f, 3.2f}, {1.9f, 4.4f}, 1.0f, {0.0f, 0.0f}, boatColor);
  MeshShapes::Box(boat, {1.5f, 0.1f, 3.7f}, kDarkWood, MeshShapes::Transform({0.0f, 0.96f, 0.0f}));
  const MeshPtr kinds[] = {Share(std::move(crate), d_.id + "_crate"),
                           Share(std::move(barrel), d_.id + "_barrel"),
                           Share(std::move(boat), d_.id + "_boat")};
  const char* names[] = {"crate", "barrel", "lifeboat"};
  const int items = std::clamp(d_.items, 2, 5);
  for (int i = 0; i < items; ++i) {
    int kind = i % 2;
    // The last item becomes the lifeboat, so a modern ship of 55 or more with three items gets a
    // crate, a barrel and a boat.
    if (modern && L() >= 55.0f && i == items - 1) kind = 2;
    const float hx = kind == 2 ? 1.0f : 0.85f, hz = kind == 2 ? 2.3f : 0.85f;
    Vector3 at;
    if (!FindSpot(hx, hz, at)) {
      engine::Log::Warningf("Ship model {}: no room on deck for a {}", d_.id, names[kind]);
      continue;
    }
    // The boat stays in line with the hull. Its reserved area is 2 by 4.6 and does not turn, so a
    // boat set crosswise would stick out into its neighbours.
    const float yaw = kind == 2 ? 0.0f : rng_.Range(0.0f, 90.0f);
    model_.looseItems.push_back({std::string(names[kind]) + "_" + std::to_string(i),
                                 kinds[kind],
                                 {at, {0.0f, yaw, 0.0f}},
                                 Vector3(1.0f)});
  }
}

// Must come before Finish, which empties the pieces this copies from. Turret, gunner, crew and
// cargo are not included, since they are separate parts of the model.
void ShipAssembly::BuildFragments() {
  // Detail pieces gathered by group, at most a handful, then the hull cut into segments
  // (and, for one-bodied hulls, along the keel) so that the total lands between 8 and 16.
  struct Group {
    int id;
    Mesh mesh;
  };
  std::vector<Group> groups;
  // Returns a reference into the vector, which the next new group may move in memory. Use it at
  // once and do not keep it.
  auto groupFor = [&](int id) -> Mesh& {
    for (Group& g : groups)
      if (g.id == id) return g.mesh;
    groups.push_back({id, Mesh{}});
    return groups.back().mesh;
  };
  for (const Piece& p : pieces_) {
    if (p.group >= 0) groupFor(p.group).Append(p.mesh);
  }
  // A roller's mesh is centred on its own axis, so its pose is applied to bring it to its place on
  // the ship. Groups 4 and 5 are those of the tracks, so the rollers fly off with the track of
  // their side.
  for (const MeshPart& w : model_.wheels)
    groupFor(w.pose.position.x > 0.0f ? 4 : 5).Append(*w.mesh, PoseMatrix(w.pose));
  auto centre = [](const Mesh& m) {
    Vector3 lo, hi;
    return m.GetBounds(lo, hi) ? (lo + hi) * 0.5f : Vector3(0.0f);
  };
  // Merging the nearest pair keeps each fragment compact. Since bj is always larger than bi,
  // erasing it does not move the group that took in its mesh, and that group keeps its number for
  // the fragment's name.
  while (groups.size() > kMaxFragmentGroups) {
    size_t bi = 0, bj = 1;
    float best = 1e30f;
    for (size_t i = 0; i < groups.size(); ++i) {
      for (size_t j = i + 1; j < groups.size(); ++j) {
        const float dist = glm::length(centre(groups[i].mesh) - centre(groups[j].mesh));
        if (dist < best) {
          best = dist;
          bi = i;
          bj = j;
        }
      }
    }
    groups[bi].mesh.Append(groups[bj].mesh);
    groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(bj));
  }

  const int detailCount = static_cast<int>(groups.size());
  const size_t bodies = form_.bodies().size();
  const bool halves = bodies == 1;
  const int perSegment = halves ? 2 : static_cast<int>(bodies);
  // Aims at about ten pieces in all, rounding up before the limits apply. With two detail groups
  // it gives (10 - 2 + 1) / 2 = 4 segments, so 8 hull pieces and 10 in total; with six groups the
  // minimum of 3 gives 6 and 12.
  const int segments = std::clamp((10 - detailCount + perSegment - 1) / perSegment, 3, 5);
  std::vector<float> cuts{form_.minZ()};
  for (int i = 1; i < segments; ++i) {
    // Shifts each inner cut by up to 0.04 of the length so the pieces are uneven. Even with five
    // segments the cuts are 0.2 apart and cannot come closer than 0.12, so they stay in order. The
    // two ends are exact, which keeps bow and stern complete.
    const float t = static_cast<float>(i) / static_cast<float>(segments) + rng_.Range(-0.04f, 0.04f);
    cuts.push_back(form_.minZ() + (form_.maxZ() - form_.minZ()) * t);
  }
  cuts.push_back(form_.maxZ());

  // Moves the piece so that its own centre is the origin and puts that centre in the pose. It
  // looks unmoved at rest but tumbles around its middle when it flies off. Pieces without
  // triangles are left out.
  auto add = [&](std::string name, const Mesh& m) {
    if (m.triangleCount() == 0) return;
    const Vector3 c = centre(m);
    Mesh local;
    local.Append(m, glm::translate(Matrix4(1.0f), -c));
    model_.fragments.push_back(
        {name, Share(std::move(local), d_.id + "_" + name), {c, {0.0f, 0.0f, 0.0f}}, Vector3(1.0f)});
  };
  for (size_t b = 0; b < bodies; ++b) {
    for (int s = 0; s < segments; ++s) {
      for (int half : halves ? std::vector<int>{1, -1} : std::vector<int>{0}) {
        Mesh m;
        form_.AppendPiece(m, b, cuts[s], cuts[s + 1], half);
        add("hull_" + std::to_string(b) + "_" + std::to_string(s) +
                (half > 0   ? "s"
                 : half < 0 ? "p"
                            : ""),
            m);
      }
    }
  }
  for (const Group& g : groups) add("detail_" + std::to_string(g.id), g.mesh);
}

// Chooses the points for hits, fires and aiming from the finished hull, superstructure and turret.
// The random fire positions are drawn ahead of the fragment cuts, so swapping those two steps
// would change both.
void ShipAssembly::BuildAnchors() {
  const float hl = L() * 0.5f;
  const float deck0 = Deck(0.0f);
  const float sideY = std::max(0.5f, deck0 - 1.0f);
  // On the starboard side amidships, 1 below the deck but at least 0.5 above the water: a deck at
  // 5 gives height 4.
  model_.bulletTarget = {form_.HalfWidth(0.0f, sideY), sideY, 0.0f};
  model_.hitFx = {0.0f, deck0 + 1.5f, 0.0f};
  for (float f : {-0.6f, 0.1f, 0.6f}) {
    const float z = f * hl;
    model_.burnPoints.push_back({rng_.Range(-0.25f, 0.25f) * form_.HalfWidth(z, Deck(z)), Deck(z) + 0.3f, z});
  }
  model_.burnPoints.push_back({0.0f, superTop_ + 0.2f, superZ_});
  model_.deadFxPoints = {
      {0.0f, deck0 * 0.5f, -0.45f * hl}, {0.0f, deck0 * 0.5f, 0.45f * hl}, {0.0f, deck0 + 1.0f, 0.0f}};
  model_.waterFlow = {0.0f, 0.0f, form_.WaterlineBowZ()};
  for (float f : {-0.7f, 0.0f, 0.7f}) {
    const float z = f * hl;
    model_.aimPoints.push_back({0.0f, Deck(z) + 0.5f, z});
  }
  // The superstructure becomes an aiming point only if it stands more than 0.5 above the midships
  // deck. Without a cabin it would nearly repeat the deck points.
  if (superTop_ > deck0 + 0.5f) model_.aimPoints.push_back({0.0f, superTop_ - 0.5f, superZ_});
  model_.aimPoints.push_back(model_.tankBody.position + Vector3(0.0f, 1.5f, 0.0f));
}

void ShipAssembly::BuildFoam() {
  // A white band hugging the water line and trailing off the stern.
  Mesh m;
  const Matrix4 id(1.0f);
  const Color foam(0.92f, 0.96f, 1.0f, 0.85f);
  // Raised a little above the sea tiles at height 0; on the same plane the two surfaces would
  // flicker.
  constexpr float y = 0.2f;
  const float zs = form_.WaterlineSternZ(), zb = form_.WaterlineBowZ();
  constexpr int kSteps = 14;
  struct Row {
    float z, inner, outer;
  };
  std::vector<Row> rows;
  for (int i = 0; i <= kSteps; ++i) {
    const float t = static_cast<float>(i) / kSteps;
    const float z = zs + (zb - zs) * t;
    const float w = form_.HalfWidth(z, y);
    // The band starts 0.15 off the hull and narrows from 2.6 wide at the stern to 0.7 at the bow.
    rows.push_back({z, w + 0.15f, w + 0.15f + 2.6f - 1.9f * t});
  }
  for (size_t i = 0; i + 1 < rows.size(); ++i) {
    const Row& a = rows[i];
    const Row& b = rows[i + 1];
    for (float s : {1.0f, -1.0f}) {
      MeshShapes::Quad(m, id, {s * a.inner, y, a.z}, {s * a.outer, y, a.z}, {s * b.outer, y, b.z},
                       {s * b.inner, y, b.z}, foam, {0, 1, 0});
    }
  }
  const float wake = rows.front().outer;
  // The trailing part is 0.12 of the length but at least 6, so a ship of 60 has 7.2. It is as wide
  // as the last row of the band, and the two join without a step.
  const float tail = std::max(6.0f, L() * 0.12f);
  MeshShapes::Quad(m, id, {-wake, y, zs - tail}, {wake, y, zs - tail}, {rows.front().outer, y, zs},
                   {-rows.front().outer, y, zs}, foam, {0, 1, 0});
  model_.foamLine = {"foamLine", Share(std::move(m), d_.id + "_foam"), {}, Vector3(1.0f)};
}

// Hands the pieces over as details and measures the intact ship. The pieces' meshes are empty
// afterwards, so it has to be the last step. The foam and the fragments do not count towards the
// box.
void ShipAssembly::Finish() {
  for (Piece& p : pieces_) {
    model_.details.push_back({p.name, Share(std::move(p.mesh), d_.id + "_" + p.name), {}, Vector3(1.0f)});
  }
  // Height and box: the extent of everything drawn on the intact ship.
  Vector3 low(0.0f), high(0.0f);
  auto grow = [&](const MeshPart& part, const Matrix4& parent) {
    if (!part.mesh) return;
    const Matrix4 m = parent * PoseMatrix(part.pose, part.scale);
    for (const Vector3& p : part.mesh->positions) {
      const Vector3 at(m * engine::Vector4(p, 1.0f));
      low = glm::min(low, at);
      high = glm::max(high, at);
    }
  };
  const Matrix4 root(1.0f);
  const Matrix4 body = PoseMatrix(model_.tankBody);
  grow(model_.hull, root);
  for (const MeshPart& p : model_.details) grow(p, root);
  for (const MeshPart& p : model_.crew) grow(p, root);
  for (const MeshPart& p : model_.looseItems) grow(p, root);
  for (const MeshPart& p : model_.wheels) grow(p, root);
  grow(model_.turret, body);
  grow(model_.gunner, body);
  // The cannon hangs from the turret, which hangs from tankBody, so both transforms are applied.
  // It counts even though it is shown only for a double shot; the box and the plate's height do
  // not depend on it being loaded.
  grow(model_.captainCannon, body * PoseMatrix(model_.turret.pose, model_.turret.scale));
  const float top = high.y;
  model_.height = top;
  model_.boundsMin = low;
  model_.boundsMax = high;
  model_.plate = {0.0f, top + 4.0f, 0.0f};
  model_.skins = d_.skins;
}

// The order follows the data. The superstructure comes first for funnels, turret and masts; the
// funnels before the masts; the turret before the gun houses and anchors. Crew and cargo wait
// until every fixed thing has reserved its place, and the fragments are made before Finish takes
// the meshes.
ShipModel ShipAssembly::Run() {
  model_.id = d_.id;
  model_.displayName = d_.displayName;
  model_.length = d_.length;
  model_.beam = d_.beam;
  BuildHull();
  BuildStripe();
  BuildSuperstructure();
  BuildFunnels();
  BuildTurret();
  BuildExtraTurrets();
  BuildMasts();
  BuildStyleExtras();
  BuildTracks();
  BuildCrewAndItems();
  BuildAnchors();
  BuildFoam();
  BuildFragments();
  Finish();
  // The model is a member, so without the move it would be copied with all its vectors. The
  // assembly is spent after this.
  return std::move(model_);
}

}  // namespace

// Each call starts a new assembly from the design and its seed, so no leftover state carries over
// from one build to the next.
ShipModel ShipModelBuilder::Build() const { return ShipAssembly(design_).Run(); }

}  // namespace skarrow::scene::models
