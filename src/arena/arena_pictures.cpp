/*
 * Builds the arena's pictures as lists of flat rectangles and circles and registers each list
 * under a sprite name. Coordinates are fractions of the picture, with x running from the left and
 * y from the bottom up. The lists put the background first and details after it, so they depend on
 * being painted in order. Flag takes a hand-made design where there is one and otherwise makes two
 * bands from the code's letters.
 */
#include "arena/arena_pictures.hpp"

#include <string>
#include <tuple>

namespace Tarsk {

namespace {

using engine::Color;
using engine::PicturePart;
using Parts = std::vector<PicturePart>;

// Takes channels from 0 to 255 and gives an opaque colour with channels from 0 to 1.
Color Rgb(int r, int g, int b) { return Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

const Color kRed = Rgb(206, 17, 38);
const Color kWhite = Rgb(255, 255, 255);
const Color kBlue = Rgb(0, 56, 147);
const Color kNavy = Rgb(0, 36, 125);
const Color kYellow = Rgb(255, 205, 0);
const Color kGreen = Rgb(0, 146, 70);
const Color kBlack = Rgb(20, 20, 20);

// (x0, y0) is the lower left corner and (x1, y1) the upper right.
PicturePart Box(float x0, float y0, float x1, float y1, Color c) {
  return {PicturePart::Kind::Rect, {x0, y0}, {x1, y1}, c};
}

// A round of diameter `d` (a fraction of the flag's height) centred at (cx, cy) on a 3:2 flag.
PicturePart Disc(float cx, float cy, float d, Color c) {
  // The width is 1.5 times the height, so the same length is a smaller fraction across than up.
  // With d = 0.6 the halves are 0.2 and 0.3; on a flag 3 wide and 2 high both come to 0.6, a true
  // circle.
  const float halfW = d / 3.0f, halfH = d / 2.0f;
  return {PicturePart::Kind::Circle, {cx - halfW, cy - halfH}, {cx + halfW, cy + halfH}, c};
}

// Equal bands from the top down.
Parts Horizontal(std::initializer_list<Color> bands) {
  Parts p;
  const float h = 1.0f / static_cast<float>(bands.size());
  int i = 0;
  for (const Color& c : bands) {
    // y grows upwards, so the first colour starts at 1.0. Three bands have their tops at 1, 2/3
    // and 1/3.
    const float top = 1.0f - h * static_cast<float>(i++);
    p.push_back(Box(0.0f, top - h, 1.0f, top, c));
  }
  return p;
}

// Equal bands from the left.
Parts Vertical(std::initializer_list<Color> bands) {
  Parts p;
  const float w = 1.0f / static_cast<float>(bands.size());
  int i = 0;
  for (const Color& c : bands) {
    const float left = w * static_cast<float>(i++);
    p.push_back(Box(left, 0.0f, left + w, 1.0f, c));
  }
  return p;
}

// A cross set towards the hoist, as the northern flags carry it.
Parts Nordic(Color field, Color cross, const Color* inner = nullptr) {
  // The upright is 0.14 of the width and the bar 0.2 of the height, which on a 3:2 flag are nearly
  // equal: 0.42 and 0.4 units.
  Parts p{Box(0.0f, 0.0f, 1.0f, 1.0f, field), Box(0.28f, 0.0f, 0.42f, 1.0f, cross),
          Box(0.0f, 0.4f, 1.0f, 0.6f, cross)};
  // The inner cross is half as thick and shares the centre lines of the outer one, leaving an even
  // border of the cross colour on both sides.
  if (inner) {
    p.push_back(Box(0.315f, 0.0f, 0.385f, 1.0f, *inner));
    p.push_back(Box(0.0f, 0.45f, 1.0f, 0.55f, *inner));
  }
  return p;
}

// A cross of St George over a white one on blue, in the box given (the whole flag or a canton).
void Union(Parts& p, float x0, float y0, float x1, float y1) {
  const float w = x1 - x0, h = y1 - y0;
  // Appends to the list, so a field already in it stays underneath. The red arms come last and are
  // narrower than the white ones, which leaves white edges along them.
  p.push_back(Box(x0, y0, x1, y1, kNavy));
  p.push_back(Box(x0 + w * 0.4f, y0, x0 + w * 0.6f, y1, kWhite));
  p.push_back(Box(x0, y0 + h * 0.33f, x1, y0 + h * 0.67f, kWhite));
  p.push_back(Box(x0 + w * 0.45f, y0, x0 + w * 0.55f, y1, kRed));
  p.push_back(Box(x0, y0 + h * 0.4f, x1, y0 + h * 0.6f, kRed));
}

// Codes are compared exactly, so lower case finds no design.
Parts Designed(std::string_view code) {
  if (code == "US") {
    Parts p;
    // Stripes are stacked from the bottom; even ones are red, so both the lowest (0) and the
    // highest (12) are red.
    for (int i = 0; i < 13; ++i) {
      const float y0 = static_cast<float>(i) / 13.0f;
      p.push_back(Box(0.0f, y0, 1.0f, y0 + 1.0f / 13.0f, i % 2 == 0 ? kRed : kWhite));
    }
    // Starts at the top of the sixth stripe and so covers the left part of the upper seven.
    p.push_back(Box(0.0f, 6.0f / 13.0f, 0.4f, 1.0f, Rgb(10, 49, 97)));
    return p;
  }
  if (code == "GB") {
    Parts p;
    Union(p, 0.0f, 0.0f, 1.0f, 1.0f);
    return p;
  }
  if (code == "FR") return Vertical({kBlue, kWhite, kRed});
  // The yellow band takes the middle half of the height, twice as much as each red band.
  if (code == "ES")
    return {Box(0, 0, 1, 1, Rgb(170, 21, 27)), Box(0.0f, 0.25f, 1.0f, 0.75f, Rgb(241, 191, 0))};
  // The disc is centred on the seam at 0.4, so it has to follow both fields.
  if (code == "PT")
    return {Box(0.0f, 0.0f, 0.4f, 1.0f, Rgb(0, 102, 0)), Box(0.4f, 0.0f, 1.0f, 1.0f, Rgb(255, 0, 0)),
            Disc(0.4f, 0.5f, 0.5f, kYellow)};
  if (code == "NL") return Horizontal({Rgb(174, 28, 40), kWhite, Rgb(33, 70, 139)});
  if (code == "DE") return Horizontal({kBlack, Rgb(221, 0, 0), kYellow});
  if (code == "IT") return Vertical({kGreen, kWhite, kRed});
  if (code == "NO") return Nordic(Rgb(186, 12, 47), kWhite, &kNavy);
  if (code == "SE") return Nordic(Rgb(0, 106, 167), Rgb(254, 204, 0));
  if (code == "DK") return Nordic(Rgb(200, 16, 46), kWhite);
  if (code == "JP") return {Box(0, 0, 1, 1, kWhite), Disc(0.5f, 0.5f, 0.6f, Rgb(188, 0, 45))};
  // The blue disc spans 0.26 to 0.58 in height and the red one 0.25 to 0.75, so red shows mostly
  // above it.
  if (code == "KR")
    return {Box(0, 0, 1, 1, kWhite), Disc(0.5f, 0.5f, 0.5f, Rgb(205, 46, 58)),
            Disc(0.5f, 0.42f, 0.32f, Rgb(0, 71, 160))};
  if (code == "CN") {
    const Color star = Rgb(255, 222, 0);
    return {Box(0, 0, 1, 1, Rgb(238, 28, 37)), Disc(0.17f, 0.75f, 0.3f, star),
            Disc(0.33f, 0.9f, 0.08f, star),    Disc(0.4f, 0.8f, 0.08f, star),
            Disc(0.4f, 0.65f, 0.08f, star),    Disc(0.33f, 0.55f, 0.08f, star)};
  }
  if (code == "VN") return {Box(0, 0, 1, 1, Rgb(218, 37, 29)), Disc(0.5f, 0.5f, 0.55f, kYellow)};
  if (code == "BR")
    return {Box(0, 0, 1, 1, Rgb(0, 156, 59)), Box(0.15f, 0.17f, 0.85f, 0.83f, Rgb(255, 223, 0)),
            Disc(0.5f, 0.5f, 0.55f, Rgb(0, 39, 118))};
  if (code == "MX") {
    Parts p = Vertical({Rgb(0, 104, 71), kWhite, Rgb(206, 17, 38)});
    p.push_back(Disc(0.5f, 0.5f, 0.3f, Rgb(140, 90, 40)));
    return p;
  }
  if (code == "AU") {
    Parts p{Box(0, 0, 1, 1, kNavy)};
    // The canton is the upper left quarter, drawn over the plain field.
    Union(p, 0.0f, 0.5f, 0.5f, 1.0f);
    // The first entry spells out the tuple type, which lets the others be plain braces. Each holds
    // a centre and a diameter.
    for (const auto& [x, y, d] : {std::tuple{0.25f, 0.22f, 0.2f},
                                  {0.75f, 0.15f, 0.1f},
                                  {0.68f, 0.55f, 0.1f},
                                  {0.85f, 0.7f, 0.1f},
                                  {0.75f, 0.85f, 0.1f}})
      p.push_back(Disc(x, y, d, kWhite));
    return p;
  }
  if (code == "CA")
    return {Box(0, 0, 1, 1, kWhite), Box(0.0f, 0.0f, 0.25f, 1.0f, Rgb(216, 6, 33)),
            Box(0.75f, 0.0f, 1.0f, 1.0f, Rgb(216, 6, 33)), Disc(0.5f, 0.5f, 0.5f, Rgb(216, 6, 33))};
  if (code == "IN") {
    Parts p = Horizontal({Rgb(255, 153, 51), kWhite, Rgb(19, 136, 8)});
    p.push_back(Disc(0.5f, 0.5f, 0.3f, Rgb(0, 0, 128)));
    // A smaller white disc on the blue one leaves a ring 0.04 of the height thick.
    p.push_back(Disc(0.5f, 0.5f, 0.22f, kWhite));
    return p;
  }
  // An empty list means there is no design, and Flag tests for exactly that.
  return {};
}

// Gives the same colour for the same letter and salt on each run; the unsigned arithmetic wraps by
// definition. The salt makes a doubled letter, as in "AA", give two different bands.
Color FromLetter(char c, int salt) {
  const auto v = static_cast<unsigned>(static_cast<unsigned char>(c)) * 2654435761u +
                 static_cast<unsigned>(salt) * 40503u;
  // Each channel takes other bits of v and stays between 0.2 and about 0.98 (0.2 + 199/255), so no
  // band is black.
  return Color(0.2f + static_cast<float>(v % 200) / 255.0f,
               0.2f + static_cast<float>((v >> 8) % 200) / 255.0f,
               0.2f + static_cast<float>((v >> 16) % 200) / 255.0f, 1.0f);
}

}  // namespace

std::vector<engine::PicturePart> ArenaPictures::Flag(std::string_view code) {
  Parts p = Designed(code);
  if (!p.empty()) return p;
  // An empty code uses '?' for both bands, and a single letter serves twice.
  const char a = code.empty() ? '?' : code[0];
  const char b = code.size() > 1 ? code[1] : a;
  return {Box(0.0f, 0.5f, 1.0f, 1.0f, FromLetter(a, 1)), Box(0.0f, 0.0f, 1.0f, 0.5f, FromLetter(b, 2))};
}

void ArenaPictures::Register(const ArenaConfig& config) {
  // A country without a flag name has nothing to register under and is passed over.
  for (const ArenaCountryData& country : config.listCountry)
    if (!country.flag.empty()) engine::SpritePictures::Register(country.flag, Flag(country.code));

  const Color red = Rgb(214, 40, 57), dark = Rgb(150, 20, 35), gold = Rgb(255, 200, 40);
  // The lid starts at 0.58, a little below the box's top at 0.62, so no gap shows between them.
  // The ribbon crosses both, and two discs make the bow.
  engine::SpritePictures::Register(
      "gift",
      {Box(0.12f, 0.0f, 0.88f, 0.62f, red), Box(0.05f, 0.58f, 0.95f, 0.78f, dark),
       Box(0.44f, 0.0f, 0.56f, 0.78f, gold), Disc(0.38f, 0.86f, 0.2f, gold), Disc(0.62f, 0.86f, 0.2f, gold)});
  // The pale disc comes first to glow behind the box. The lid hangs above the opening, moved to
  // the left.
  engine::SpritePictures::Register(
      "gift_open", {Disc(0.5f, 0.6f, 0.95f, Rgb(255, 240, 150)), Box(0.12f, 0.0f, 0.88f, 0.55f, red),
                    Box(0.44f, 0.0f, 0.56f, 0.55f, gold), Box(0.0f, 0.82f, 0.7f, 0.98f, dark),
                    Disc(0.5f, 0.72f, 0.3f, gold)});
  // The reel's symbols: a plate each, blue for x1, green for x2, gold for x3.
  const Color plates[3] = {Rgb(60, 120, 220), Rgb(40, 170, 80), Rgb(235, 170, 20)};
  // m is both the number in the name and, less one, the plate's index. The dark box behind leaves
  // a thin rim around the plate.
  for (int m = 1; m <= 3; ++m)
    engine::SpritePictures::Register(
        "slot_x" + std::to_string(m),
        {Box(0.0f, 0.0f, 1.0f, 1.0f, Rgb(30, 30, 40)), Box(0.03f, 0.06f, 0.97f, 0.94f, plates[m - 1])});
}

}  // namespace Tarsk
