/*
 * Turns a text script into timed actions and hands them out as game time passes. Loading checks
 * the file and reads it whole into memory, then parses it line by line; the first bad line ends
 * parsing with its message in place of a script. Parsing guarantees that times never decrease, and
 * replay relies on that: it keeps one position in the list and moves only forward.
 */
#include "platform/backend/pointer_script.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

constexpr double kMaxCoordinate = 1'000'000.0;

std::string Where(const std::string& source, int line) { return source + ":" + std::to_string(line) + ": "; }

// The whole word must be a finite number: "12px" fails because only two of its four characters are
// used, and "nan" or "inf" fails the last test. Words that are no number, or overflow a double,
// make stod throw and end up as false too.
bool ReadNumber(std::istringstream& in, double& out) {
  std::string word;
  if (!(in >> word)) return false;
  try {
    std::size_t used = 0;
    out = std::stod(word, &used);
    return used == word.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

}  // namespace

PointerScript::Result PointerScript::Parse(std::istream& in, const std::string& sourceName) {
  PointerScript script;
  script.m_Source = sourceName;
  std::string text;
  int line = 0;
  double last = 0.0;
  while (std::getline(in, text)) {
    ++line;
    // The cut comes before any word is read, so a typed word cannot contain '#'.
    if (const auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    std::istringstream words(text);
    std::string first;
    if (!(words >> first)) continue;  // blank
    // Back to the start, so the time is read again as a number. On a line of one word the first
    // read has already hit the end; seekg clears that state.
    words.seekg(0);
    Action a;
    a.line = line;
    if (!ReadNumber(words, a.time) || a.time < 0.0)
      return Where(sourceName, line) + "expected a time in seconds (0 or more) first, found '" + first + "'";
    // Equal times pass, which lets several actions share a moment.
    if (a.time < last) return Where(sourceName, line) + "time " + first + " is earlier than the line before";
    last = a.time;
    std::string verb;
    if (!(words >> verb)) return Where(sourceName, line) + "expected an action after the time";
    if (verb == "down")
      a.kind = Kind::Down;
    else if (verb == "move")
      a.kind = Kind::Move;
    else if (verb == "up")
      a.kind = Kind::Up;
    else if (verb == "type")
      a.kind = Kind::Type;
    else if (verb == "quit")
      a.kind = Kind::Quit;
    else
      return Where(sourceName, line) + "unknown action '" + verb +
             "' (expected down, move, up, type or quit)";
    if (a.kind == Kind::Type) {
      if (!(words >> a.text)) return Where(sourceName, line) + "'type' needs the word to type";
    } else if (a.kind != Kind::Quit) {
      double x = 0.0, y = 0.0;
      if (!ReadNumber(words, x) || !ReadNumber(words, y))
        return Where(sourceName, line) + "'" + verb + "' needs two numbers: x and y in window pixels";
      // Far beyond any window, and a double that would not fit a float.
      if (std::abs(x) > kMaxCoordinate || std::abs(y) > kMaxCoordinate)
        return Where(sourceName, line) + "'" + verb + "' position is outside -1000000 to 1000000 pixels";
      a.position = {static_cast<float>(x), static_cast<float>(y)};
    }
    std::string extra;
    if (words >> extra) return Where(sourceName, line) + "unexpected '" + extra + "' at the end of the line";
    script.m_Actions.push_back(a);
  }
  return script;
}

PointerScript::Result PointerScript::Load(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (!fs::exists(st)) return path + ": cannot be read: it does not exist";
  if (fs::is_directory(st)) return path + ": cannot be read: it is a folder, not a script";
  // A device or a pipe (/dev/zero) could be read for ever.
  if (!fs::is_regular_file(st)) return path + ": cannot be read: it is not a regular file";
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) return path + ": cannot be read: " + ec.message();
  const std::string tooLarge =
      path + ": is larger than " + std::to_string(kMaxFileSize / (1024 * 1024)) + " MiB";
  if (size > kMaxFileSize) return tooLarge;
  std::ifstream in(path, std::ios::binary);
  if (!in) return path + ": cannot be read";
  // One byte more than its size tells a file that grows while it is read.
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) return path + ": cannot be read";
  // Drops the spare byte, and whatever a file that shrank meanwhile no longer holds.
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > size) return path + ": changed while it was read";
  std::istringstream lines(std::move(text));
  return Parse(lines, path);
}

std::optional<std::string> PointerScript::CheckInside(int width, int height) const {
  for (const Action& a : m_Actions) {
    if (a.kind == Kind::Quit) continue;
    // The far edges are outside: at width 540, x = 539.5 passes and 540 does not. A typed word
    // keeps the default position 0, 0, so it passes in any window of positive size.
    const bool inside = a.position.x >= 0.0f && a.position.y >= 0.0f &&
                        a.position.x < static_cast<float>(width) && a.position.y < static_cast<float>(height);
    if (inside) continue;
    std::ostringstream out;
    out << Where(m_Source, a.line) << a.position.x << " " << a.position.y << " is outside the " << width
        << "x" << height << " window (x from 0 to " << width - 1 << ", y from 0 to " << height - 1 << ")";
    return out.str();
  }
  return std::nullopt;
}

// With actions at 0.5, 0.5 and 0.8, a call at 0.6 hands over the first two and leaves the third
// for later. The position moves on before each callback runs, so an action is not handed over
// twice even if the callback throws.
void PointerScript::Advance(double gameTime, const std::function<void(const Action&)>& apply) {
  while (m_Next < m_Actions.size() && m_Actions[m_Next].time <= gameTime) apply(m_Actions[m_Next++]);
}

}  // namespace engine
