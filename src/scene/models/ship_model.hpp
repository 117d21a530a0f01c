#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/material.hpp"
#include "platform/anim/mesh.hpp"
#include "platform/core/math.hpp"

namespace skarrow::scene::models {

using MeshPtr = std::shared_ptr<const engine::Mesh>;

// A place and a turn, relative to the parent named by the field that holds it.
struct Pose {
  engine::Vector3 position{0.0f};
  engine::Vector3 euler{0.0f};  // degrees, the engine's Z-X-Y order
};

// One drawn piece of a model.
struct MeshPart {
  std::string name;
  MeshPtr mesh;
  Pose pose;
  engine::Vector3 scale{1.0f};
};

// Everything the scene needs to turn a ship into objects. Ship space: the root of the ship,
// at the waterline in the middle of the hull; +Z is the bow, +Y up, +X starboard. Sizes are in
// world units (a hull is 40 to 90 long; ships fight about 150 apart).
struct ShipModel {
  std::string id;                                    // stable, e.g. "frigate_01"
  std::string displayName;                           // for the collection screens
  float length = 0.0f;                               // bow to stern
  float beam = 0.0f;                                 // width
  float height = 0.0f;                               // waterline to the top of the tallest part
  engine::Vector3 boundsMin{0.0f}, boundsMax{0.0f};  // root space: the box around everything drawn

  MeshPart hull;                       // the skinned hull; child of the root
  std::vector<MeshPart> details;       // cabins, masts, sails, funnels, rails, flags; children of the hull
  Pose tankBody;                       // holder of the turret; child of the root
  MeshPart turret;                     // child of tankBody; its barrel points along the turret's local -X
  engine::Vector3 muzzle{0.0f};        // turret space: the mouth of the barrel
  MeshPart captainCannon;              // turret child: the extra barrel shown while a double shot is loaded
  MeshPart gunner;                     // figure beside the turret; child of tankBody
  std::vector<MeshPart> crew;          // figures on deck that fly off when hit; children of the hull
  std::vector<MeshPart> looseItems;    // crates, barrels, boats that fly off; children of the hull
  std::vector<MeshPart> fragments;     // root space: pieces that together look like hull and details
                                       // (the "hull_*" ones in the hull's colours, to take the skin)
  std::vector<MeshPart> wheels;        // rollers of tank-style models (children of the hull); else empty
  engine::Vector3 bulletTarget{0.0f};  // root space: where incoming bullets land
  engine::Vector3 hitFx{0.0f};         // root space: hit effect, centre of hit explosions
  std::vector<engine::Vector3> burnPoints;    // root space: fires after hits (at least 3)
  std::vector<engine::Vector3> deadFxPoints;  // root space: explosions when sunk (at least 2)
  engine::Vector3 waterFlow{0.0f};            // root space: the bow wave
  MeshPart foamLine;                          // root space: the wake strip shown while sailing
  engine::Vector3 plate{0.0f};                // root space: above the ship, for the HP bar and name plate
  std::vector<engine::Vector3> aimPoints;     // root space: points on the hull an aimed shot scores on
  std::vector<engine::Material> skins;        // hull tints, at least 3; skins[0] is the default
};

enum class BossForm { Normal, FlyingDutchman };

// The ships the player sails, weakest first (at least 20, varied in hull, turret, masts and
// colour, one of them tank-style with wheel rollers). Same list on every call.
const std::vector<ShipModel>& ShipCatalogue();
ShipModel BuildBossModel(BossForm form);

// Scenery and props, each built once and shared.
MeshPtr IslandMesh(int variant);       // low-poly island, about 60 to 160 across; variant >= 0
MeshPtr WaterTileMesh(bool detailed);  // a 100 x 100 tile in the X-Z plane at y 0, coloured sea
MeshPtr FlatWaterMesh();               // one big plain sea quad (2000 x 2000)
MeshPtr BulletMesh();                  // a cannon ball about 1.5 across
MeshPtr CoinMesh();                    // a gold coin about 3 across, lying flat
MeshPtr FarIslandsMesh();              // ring of distant hills on the horizon (radius ~900)
MeshPtr SkyDomeMesh();                 // inverted dome (radius ~1500) with vertex colours

}  // namespace skarrow::scene::models
