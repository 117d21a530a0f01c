#pragma once

#include <string>
#include <vector>

namespace Tarsk {

// The texts of one power-bar band (one is picked at random) and the band's text material.
struct TextInfo {
  std::vector<std::string> title;
  std::string textMat;

  template <class V>
  void Visit(V& v) {
    v.Field("title", title);
    v.Field("textMat", textMat);
  }
  friend bool operator==(const TextInfo&, const TextInfo&) = default;
};

}  // namespace Tarsk
