#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The finished frame as an RGB picture, top row first.
class Screenshot {
 public:
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;

  // Reads the back buffer of the current GL context (call before the swap).
  static Screenshot Capture(int width, int height);
  // The error names the file and what went wrong.
  std::optional<std::string> WritePng(const std::filesystem::path& file) const;
};

}  // namespace engine
