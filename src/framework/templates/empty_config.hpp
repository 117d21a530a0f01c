#pragma once

namespace Tarsk {

// The shape every configuration asset follows: plain fields described once for loading.
struct EmptyConfig {
  int configData = 0;

  template <class V>
  void Visit(V& v) {
    v.Field("configData", configData);
  }
};

// A class without members, for generic code that needs "no payload".
class Empty {};

enum class EmptyEnum { ENUM_1 = 0, ENUM_2 = 1 };

}  // namespace Tarsk
