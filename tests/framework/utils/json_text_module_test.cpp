/*
 * Checks that records which describe their fields through Visit can be written as JSON, read back
 * and cloned. Sample builds one nested record that the round-trip and the clone test both start
 * from. The remaining tests cover input that gives no record: empty text and null are accepted
 * quietly, while bad text yields null, an error message and a log entry.
 */
#include "framework/utils/json_text_module.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/utils/json_utils.hpp"
#include "platform/log/log.hpp"

namespace Tarsk {
namespace {

struct ShipProgress {
  int id = 0;
  int level = 1;
  float cardProgress = 0.f;
  std::vector<int> unlockedSkins;
  bool operator==(const ShipProgress&) const = default;
  template <class V>
  void Visit(V& v) {
    // The names and order used here are those of the JSON text, so reordering these calls changes
    // the exact strings the tests expect.
    v.Field("id", id);
    v.Field("level", level);
    v.Field("cardProgress", cardProgress);
    v.Field("unlockedSkins", unlockedSkins);
  }
};

struct Collection {
  int currentShipId = 1;
  std::shared_ptr<ShipProgress> current = std::make_shared<ShipProgress>();
  std::map<int, ShipProgress> ships;
  int writes = 0;  // counts evaluations of the read-only property
  // Not const, because each evaluation is counted; the test uses the count to show that the
  // property is written once and not run on reading.
  bool HasShips() {
    ++writes;
    return !ships.empty();
  }
  template <class V>
  void Visit(V& v) {
    v.Field("currentShipId", currentShipId);
    v.Field("current", current);
    v.Field("ships", ships);
    v.Property("HasShips", [&] { return HasShips(); });
  }
};

Collection Sample() {
  Collection c;
  c.currentShipId = 3;
  c.current->id = 3;
  c.current->cardProgress = 0.7f;
  // This entry has level 4 while current, with the same id 3, stays at level 1, so mixing up the
  // two would show.
  c.ships[3] = {3, 4, 0.25f, {1, 2}};
  // Keys 3 and 11 are ordered as integers; sorted as text, "11" would come first and the expected
  // output would differ.
  c.ships[11] = {11, 1, 0.f, {}};
  return c;
}

TEST(JsonTextModule, WritesAndReadsRecordsThroughTheServiceInterface) {
  JsonTextModule module;
  IJsonService& json = module;
  Collection original = Sample();
  std::string text = json.ToJson(original);
  // Pins the number format as well: 0.7f is written as 0.7, and a whole float keeps its decimal
  // part as 0.0. Integer map keys become quoted names.
  EXPECT_EQ(text, R"({"currentShipId":3,"current":{"id":3,"level":1,"cardProgress":0.7,"unlockedSkins":[]},)"
                  R"("ships":{"3":{"id":3,"level":4,"cardProgress":0.25,"unlockedSkins":[1,2]},)"
                  R"("11":{"id":11,"level":1,"cardProgress":0.0,"unlockedSkins":[]}},"HasShips":true})");
  EXPECT_EQ(original.writes, 1);

  std::shared_ptr<Collection> back = json.FromJson<Collection>(text);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->currentShipId, 3);
  ASSERT_NE(back->current, nullptr);
  EXPECT_EQ(*back->current, *original.current);
  EXPECT_EQ(back->ships, original.ships);
  EXPECT_EQ(back->writes, 0);  // the property was not read back
}

TEST(JsonTextModule, EmptyTextAndNullGiveNothingWithoutComplaint) {
  engine::Log::SetConsoleEcho(false);
  engine::Log::ClearRecent();
  JsonTextModule json;
  std::string error;
  EXPECT_EQ(json.FromJson<Collection>("", &error), nullptr);
  // Surrounding blanks do not matter: this is still a plain null, giving no record, no error and
  // no log entry.
  EXPECT_EQ(json.FromJson<Collection>(" null ", &error), nullptr);
  EXPECT_TRUE(error.empty());
  EXPECT_TRUE(engine::Log::Recent().empty());

  std::shared_ptr<ShipProgress> missing;
  EXPECT_EQ(json.ToJson(missing), "null");
  auto present = std::make_shared<ShipProgress>(ShipProgress{2, 3, 0.5f, {}});
  // A pointer adds no layer of its own: it is written just like the record it points to.
  EXPECT_EQ(json.ToJson(present), json.ToJson(*present));
}

TEST(JsonTextModule, BadTextGivesNothingAndSaysWhy) {
  engine::Log::SetConsoleEcho(false);
  struct Case {
    const char* text;
    const char* reason;
  };
  // A reason names the path to the bad value, with map keys quoted and array positions counted
  // from zero. The null after 1 in unlockedSkins is therefore reported at index 1.
  const Case cases[] = {
      {"{\"currentShipId\":", "malformed JSON"},
      {"[1,2]", "expected an object, got array"},
      {R"({"ships":{"3":{"level":"four"}}})", R"(ships["3"].level: expected an integer, got string)"},
      {R"({"current":{"unlockedSkins":[1,null]}})",
       "current.unlockedSkins[1]: expected an integer, got null"},
  };
  JsonTextModule json;
  for (const Case& c : cases) {
    // Cleared on each pass, so a message logged for the previous case cannot satisfy the checks
    // for this one.
    engine::Log::ClearRecent();
    std::string error;
    EXPECT_EQ(json.FromJson<Collection>(c.text, &error), nullptr) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_TRUE(engine::Log::RecentContains("JsonTextModule: ")) << c.text;
    EXPECT_TRUE(engine::Log::RecentContains(c.reason)) << c.text;
  }
}

TEST(JsonTextModule, ReadingKeepsDefaultsForMissingMembers) {
  JsonTextModule json;
  // Ship 5 gives only its id and keeps the default level 1, current is absent and keeps its
  // default object, and the unknown member "bogus" is ignored.
  auto back = json.FromJson<Collection>(R"({"ships":{"5":{"id":5}},"bogus":1})");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->currentShipId, 1);
  ASSERT_NE(back->current, nullptr);
  EXPECT_EQ(back->current->level, 1);
  EXPECT_EQ(back->ships.at(5).level, 1);
}

TEST(JsonUtils, CloneSerializableMakesADeepCopy) {
  Collection original = Sample();
  Collection copy = JsonUtils::CloneSerializable(original);
  EXPECT_EQ(copy.currentShipId, original.currentShipId);
  EXPECT_EQ(copy.ships, original.ships);
  ASSERT_NE(copy.current, nullptr);
  EXPECT_NE(copy.current, original.current);  // a new object, not a shared one
  EXPECT_EQ(*copy.current, *original.current);

  // Changes the copy at both nested places, behind the pointer and inside the map; the original
  // must keep level 1 and skins 1 and 2.
  copy.current->level = 99;
  copy.ships[3].unlockedSkins.push_back(7);
  EXPECT_EQ(original.current->level, 1);
  EXPECT_EQ(original.ships[3].unlockedSkins, (std::vector<int>{1, 2}));
}

TEST(JsonUtils, CloneSerializableOfAPointerKeepsNull) {
  EXPECT_EQ(JsonUtils::CloneSerializable(std::shared_ptr<ShipProgress>()), nullptr);
  auto ship = std::make_shared<ShipProgress>(ShipProgress{8, 2, 0.5f, {3}});
  auto copy = JsonUtils::CloneSerializable(ship);
  ASSERT_NE(copy, nullptr);
  // Comparing the pointers compares addresses, so this demands a new object, and the next check
  // demands equal contents.
  EXPECT_NE(copy, ship);
  EXPECT_EQ(*copy, *ship);
}

}  // namespace
}  // namespace Tarsk
