/*
 * Keeps one program-wide map from sprite name to shapes, where registering a name again replaces
 * its shapes and a lookup returns a pointer into the map.
 */
#include "platform/ui/sprite_pictures.hpp"

#include <map>

namespace engine {

namespace {
std::map<std::string, std::vector<PicturePart>, std::less<>>& Registry() {
  static std::map<std::string, std::vector<PicturePart>, std::less<>> pictures;
  return pictures;
}
}  // namespace

void SpritePictures::Register(const std::string& name, std::vector<PicturePart> parts) {
  Registry()[name] = std::move(parts);
}

const std::vector<PicturePart>* SpritePictures::Find(std::string_view name) {
  if (name.empty()) return nullptr;
  auto& pictures = Registry();
  auto it = pictures.find(name);
  // Stays valid while other names are added, but not after Clear.
  return it == pictures.end() ? nullptr : &it->second;
}

void SpritePictures::Clear() { Registry().clear(); }

}  // namespace engine
