#pragma once

// Run-state switches from the command line: `--set NAME=VALUE` and `--set-file FILE` name
// fields of the run state `Game` (its plain fields, as the record describes them) and give
// them values. They are checked against the record before the game starts, so a mistake stops
// the program with the field named, and they are applied after the concluded A/B results, so
// what a designer or a test asks for wins over what the shipped results set.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/game.hpp"

namespace Tarsk {

class RunStateSwitches {
 public:
  struct Switch {
    std::string name;
    std::string value;
    std::string origin;  // "--set" or "FILE:LINE", for messages
  };

  // Adds `NAME=VALUE`; the text says what is wrong (an unknown field, a value of the wrong
  // type or out of range) and nothing is added.
  std::optional<std::string> Add(std::string_view assignment, std::string_view origin = "--set");
  // Adds every `NAME=VALUE` line of a file (blank lines and `#` comments skipped).
  std::optional<std::string> AddFile(const std::string& path);

  bool empty() const { return m_Switches.empty(); }
  const std::vector<Switch>& switches() const { return m_Switches; }

  // Sets the fields; later switches of the same name win.
  void Apply(Game& game) const;

  // Every plain field of the run state with its type and default, one a line.
  static std::string Describe();

 private:
  std::vector<Switch> m_Switches;
};

}  // namespace Tarsk
