#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/anim/material.hpp"
#include "platform/core/math.hpp"
#include "scene/models/hull_form.hpp"

namespace skarrow::scene::models {

// The family a hull's shape comes from.
enum class HullStyle : std::uint8_t {
  Sloped,      // raked bow, flat transom
  RoundStern,  // raked bow, rounded stern
  Catamaran,   // two slim hulls under one platform
  Ironclad,    // low, with a ram bow and a sloped casemate
  Galleon,     // high castles fore and aft
  Steamer,     // straight bow, round stern, paddle boxes
  Destroyer,   // long and slim with a flared bow
  Warship,     // broad cruiser/battleship hull
  Submarine,   // round cigar with a conning tower
  Tank,        // armoured box on tracks and rollers
};

enum class TurretStyle : std::uint8_t { Single, Double, Triple, Dome, Box };

// Where a ship's sails come from: none, square sails on yards, or one triangle per mast.
enum class SailStyle : std::uint8_t { None, Square, Fore };

// The few numbers and choices a ship model is built from.
struct ShipDesign {
  std::string id;
  std::string displayName;
  HullStyle hull = HullStyle::Sloped;
  float length = 50.0f;
  float beam = 14.0f;
  float freeboard = 5.0f;  // deck height amidships above the water line
  float draft = 3.5f;
  TurretStyle turret = TurretStyle::Single;
  float turretSize = 1.0f;  // turret scale against one fitting the beam
  int masts = 0;            // 0 to 3
  SailStyle sails = SailStyle::None;
  bool tattered = false;  // ragged sails with holes
  bool flags = false;
  int funnels = 0;        // 0 to 3
  int decks = 1;          // tiers of superstructure, 0 to 3
  int crew = 3;           // 2 to 5
  int items = 3;          // 2 to 5
  int wheelsPerSide = 0;  // rollers of a tank hull, 4 to 6
  int extraTurrets = 0;   // dummy gun houses on deck, for show
  bool ram = false;       // a spiked ram on the bow
  bool lanterns = false;  // glowing lanterns along the rails
  HullColors hullColors;
  engine::Color stripe{0.0f};  // a band along the hull under the deck edge; alpha 0 for none
  engine::Color cabin{0.93f, 0.92f, 0.88f, 1.0f};
  engine::Color metal{0.35f, 0.37f, 0.40f, 1.0f};   // turret, guns, funnel caps
  engine::Color accent{0.80f, 0.15f, 0.12f, 1.0f};  // flags, funnel bands
  engine::Color sail{0.96f, 0.93f, 0.84f, 1.0f};
  std::vector<engine::Material> skins;
  std::uint32_t seed = 1;
};

}  // namespace skarrow::scene::models
