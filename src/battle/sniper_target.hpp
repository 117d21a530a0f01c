#pragma once

#include "platform/core/behaviour.hpp"

namespace Tarsk {

// A point of an enemy ship that an aimed shot may be asked to hit.
class SniperTarget : public engine::Behaviour {
  ENGINE_COMPONENT(SniperTarget)
};

}  // namespace Tarsk
