#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace Tarsk {

class StringHelper {
 public:
  // The decimal text of `number`, made once per value and then shared: counters that change every frame
  // get their text without building a new string each time. The reference stays valid for the program.
  static const std::string& GetNumber(int number);
  // Writes the decimal text of `number` into `out`, in the room it has: a label counting through
  // values it never showed before allocates nothing.
  static void SetNumber(std::string& out, int number);
  // Adds the decimal text of `number` to the end of `out`, as SetNumber writes it.
  static void AppendNumber(std::string& out, int number);

  // Removes the first `start` marker, the last `end` marker and everything between them. The text comes
  // back unchanged when either marker is missing or nothing lies between the end of `start` and `end`.
  static std::string RemoveBetweenString(std::string_view text, std::string_view start, std::string_view end);
  // "Frigate (Rare)" -> "Frigate ".
  static std::string RemoveBetweenParenthesis(std::string_view text);
  // Empty, or nothing but white space.
  static bool IsBlank(std::string_view text);

 private:
  static std::unordered_map<int, std::string> s_MapNumber;  // node-based: references survive rehashing
};

}  // namespace Tarsk
