/*
 * Holds the font's code point table and checks text against it. FirstMissing decodes UTF-8 by hand
 * and asks Covers about each code point, stopping at the first one absent or at malformed bytes,
 * which come back as U+FFFD.
 */
#include "platform/render/glyph_ranges.hpp"

namespace engine {

namespace {
// Latin-1, dashes and ellipsis, arrows, stars, the gear, the check mark and the cross.
constexpr unsigned short kRanges[] = {0x0020, 0x00FF, 0x2013, 0x2026, 0x2190, 0x2193, 0x2605,
                                      0x2606, 0x2699, 0x2699, 0x2713, 0x2715, 0};
}  // namespace

const unsigned short* GlyphRanges::Ranges() { return kRanges; }

bool GlyphRanges::Covers(char32_t c) {
  // Both ends of a pair are included, so a single glyph is written as the same value twice.
  for (const unsigned short* r = kRanges; r[0] != 0; r += 2)
    if (c >= r[0] && c <= r[1]) return true;
  return false;
}

std::optional<char32_t> GlyphRanges::FirstMissing(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    char32_t c = 0;
    size_t n = 0;
    if (b < 0x80) {
      c = b;
      n = 1;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F;
      n = 2;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F;
      n = 3;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07;
      n = 4;
    } else {
      return 0xFFFD;
    }
    if (i + n > text.size()) return 0xFFFD;
    for (size_t k = 1; k < n; ++k) {
      const auto cont = static_cast<unsigned char>(text[i + k]);
      if ((cont & 0xC0) != 0x80) return 0xFFFD;
      // Each continuation byte adds six bits: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9,
      // which is covered.
      c = (c << 6) | (cont & 0x3F);
    }
    i += n;
    if (c == '\n') continue;
    if (!Covers(c)) return c;
  }
  return std::nullopt;
}

}  // namespace engine
