#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Names of the 32 object layers (GameObject::layer) and masks of them: bit `1 << layer`.
// Layers 0 to 5 have the usual built-in names; the game names its own ("Ship", "Terrain")
// at start-up.
class LayerMask {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
  // What a ray cast hits when no mask is given: everything but "Ignore Raycast".
  static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

  // -1 for a name no layer has.
  static int NameToLayer(std::string_view name);
  // Empty for an unnamed or out-of-range layer.
  static std::string_view LayerToName(int layer);
  static void SetLayerName(int layer, std::string_view name);
  // Unknown names add nothing.
  static std::uint32_t GetMask(std::initializer_list<std::string_view> names);

  static constexpr std::uint32_t Bit(int layer) {
    return layer >= 0 && layer < kLayerCount ? (1u << layer) : 0u;
  }
  static constexpr bool Contains(std::uint32_t mask, int layer) { return (mask & Bit(layer)) != 0; }
};

}  // namespace engine
