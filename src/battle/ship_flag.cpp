#include "battle/ship_flag.hpp"

#include <algorithm>
#include <cctype>

namespace Tarsk {

namespace {
// Names are ASCII (the opponent name list); other bytes pass through.
std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}
}  // namespace

void ShipFlag::SetInfo(const ArenaInfo& info) {
  if (engine::WorldText* level = txtLevel.Get()) level->text = std::to_string(info.level);
  if (engine::WorldText* name = txtName.Get()) name->text = Upper(info.name);
  if (engine::SpriteRenderer* sprite = flag.Get()) sprite->sprite = info.flag;
}

}  // namespace Tarsk
