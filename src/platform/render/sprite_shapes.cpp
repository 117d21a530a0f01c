/*
 * Turns sprite names into shapes and paints those shapes with ImGui draw-list primitives, so they
 * need no image files. A name is looked up among the built-in shapes first and the registered
 * pictures second; one found in neither gives None, which Draw skips. Draw fits the shape into the
 * given box and derives its shades from a single tint. Primitives are painted in call order, so
 * within a shape the later ones cover the earlier, and reordering them changes the picture.
 */
#include "platform/render/sprite_shapes.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "platform/log/log.hpp"
#include "platform/ui/sprite_pictures.hpp"

namespace engine {
namespace {

ImU32 Scale(ImU32 c, float k) {
  ImVec4 v = ImGui::ColorConvertU32ToFloat4(c);
  return ImGui::ColorConvertFloat4ToU32(
      ImVec4(std::min(v.x * k, 1.0f), std::min(v.y * k, 1.0f), std::min(v.z * k, 1.0f), v.w));
}

}  // namespace

// Matching ignores case, because the name is lowercased first. Whole names are tried before the
// prefixes, and a name that fits neither gives nullopt, which lets Of and Has go on to the
// registered pictures.
std::optional<SpriteShapes::Shape> SpriteShapes::Find(std::string_view name) {
  std::string n(name);
  std::transform(n.begin(), n.end(), n.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  struct Named {
    std::string_view name;
    Shape shape;
  };
  // Entries must be lowercase, since they are compared with the lowered name. Several names may
  // share a shape, but the first match wins, so a repeated name would never reach its second
  // entry.
  static constexpr Named kNames[] = {
      {"circle", Circle},
      {"ring", Ring},
      {"reticle", Reticle},
      {"marker", Marker},
      {"coin", Coin},
      {"crown", Crown},
      {"ads", Ads},
      {"cards", Cards},
      {"grid", Grid},
      {"lock", Lock},
      {"close", Close},
      {"replay", Replay},
      {"arrow_left", ArrowLeft},
      {"arrow_right", ArrowRight},
      {"gear", Gear},
      {"skull", Skull},
      {"heart", Heart},
      {"icon_hp", Heart},
      {"icon_hp_shadow", Heart},
      {"icon_attack", Sword},
      {"icon_attack_shadow", Sword},
      // Plain panels: square ones (an image without a picture too), rounded ones and pills.
      {"", Quad},
      {"bar", Quad},
      {"blur", Quad},
      {"touch", Quad},
      {"banner", Quad},
      {"white", Quad},
      {"card", RoundRect},
      {"button", RoundRect},
      {"panel", RoundRect},
      {"field", RoundRect},
      {"pill", Pill},
      {"ship_sloop", Sloop},
      {"ship_brig", Brig},
      {"ship_galleon", Galleon},
      {"star", Star},
      {"frame", Frame},
  };
  for (const Named& k : kNames)
    if (n == k.name) return k.shape;
  // Families named by their kind: the collection's card panels and the arena's flags.
  if (n.rfind("card_", 0) == 0) return RoundRect;
  // The underscore is part of the test: "flag_red" is a flag, while plain "flag" matches nothing
  // here.
  if (n.rfind("flag_", 0) == 0) return Flag;
  return std::nullopt;
}

// Asks the same two sources as Of, but logs nothing when both fail.
bool SpriteShapes::Has(std::string_view name) { return Find(name).has_value() || SpritePictures::Find(name); }

SpriteShapes::Shape SpriteShapes::Of(std::string_view name) {
  if (auto shape = Find(name)) return *shape;
  if (SpritePictures::Find(name)) return Quad;  // drawn from its registered parts
  // The set lasts for the whole run, so a missing sprite asked for every frame is logged once. It
  // holds names as they were passed in, so two spellings that differ in case warn separately.
  static std::set<std::string, std::less<>> warned;
  if (warned.emplace(name).second)
    Log::Warning("render: no drawing for the sprite '" + std::string(name) + "'");
  return None;
}

// Round shapes are measured from the centre c in units of r, half the shorter side, and so keep
// their proportions in a stretched box. Shapes placed with at() use fractions of the width and
// height and stretch with it. Screen y grows downward, so a smaller y is higher up. Only Quad and
// RoundRect use the rounding argument.
void SpriteShapes::Draw(ImDrawList* list, Shape shape, float x0, float y0, float x1, float y1, unsigned color,
                        float rounding) {
  if (!list || shape == None || (color >> IM_COL32_A_SHIFT) == 0) return;
  const ImVec2 c((x0 + x1) * 0.5f, (y0 + y1) * 0.5f);
  const float r = std::min(std::abs(x1 - x0), std::abs(y1 - y0)) * 0.5f;
  // Larger circles get more segments within limits: r = 10 gives 6, raised to 16; r = 50 gives 30;
  // r = 200 gives 120, cut to 64.
  const int segments = std::clamp(static_cast<int>(r * 0.6f), 16, 64);
  const float w = x1 - x0, h = y1 - y0;
  auto at = [&](float fx, float fy) { return ImVec2(x0 + w * fx, y0 + h * fy); };
  switch (shape) {
    case None:
      break;
    case Quad:
      list->AddRectFilled(ImVec2(x0, y0), ImVec2(x1, y1), color, rounding);
      break;
    case RoundRect:
      // The corner radius is at least 16% of the shorter side, so a 100 x 50 box gets 8 pixels
      // unless the caller asks for more.
      list->AddRectFilled(ImVec2(x0, y0), ImVec2(x1, y1), color, std::max(rounding, std::min(w, h) * 0.16f));
      break;
    case Pill:
      list->AddRectFilled(ImVec2(x0, y0), ImVec2(x1, y1), color, std::min(w, h) * 0.5f);
      break;
    case Close: {
      // The 1.5 pixel floor, used for other strokes too, keeps thin lines visible on tiny icons.
      const float t = std::max(r * 0.2f, 1.5f), d = r * 0.5f;
      list->AddLine(ImVec2(c.x - d, c.y - d), ImVec2(c.x + d, c.y + d), color, t);
      list->AddLine(ImVec2(c.x - d, c.y + d), ImVec2(c.x + d, c.y - d), color, t);
      break;
    }
    case Replay: {
      // Round the clock from one o'clock, the arrow's head at the end.
      const float t = std::max(r * 0.17f, 1.5f), rr = r * 0.55f;
      // Angles are in radians and run clockwise on screen. The sweep of 5 out of about 6.28 leaves
      // a gap, which the arrowhead points into.
      const float a0 = -1.2f, a1 = a0 + 5.0f;
      list->PathArcTo(c, rr, a0, a1, segments);
      list->PathStroke(color, 0, t);
      const ImVec2 tip(c.x + rr * std::cos(a1), c.y + rr * std::sin(a1));
      // At the arc's end, `along` is the direction of travel and `out` points away from the
      // centre; the head reaches s forward and 0.8 s to either side.
      const ImVec2 along(-std::sin(a1), std::cos(a1)), out(std::cos(a1), std::sin(a1));
      const float s = r * 0.32f;
      list->AddTriangleFilled(ImVec2(tip.x + along.x * s, tip.y + along.y * s),
                              ImVec2(tip.x + out.x * s * 0.8f, tip.y + out.y * s * 0.8f),
                              ImVec2(tip.x - out.x * s * 0.8f, tip.y - out.y * s * 0.8f), color);
      break;
    }
    case ArrowLeft:
    case ArrowRight: {
      // The sign mirrors the triangle: with 1 its tip lies left of the centre, with -1 right.
      const float k = shape == ArrowLeft ? 1.0f : -1.0f;
      list->AddTriangleFilled(ImVec2(c.x - k * r * 0.45f, c.y), ImVec2(c.x + k * r * 0.35f, c.y - r * 0.6f),
                              ImVec2(c.x + k * r * 0.35f, c.y + r * 0.6f), color);
      break;
    }
    case Gear: {
      for (int i = 0; i < 8; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 8.0f;
        // d points out along the tooth and n is d turned by a quarter, giving the tooth its width.
        const ImVec2 d(std::cos(a), std::sin(a)), n(-d.y, d.x);
        const float in = r * 0.5f, out = r * 0.92f, half = r * 0.15f;
        list->AddQuadFilled(ImVec2(c.x + d.x * in - n.x * half, c.y + d.y * in - n.y * half),
                            ImVec2(c.x + d.x * out - n.x * half, c.y + d.y * out - n.y * half),
                            ImVec2(c.x + d.x * out + n.x * half, c.y + d.y * out + n.y * half),
                            ImVec2(c.x + d.x * in + n.x * half, c.y + d.y * in + n.y * half), color);
      }
      // The stroke is centred on its radius, so it covers 0.37 r to 0.63 r. That hides the inner
      // ends of the teeth and leaves the hub open.
      list->AddCircle(c, r * 0.5f, color, segments, r * 0.26f);
      break;
    }
    case Skull: {
      // Crossed bones behind a skull: the wreck of a lost fight.
      const float t = std::max(r * 0.16f, 1.5f);
      list->AddLine(at(0.12f, 0.62f), at(0.88f, 0.98f), color, t);
      list->AddLine(at(0.12f, 0.98f), at(0.88f, 0.62f), color, t);
      for (const ImVec2& p : {at(0.12f, 0.62f), at(0.88f, 0.98f), at(0.12f, 0.98f), at(0.88f, 0.62f)})
        list->AddCircleFilled(p, t * 0.8f, color, 10);
      const ImVec2 head(c.x, y0 + h * 0.4f);
      list->AddCircleFilled(head, r * 0.62f, color, segments);
      list->AddRectFilled(ImVec2(c.x - r * 0.36f, head.y + r * 0.3f),
                          ImVec2(c.x + r * 0.36f, head.y + r * 0.72f), color, r * 0.1f);
      // Eyes and nose are dark paint over the head, not real holes; they borrow the tint's alpha
      // to fade with it.
      const ImU32 hole = IM_COL32(30, 24, 28, (color >> IM_COL32_A_SHIFT) & 0xFF);
      list->AddCircleFilled(ImVec2(c.x - r * 0.25f, head.y), r * 0.17f, hole, 12);
      list->AddCircleFilled(ImVec2(c.x + r * 0.25f, head.y), r * 0.17f, hole, 12);
      list->AddTriangleFilled(ImVec2(c.x, head.y + r * 0.16f), ImVec2(c.x - r * 0.08f, head.y + r * 0.32f),
                              ImVec2(c.x + r * 0.08f, head.y + r * 0.32f), hole);
      break;
    }
    case Heart:
      list->AddCircleFilled(ImVec2(c.x - r * 0.42f, c.y - r * 0.2f), r * 0.45f, color, segments);
      list->AddCircleFilled(ImVec2(c.x + r * 0.42f, c.y - r * 0.2f), r * 0.45f, color, segments);
      list->AddTriangleFilled(ImVec2(c.x - r * 0.86f, c.y - r * 0.05f),
                              ImVec2(c.x + r * 0.86f, c.y - r * 0.05f), ImVec2(c.x, c.y + r * 0.85f), color);
      break;
    case Sword: {
      const float t = std::max(r * 0.2f, 1.5f);
      list->AddLine(ImVec2(c.x - r * 0.35f, c.y + r * 0.35f), ImVec2(c.x + r * 0.8f, c.y - r * 0.8f), color,
                    t);
      // The guard's midpoint is the lower end of the blade, and it runs at right angles to it.
      list->AddLine(ImVec2(c.x - r * 0.6f, c.y + r * 0.1f), ImVec2(c.x - r * 0.1f, c.y + r * 0.6f), color, t);
      list->AddLine(ImVec2(c.x - r * 0.4f, c.y + r * 0.4f), ImVec2(c.x - r * 0.7f, c.y + r * 0.7f),
                    Scale(color, 0.7f), t);
      break;
    }
    case Flag:
      list->AddLine(at(0.15f, 0.05f), at(0.15f, 0.95f), Scale(color, 0.6f), std::max(w * 0.06f, 1.0f));
      list->AddRectFilled(at(0.18f, 0.08f), at(0.9f, 0.58f), color);
      // The darker stripe covers about the middle third of the cloth, which spans 0.08 to 0.58 of
      // the height.
      list->AddRectFilled(at(0.18f, 0.25f), at(0.9f, 0.41f), Scale(color, 0.65f));
      break;
    case Circle:
      list->AddCircleFilled(c, r, color, segments);
      break;
    case Ring:
      // Half of the 0.28 r stroke falls outside the 0.86 r radius, so the outer edge lands exactly
      // on r.
      list->AddCircle(c, r * 0.86f, color, segments, r * 0.28f);
      break;
    case Reticle: {
      const float t = std::max(r * 0.07f, 1.5f);
      list->AddCircle(c, r * 0.92f, color, segments, t);
      // The two signs give four ticks, which start at 0.22 r to leave space around the centre dot.
      for (int s : {-1, 1}) {
        list->AddLine(ImVec2(c.x + s * r * 0.22f, c.y), ImVec2(c.x + s * r * 0.75f, c.y), color, t);
        list->AddLine(ImVec2(c.x, c.y + s * r * 0.22f), ImVec2(c.x, c.y + s * r * 0.75f), color, t);
      }
      list->AddCircleFilled(c, t * 1.2f, color);
      break;
    }
    case Marker:
      list->AddTriangleFilled(ImVec2(x0, y0), ImVec2(x1, y0), ImVec2(c.x, y1), color);
      break;
    case Coin:
      list->AddCircleFilled(c, r, Scale(color, 0.72f), segments);
      list->AddCircleFilled(c, r * 0.82f, color, segments);
      list->AddCircle(c, r * 0.55f, Scale(color, 0.8f), segments, std::max(r * 0.08f, 1.0f));
      list->AddCircleFilled(ImVec2(c.x - r * 0.32f, c.y - r * 0.32f), r * 0.18f, Scale(color, 1.35f), 12);
      break;
    case Crown: {
      // Three points over a band, a jewel on each point.
      list->AddTriangleFilled(at(0.10f, 0.58f), at(0.12f, 0.22f), at(0.42f, 0.58f), color);
      list->AddTriangleFilled(at(0.30f, 0.58f), at(0.50f, 0.10f), at(0.70f, 0.58f), color);
      list->AddTriangleFilled(at(0.58f, 0.58f), at(0.88f, 0.22f), at(0.90f, 0.58f), color);
      // The band starts at 0.56, just above the points' base at 0.58, and this overlap avoids a
      // seam.
      list->AddRectFilled(at(0.10f, 0.56f), at(0.90f, 0.74f), color);
      list->AddRectFilled(at(0.08f, 0.74f), at(0.92f, 0.90f), Scale(color, 0.78f), h * 0.04f);
      const float jewel = std::max(r * 0.12f, 1.0f);
      for (const ImVec2& p : {at(0.12f, 0.22f), at(0.50f, 0.10f), at(0.88f, 0.22f)})
        list->AddCircleFilled(p, jewel, Scale(color, 1.35f), 10);
      break;
    }
    case Ads: {
      // A badge: a play sign and "AD" on a rounded plate, as wide as it fits at 1.6 : 1.
      const float bw = std::min(std::abs(x1 - x0), std::abs(y1 - y0) * 1.6f), bh = bw / 1.6f;
      const ImVec2 p0(c.x - bw * 0.5f, c.y - bh * 0.5f), p1(c.x + bw * 0.5f, c.y + bh * 0.5f);
      const ImU32 ink = IM_COL32(24, 26, 36, (color >> IM_COL32_A_SHIFT) & 0xFF);
      list->AddRectFilled(p0, p1, color, bh * 0.25f);
      list->AddTriangleFilled(ImVec2(p0.x + bw * 0.1f, p0.y + bh * 0.25f),
                              ImVec2(p0.x + bw * 0.1f, p1.y - bh * 0.25f), ImVec2(p0.x + bw * 0.3f, c.y),
                              ink);
      // On a plate lower than 8 pixels the letters are left out and only the play sign remains.
      if (ImFont* font = ImGui::GetFont(); font && bh >= 8.0f) {
        const float size = bh * 0.6f;
        const ImVec2 text = font->CalcTextSizeA(size, 1e9f, 0.0f, "AD");
        list->AddText(font, size, ImVec2(p0.x + bw * 0.64f - text.x * 0.5f, c.y - text.y * 0.5f), ink, "AD");
      }
      break;
    }
    case Cards:  // two cards fanned out
      list->AddRectFilled(ImVec2(c.x - r * 0.75f, c.y - r * 0.65f), ImVec2(c.x + r * 0.15f, c.y + r * 0.75f),
                          Scale(color, 0.7f), r * 0.12f);
      list->AddRectFilled(ImVec2(c.x - r * 0.35f, c.y - r * 0.85f), ImVec2(c.x + r * 0.65f, c.y + r * 0.55f),
                          color, r * 0.12f);
      break;
    case Grid:  // a collection: four tiles
      for (int i = 0; i < 4; ++i) {
        const float gx = c.x + (i % 2 == 0 ? -r * 0.85f : r * 0.1f);
        // Tiles 0 and 1 form the upper row, 2 and 3 the lower, with a gap of 0.2 r between them.
        const float gy = c.y + (i < 2 ? -r * 0.85f : r * 0.1f);
        list->AddRectFilled(ImVec2(gx, gy), ImVec2(gx + r * 0.75f, gy + r * 0.75f), color, r * 0.1f);
      }
      break;
    case Sloop:
    case Brig:
    case Galleon: {
      // The hull in the tint, white sails on one to three masts, a pennant on the tallest.
      const int masts = shape == Sloop ? 1 : (shape == Brig ? 2 : 3);
      const float w = x1 - x0, h = y1 - y0;
      auto at = [&](float fx, float fy) { return ImVec2(x0 + w * fx, y0 + h * fy); };
      const ImU32 sail = IM_COL32(244, 240, 228, (color >> IM_COL32_A_SHIFT) & 0xFF);
      const ImU32 wood = Scale(color, 0.55f);
      for (int m = 0; m < masts; ++m) {
        // Two masts stand at 0.3 and 0.7, three at 0.3, 0.5 and 0.7. A single mast is handled
        // apart because masts - 1 would divide by zero.
        const float fx =
            masts == 1 ? 0.5f : 0.3f + 0.4f * static_cast<float>(m) / static_cast<float>(masts - 1);
        // masts / 2 picks the tallest mast: the only one, the second of two, or the middle of
        // three.
        const float top = m == masts / 2 ? 0.06f : 0.16f;
        list->AddRectFilled(at(fx - 0.012f, top), at(fx + 0.012f, 0.66f), wood);
        list->AddTriangleFilled(at(fx + 0.02f, top + 0.04f), at(fx + 0.02f, 0.56f), at(fx + 0.2f, 0.56f),
                                sail);
        list->AddTriangleFilled(at(fx - 0.02f, top + 0.1f), at(fx - 0.02f, 0.56f), at(fx - 0.15f, 0.56f),
                                Scale(sail, 0.9f));
        if (m == masts / 2)
          list->AddTriangleFilled(at(fx, top), at(fx, top + 0.06f), at(fx + 0.1f, top + 0.03f), color);
      }
      // Painted after the masts, so the hull covers their feet, which reach down to 0.66.
      list->AddQuadFilled(at(0.04f, 0.62f), at(0.96f, 0.62f), at(0.82f, 0.88f), at(0.16f, 0.88f), color);
      list->AddRectFilled(at(0.06f, 0.62f), at(0.94f, 0.67f), Scale(color, 1.3f));
      // One more dot than there are masts, spread evenly from 0.3 to 0.7: two on a sloop, four on
      // a galleon.
      for (int p = 0; p < masts + 1; ++p)
        list->AddCircleFilled(
            at(0.3f + 0.4f * static_cast<float>(p) / static_cast<float>(std::max(1, masts)), 0.74f),
            std::max(h * 0.025f, 1.0f), wood, 8);
      break;
    }
    case Star: {
      // Five points.
      ImVec2 pts[10];
      for (int i = 0; i < 10; ++i) {
        // Starts straight up and turns 36 degrees each step; even points lie on the outer radius,
        // odd ones at 0.45 of it.
        const float a = -1.5707963f + 3.14159265f * static_cast<float>(i) / 5.0f;
        const float k = i % 2 == 0 ? r : r * 0.45f;
        pts[i] = ImVec2(c.x + std::cos(a) * k, c.y + std::sin(a) * k);
      }
      // A star is concave, so it is filled as triangles from the centre, two for each tip. The
      // modulo closes the loop: tip 0 uses point 9 as its earlier neighbour.
      for (int i = 0; i < 10; i += 2) {
        list->AddTriangleFilled(c, pts[i], pts[(i + 1) % 10], color);
        list->AddTriangleFilled(c, pts[(i + 9) % 10], pts[i], color);
      }
      break;
    }
    case Frame:  // an outline, for a selected card
      // The line is 3.5% of the shorter side but at least 2 pixels: 100 gives 3.5, while 40 would
      // give 1.4 and is raised to 2.
      list->AddRect(ImVec2(x0, y0), ImVec2(x1, y1), color, std::min(x1 - x0, y1 - y0) * 0.06f, 0,
                    std::max(std::min(x1 - x0, y1 - y0) * 0.035f, 2.0f));
      break;
    case Lock:  // cannot be pressed: a padlock
      list->AddRectFilled(ImVec2(c.x - r * 0.6f, c.y - r * 0.1f), ImVec2(c.x + r * 0.6f, c.y + r * 0.8f),
                          color, r * 0.12f);
      // From pi to two pi is the upper half circle, as y grows downward; its ends meet the top
      // edge of the body.
      list->PathArcTo(ImVec2(c.x, c.y - r * 0.1f), r * 0.38f, 3.14159265f, 6.28318531f, 16);
      list->PathStroke(color, 0, std::max(r * 0.16f, 1.5f));
      break;
  }
}

}  // namespace engine
