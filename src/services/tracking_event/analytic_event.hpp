#pragma once

#include <memory>
#include <string>

#include "services/i_analytic_event.hpp"

namespace Tarsk::TrackingEvent {

// The root of every tracking event: a name, a value and a fresh parameter map. Game code makes
// one per push and hands it to ServicesController::PushEvent.
class AnalyticEvent {
 public:
  virtual ~AnalyticEvent() = default;
  virtual std::string Name() const { return "EVENT"; }
  virtual float GetValue() const { return 1.0f; }
  virtual std::shared_ptr<AnalyticParams> GetParams() const { return std::make_shared<AnalyticParams>(); }
};

}  // namespace Tarsk::TrackingEvent
