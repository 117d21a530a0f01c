#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/anim/mesh.hpp"
#include "platform/core/math.hpp"

namespace skarrow::scene::models {

// What a stretch of a hull's cross-section is, for its colour.
enum class HullEdge : std::uint8_t { Bottom, Side, Deck };

// One cross-section: the starboard half as a polyline (x, y) from the keel on the body's axis
// (x = 0) up and round to the deck on the axis; the port half is its mirror.
struct HullStation {
  float z = 0.0f;
  std::vector<engine::Vector2> side;
};

// A lofted solid: stations in increasing z, all with the same number of points.
struct HullBody {
  float xOffset = 0.0f;
  float bulwark = 0.0f;         // height of the low wall along the deck edge; 0 for none
  std::vector<HullEdge> edges;  // one per polyline segment
  std::vector<HullStation> stations;
};

struct HullColors {
  engine::Color bottom{0.62f, 0.62f, 0.64f, 1.0f};
  engine::Color side{0.95f, 0.95f, 0.95f, 1.0f};
  engine::Color deck{0.72f, 0.55f, 0.36f, 1.0f};
  engine::Color broken{0.22f, 0.17f, 0.14f, 1.0f};  // the raw inside of a fragment
};

// A hull made of one or more lofted bodies (two for a catamaran). Builds the skinned shell, the
// deck that sits on it, and pieces cut along its length for the blown-apart model, and answers
// where the deck and the sides are.
class HullForm {
 public:
  HullForm(std::vector<HullBody> bodies, HullColors colors);

  const std::vector<HullBody>& bodies() const { return bodies_; }
  float minZ() const { return minZ_; }
  float maxZ() const { return maxZ_; }

  // Everything but the deck surfaces, closed at the ends.
  void AppendShell(engine::Mesh& mesh) const;
  // Only the deck surfaces.
  void AppendDeck(engine::Mesh& mesh) const;
  // A closed piece of one body between z0 and z1, deck included; `half` is +1 for the
  // starboard half, -1 for port, 0 for the whole cross-section.
  void AppendPiece(engine::Mesh& mesh, size_t body, float z0, float z1, int half) const;

  // Highest deck at z over all bodies (the keel-to-deck centre line); 0 off the hull.
  float DeckHeight(float z) const;
  // Outermost |x| of the hull at z and height y; 0 where the hull does not reach.
  float HalfWidth(float z, float y) const;
  // Whether (x, z) is on a deck, at least `margin` inside its edge (bulwarks excluded).
  bool OnDeck(float x, float z, float margin) const;
  // The foremost z at which the hull still cuts the water line.
  float WaterlineBowZ() const;
  float WaterlineSternZ() const;

 private:
  HullStation StationAt(const HullBody& body, float z) const;
  // The cross-section at z without building it: the probes of the deck and the sides ask
  // for a point or two many times over.
  struct StationBetween {
    const HullStation* a;
    const HullStation* b;
    float t;
    size_t size() const { return std::min(a->side.size(), b->side.size()); }
    engine::Vector2 operator[](size_t k) const {
      return a == b ? a->side[k] : glm::mix(a->side[k], b->side[k], t);
    }
  };
  static StationBetween Between(const HullBody& body, float z);
  void AppendRange(engine::Mesh& mesh, const HullBody& body, float z0, float z1, int half, bool shell,
                   bool deck, bool pieceCaps) const;

  std::vector<HullBody> bodies_;
  HullColors colors_;
  float minZ_ = 0.0f;
  float maxZ_ = 0.0f;
};

}  // namespace skarrow::scene::models
