#include "platform/json/json_number.hpp"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine::json {
namespace {

template <class F>
void AppendShortest(std::string& out, F value) {
  if (std::isnan(value)) {
    out += "\"NaN\"";
    return;
  }
  if (std::isinf(value)) {
    out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    return;
  }
  // Plain to_chars picks the shortest text that reads back to the same value of type F.
  char buffer[40];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  out += text;
  if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

// The double that the shortest text of `value` parses to.
double ShortestAsDouble(float value) {
  char buffer[40];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  *result.ptr = '\0';
  return std::strtod(buffer, nullptr);
}

}  // namespace

void JsonNumber::AppendFloat(std::string& out, float value) { AppendShortest(out, value); }

void JsonNumber::AppendDouble(std::string& out, double value) { AppendShortest(out, value); }

std::optional<float> JsonNumber::FloatFromParsed(double parsed) {
  constexpr double kFloatMax = std::numeric_limits<float>::max();
  // Halfway between the largest float and the next power of two: anything below still rounds to the
  // largest float (the shortest text of FLT_MAX, "3.4028235e+38", is itself above FLT_MAX).
  const double kOverflow = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
  double magnitude = std::fabs(parsed);
  if (magnitude >= kOverflow) return std::nullopt;
  if (magnitude > kFloatMax)
    return parsed > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();

  // Text -> double -> float rounds twice and can land one step away from the float that was written
  // (7.038531e-26 does).
  // The float that was written is the one whose own shortest text parses to exactly this double.
  float nearest = static_cast<float>(parsed);
  if (ShortestAsDouble(nearest) == parsed) return nearest;
  for (float candidate : {std::nextafter(nearest, -std::numeric_limits<float>::infinity()),
                          std::nextafter(nearest, std::numeric_limits<float>::infinity())}) {
    if (std::isfinite(candidate) && ShortestAsDouble(candidate) == parsed) return candidate;
  }
  // Not text this layer wrote (more digits than a float holds): the plain rounding is the best answer.
  return nearest;
}

std::optional<double> JsonNumber::NonFiniteFromText(std::string_view text) {
  if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
  if (text == "Infinity") return std::numeric_limits<double>::infinity();
  if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
  return std::nullopt;
}

}  // namespace engine::json
