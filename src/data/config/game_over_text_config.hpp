#pragma once

#include <vector>

#include "data/config/game_over_text.hpp"

namespace Tarsk {

// Three tones of game-over texts; the screen uses textNormal.
struct GameOverTextConfig {
  std::vector<GameOverText> textNormal;
  std::vector<GameOverText> textPolite;
  std::vector<GameOverText> textTrash;

  template <class V>
  void Visit(V& v) {
    v.Field("textNormal", textNormal);
    v.Field("textPolite", textPolite);
    v.Field("textTrash", textTrash);
  }
  friend bool operator==(const GameOverTextConfig&, const GameOverTextConfig&) = default;
};

}  // namespace Tarsk
