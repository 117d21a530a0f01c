// The retention counters with a controlled device clock, in a fixed time zone (UTC+2).
#include "services/retention_module.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <functional>

#include "data/preference_data_module.hpp"
#include "framework/utils/json_text_module.hpp"
#include "platform/log/log.hpp"
#include "platform/store/memory_preference_store.hpp"
#include "services/time_server_module.hpp"

namespace {

using Tarsk::RetentionModule;
using Tarsk::TimeServerModule;

// 2026-03-01 00:00:00 UTC.
constexpr std::int64_t kMarch1 = 1772323200;
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 86400;

// Gives each test an empty in-memory store and a device clock driven by utcSeconds. The time zone
// and the current store are process-wide, so the destructor puts the old zone back and drops the
// store.
class RetentionTest : public ::testing::Test {
 protected:
  RetentionTest() {
    // The old value is copied before setenv, which may invalidate the pointer from getenv. An
    // unset TZ leaves the optional empty, and the destructor then unsets it again instead of
    // setting an empty zone.
    if (const char* old = getenv("TZ")) m_OldZone = old;
    // POSIX zone strings count hours west of Greenwich, so -2 means two hours ahead of UTC. The C
    // library's local time functions take up the change with tzset.
    setenv("TZ", "EET-2", 1);
    tzset();
    engine::Log::SetConsoleEcho(false);
    engine::PreferenceStore::SetCurrent(std::make_shared<engine::MemoryPreferenceStore>());
    json = std::make_shared<Tarsk::JsonTextModule>();
    data = std::make_shared<Tarsk::PreferenceDataModule>(json);
    // The clock callback reads utcSeconds at each call, so a test moves time just by assigning the
    // field. The factor turns seconds into microseconds.
    time = std::make_shared<TimeServerModule>(nullptr, json, nullptr, "http://127.0.0.1:1",
                                              [this] { return utcSeconds * 1'000'000; });
  }
  ~RetentionTest() override {
    engine::PreferenceStore::SetCurrent(nullptr);
    if (m_OldZone)
      setenv("TZ", m_OldZone->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  // Sets the device clock to a local (UTC+2) wall time and refreshes, as a new run would.
  std::pair<int, int> RunAt(std::int64_t localUnixSeconds) {
    // A local time of 10:00 becomes 08:00 UTC on the device clock.
    utcSeconds = localUnixSeconds - 2 * kHour;
    // A new module has no history of its own, so the counters it returns must come from what
    // earlier runs left in the store.
    RetentionModule retention(data, time);
    retention.UpdateTimeNow();
    return {retention.DistinctDaysCount(), retention.DaysSinceFirstUseCount()};
  }

  std::shared_ptr<Tarsk::JsonTextModule> json;
  std::shared_ptr<Tarsk::PreferenceDataModule> data;
  std::shared_ptr<TimeServerModule> time;
  std::int64_t utcSeconds = 0;

 private:
  std::optional<std::string> m_OldZone;
};

// Building the module and reading its counters must not write anything; the first-use time appears
// only with a refresh.
TEST_F(RetentionTest, BothCountersReadOneBeforeTheFirstRefresh) {
  RetentionModule retention(data, time);
  EXPECT_EQ(retention.DistinctDaysCount(), 1);
  EXPECT_EQ(retention.DaysSinceFirstUseCount(), 1);
  EXPECT_FALSE(data->HasKey(RetentionModule::kFirstTime));
}

TEST_F(RetentionTest, FirstUseStoresLocalTicksAndCountsOneOne) {
  EXPECT_EQ(RunAt(kMarch1 + 10 * kHour), std::make_pair(1, 1));
  // 2026-03-01 10:00:00 local: 621355968000000000 + (1772323200 + 36000) * 10^7.
  EXPECT_EQ(data->GetString(RetentionModule::kFirstTime, ""), "639079560000000000");
  EXPECT_EQ(data->GetString(RetentionModule::kLastTime, ""), "639079560000000000");
  EXPECT_EQ(data->GetInt(RetentionModule::kCountDate, 0), 1);
  EXPECT_EQ(data->GetInt(RetentionModule::kCountDay, 0), 1);
  // More refreshes the same day change nothing.
  EXPECT_EQ(RunAt(kMarch1 + 14 * kHour), std::make_pair(1, 1));
  // 23:59 is the last minute of the same local day, nearly 14 hours after the first use.
  EXPECT_EQ(RunAt(kMarch1 + 23 * kHour + 59 * 60), std::make_pair(1, 1));
  EXPECT_EQ(data->GetString(RetentionModule::kFirstTime, ""), "639079560000000000");
}

// Each row: the first use, then the next use; the counters after the next use.
TEST_F(RetentionTest, DaysAndPeriods) {
  // dx counts distinct local calendar days; dy is the number of full 24-hour periods since the
  // first use, plus one. From 10:00 on day 1 to 09:00 on day 5 is 95 hours, so 3 full periods give
  // 4, while 10:00 makes 96 hours and gives 5. A clock set back leaves a negative span, which must
  // still read 1 although the changed date counts as a new day.
  struct Case {
    const char* what;
    std::int64_t first, next;
    int dx, dy;
  } cases[] = {
      {"next day, 24 hours later", kMarch1 + 10 * kHour, kMarch1 + kDay + 10 * kHour, 2, 2},
      {"next day, 23 hours later", kMarch1 + 10 * kHour, kMarch1 + kDay + 9 * kHour, 2, 1},
      {"day 5, same time", kMarch1 + 10 * kHour, kMarch1 + 4 * kDay + 10 * kHour, 2, 5},
      {"day 5, later in the day", kMarch1 + 10 * kHour, kMarch1 + 4 * kDay + 12 * kHour, 2, 5},
      {"day 5, earlier in the day", kMarch1 + 10 * kHour, kMarch1 + 4 * kDay + 9 * kHour, 2, 4},
      // 23:30 and 00:30 local are the same UTC day: the local calendar counts.
      {"across local midnight", kMarch1 + 23 * kHour + 30 * 60, kMarch1 + kDay + 30 * 60, 2, 1},
      {"clock set back", kMarch1 + 4 * kDay, kMarch1, 2, 1},
  };
  for (const Case& c : cases) {
    // An empty store for each row makes its first use a real first one. The data module is not
    // rebuilt, so it has to reach the current store at each access.
    engine::PreferenceStore::SetCurrent(std::make_shared<engine::MemoryPreferenceStore>());
    EXPECT_EQ(RunAt(c.first), std::make_pair(1, 1)) << c.what;
    EXPECT_EQ(RunAt(c.next), std::make_pair(c.dx, c.dy)) << c.what;
  }
}

TEST_F(RetentionTest, DistinctDaysCountEachNewDayOnce) {
  RunAt(kMarch1 + 10 * kHour);
  RunAt(kMarch1 + kDay + 8 * kHour);
  RunAt(kMarch1 + kDay + 20 * kHour);
  RunAt(kMarch1 + 3 * kDay + 9 * kHour);
  // The uses fall on 1, 2, 2, 4 and 4 March, which makes 3 distinct days. From 1 March 10:00 to 4
  // March 11:00 is 73 hours: 3 full periods plus one gives 4.
  EXPECT_EQ(RunAt(kMarch1 + 3 * kDay + 11 * kHour), std::make_pair(3, 4));
}

// A running game refreshes the same module once a minute: it counts as new runs would.
TEST_F(RetentionTest, OneModuleRefreshedOverDaysCountsAsNewRunsWould) {
  RetentionModule retention(data, time);
  const std::int64_t uses[] = {kMarch1 + 10 * kHour, kMarch1 + kDay + 8 * kHour, kMarch1 + kDay + 20 * kHour,
                               kMarch1 + 3 * kDay + 9 * kHour, kMarch1 + 3 * kDay + 11 * kHour};
  for (std::int64_t local : uses) {
    // Only the clock moves here while the module object stays, so each refresh must compare with
    // the previous refresh and not with the time the module was built.
    utcSeconds = local - 2 * kHour;
    retention.UpdateTimeNow();
  }
  EXPECT_EQ(retention.DistinctDaysCount(), 3);
  EXPECT_EQ(retention.DaysSinceFirstUseCount(), 4);
  // 2026-03-04 11:00:00 local.
  EXPECT_EQ(data->GetString(RetentionModule::kLastTime, ""), "639082188000000000");
  EXPECT_EQ(data->GetString(RetentionModule::kFirstTime, ""), "639079560000000000");
}

// Times are stored as decimal strings of ticks. Other text, a negative number or an int under the
// same key must count as no earlier use, so both counters start again at 1.
TEST_F(RetentionTest, UnreadableStoredTimesCountFromNow) {
  struct Case {
    const char* what;
    std::function<void()> store;
  } cases[] = {
      {"not numbers",
       [this] {
         data->SetString(RetentionModule::kFirstTime, "not a number");
         data->SetString(RetentionModule::kLastTime, "-5");
       }},
      {"stored as ints",
       [this] {
         data->SetInt(RetentionModule::kFirstTime, 5);
         data->SetInt(RetentionModule::kLastTime, 5);
       }},
  };
  for (const Case& c : cases) {
    engine::PreferenceStore::SetCurrent(std::make_shared<engine::MemoryPreferenceStore>());
    c.store();
    EXPECT_EQ(RunAt(kMarch1 + 10 * kHour), std::make_pair(1, 1)) << c.what;
    // The refresh also replaces the unreadable value with a proper one, so the next run can count
    // from it.
    EXPECT_EQ(data->GetString(RetentionModule::kLastTime, ""), "639079560000000000") << c.what;
  }
}

}  // namespace
