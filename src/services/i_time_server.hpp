/*
 * Declares a clock interface whose requests report through a bool callback, while its getters
 * return a plain DateTime that has no empty state, which leaves IsHaveTimeNow as the separate
 * query.
 */
#pragma once

#include <functional>
#include <string>

#include "services/date_time.hpp"
#include "services/time_check_type.hpp"

namespace Tarsk {

// The server clock.
class ITimeServer {
 public:
  virtual ~ITimeServer() = default;
  virtual void SetCheckType(TimeCheckType checkType) = 0;
  virtual void RequestTimeAuto(float interval, std::function<void(bool)> callback) = 0;
  virtual void RequestTimeNow(const std::function<void(bool)>& callback) = 0;
  virtual bool IsHaveTimeNow() = 0;
  virtual DateTime GetTimeNowToLocal() = 0;
  virtual DateTime GetTimeNow() = 0;
  virtual void SetServerURL(std::string url) = 0;
};

}  // namespace Tarsk
