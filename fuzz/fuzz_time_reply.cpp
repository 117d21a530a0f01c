// The helper's clock reply is outside input: any body must read as whole seconds or be
// refused, and a value read must become a date-time in range or be refused, never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "services/date_time.hpp"
#include "services/time_reply.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto seconds =
      Tarsk::TimeReply::ParseUnixSeconds(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!seconds) return 0;
  if (auto utc = Tarsk::DateTime::FromUnixSeconds(*seconds)) {
    if (utc->ticks < 0 || utc->ticks > Tarsk::DateTime::kMaxTicks) __builtin_trap();
    (void)utc->ToLocalTime().ToUniversalTime();
    (void)utc->ToString();
  }
  return 0;
}
