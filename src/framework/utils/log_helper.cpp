/*
 * Splits a point into separate info lines, so each value is formatted alone.
 */
#include "framework/utils/log_helper.hpp"

#include "platform/log/log.hpp"

namespace Tarsk {

void LogHelper::Log(float x, float y, std::string_view label) {
  engine::Log::Info(label);
  engine::Log::Infof("x: {}", x);
  engine::Log::Infof("y: {}", y);
}

}  // namespace Tarsk
