#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "data/i_data_service.hpp"
#include "services/date_time.hpp"
#include "services/i_time_server.hpp"

namespace Tarsk {

// The two retention counters sent with every analytics event: "Dx", the number of distinct
// calendar days the game has been used on, and "Dy", one more than the whole 24-hour periods
// since the first use. Both read 1 until the first refresh of a run.
class RetentionModule {
 public:
  static constexpr std::string_view kFirstTime = "Retention.FirstTime";
  static constexpr std::string_view kLastTime = "Retention.LastTime";
  static constexpr std::string_view kCountDate = "Retention.CountDate";
  static constexpr std::string_view kCountDay = "Retention.CountDay";

  RetentionModule(std::shared_ptr<IDataService> data, std::shared_ptr<ITimeServer> time)
      : m_Data(std::move(data)), m_Time(std::move(time)) {
    m_Text.reserve(24);  // a tick count's digits, before the first read
  }

  // Counts the time server's "now" into the stored history.
  void UpdateTimeNow();

  int DistinctDaysCount() const { return m_CountDate; }
  int DaysSinceFirstUseCount() const { return m_CountDay; }
  const DateTime& firstTime() const { return m_FirstTime; }
  const DateTime& lastTime() const { return m_LastTime; }

 private:
  std::shared_ptr<IDataService> m_Data;
  std::shared_ptr<ITimeServer> m_Time;
  DateTime m_FirstTime;
  DateTime m_LastTime;
  int m_CountDate = 1;
  int m_CountDay = 1;
  std::string m_Text;  // a stored time's text, read into the same storage each time
};

}  // namespace Tarsk
