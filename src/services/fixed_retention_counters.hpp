#pragma once

namespace Tarsk {

// The retention counters sent with every analytics event until the server-clock retention
// module exists: both report their starting value of 1.
class FixedRetentionCounters {
 public:
  int DistinctDaysCount() const { return 1; }
  int DaysSinceFirstUseCount() const { return 1; }
};

}  // namespace Tarsk
