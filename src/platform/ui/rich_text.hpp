#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"

namespace engine {

// One piece of a parsed rich text: characters in one colour, or an inline icon.
struct RichTextRun {
  enum class Kind { Text, Sprite };
  Kind kind = Kind::Text;
  std::string text;  // Text runs
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  // Sprite runs: the icon's name (the name attribute, else the asset given as
  // <sprite="asset">), and its index (-1 when not given).
  std::string spriteName;
  int spriteIndex = -1;

  static RichTextRun Plain(std::string s, Color c) {
    RichTextRun r;
    r.text = std::move(s);
    r.color = c;
    return r;
  }
  bool operator==(const RichTextRun&) const = default;
};

// The rich-text subset the game's texts use:
//   <color=#rrggbb> .. </color>, <color=#rrggbbaa> .. </color> (nested; an unclosed tag runs
//   to the end; a stray </color> is dropped)
//   <sprite name=coin>, <sprite name="coin">, <sprite index=3>, <sprite=3>,
//   <sprite="coin" index=0>, <sprite="coin" name="coin">
// Anything else in angle brackets is kept as literal text.
class RichText {
 public:
  // A tag's alpha is multiplied by the base alpha, so fading a text fades its coloured
  // parts and icons too.
  static std::vector<RichTextRun> Parse(std::string_view source, Color base = {1.0f, 1.0f, 1.0f, 1.0f});
  // The same into `runs` from the front, reusing the runs already there (their strings keep
  // their room, so a parse that fits allocates nothing); returns how many runs it filled.
  // Runs past those are left as they were, for the next parse.
  static std::size_t ParseInto(std::string_view source, Color base, std::vector<RichTextRun>& runs);
  // The text runs joined, icons left out.
  static std::string StripTags(std::string_view source);
  // "#rrggbb" or "#rrggbbaa"; false on anything else.
  static bool ParseHexColor(std::string_view hex, Color& out);
};

}  // namespace engine
