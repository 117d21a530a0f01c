#include "platform/ui/ui_event.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Event = engine::UiEvent<>;

// Handlers that change the list while a call runs: the call goes on over the list it began
// with, and the next call sees the change.
TEST(UiEvent, AChangeMadeDuringACallShowsFromTheNextCall) {
  struct Case {
    const char* name;
    bool removeAll;  // the first handler removes every listener...
    bool addOne;     // ...and/or adds a new one
    const char* firstCall;
    const char* secondCall;
  };
  const Case cases[] = {
      {"add", false, true, "ab", "abn"},
      {"remove all", true, false, "ab", ""},
      {"remove all then add", true, true, "ab", "n"},
  };
  for (const Case& c : cases) {
    Event event;
    std::string heard;
    bool changed = false;
    event.AddListener([&] {
      heard += 'a';
      if (changed) return;
      changed = true;
      if (c.removeAll) event.RemoveAllListeners();
      if (c.addOne) event.AddListener([&] { heard += 'n'; });
    });
    event.AddListener([&] { heard += 'b'; });
    event.Invoke(nullptr);
    EXPECT_EQ(heard, c.firstCall) << c.name;
    heard.clear();
    event.Invoke(nullptr);
    EXPECT_EQ(heard, c.secondCall) << c.name;
  }
}

TEST(UiEvent, ListsChangedOverManyCallsKeepTheirCounts) {
  Event event;
  int heard = 0;
  for (int turn = 0; turn < 5; ++turn) {
    // As a tap handler that hands the screen on: it replaces itself while it runs.
    event.AddListener([&] {
      ++heard;
      event.RemoveAllListeners();
      event.AddListener([&] { heard += 100; });
    });
    EXPECT_EQ(event.listenerCount(), 1);
    event.Invoke(nullptr);
    EXPECT_EQ(event.listenerCount(), 1);
    event.RemoveAllListeners();
    EXPECT_EQ(event.listenerCount(), 0);
  }
  EXPECT_EQ(heard, 5);
}

// The list a call was running over when it was dropped serves the next listeners, without
// the old handlers or what they hold.
TEST(UiEvent, AListDroppedDuringACallServesAgainEmpty) {
  Event event;
  std::string heard;
  auto held = std::make_shared<int>(0);
  std::weak_ptr<int> watch = held;
  event.AddListener([&, held] {
    heard += 'a';
    event.RemoveAllListeners();
  });
  held.reset();
  event.AddListener([&] { heard += 'b'; });
  event.Invoke(nullptr);
  EXPECT_EQ(heard, "ab");
  EXPECT_EQ(event.listenerCount(), 0);
  event.AddListener([&] { heard += 'n'; });
  EXPECT_TRUE(watch.expired());
  heard.clear();
  event.Invoke(nullptr);
  event.Invoke(nullptr);
  EXPECT_EQ(heard, "nn");
  EXPECT_EQ(event.listenerCount(), 1);
}

TEST(UiEvent, ACopyKeepsItsOwnList) {
  Event original;
  std::string heard;
  original.AddListener([&] { heard += 'a'; });
  Event copy = original;
  copy.AddListener([&] { heard += 'c'; });
  original.RemoveAllListeners();
  original.Invoke(nullptr);
  EXPECT_EQ(heard, "");
  copy.Invoke(nullptr);
  EXPECT_EQ(heard, "ac");
  EXPECT_EQ(original.listenerCount(), 0);
  EXPECT_EQ(copy.listenerCount(), 2);
}

}  // namespace
