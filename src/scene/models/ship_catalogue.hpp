#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "scene/models/ship_design.hpp"
#include "scene/models/ship_model.hpp"

namespace skarrow::scene::models {

// The designs behind ShipCatalogue() and BuildBossModel(), in the same order, for tools and
// checks that rebuild a model from its design.
const std::vector<ShipDesign>& CatalogueDesigns();
ShipDesign BossDesign(BossForm form);

// The ships of the simple ship progress, smallest first: the catalogue ship each level sails,
// the name the progress panel gives it and the panel's picture of it.
struct ProgressShip {
  const char* designId;
  const char* name;
  const char* picture;
};
std::span<const ProgressShip> SimpleProgressShips();
// The position in ShipCatalogue() of the design with that id, or -1.
int CatalogueIndexOf(std::string_view designId);

}  // namespace skarrow::scene::models
