#pragma once

#include "scene/models/ship_design.hpp"
#include "scene/models/ship_model.hpp"

namespace skarrow::scene::models {

// Turns a design into a complete model: hull, deck, superstructure, turret, figures, loose
// items, fragments, anchors and foam. Deterministic: the same design gives the same model.
class ShipModelBuilder {
 public:
  explicit ShipModelBuilder(ShipDesign design) : design_(std::move(design)) {}

  ShipModel Build() const;

 private:
  ShipDesign design_;
};

}  // namespace skarrow::scene::models
