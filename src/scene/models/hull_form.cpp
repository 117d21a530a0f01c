/*
 * Turns cross-sections into hull meshes and answers where the deck and sides lie. Between finds
 * the two stations around a z; StationAt turns them into a real section for meshing, while the
 * probes interpolate just the points they need. The shell, the deck and the cut pieces go through
 * AppendRange, which differs between them by its flags alone. Stations must be sorted by z, and
 * the point order from keel to deck matters throughout: the last point is the deck on the axis,
 * the one before it the outer deck edge.
 */
#include "scene/models/hull_form.hpp"

#include <algorithm>
#include <cmath>

#include "scene/models/mesh_shapes.hpp"

namespace skarrow::scene::models {

using engine::Color;
using engine::Matrix4;
using engine::Mesh;
using engine::Vector2;
using engine::Vector3;

namespace {

// Shared by the wall's geometry and by OnDeck, so the usable deck ends at the wall's inner face.
constexpr float kBulwarkThickness = 0.35f;

const Matrix4 kIdentity(1.0f);

// Mirrors first and shifts afterwards, so each body is symmetric about its own axis: x = 1.5 on
// the port side of a body at offset 2 lands at 0.5.
Vector3 At(const Vector2& p, float z, int sign, float xOffset) { return {xOffset + sign * p.x, p.y, z}; }

}  // namespace

HullForm::HullForm(std::vector<HullBody> bodies, HullColors colors)
    : bodies_(std::move(bodies)), colors_(colors) {
  // The first body with stations replaces the zero defaults; otherwise a hull from z = 5 to 9
  // would report a minimum of 0.
  bool first = true;
  for (const HullBody& b : bodies_) {
    if (b.stations.empty()) continue;
    const float lo = b.stations.front().z, hi = b.stations.back().z;
    minZ_ = first ? lo : std::min(minZ_, lo);
    maxZ_ = first ? hi : std::max(maxZ_, hi);
    first = false;
  }
}

// Needs at least one station. A z at or past an end clamps to that end and returns the same
// pointer twice, which marks a section that needs no mixing. With stations at 0, 4 and 10, z = 7
// stops at i = 2 and gives the pair 4 and 10 with t = 0.5.
HullForm::StationBetween HullForm::Between(const HullBody& body, float z) {
  const auto& st = body.stations;
  if (z <= st.front().z) return {&st.front(), &st.front(), 0.0f};
  if (z >= st.back().z) return {&st.back(), &st.back(), 0.0f};
  size_t i = 1;
  while (i < st.size() && st[i].z < z) ++i;
  const HullStation& a = st[i - 1];
  const HullStation& b = st[i];
  const float span = b.z - a.z;
  // Stations almost on top of each other would divide by nearly zero, so the nearer-to-stern one
  // is taken whole.
  const float t = span > 1e-6f ? (z - a.z) / span : 0.0f;
  return {&a, &b, t};
}

HullStation HullForm::StationAt(const HullBody& body, float z) const {
  const StationBetween between = Between(body, z);
  // A clamped section keeps its own z, not the one asked for, so a piece cut past the end of a
  // body stops at that end.
  if (between.a == between.b) return *between.a;
  HullStation out;
  out.z = z;
  out.side.reserve(between.size());
  for (size_t k = 0; k < between.size(); ++k) out.side.push_back(between[k]);
  return out;
}

void HullForm::AppendRange(Mesh& mesh, const HullBody& body, float z0, float z1, int half, bool shell,
                           bool deck, bool pieceCaps) const {
  if (body.stations.size() < 2 || z1 <= z0) return;
  std::vector<HullStation> st{StationAt(body, z0)};
  for (const HullStation& s : body.stations) {
    // Stations within 1e-4 of a cut are left out, as the cut's own section already stands there
    // and a second one would add paper-thin faces.
    if (s.z > z0 + 1e-4f && s.z < z1 - 1e-4f) st.push_back(s);
  }
  st.push_back(StationAt(body, z1));
  const size_t n = st.front().side.size();
  // The wall and the caps index point n - 2, and each segment needs its edge kind, so a body that
  // breaks either rule adds nothing.
  if (n < 3 || body.edges.size() + 1 != n) return;
  const float xo = body.xOffset;

  auto edgeColor = [&](HullEdge e) -> const Color& {
    switch (e) {
      case HullEdge::Bottom:
        return colors_.bottom;
      case HullEdge::Deck:
        return colors_.deck;
      default:
        return colors_.side;
    }
  };

  for (int sign : {1, -1}) {
    if (half != 0 && sign != half) continue;
    for (size_t s = 0; s + 1 < st.size(); ++s) {
      const HullStation& a = st[s];
      const HullStation& b = st[s + 1];
      for (size_t i = 0; i + 1 < n; ++i) {
        const bool isDeck = body.edges[i] == HullEdge::Deck;
        if (isDeck ? !deck : !shell) continue;
        // Adding the segment's direction at both stations still gives a direction when it has
        // shrunk to a point at one of them. Turned a quarter, it points out of the solid: a rising
        // side (0, 2) gives (2, 0) to starboard and (-2, 0) to port, and a deck running inward
        // (-1, 0) gives (0, 1), upward.
        const Vector2 d = (a.side[i + 1] - a.side[i]) + (b.side[i + 1] - b.side[i]);
        const Vector3 out(sign * d.y, -d.x, 0.0f);
        MeshShapes::Quad(mesh, kIdentity, At(a.side[i], a.z, sign, xo), At(a.side[i + 1], a.z, sign, xo),
                         At(b.side[i + 1], b.z, sign, xo), At(b.side[i], b.z, sign, xo),
                         edgeColor(body.edges[i]), out);
      }
      if (shell && body.bulwark > 0.0f) {
        // The wall stands on the outer deck edge, the last point before the axis.
        const Vector2 ea = a.side[n - 2], eb = b.side[n - 2];
        const float h = body.bulwark;
        // The inner face stops at the axis, so the two walls of a narrow bow don't cross: an edge
        // at 2 gives 1.65, one at 0.2 gives 0.
        const Vector2 ia(std::max(ea.x - kBulwarkThickness, 0.0f), ea.y);
        const Vector2 ib(std::max(eb.x - kBulwarkThickness, 0.0f), eb.y);
        const Vector2 up(0.0f, h);
        const Vector3 outSide(static_cast<float>(sign), 0.0f, 0.0f);
        MeshShapes::Quad(mesh, kIdentity, At(ea, a.z, sign, xo), At(eb, b.z, sign, xo),
                         At(eb + up, b.z, sign, xo), At(ea + up, a.z, sign, xo), colors_.side, outSide);
        MeshShapes::Quad(mesh, kIdentity, At(ea + up, a.z, sign, xo), At(eb + up, b.z, sign, xo),
                         At(ib + up, b.z, sign, xo), At(ia + up, a.z, sign, xo), colors_.side, {0, 1, 0});
        MeshShapes::Quad(mesh, kIdentity, At(ia, a.z, sign, xo), At(ib, b.z, sign, xo),
                         At(ib + up, b.z, sign, xo), At(ia + up, a.z, sign, xo), colors_.side, -outSide);
        // Hidden underside on the deck: keeps every piece a closed solid.
        MeshShapes::Quad(mesh, kIdentity, At(ea, a.z, sign, xo), At(eb, b.z, sign, xo), At(ib, b.z, sign, xo),
                         At(ia, a.z, sign, xo), colors_.side, {0, -1, 0});
        // Close the wall where the range ends.
        struct WallEnd {
          Vector2 edge, inner;
          float z, dir;
          bool last;
        };
        // With four sections the first strip (s = 0) closes the near end and the third (s = 2) the
        // far end; a single strip closes both.
        for (const WallEnd& e :
             {WallEnd{ea, ia, a.z, -1.0f, s == 0}, WallEnd{eb, ib, b.z, 1.0f, s + 2 == st.size()}}) {
          if (!e.last) continue;
          MeshShapes::Quad(mesh, kIdentity, At(e.edge, e.z, sign, xo), At(e.inner, e.z, sign, xo),
                           At(e.inner + up, e.z, sign, xo), At(e.edge + up, e.z, sign, xo), colors_.side,
                           {0, 0, e.dir});
        }
      }
    }
    if (half != 0 && pieceCaps) {
      // The face the cut along the keel line leaves. Where a station has no width (a pointed
      // bow or stern) its whole section lies on the cut, so its points go into the outline
      // too and the face meets the sides edge to edge.
      for (size_t s = 0; s + 1 < st.size(); ++s) {
        const HullStation& a = st[s];
        const HullStation& b = st[s + 1];
        // The outline runs along the keel from a to b, up b's points on the axis, back along the
        // deck, and down a's, so consecutive points are neighbours on the rim.
        std::vector<Vector3> loop{At(a.side.front(), a.z, sign, xo), At(b.side.front(), b.z, sign, xo)};
        for (size_t k = 1; k + 1 < n; ++k) {
          if (std::abs(b.side[k].x) < 1e-5f) loop.push_back(At(b.side[k], b.z, sign, xo));
        }
        loop.push_back(At(b.side.back(), b.z, sign, xo));
        loop.push_back(At(a.side.back(), a.z, sign, xo));
        // The index is unsigned; n is at least 3 here, so the count starts at 1 or more and stops
        // before it could wrap.
        for (size_t k = n - 2; k >= 1; --k) {
          if (std::abs(a.side[k].x) < 1e-5f) loop.push_back(At(a.side[k], a.z, sign, xo));
        }
        Vector3 c(0.0f);
        for (const Vector3& p : loop) c += p;
        c /= static_cast<float>(loop.size());
        for (size_t i = 0; i < loop.size(); ++i) {
          // The face looks across the cut, towards the half that was taken away.
          MeshShapes::Triangle(mesh, kIdentity, c, loop[i], loop[(i + 1) % loop.size()], colors_.broken,
                               {-static_cast<float>(sign), 0.0f, 0.0f});
        }
      }
    }
  }

  // End caps: the transom or bow face of the intact hull, or the cut faces of a piece.
  const float bodyStart = body.stations.front().z, bodyEnd = body.stations.back().z;
  for (const auto& [station, dir] : {std::pair{&st.front(), -1.0f}, std::pair{&st.back(), 1.0f}}) {
    // A piece may end where the body itself ends. That face is original skin and gets the side
    // colour; a cut inside the body gets the broken one.
    const bool bodyEndHere = dir < 0 ? station->z <= bodyStart + 1e-4f : station->z >= bodyEnd - 1e-4f;
    // The shell closes the body's own ends, a piece closes both of its ends, and the deck alone
    // closes none.
    if (!(pieceCaps || (shell && bodyEndHere))) continue;
    std::vector<Vector3> loop;
    for (int sign : {1, -1}) {
      if (half != 0 && sign != half) continue;
      if (sign == 1) {
        for (const Vector2& p : station->side) loop.push_back(At(p, station->z, 1, xo));
      } else if (half == 0) {
        // The keel and deck points lie on the axis and are already in the loop from starboard, so
        // port adds just the points between them, from deck to keel.
        for (size_t k = n - 2; k >= 1; --k) loop.push_back(At(station->side[k], station->z, -1, xo));
      } else {
        for (auto it = station->side.rbegin(); it != station->side.rend(); ++it)
          loop.push_back(At(*it, station->z, -1, xo));
      }
    }
    Vector3 c(0.0f);
    for (const Vector3& p : loop) c += p;
    c /= static_cast<float>(loop.size());
    const Color& color = bodyEndHere ? colors_.side : colors_.broken;
    for (size_t i = 0; i < loop.size(); ++i) {
      MeshShapes::Triangle(mesh, kIdentity, c, loop[i], loop[(i + 1) % loop.size()], color, {0, 0, dir});
    }
  }
}

void HullForm::AppendShell(Mesh& mesh) const {
  for (const HullBody& b : bodies_) {
    if (b.stations.size() < 2) continue;
    AppendRange(mesh, b, b.stations.front().z, b.stations.back().z, 0, true, false, false);
  }
}

void HullForm::AppendDeck(Mesh& mesh) const {
  for (const HullBody& b : bodies_) {
    if (b.stations.size() < 2) continue;
    AppendRange(mesh, b, b.stations.front().z, b.stations.back().z, 0, false, true, false);
  }
}

// An unknown body index adds nothing, and neither does a range whose end is not beyond its start.
void HullForm::AppendPiece(Mesh& mesh, size_t body, float z0, float z1, int half) const {
  if (body >= bodies_.size()) return;
  AppendRange(mesh, bodies_[body], z0, z1, half, true, true, true);
}

float HullForm::DeckHeight(float z) const {
  float best = 0.0f;
  for (const HullBody& b : bodies_) {
    // Between clamps to the ends, so without this check a z ahead of the bow would still get the
    // end section's deck.
    if (b.stations.size() < 2 || z < b.stations.front().z || z > b.stations.back().z) continue;
    const StationBetween s = Between(b, z);
    best = std::max(best, s[s.size() - 1].y);
  }
  return best;
}

float HullForm::HalfWidth(float z, float y) const {
  float best = 0.0f;
  for (const HullBody& b : bodies_) {
    if (b.stations.size() < 2 || z < b.stations.front().z || z > b.stations.back().z) continue;
    const StationBetween s = Between(b, z);
    // Below zero means that no segment reaches y. A width of 0 is a real hit, and the difference
    // keeps a body that misses this height from counting with its offset alone.
    float widest = -1.0f;
    for (size_t i = 0; i + 1 < s.size(); ++i) {
      const Vector2 p = s[i], q = s[i + 1];
      const float lo = std::min(p.y, q.y), hi = std::max(p.y, q.y);
      if (y < lo || y > hi) continue;
      const float t = hi - lo > 1e-6f ? (y - p.y) / (q.y - p.y) : 0.0f;
      // From (1, 0) to (3, 2), y = 0.5 gives t = 0.25 and x = 1.5. A level segment has no single
      // crossing, so its wider end counts.
      widest = std::max(widest, hi - lo > 1e-6f ? p.x + (q.x - p.x) * t : std::max(p.x, q.x));
    }
    if (widest >= 0.0f) best = std::max(best, std::abs(b.xOffset) + widest);
  }
  return best;
}

bool HullForm::OnDeck(float x, float z, float margin) const {
  for (const HullBody& b : bodies_) {
    if (b.stations.size() < 2 || z < b.stations.front().z || z > b.stations.back().z) continue;
    const StationBetween s = Between(b, z);
    if (s.size() < 3) continue;
    // With the edge at 2, a bulwark and a margin of 0.25, x may be up to 1.4 from the body's axis.
    const float edge = s[s.size() - 2].x - (b.bulwark > 0.0f ? kBulwarkThickness : 0.0f);
    if (std::abs(x - b.xOffset) <= edge - margin) return true;
  }
  return false;
}

// Walks aft in steps of 0.25 from the bow with the water at y = 0, so the answer can lie up to one
// step behind the true point. Widths up to 0.05 don't count. If no probe finds the hull, the stern
// end comes back.
float HullForm::WaterlineBowZ() const {
  for (float z = maxZ_; z > minZ_; z -= 0.25f) {
    if (HalfWidth(z, 0.0f) > 0.05f) return z;
  }
  return minZ_;
}

// The same walk from the stern. If nothing is found it returns maxZ_, so the two results are then
// in swapped order.
float HullForm::WaterlineSternZ() const {
  for (float z = minZ_; z < maxZ_; z += 0.25f) {
    if (HalfWidth(z, 0.0f) > 0.05f) return z;
  }
  return maxZ_;
}

}  // namespace skarrow::scene::models
