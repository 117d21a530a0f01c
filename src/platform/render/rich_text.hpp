#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"

namespace engine {

// Text with the rich-text tags the game writes: <color=#RRGGBB[AA]> or <color=name> ...
// </color> change the colour; the other tags (<b>, <i>, <size=..>, <sprite ...>) are dropped
// for now. Unknown or broken tags stay as plain text.
class RichText {
 public:
  struct Run {
    std::string text;
    std::optional<Color> color;  // none: the text's own colour
  };
  // Runs in order; "\n" stays inside the run text.
  static std::vector<Run> Parse(std::string_view text, bool rich = true);
  static std::string Plain(std::string_view text);
  static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace engine
