#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.hpp"

namespace TarskModules {

enum class ShowCheatCodeState { Hide = 0, ShowPasswordInput = 1, ShowCheatCode = 2 };

enum class CheatCodeType { Button = 0, ButtonWithInputText = 1, ButtonWithDropdown = 2 };

// One text input of a command: its label (may be empty) and its text. The text starts as
// the initial value's text form and, once edited, is what was typed; the action parses it.
struct InputParam {
  std::string label;
  std::string value;
};

// The option list of a dropdown command.
struct DropdownParam {
  int value = 0;  // the selected index
  std::vector<std::string> options;
  bool isShowOption = false;  // the list is open
  engine::Vector2 scrollViewVector{0.0f};
  // The dropdown button's screen rectangle (x, y, width, height) from the last draw.
  engine::Vector4 dropdownRect{0.0f};

  // The option at `value`; empty when `value` names none.
  const std::string& selected() const;
};

// One console command. Its button text is its label and its identity: the add operations
// replace a command by its text, and an action may change the text to relabel its button.
struct CheatCodeParam {
  using Action = std::function<void(CheatCodeParam&)>;

  CheatCodeType type = CheatCodeType::Button;
  Action action;  // may be empty
  std::string buttonText;
  std::vector<InputParam> inputParams;  // for ButtonWithInputText
  DropdownParam dropdownParam;          // for ButtonWithDropdown
  std::vector<std::any> extraParameters;
};

}  // namespace TarskModules
