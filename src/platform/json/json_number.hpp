#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>

namespace engine::json {

// Number text of the JSON layer. Floating-point values are written in the shortest form that reads back
// to the same value of their own type (0.1f is "0.1", not the "0.10000000149011612" of its double), and
// always with a decimal point or an exponent so a reader can tell them from integers.
class JsonNumber {
 public:
  template <std::integral T>
  static void AppendInteger(std::string& out, T value) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
  }

  // Non-finite values have no JSON number form; they are written as the strings "NaN", "Infinity" and
  // "-Infinity", which the reader accepts back.
  static void AppendFloat(std::string& out, float value);
  static void AppendDouble(std::string& out, double value);

  // The float meant by a number that the JSON parser has already turned into a double. Empty when the
  // value lies beyond the float range.
  static std::optional<float> FloatFromParsed(double parsed);

  // The non-finite value named by one of the strings above.
  static std::optional<double> NonFiniteFromText(std::string_view text);
};

}  // namespace engine::json
