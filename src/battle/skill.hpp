#pragma once

#include <functional>

namespace Tarsk {

// A ship skill with a number of uses (double shot, full heal, block, revive).
struct Skill {
  int maxCanUse = 0;
  int curCanUse = 0;
  bool isActive = false;
  std::function<void()> onActivate;

  Skill() = default;
  explicit Skill(int maxUses) : maxCanUse(maxUses), curCanUse(maxUses) {}

  bool IsCanUse() const { return curCanUse > 0; }
  void SetMaxCanUse(int uses) {
    maxCanUse = uses;
    curCanUse = uses;
  }
  void Activate() {
    if (curCanUse <= 0) return;
    isActive = true;
    curCanUse -= 1;
    if (onActivate) onActivate();
  }
  void UseDone() { isActive = false; }
};

}  // namespace Tarsk
