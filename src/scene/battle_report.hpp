#pragma once

#include <string>

namespace skarrow::scene {

// One line on the running battle for the program's closing report, e.g.
// "level 3: ally 110/110, enemies 12/40 0/40" (empty without a battle).
std::string DescribeBattle();

}  // namespace skarrow::scene
