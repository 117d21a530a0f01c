#pragma once

#include <string>

namespace Tarsk {

// A game-over header text, for a won or a lost level, shown from `condition` percent of remaining
// hit points up to the next threshold.
struct GameOverText {
  bool isWin = false;
  std::string content;
  float condition = 0.0f;

  template <class V>
  void Visit(V& v) {
    v.Field("isWin", isWin);
    v.Field("content", content);
    v.Field("condition", condition);
  }
  friend bool operator==(const GameOverText&, const GameOverText&) = default;
};

}  // namespace Tarsk
