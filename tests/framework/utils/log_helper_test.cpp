/*
 * Checks that LogHelper writes a label line followed by one line per coordinate, by reading the
 * newest lines back from the engine log.
 */
#include "framework/utils/log_helper.hpp"

#include <gtest/gtest.h>

#include "platform/log/log.hpp"

namespace Tarsk {
namespace {

std::vector<std::string> LastLines(std::size_t count) {
  std::vector<std::string> lines;
  for (const auto& line : engine::Log::Recent(count)) lines.push_back(line.text);
  return lines;
}

TEST(LogHelper, WritesTheLabelThenEachCoordinate) {
  engine::Log::SetConsoleEcho(false);
  engine::Log::SetFilter(engine::LogType::Log);
  engine::Log::ClearRecent();
  LogHelper::Log(1.5f, -2.f, "touch");
  EXPECT_EQ(LastLines(3), (std::vector<std::string>{"touch", "x: 1.5", "y: -2"}));
  // The log is not cleared again, so these must be the newest three lines, oldest first.
  LogHelper::Log(glm::vec2(0.1f, 300.f), "drag");
  EXPECT_EQ(LastLines(3), (std::vector<std::string>{"drag", "x: 0.1", "y: 300"}));
}

}  // namespace
}  // namespace Tarsk
