/*
 * Describes the ships as data and turns those descriptions into models. MakeCatalogue fills a list
 * through Make and per-ship overrides, CatalogueDesigns keeps it, and ShipCatalogue runs
 * ShipModelBuilder over it in the same order, so an index from CatalogueIndexOf fits both lists.
 * Bosses take their own path from BossDesign to BuildBossModel and have no catalogue index. The
 * lists and boss models sit in function-local statics, filled on first use and constant
 * afterwards. A ship's place in the list matters, since it sets both index and seed.
 */
#include "scene/models/ship_catalogue.hpp"

#include <utility>

#include "scene/models/ship_model_builder.hpp"

namespace skarrow::scene::models {

using engine::Color;
using engine::Material;

namespace {

// Sets the fields every design has to state; the rest keep ShipDesign's defaults until a caller
// overrides them. The four floats in a row are length, beam, freeboard and draft, and a swapped
// pair would still compile.
ShipDesign Make(std::string id, std::string name, HullStyle hull, float length, float beam, float freeboard,
                float draft, TurretStyle turret, std::vector<Material> skins) {
  ShipDesign d;
  d.id = std::move(id);
  d.displayName = std::move(name);
  d.hull = hull;
  d.length = length;
  d.beam = beam;
  d.freeboard = freeboard;
  d.draft = draft;
  d.turret = turret;
  d.skins = std::move(skins);
  return d;
}

// Hull tints: the hull is built in light greys, so these are close to the colour seen.
const Material kSteel{"steel", {0.72f, 0.76f, 0.80f, 1.0f}};
// Several ships list the same tints, so changing one recolours each ship that has it among its
// skins.
const Material kNavy{"navy", {0.34f, 0.44f, 0.62f, 1.0f}};
const Material kCrimson{"crimson", {0.80f, 0.30f, 0.26f, 1.0f}};
const Material kOlive{"olive", {0.55f, 0.60f, 0.38f, 1.0f}};
const Material kSand{"sand", {0.90f, 0.80f, 0.60f, 1.0f}};
const Material kOak{"oak", {0.74f, 0.56f, 0.38f, 1.0f}};
const Material kEbony{"ebony", {0.40f, 0.33f, 0.30f, 1.0f}};
const Material kTeal{"teal", {0.36f, 0.68f, 0.68f, 1.0f}};
const Material kSnow{"snow", {0.96f, 0.96f, 0.94f, 1.0f}};
const Material kCharcoal{"charcoal", {0.42f, 0.44f, 0.47f, 1.0f}};
const Material kGold{"gold", {0.92f, 0.76f, 0.36f, 1.0f}};
const Material kCamo{"camo", {0.48f, 0.52f, 0.40f, 1.0f}};

// Paint for the accent and stripe fields. The Materials above go into the skins lists instead.
const Color kRed{0.82f, 0.16f, 0.12f, 1.0f};
const Color kBlue{0.16f, 0.34f, 0.78f, 1.0f};
const Color kYellow{0.96f, 0.78f, 0.16f, 1.0f};
const Color kGreen{0.20f, 0.62f, 0.30f, 1.0f};
const Color kBlack{0.14f, 0.14f, 0.15f, 1.0f};
const Color kWhite{0.95f, 0.95f, 0.93f, 1.0f};

// The sides stay pale so that the skin's tint sets their colour, while bottom and deck bring
// browns of their own. Other HullColors fields keep their defaults.
HullColors WoodHull() {
  HullColors c;
  c.side = {0.96f, 0.90f, 0.80f, 1.0f};
  c.bottom = {0.50f, 0.42f, 0.34f, 1.0f};
  c.deck = {0.70f, 0.52f, 0.33f, 1.0f};
  return c;
}

// Changes the deck alone; side and bottom stay at the HullColors defaults.
HullColors SteelHull() {
  HullColors c;
  c.deck = {0.55f, 0.55f, 0.52f, 1.0f};
  return c;
}

// Ships are listed by rising length, from 40 to 90. Inserting one in the middle moves the index
// and the seed of each ship after it, which also changes whatever the builder derives from the
// seed.
std::vector<ShipDesign> MakeCatalogue() {
  std::vector<ShipDesign> all;
  auto add = [&](ShipDesign d) {
    // The size is read before the push, so it equals the ship's index: the gunboat gets 1000, the
    // patrol boat 8919 and the dreadnought, at index 22, gets 175218. A seed set in a block below
    // would be overwritten here.
    d.seed = static_cast<std::uint32_t>(1000 + all.size() * 7919);
    all.push_back(std::move(d));
  };

  {
    // The braces let each ship reuse the name d. add(d) stores a copy, so it has to come last: an
    // override written after it would change only the local design and be lost.
    ShipDesign d = Make("gunboat_01", "Gunboat", HullStyle::Sloped, 40, 12, 4.5f, 3.0f, TurretStyle::Single,
                        {kSteel, kNavy, kOlive});
    d.crew = 2;
    d.items = 2;
    d.flags = true;
    d.accent = kRed;
    add(d);
  }
  {
    ShipDesign d = Make("patrol_01", "Patrol Boat", HullStyle::RoundStern, 43, 12.5f, 4.5f, 3.0f,
                        TurretStyle::Dome, {kSnow, kSteel, kCrimson});
    d.masts = 1;
    d.flags = true;
    d.accent = kBlue;
    d.stripe = kBlue;
    d.crew = 2;
    add(d);
  }
  {
    ShipDesign d = Make("sloop_01", "Sloop", HullStyle::Sloped, 45, 13, 5.0f, 3.2f, TurretStyle::Single,
                        {kOak, kEbony, kTeal});
    d.hullColors = WoodHull();
    d.masts = 1;
    // Each design that sets sails also sets masts. The reverse does not hold: the patrol boat has
    // a mast and leaves the sail style at its default.
    d.sails = SailStyle::Fore;
    d.flags = true;
    // Zero is written out, so the result does not depend on ShipDesign's default.
    d.decks = 0;
    d.metal = {0.30f, 0.28f, 0.27f, 1.0f};
    d.accent = kYellow;
    add(d);
  }
  {
    ShipDesign d = Make("catamaran_01", "Twin Hull", HullStyle::Catamaran, 46, 17, 4.5f, 3.0f,
                        TurretStyle::Double, {kSnow, kTeal, kSand});
    d.masts = 1;
    d.sails = SailStyle::Fore;
    d.accent = kGreen;
    // The other catalogue ships with sails keep the default sail colour.
    d.sail = {0.95f, 0.95f, 0.98f, 1.0f};
    add(d);
  }
  {
    ShipDesign d = Make("tug_01", "Steam Tug", HullStyle::RoundStern, 47, 14, 5.0f, 3.5f, TurretStyle::Box,
                        {kCrimson, kCharcoal, kNavy});
    d.funnels = 1;
    d.cabin = {0.95f, 0.88f, 0.70f, 1.0f};
    d.accent = kRed;
    d.items = 4;
    add(d);
  }
  {
    ShipDesign d = Make("cutter_01", "Cutter", HullStyle::Sloped, 50, 13, 5.0f, 3.4f, TurretStyle::Single,
                        {kNavy, kOak, kSnow});
    d.hullColors = WoodHull();
    d.masts = 2;
    d.sails = SailStyle::Fore;
    d.flags = true;
    d.decks = 0;
    d.accent = kBlue;
    d.stripe = kYellow;
    add(d);
  }
  {
    ShipDesign d = Make("ironclad_01", "Ironclad", HullStyle::Ironclad, 52, 15, 3.8f, 3.5f, TurretStyle::Dome,
                        {kCharcoal, kSteel, kOlive});
    d.hullColors = SteelHull();
    d.funnels = 1;
    d.metal = {0.30f, 0.31f, 0.33f, 1.0f};
    d.accent = kBlack;
    d.flags = true;
    add(d);
  }
  {
    ShipDesign d = Make("brig_01", "Brig", HullStyle::Galleon, 54, 15, 5.0f, 3.5f, TurretStyle::Double,
                        {kOak, kCrimson, kEbony});
    d.hullColors = WoodHull();
    d.masts = 2;
    d.sails = SailStyle::Square;
    d.flags = true;
    d.decks = 0;
    d.accent = kRed;
    d.metal = {0.28f, 0.27f, 0.26f, 1.0f};
    add(d);
  }
  {
    ShipDesign d = Make("tank_01", "Sea Tank", HullStyle::Tank, 55, 17, 5.5f, 3.0f, TurretStyle::Box,
                        {kCamo, kSand, kCharcoal});
    d.hullColors = SteelHull();
    // Set on the two Tank hulls alone: 5 here and 6 on the longer tank_02.
    d.wheelsPerSide = 5;
    d.decks = 0;
    d.metal = {0.32f, 0.34f, 0.30f, 1.0f};
    d.accent = kYellow;
    d.turretSize = 1.1f;
    add(d);
  }
  {
    ShipDesign d = Make("steamer_01", "Paddle Steamer", HullStyle::Steamer, 58, 16, 5.5f, 3.5f,
                        TurretStyle::Single, {kSnow, kSand, kNavy});
    d.funnels = 2;
    d.decks = 2;
    d.masts = 1;
    d.flags = true;
    d.accent = kRed;
    d.stripe = kRed;
    d.cabin = {0.96f, 0.94f, 0.88f, 1.0f};
    add(d);
  }
  {
    ShipDesign d = Make("submarine_01", "Sea Wolf", HullStyle::Submarine, 60, 12, 3.8f, 4.2f,
                        TurretStyle::Single, {kCharcoal, kNavy, kTeal});
    d.hullColors = SteelHull();
    // Must follow the SteelHull() assignment, which replaces the whole struct and would undo this
    // darker deck.
    d.hullColors.deck = {0.40f, 0.42f, 0.44f, 1.0f};
    d.cabin = {0.80f, 0.82f, 0.84f, 1.0f};
    // The smallest turret size set in the catalogue, on a hull with a beam of only 12.
    d.turretSize = 0.85f;
    d.crew = 3;
    d.items = 2;
    add(d);
  }
  {
    ShipDesign d = Make("corvette_01", "Corvette", HullStyle::Destroyer, 62, 14, 5.5f, 3.5f,
                        TurretStyle::Double, {kSteel, kNavy, kCamo});
    d.hullColors = SteelHull();
    d.funnels = 1;
    d.masts = 1;
    d.decks = 2;
    d.flags = true;
    d.accent = kBlue;
    add(d);
  }
  {
    // SimpleProgressShips names this id too, as it does sloop_01, brig_01 and corvette_01, so
    // renaming one of them means changing both places.
    ShipDesign d = Make("galleon_01", "Galleon", HullStyle::Galleon, 65, 18, 6.0f, 4.0f, TurretStyle::Double,
                        {kOak, kGold, kEbony, kCrimson});
    d.hullColors = WoodHull();
    d.masts = 3;
    d.sails = SailStyle::Square;
    d.flags = true;
    d.decks = 1;
    d.accent = kRed;
    d.metal = {0.28f, 0.27f, 0.26f, 1.0f};
    d.stripe = kYellow;
    d.items = 5;
    add(d);
  }
  {
    ShipDesign d = Make("frigate_01", "Frigate", HullStyle::Destroyer, 66, 16, 6.0f, 3.8f,
                        TurretStyle::Double, {kSnow, kSteel, kTeal});
    d.hullColors = SteelHull();
    d.funnels = 1;
    d.masts = 2;
    d.decks = 2;
    d.accent = kGreen;
    d.stripe = kGreen;
    add(d);
  }
  {
    ShipDesign d = Make("monitor_01", "Monitor", HullStyle::Ironclad, 68, 20, 4.0f, 4.0f, TurretStyle::Double,
                        {kOlive, kCharcoal, kNavy});
    d.hullColors = SteelHull();
    d.funnels = 2;
    d.decks = 1;
    d.turretSize = 1.0f;
    d.accent = kYellow;
    d.flags = true;
    add(d);
  }
  {
    ShipDesign d = Make("destroyer_01", "Destroyer", HullStyle::Destroyer, 72, 16, 6.0f, 4.0f,
                        TurretStyle::Triple, {kSteel, kCharcoal, kNavy});
    d.hullColors = SteelHull();
    d.funnels = 2;
    d.masts = 1;
    d.decks = 2;
    d.flags = true;
    d.accent = kRed;
    d.turretSize = 0.9f;
    add(d);
  }
  {
    ShipDesign d = Make("tank_02", "Land Fortress", HullStyle::Tank, 74, 22, 7.0f, 3.5f, TurretStyle::Triple,
                        {kSand, kCamo, kCrimson});
    d.hullColors = SteelHull();
    d.wheelsPerSide = 6;
    d.decks = 0;
    d.metal = {0.36f, 0.34f, 0.28f, 1.0f};
    d.accent = kRed;
    d.flags = true;
    d.items = 4;
    add(d);
  }
  {
    ShipDesign d = Make("catamaran_02", "Sea Strider", HullStyle::Catamaran, 75, 24, 6.0f, 3.8f,
                        TurretStyle::Triple, {kTeal, kSnow, kNavy});
    d.decks = 2;
    d.masts = 1;
    d.flags = true;
    d.accent = kYellow;
    d.items = 4;
    d.crew = 4;
    add(d);
  }
  {
    ShipDesign d = Make("cruiser_01", "Cruiser", HullStyle::Warship, 78, 20, 7.0f, 4.2f, TurretStyle::Triple,
                        {kSteel, kNavy, kSand});
    d.hullColors = SteelHull();
    d.funnels = 2;
    d.masts = 2;
    d.decks = 2;
    d.accent = kBlack;
    d.crew = 4;
    d.items = 4;
    add(d);
  }
  {
    // Skins lists differ in length: this ship has four, while most have three. A skin index has to
    // be checked against the ship's own list.
    ShipDesign d = Make("galleon_02", "Man-of-War", HullStyle::Galleon, 80, 22, 7.0f, 4.5f,
                        TurretStyle::Triple, {kEbony, kOak, kNavy, kGold});
    d.hullColors = WoodHull();
    d.masts = 3;
    d.sails = SailStyle::Square;
    d.flags = true;
    d.decks = 1;
    d.accent = {0.20f, 0.30f, 0.75f, 1.0f};
    d.stripe = kYellow;
    d.metal = {0.26f, 0.25f, 0.25f, 1.0f};
    d.crew = 5;
    d.items = 5;
    add(d);
  }
  {
    ShipDesign d = Make("cruiser_02", "Heavy Cruiser", HullStyle::Warship, 82, 22, 7.5f, 4.5f,
                        TurretStyle::Triple, {kCharcoal, kSteel, kCamo});
    d.hullColors = SteelHull();
    d.funnels = 3;
    d.masts = 2;
    d.decks = 3;
    d.flags = true;
    d.accent = kRed;
    d.stripe = kWhite;
    d.turretSize = 1.1f;
    d.crew = 4;
    d.items = 4;
    add(d);
  }
  {
    ShipDesign d = Make("battleship_01", "Battleship", HullStyle::Warship, 86, 25, 8.0f, 4.8f,
                        TurretStyle::Triple, {kSteel, kCharcoal, kNavy, kSand});
    d.hullColors = SteelHull();
    d.funnels = 2;
    d.masts = 2;
    d.decks = 3;
    d.flags = true;
    d.accent = kBlack;
    d.turretSize = 1.15f;
    // Only the two longest catalogue ships set this: 1 here and 2 on the dreadnought.
    d.extraTurrets = 1;
    d.crew = 5;
    d.items = 4;
    add(d);
  }
  {
    // A new ship added after this one leaves the existing indexes and seeds as they are, though
    // the list would then no longer be sorted if it is shorter than 90.
    ShipDesign d = Make("dreadnought_01", "Dreadnought", HullStyle::Warship, 90, 26, 8.5f, 5.0f,
                        TurretStyle::Triple, {kCharcoal, kSteel, kCrimson, kGold});
    d.hullColors = SteelHull();
    d.funnels = 3;
    d.masts = 2;
    d.decks = 3;
    d.flags = true;
    d.accent = kYellow;
    d.stripe = kYellow;
    d.turretSize = 1.25f;
    d.extraTurrets = 2;
    d.crew = 5;
    d.items = 5;
    add(d);
  }
  return all;
}

}  // namespace

// The vector is not changed once built, so references and indexes into it stay valid while the
// program runs.
const std::vector<ShipDesign>& CatalogueDesigns() {
  static const std::vector<ShipDesign> designs = MakeCatalogue();
  return designs;
}

// Any form other than FlyingDutchman falls through to the Warlord. Each call makes a new design by
// value; the caching happens in BuildBossModel. Both bosses are longer than any catalogue ship, at
// 98 and 100 against 90.
ShipDesign BossDesign(BossForm form) {
  if (form == BossForm::FlyingDutchman) {
    ShipDesign d = Make("boss_flying_dutchman", "The Flying Dutchman", HullStyle::Galleon, 98, 27.5f, 7.5f,
                        5.0f, TurretStyle::Triple,
                        {{"ghost", {1.0f, 1.0f, 1.0f, 1.0f}},
                         {"abyss", {0.60f, 0.80f, 0.85f, 1.0f}},
                         {"wraith", {0.80f, 1.00f, 0.80f, 1.0f}}});
    // Boss colours live in hullColors and the first skin is plain white, so that skin shows them
    // untinted and the other two shift them. The wooden catalogue ships work the other way round,
    // with pale sides and a strong tint.
    d.hullColors.side = {0.42f, 0.72f, 0.66f, 1.0f};
    d.hullColors.bottom = {0.16f, 0.32f, 0.32f, 1.0f};
    d.hullColors.deck = {0.24f, 0.38f, 0.34f, 1.0f};
    d.hullColors.broken = {0.08f, 0.16f, 0.15f, 1.0f};
    d.masts = 3;
    d.sails = SailStyle::Square;
    // The torn look and the lanterns are switched on for this ship alone, just as ram is for the
    // Warlord.
    d.tattered = true;
    d.flags = true;
    d.lanterns = true;
    d.decks = 1;
    d.metal = {0.16f, 0.28f, 0.26f, 1.0f};
    d.accent = {0.10f, 0.45f, 0.35f, 1.0f};
    d.sail = {0.62f, 0.88f, 0.78f, 1.0f};
    d.stripe = {0.55f, 1.00f, 0.70f, 1.0f};
    d.turretSize = 1.05f;  // the barrels stop short of the foremast
    d.crew = 5;
    d.items = 4;
    // Bosses do not pass through add, so they set their seeds themselves. 666 and 999 lie below
    // the catalogue's lowest seed of 1000, so no two designs share one.
    d.seed = 666;
    return d;
  }
  ShipDesign d =
      Make("boss_warlord", "The Iron Warlord", HullStyle::Warship, 100, 28, 9.0f, 5.0f, TurretStyle::Triple,
           {{"iron", {1.0f, 1.0f, 1.0f, 1.0f}},
            {"blood", {0.90f, 0.60f, 0.60f, 1.0f}},
            {"night", {0.62f, 0.66f, 0.80f, 1.0f}}});
  // Side, bottom and deck are set here; broken stays at its default, unlike on the Dutchman.
  d.hullColors.side = {0.26f, 0.26f, 0.29f, 1.0f};
  d.hullColors.bottom = {0.50f, 0.08f, 0.07f, 1.0f};
  d.hullColors.deck = {0.22f, 0.20f, 0.20f, 1.0f};
  d.cabin = {0.30f, 0.30f, 0.33f, 1.0f};
  d.metal = {0.16f, 0.16f, 0.18f, 1.0f};
  d.accent = {0.85f, 0.10f, 0.08f, 1.0f};
  d.stripe = {0.85f, 0.10f, 0.08f, 1.0f};
  d.funnels = 2;
  d.masts = 2;
  d.decks = 3;
  d.flags = true;
  d.ram = true;
  d.turretSize = 1.4f;
  d.extraTurrets = 2;
  d.crew = 5;
  d.items = 4;
  d.seed = 999;
  return d;
}

// The span points into a static array, so it stays valid after the call and callers own nothing.
// The first string of each entry matches a catalogue id. The third can repeat, as for the brig and
// the corvette, so it cannot serve as a key.
std::span<const ProgressShip> SimpleProgressShips() {
  // The last is the first galleon: the ships beyond it are named Galleon V, VI, ...
  static constexpr ProgressShip ships[] = {{"sloop_01", "Sloop", "ship_sloop"},
                                           {"brig_01", "Brig", "ship_brig"},
                                           {"corvette_01", "Corvette", "ship_brig"},
                                           {"galleon_01", "Galleon IV", "ship_galleon"}};
  return ships;
}

// Looks for an exact, case-sensitive match from the front: "brig_01" gives 7. An unknown id gives
// -1, and so does a boss id, so check the result before indexing with it.
int CatalogueIndexOf(std::string_view designId) {
  const auto& designs = CatalogueDesigns();
  for (std::size_t i = 0; i < designs.size(); ++i)
    if (designs[i].id == designId) return static_cast<int>(i);
  return -1;
}

// The first call builds every catalogue model and bears that whole cost; later calls return the
// same vector.
const std::vector<ShipModel>& ShipCatalogue() {
  static const std::vector<ShipModel> ships = [] {
    std::vector<ShipModel> out;
    // Keeping the design order is what lets an index from CatalogueIndexOf pick the matching
    // model.
    for (const ShipDesign& d : CatalogueDesigns()) out.push_back(ShipModelBuilder(d).Build());
    return out;
  }();
  return ships;
}

ShipModel BuildBossModel(BossForm form) {
  // Each form built once, when first asked for; callers get copies that share the meshes.
  if (form == BossForm::FlyingDutchman) {
    // Each form has its own static in its own branch, so asking for one boss does not build the
    // other.
    static const ShipModel dutchman = ShipModelBuilder(BossDesign(BossForm::FlyingDutchman)).Build();
    return dutchman;
  }
  // Reached for every form except FlyingDutchman, in line with the fall-through in BossDesign.
  static const ShipModel normal = ShipModelBuilder(BossDesign(BossForm::Normal)).Build();
  return normal;
}

}  // namespace skarrow::scene::models
