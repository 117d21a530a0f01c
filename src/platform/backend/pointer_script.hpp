#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <istream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// A timed list of pointer actions (and typed words) that a backend replays, one per line:
//
//   # comments and blank lines are ignored
//   0.50 down 270 700     seconds of game time, action, window pixels from the top-left
//   0.80 move 300 650
//   1.20 up 300 650
//   1.50 type k3y9        text typed on the keyboard (one word), to the focused text field
//   2.00 quit             ends the run
//
// Times may not go backwards. Several actions may share a time; they apply in file order.
class PointerScript {
 public:
  enum class Kind { Down, Move, Up, Type, Quit };
  struct Action {
    double time = 0.0;
    Kind kind = Kind::Move;
    glm::vec2 position{0.0f};
    std::string text;  // for Type
    int line = 0;
  };
  using Result = std::variant<PointerScript, std::string>;  // the script, or what is wrong
  // Larger files are refused before they are read.
  static constexpr std::uintmax_t kMaxFileSize = 16u * 1024u * 1024u;

  // The error names the source and the line ("demo.txt:3: ...").
  static Result Parse(std::istream& in, const std::string& sourceName);
  static Result Load(const std::string& path);

  // What is wrong when an action lies outside a window of `width` x `height` pixels: the
  // first such line, named as in a parse error.
  std::optional<std::string> CheckInside(int width, int height) const;

  const std::vector<Action>& actions() const { return m_Actions; }
  bool finished() const { return m_Next >= m_Actions.size(); }
  // Hands every action due at `gameTime` (and not handed yet) to `apply`, in order.
  void Advance(double gameTime, const std::function<void(const Action&)>& apply);

 private:
  std::vector<Action> m_Actions;
  std::string m_Source;
  std::size_t m_Next = 0;
};

}  // namespace engine
