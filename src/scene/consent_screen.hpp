#pragma once

#include "data/config/services_config.hpp"
#include "platform/core/scene.hpp"
#include "services/consent_controller.hpp"

namespace skarrow::scene {

// The consent screen of a first start, over everything: a spinner, then the panel with the
// privacy-policy link and the accept button. Built outside the controllers, so it runs while
// their start-up waits.
class ConsentScreen {
 public:
  static Tarsk::ConsentController* Build(engine::Scene& scene, const Tarsk::ServicesConfig& config);
};

}  // namespace skarrow::scene
