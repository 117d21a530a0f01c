#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The characters the window's font is loaded with. A character outside them would be drawn
// as the font's stand-in ('?'), so the game's texts keep to them.
class GlyphRanges {
 public:
  // Pairs of first and last code points, ended by 0 (the form the GUI's font loader takes).
  static const unsigned short* Ranges();
  static bool Covers(char32_t codePoint);
  // The first code point of UTF-8 `text` the font lacks (line breaks are layout, not
  // glyphs); nothing when every one is there. Broken UTF-8 counts as lacking.
  static std::optional<char32_t> FirstMissing(std::string_view text);
};

}  // namespace engine
