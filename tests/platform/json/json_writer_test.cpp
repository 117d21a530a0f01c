/*
 * Checks the text that Json::ToJson and JsonWriter produce. Where the exact bytes matter the tests
 * compare strings; elsewhere they parse the output with nlohmann::json, an independent reader, and
 * look at the document. Player, Upgrade and the other records supply their members through Visit.
 * The cycle test also reads the shared log, so it clears the recent lines first.
 */
#include "platform/json/json_writer.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/json/json.hpp"
#include "platform/json/json_test_records.hpp"
#include "platform/log/log.hpp"

namespace engine::json {
namespace {

using json_test::Economy;
using json_test::Player;
using json_test::Rarity;
using json_test::Ship;
using json_test::Upgrade;

// CountUpgrade is computed from level, 3 - 1 = 2. The total of 9000000000 needs more than 32 bits.
TEST(JsonWriter, WritesOneCompactObjectInDeclarationOrderWithPropertiesLast) {
  Upgrade upgrade;
  upgrade.level = 3;
  upgrade.price = 250.5f;
  upgrade.total = 9000000000LL;
  EXPECT_EQ(Json::ToJson(upgrade), R"({"level":3,"price":250.5,"total":9000000000,"CountUpgrade":2})");
}

TEST(JsonWriter, WritesEveryKindOfMember) {
  Player player;
  // 35 makes both properties true: it is at least 30, and 35 % 10 is 5.
  player.gold = 35;
  player.nickname = "Salty";
  player.coins.floatValue = 1.f;
  player.levels = {1, 2};
  player.fleet = std::make_shared<std::vector<Ship>>(std::vector<Ship>{{7, Rarity::Epic, true, "Hawk"}});
  // Inserted before -3 but written after it, as std::map orders its int keys by value.
  player.ships[12] = {12, Rarity::Legendary, false, "Kraken"};
  player.ships[-3] = {-3, Rarity::Common, true, ""};
  // 1500 ms past the epoch gives second 1 and a fraction padded to nine digits.
  player.lastPlayed = std::chrono::system_clock::time_point{} + std::chrono::milliseconds(1500);

  EXPECT_EQ(Json::ToJson(player),
            R"({"gold":35,"bigGold":0,"ratio":0.5,"sound":true,"name":"Captain","nickname":"Salty",)"
            R"("coins":{"floatValue":1.0},"attack":{"level":1,"price":100.0,"total":0,"CountUpgrade":0},)"
            R"("bonus":null,"levels":[1,2],"maybeLevels":null,)"
            R"("fleet":[{"id":7,"rarity":2,"unlocked":true,"name":"Hawk"}],)"
            R"("ships":{"-3":{"id":-3,"rarity":0,"unlocked":true,"name":""},)"
            R"("12":{"id":12,"rarity":3,"unlocked":false,"name":"Kraken"}},)"
            R"("favourite":1,"lastPlayed":"1970-01-01T00:00:01.500000000Z",)"
            R"("CheckShowRating":true,"IsBossLevel":true})");
}

// `levels` and `ships` stay as constructed, so empty containers held by value are covered too.
TEST(JsonWriter, NullReferencesAndEmptyListsStayDistinct) {
  Player player;
  player.attack = nullptr;
  player.maybeLevels = std::vector<int>{};
  player.fleet = std::make_shared<std::vector<Ship>>();
  auto document = nlohmann::json::parse(Json::ToJson(player));
  EXPECT_TRUE(document["attack"].is_null());
  EXPECT_TRUE(document["nickname"].is_null());
  EXPECT_TRUE(document["bonus"].is_null());
  EXPECT_EQ(document["maybeLevels"], nlohmann::json::array());
  EXPECT_EQ(document["fleet"], nlohmann::json::array());
  EXPECT_EQ(document["levels"], nlohmann::json::array());
  EXPECT_EQ(document["ships"], nlohmann::json::object());
}

// The counter shows one getter run per write. Gold 10 is below 30 and gives false; 45 gives true
// for both properties, so no earlier result is reused.
TEST(JsonWriter, EvaluatesPropertiesOnceAtTheMomentOfWriting) {
  Player player;
  player.gold = 10;
  std::string first = Json::ToJson(player);
  EXPECT_EQ(player.propertyReads, 1);
  player.gold = 45;
  std::string second = Json::ToJson(player);
  EXPECT_EQ(player.propertyReads, 2);
  EXPECT_EQ(nlohmann::json::parse(first)["CheckShowRating"], false);
  EXPECT_EQ(nlohmann::json::parse(second)["CheckShowRating"], true);
  EXPECT_EQ(nlohmann::json::parse(second)["IsBossLevel"], true);
}

TEST(JsonWriter, EscapesStringsSoTheyParseBack) {
  struct Case {
    std::string text;
    std::string expected;  // written form
  };
  const Case cases[] = {
      {"plain", R"("plain")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"back\\slash", R"("back\\slash")"},
      {"line\nbreak\ttab\r", R"("line\nbreak\ttab\r")"},
      {std::string("nul\0bell\a", 9), R"("nul\u0000bell\u0007")"},
      {"\x1f", R"("\u001f")"},
      {"caf\xC3\xA9 \xE2\x9A\x93 \xF0\x9F\x9A\xA2", "\"caf\xC3\xA9 \xE2\x9A\x93 \xF0\x9F\x9A\xA2\""},
      {"slash / stays", R"("slash / stays")"},
  };
  for (const Case& c : cases) {
    std::string out;
    JsonWriter(out).String(c.text);
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(nlohmann::json::parse(out).get<std::string>(), c.text);
  }
}

TEST(JsonWriter, ReplacesBytesThatAreNotUtf8) {
  const std::string broken[] = {
      "\xFF",              // never a UTF-8 byte
      "a\xC3",             // truncated two-byte sequence
      "\xC0\xAF",          // overlong '/'
      "\xED\xA0\x80",      // surrogate half
      "\xF4\x90\x80\x80",  // above U+10FFFF
      "\xE2\x9A",          // truncated three-byte sequence
  };
  for (const std::string& text : broken) {
    std::string out;
    JsonWriter(out).String(text);
    // Parsing throws on invalid UTF-8, so getting past this line already shows that the output is
    // valid. The search then looks for U+FFFD, whose bytes are EF BF BD.
    std::string back = nlohmann::json::parse(out).get<std::string>();
    EXPECT_NE(back.find("\xEF\xBF\xBD"), std::string::npos) << out;
    EXPECT_EQ(back.find('\xFF'), std::string::npos);
  }
}

// Map keys become strings whatever their type: Epic turns into "2", and a quote inside a key is
// escaped.
TEST(JsonWriter, WritesPlainValuesAtTheTop) {
  EXPECT_EQ(Json::ToJson(std::vector<int>{1, -2, 3}), "[1,-2,3]");
  EXPECT_EQ(Json::ToJson(std::vector<bool>{true, false}), "[true,false]");
  EXPECT_EQ(Json::ToJson(std::vector<std::vector<int>>{{}, {1}}), "[[],[1]]");
  EXPECT_EQ(Json::ToJson(std::map<std::string, int>{{"b", 2}, {"a\"", 1}}), R"({"a\"":1,"b":2})");
  EXPECT_EQ(Json::ToJson(std::map<Rarity, bool>{{Rarity::Epic, true}}), R"({"2":true})");
  EXPECT_EQ(Json::ToJson(std::optional<int>{}), "null");
  EXPECT_EQ(Json::ToJson(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(Json::ToJson(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
}

struct Node {
  int value = 0;
  std::shared_ptr<Node> next;
  template <class V>
  void Visit(V& v) {
    v.Field("value", value);
    v.Field("next", next);
  }
};

// The node points at itself, so only the depth limit can end the writing.
TEST(JsonWriter, CutsAReferenceCycleInsteadOfOverflowingTheStack) {
  Log::SetConsoleEcho(false);
  Log::ClearRecent();
  auto node = std::make_shared<Node>();
  node->next = node;
  std::string text = Json::ToJson(*node);
  node->next.reset();  // break the cycle so the test does not leak

  EXPECT_TRUE(Log::RecentContains("reference cycle"));
  auto document = nlohmann::json::parse(text);  // still one well-formed document
  int depth = 0;
  // Steps into `next` until something other than an object turns up, counting one per level. The
  // const operator[] requires the key to exist, and Node's Visit writes it in every node.
  for (const nlohmann::json* at = &document; at->is_object(); at = &(*at)["next"]) ++depth;
  EXPECT_EQ(depth, kMaxDepth);
}

}  // namespace
}  // namespace engine::json
