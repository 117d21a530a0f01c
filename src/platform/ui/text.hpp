#pragma once

#include <string>
#include <vector>

#include "platform/ui/graphic.hpp"
#include "platform/ui/rich_text.hpp"

namespace engine {

enum class TextAlignment { Left, Center, Right };

// A line of text on screen or in the world (on a world-space canvas). Rich-text tags are
// kept in the string and split into runs for drawing. Texts let presses through unless
// raycastTarget is set.
class Text : public Graphic {
  ENGINE_COMPONENT(Text)

 public:
  Text() { raycastTarget = false; }

  std::string text;
  float fontSize = 36.0f;
  TextAlignment alignment = TextAlignment::Center;
  bool richText = true;
  std::string material;  // the text material (outline, glow) by name

  // What the renderer draws: the runs with colours resolved against this text's colour.
  std::vector<RichTextRun> runs() const {
    if (!richText)
      return text.empty() ? std::vector<RichTextRun>{}
                          : std::vector<RichTextRun>{RichTextRun::Plain(text, color)};
    return RichText::Parse(text, color);
  }
  // The visible characters without tags or icons (what a player would read aloud).
  std::string plainText() const { return richText ? RichText::StripTags(text) : text; }
};

}  // namespace engine
