#pragma once

#include <vector>

#include "scene/models/ship_design.hpp"
#include "scene/models/ship_model.hpp"

namespace skarrow::scene::models {

// The designs behind ShipCatalogue() and BuildBossModel(), in the same order, for tools and
// checks that rebuild a model from its design.
const std::vector<ShipDesign>& CatalogueDesigns();
ShipDesign BossDesign(BossForm form);

}  // namespace skarrow::scene::models
