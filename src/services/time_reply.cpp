/*
 * Turns a reply body into a signed 64-bit number: trims white space, takes one sign, then
 * accumulates digits.
 */
#include "services/time_reply.hpp"

#include <limits>

namespace Tarsk {

namespace {
bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
}  // namespace

std::optional<std::int64_t> TimeReply::ParseUnixSeconds(std::string_view body) {
  std::size_t b = 0, e = body.size();
  while (b < e && IsWhite(body[b])) ++b;
  while (e > b && IsWhite(body[e - 1])) --e;
  std::string_view text = body.substr(b, e - b);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // Accumulated as a negative number, which reaches the lowest 64-bit value too.
  std::int64_t value = 0;
  constexpr std::int64_t kLowest = std::numeric_limits<std::int64_t>::min();
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const int digit = c - '0';
    // Tested before multiplying, since signed overflow is undefined. At -922337203685477580 a
    // digit 8 passes and gives exactly the lowest value; a digit 9 moves the bound to
    // -922337203685477579 and is refused.
    if (value < (kLowest + digit) / 10) return std::nullopt;
    value = value * 10 - digit;
  }
  if (!negative) {
    // The lowest value has no positive counterpart in 64 bits.
    if (value == kLowest) return std::nullopt;
    value = -value;
  }
  return value;
}

}  // namespace Tarsk
