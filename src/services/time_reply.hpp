#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Tarsk {

// The helper's clock reply: plain decimal Unix seconds.
struct TimeReply {
  // Optional white space around an optionally signed run of digits that fits 64 bits;
  // anything else (JSON, trailing text, a fraction) is nothing.
  static std::optional<std::int64_t> ParseUnixSeconds(std::string_view body);
};

}  // namespace Tarsk
