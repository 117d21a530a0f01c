// Reminders when the player leaves: the real game scene, headless, with the recording
// notification service and a clock the test sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "data/game.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "harness/game_harness.hpp"
#include "platform/app/application.hpp"
#include "services/notification_controller.hpp"

using harness::GameHarness;
using GP = Tarsk::EventList::GamePlay;
using namespace std::chrono;

namespace {

// 2026-03-01 08:00:00 UTC.
const system_clock::time_point kMorning = system_clock::time_point(seconds(1772352000));

// The controller and service pointers are filled while a harness is being built, so a test may use
// them only after its GameHarness exists. The fixture outlives that harness, which keeps the
// captured `this` valid.
class NotificationFlowTest : public ::testing::Test {
 protected:
  // A game with the reminders on or off; the clock reads `now`.
  GameHarness::Options Game(bool on) {
    GameHarness::Options o;
    o.beforeStart = [this, on](GameHarness& h) {
      controller = h.backend().scene().FindObjectOfType<Tarsk::NotificationController>(true);
      ASSERT_TRUE(controller);
      // A fresh recorder for each game, so its send and cancel counts start at zero.
      service = std::make_shared<engine::sdk::RecordingNotificationService>();
      controller->notifications = service;
      // Reads the member at each call, so a test moves the time by changing `now`, even in the
      // middle of a game.
      controller->clock = [this] { return now; };
      // Something still pending from an earlier run.
      service->SendNotification({"old", "old", "", "", kMorning}, "notification_channel");
      h.game().isHaveNotification = on;
    };
    return o;
  }
  // Pausing is the departure, resuming the return. Tests read the pending list after both, so they
  // also show that coming back does not clear the reminders.
  void Leave(GameHarness& h) {
    h.backend().engine().SetPaused(true);
    h.backend().engine().SetPaused(false);
  }
  // Delays from `from`, in the order scheduled.
  std::vector<long long> DelaysFrom(system_clock::time_point from) const {
    // Whole seconds; a reminder due before `from` would come out negative.
    std::vector<long long> out;
    for (const auto& p : service->pending())
      out.push_back(duration_cast<seconds>(p.notification.fireTime - from).count());
    return out;
  }

  Tarsk::NotificationController* controller = nullptr;
  std::shared_ptr<engine::sdk::RecordingNotificationService> service;
  system_clock::time_point now = kMorning;
};

constexpr long long kDay = 86400;

TEST_F(NotificationFlowTest, LaunchCancelsLeavingSchedulesFourReminders) {
  GameHarness h(Game(true));
  EXPECT_TRUE(service->pending().empty()) << "launch cancels what was pending";
  ASSERT_EQ(service->channels().size(), 1u);
  const auto channel = service->channels()[0];
  EXPECT_EQ(channel.id, "notification_channel");
  EXPECT_EQ(channel.name, engine::Application::displayName() + " Notification Channel");
  EXPECT_EQ(channel.description, "Generic Notification Channel");
  EXPECT_EQ(channel.importance, 4);
  EXPECT_FALSE(channel.canBypassDnd || channel.canShowBadge || channel.enableLights ||
               channel.enableVibration);

  Leave(h);
  EXPECT_EQ(DelaysFrom(now), (std::vector<long long>{1 * kDay, 2 * kDay, 5 * kDay, 7 * kDay}));
  // The text is drawn at random, so the test asks only that it is one of the controller's
  // messages.
  const std::set<std::string> texts(controller->notiMsg.begin(), controller->notiMsg.end());
  for (const auto& p : service->pending()) {
    EXPECT_EQ(p.channelId, "notification_channel");
    EXPECT_EQ(p.notification.title, engine::Application::displayName());
    EXPECT_TRUE(texts.count(p.notification.text)) << p.notification.text;
    EXPECT_EQ(p.notification.smallIcon, "small_icon");
    EXPECT_EQ(p.notification.largeIcon, "large_icon");
  }
}

TEST_F(NotificationFlowTest, OnlyTheLastDepartureCounts) {
  GameHarness h(Game(true));
  Leave(h);
  now += hours(1);
  Leave(h);
  // Had the first departure's reminders stayed, there would be eight entries, the earliest at
  // 82800 seconds (86400 less the hour) instead of four full delays.
  EXPECT_EQ(DelaysFrom(now), (std::vector<long long>{1 * kDay, 2 * kDay, 5 * kDay, 7 * kDay}));
  // Quitting counts as leaving too.
  now += hours(2);
  // No pause comes before this, so the quit alone has to replace the earlier reminders.
  h.backend().engine().Quit();
  EXPECT_EQ(DelaysFrom(now), (std::vector<long long>{1 * kDay, 2 * kDay, 5 * kDay, 7 * kDay}));
}

TEST_F(NotificationFlowTest, ATestDelayAddsOneReminderFirst) {
  GameHarness h(Game(true));
  controller->SendTestNotification(10);
  Leave(h);
  // The test delay is in seconds and takes the first place, ahead of the usual four.
  EXPECT_EQ(DelaysFrom(now), (std::vector<long long>{10, 1 * kDay, 2 * kDay, 5 * kDay, 7 * kDay}));
  now += hours(1);
  Leave(h);
  EXPECT_EQ(service->pending().size(), 5u) << "the test delay stays for the run";
  // Zero takes the extra reminder away again: five pending become four.
  controller->SendTestNotification(0);
  Leave(h);
  EXPECT_EQ(service->pending().size(), 4u);
}

TEST_F(NotificationFlowTest, SwitchedOffNothingIsScheduledButPendingOnesStillGo) {
  GameHarness h(Game(false));
  EXPECT_TRUE(service->pending().empty());
  EXPECT_TRUE(service->channels().empty());
  // Taken after the launch, so only cancellations made by the departure are counted below.
  const int cancels = service->cancelCount();
  Leave(h);
  EXPECT_TRUE(service->pending().empty());
  EXPECT_EQ(service->cancelCount(), cancels + 1);
  // The old reminder put in before the start went through the same recorder, so it accounts for
  // the one send.
  EXPECT_EQ(service->sendCount(), 1) << "only the one from the earlier run";
}

TEST_F(NotificationFlowTest, TextsAreDrawnFromAllFour) {
  GameHarness h(Game(true));
  std::set<std::string> seen;
  // Stops as soon as four different texts were seen. If the four are equally likely, 40 draws miss
  // one of them about once in 25,000 runs.
  for (int i = 0; i < 40 && seen.size() < 4; ++i) seen.insert(controller->RandomMessage());
  EXPECT_EQ(seen.size(), 4u);
}

}  // namespace
