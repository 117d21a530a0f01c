#pragma once

#include <cstdint>
#include <string>

namespace Tarsk {

// The short money text of prices, rewards and stats: "99999", "100K", "12M", "10B", "2aa".
class NumberFormatter {
 public:
  static std::string FormatMoney(std::int64_t n);
  static std::string FormatMoney(std::int32_t n);
};

}  // namespace Tarsk
