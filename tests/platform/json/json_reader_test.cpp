/*
 * Feeds JSON text to Json::FromJson and checks the resulting record, the error string, or both.
 * The records list their members in a templated Visit that Json::ToJson walks too, so several
 * tests write a record and read it back. A read starts from a newly constructed record and
 * replaces the target when it succeeds, so absent members get defaults and a failed read leaves
 * the target as it was. Records that need special defaults, recursion or a codec stand next to the
 * tests that use them.
 */
#include "platform/json/json_reader.hpp"

#include <gtest/gtest.h>

#include "platform/json/json.hpp"
#include "platform/json/json_test_records.hpp"

namespace engine::json {
namespace {

using json_test::Player;
using json_test::Rarity;
using json_test::Ship;
using json_test::Upgrade;
using namespace std::chrono_literals;

// Uses values that differ from a new Player's, so a member lost on the way shows up in SameData.
// Two calls give equal data, which lets the failure tests compare a target with a second
// FilledPlayer().
Player FilledPlayer() {
  Player p;
  p.gold = 1234;
  p.bigGold = 9007199254740993LL;  // not representable as a double
  p.ratio = 1.0 / 3.0;
  p.sound = false;
  p.name = "Ann \"the\" Bonny\n";
  p.nickname = "";
  p.coins.floatValue = 0.1f;
  p.attack->level = 7;
  p.attack->price = 1e-3f;
  p.bonus = Upgrade{2, 3.25f, -5};
  p.levels = {0, -1, 2147483647};
  p.maybeLevels = std::vector<int>{};
  p.fleet = std::make_shared<std::vector<Ship>>(std::vector<Ship>{{1, Rarity::Rare, true, "Gull"}, {}});
  p.ships[5] = {5, Rarity::Legendary, true, "Leviathan"};
  p.ships[-40] = {-40, Rarity::Common, false, "Dinghy"};
  p.favourite = Rarity::Epic;
  // The 1234567 ns part would be lost in a format coarser than nanoseconds. The sum also needs a
  // system_clock with nanosecond ticks, as it would not convert implicitly to a coarser one.
  p.lastPlayed = std::chrono::sys_days{std::chrono::year{2025} / 1 / 31} + 13h + 1234567ns;
  return p;
}

TEST(JsonReader, RoundTripsEveryKindOfMember) {
  Player original = FilledPlayer();
  std::string text = Json::ToJson(original);
  Player back;
  std::string error;
  ASSERT_TRUE(Json::FromJson(text, back, &error)) << error;
  EXPECT_TRUE(back.SameData(original)) << text << "\n" << Json::ToJson(back);
  // Covers what SameData leaves out: the computed properties, and that writing the record again
  // gives the same bytes.
  EXPECT_EQ(Json::ToJson(back), text);
}

TEST(JsonReader, MembersLeftOutKeepTheConstructorDefaultsAndUnknownOnesAreIgnored) {
  Player back;
  back.gold = 999;  // replaced: reading starts from a new record, not from `back`
  ASSERT_TRUE(Json::FromJson(R"({"sound":false,"unknown":{"deep":[1,2,{"x":null}]},"attack":{"total":8},)"
                             R"("ships":{"3":{"name":"Tern","extra":true}},"version":"2.0"})",
                             back));
  Player defaults;
  EXPECT_EQ(back.gold, defaults.gold);
  EXPECT_FALSE(back.sound);
  EXPECT_EQ(back.name, "Captain");
  ASSERT_TRUE(back.attack);
  EXPECT_EQ(back.attack->total, 8);
  EXPECT_EQ(back.attack->level, 1);      // kept from the default object
  EXPECT_EQ(back.attack->price, 100.f);  // kept from the default object
  ASSERT_EQ(back.ships.count(3), 1u);
  EXPECT_EQ(back.ships[3].name, "Tern");
  EXPECT_EQ(back.ships[3].id, 0);  // map entries start from their own defaults
}

// The values given for the properties would be wrong if used: gold 12 makes IsBossLevel false (12
// % 10 is 2), and "yes" is not even a boolean. They raise no error because reading skips
// properties, and propertyReads shows that the getter is not run either.
TEST(JsonReader, ReadOnlyPropertiesAreNotRead) {
  Player back;
  ASSERT_TRUE(
      Json::FromJson(R"({"gold":12,"IsBossLevel":true,"CheckShowRating":"yes","CountUpgrade":[]})", back));
  EXPECT_EQ(back.gold, 12);
  EXPECT_FALSE(back.IsBossLevel());
  EXPECT_EQ(back.propertyReads, 0);
}

TEST(JsonReader, NullAndEmptyListsReadBackDifferently) {
  struct Case {
    const char* text;
    bool engaged;
    std::size_t size;
  };
  const Case cases[] = {
      {R"({"maybeLevels":null})", false, 0}, {R"({"maybeLevels":[]})", true, 0},
      {R"({"maybeLevels":[4,5]})", true, 2}, {R"({"fleet":null})", false, 0},
      {R"({"fleet":[]})", true, 0},          {R"({"fleet":[{},{"id":3}]})", true, 2},
  };
  for (const Case& c : cases) {
    Player back;
    ASSERT_TRUE(Json::FromJson(c.text, back)) << c.text;
    bool fleet = std::string_view(c.text).find("fleet") != std::string_view::npos;
    if (fleet) {
      EXPECT_EQ(static_cast<bool>(back.fleet), c.engaged) << c.text;
      if (back.fleet) {
        EXPECT_EQ(back.fleet->size(), c.size) << c.text;
      }
    } else {
      EXPECT_EQ(back.maybeLevels.has_value(), c.engaged) << c.text;
      if (back.maybeLevels) {
        EXPECT_EQ(back.maybeLevels->size(), c.size) << c.text;
      }
    }
  }
  // Null clears a member even where the constructor fills it: a new Player has an attack object,
  // and this read removes it.
  Player back;
  ASSERT_TRUE(Json::FromJson(R"({"attack":null,"nickname":null,"bonus":null})", back));
  EXPECT_FALSE(back.attack);
  EXPECT_FALSE(back.nickname);
  EXPECT_FALSE(back.bonus);
}

// The default list is not empty, so appending [9] would show as {1, 2, 3, 9}.
struct WithList {
  std::vector<int> values = {1, 2, 3};
  template <class V>
  void Visit(V& v) {
    v.Field("values", values);
  }
};

TEST(JsonReader, ListsAreReplacedNotAppendedTo) {
  WithList back;
  ASSERT_TRUE(Json::FromJson(R"({"values":[9]})", back));
  EXPECT_EQ(back.values, std::vector<int>{9});
  ASSERT_TRUE(Json::FromJson(R"({})", back));
  EXPECT_EQ(back.values, (std::vector<int>{1, 2, 3}));
}

// New instances point at one common Upgrade, so reading through `item` in place would change it
// for the other holders.
struct SharedDefault {
  static std::shared_ptr<Upgrade> Common() {
    static auto common = std::make_shared<Upgrade>(Upgrade{4, 40.f, 400});
    return common;
  }
  std::shared_ptr<Upgrade> item = Common();
  template <class V>
  void Visit(V& v) {
    v.Field("item", item);
  }
};

// The reader has to give `back` an Upgrade of its own, a copy of {4, 40, 400} with level set to 9.
// Comparing the pointers and the level in Common() catches a read in place.
TEST(JsonReader, ReadingNeverChangesAnObjectSharedWithOthers) {
  SharedDefault back;
  ASSERT_TRUE(Json::FromJson(R"({"item":{"level":9}})", back));
  EXPECT_EQ(back.item->level, 9);
  EXPECT_EQ(back.item->total, 400);  // the rest copied from the default
  EXPECT_EQ(SharedDefault::Common()->level, 4);
  EXPECT_NE(back.item, SharedDefault::Common());
}

// A number counts by its value, not its spelling: 3.0 and -1e3 are whole and go into integers,
// while 1.5 is refused in the table of wrong types below.
TEST(JsonReader, AcceptsNumbersInTheirOtherHonestForms) {
  Player back;
  ASSERT_TRUE(Json::FromJson(R"({"gold":3.0,"ratio":2,"coins":{"floatValue":-7},"bigGold":-1e3})", back));
  EXPECT_EQ(back.gold, 3);
  EXPECT_EQ(back.ratio, 2.0);
  EXPECT_EQ(back.coins.floatValue, -7.f);
  EXPECT_EQ(back.bigGold, -1000);
}

struct Wide {
  std::int64_t low = 0, high = 0;
  std::uint64_t top = 0;
  int small = 0;
  template <class V>
  void Visit(V& v) {
    v.Field("low", low);
    v.Field("high", high);
    v.Field("top", top);
    v.Field("small", small);
  }
};

// A detour through double would break this: 9223372036854775807 would round up to
// 9223372036854775808, which no longer fits.
TEST(JsonReader, IntegerExtremesRoundTrip) {
  Wide wide{std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
            std::numeric_limits<std::uint64_t>::max(), std::numeric_limits<int>::min()};
  Wide back;
  ASSERT_TRUE(Json::FromJson(Json::ToJson(wide), back));
  EXPECT_EQ(back.low, wide.low);
  EXPECT_EQ(back.high, wide.high);
  EXPECT_EQ(back.top, wide.top);
  EXPECT_EQ(back.small, wide.small);
}

// A path joins members with dots, gives list positions from 0 in brackets and map keys in quotes:
// the third element of [1,2,"3"] is levels[2]. Errors in the root value itself carry no path.
TEST(JsonReader, WrongTypesAreReportedWithTheirPathAndLeaveTheTargetAlone) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Two range cases sit one past a limit: -2147483649 is below the smallest int,
  // 9223372036854775808 above the largest signed 64-bit integer. 1e39 fits a double but exceeds
  // the largest float, about 3.4e38.
  const Case cases[] = {
      {R"({"gold":"many"})", "gold: expected an integer, got string"},
      {R"({"gold":true})", "gold: expected an integer, got boolean"},
      {R"({"gold":1.5})", "gold: expected an integer, got number"},
      {R"({"gold":3000000000})", "gold: integer out of range"},
      {R"({"gold":-2147483649})", "gold: integer out of range"},
      {R"({"gold":1e19})", "gold: integer out of range"},
      {R"({"bigGold":9223372036854775808})", "bigGold: integer out of range"},
      {R"({"sound":1})", "sound: expected a boolean, got number"},
      {R"({"name":null})", "name: expected a string, got null"},
      {R"({"nickname":7})", "nickname: expected a string, got number"},
      {R"({"ratio":"half"})", "ratio: expected a number, got string"},
      {R"({"coins":null})", "coins: expected an object, got null"},
      {R"({"coins":[]})", "coins: expected an object, got array"},
      {R"({"coins":{"floatValue":1e39}})", "coins.floatValue: number out of range for a float"},
      {R"({"attack":{"level":true}})", "attack.level: expected an integer, got boolean"},
      {R"({"bonus":{"price":{}}})", "bonus.price: expected a number, got object"},
      {R"({"levels":{}})", "levels: expected an array, got object"},
      {R"({"levels":[1,2,"3"]})", "levels[2]: expected an integer, got string"},
      {R"({"fleet":[{"id":1},{"unlocked":3}]})", "fleet[1].unlocked: expected a boolean, got number"},
      {R"({"ships":[]})", "ships: expected an object, got array"},
      {R"({"ships":{"7":{"name":5}}})", R"(ships["7"].name: expected a string, got number)"},
      {R"({"ships":{"x":{}}})", R"(ships["x"]: key is not an integer in range)"},
      {R"({"ships":{"5x":{}}})", R"(ships["5x"]: key is not an integer in range)"},
      {R"({"ships":{"":{}}})", R"(ships[""]: key is not an integer in range)"},
      {R"({"ships":{"99999999999":{}}})", R"(ships["99999999999"]: key is not an integer in range)"},
      {R"({"favourite":"Epic"})", "favourite: expected an integer, got string"},
      {R"({"lastPlayed":12})", "lastPlayed: expected an ISO 8601 date-time, got number"},
      {R"({"lastPlayed":"yesterday"})",
       R"(lastPlayed: expected an ISO 8601 date-time in range, got "yesterday")"},
      {R"([])", "expected an object, got array"},
      {R"(42)", "expected an object, got number"},
      {R"(null)", "expected an object, got null"},
  };
  for (const Case& c : cases) {
    // Filled anew for each case, so a partly applied read would show, such as fleet[0] being
    // stored before fleet[1] fails.
    Player target = FilledPlayer();
    std::string error;
    EXPECT_FALSE(Json::FromJson(c.text, target, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    EXPECT_TRUE(target.SameData(FilledPlayer())) << c.text;
  }
}

// `gold` comes before `sound` both in the text and in Visit, so this does not fix which of the two
// orders decides.
TEST(JsonReader, TheFirstErrorWins) {
  Player target;
  std::string error;
  EXPECT_FALSE(Json::FromJson(R"({"gold":"a","sound":"b"})", target, &error));
  EXPECT_EQ(error, "gold: expected an integer, got string");
}

// 1e400 belongs here because it exceeds even a double, unlike 1e39 above, which is a valid number
// too large for its member. A lone surrogate escape and a raw 0xFF byte count as malformed as
// well.
TEST(JsonReader, MalformedTextIsReportedNotThrown) {
  const char* texts[] = {
      "",
      "   ",
      "{",
      "}",
      R"({"gold":})",
      R"({"gold":1,})",
      "not json",
      R"({"gold":1} trailing)",
      R"({"name":"\ud800"})",
      R"({"gold":1e400})",
      "{\"name\":\"\xFF\"}",
      R"({'gold':1})",
      "[1,2",
  };
  for (const char* text : texts) {
    Player target = FilledPlayer();
    std::string error;
    EXPECT_FALSE(Json::FromJson(text, target, &error)) << text;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(error.rfind("malformed JSON: ", 0), 0u) << error;
    EXPECT_TRUE(target.SameData(FilledPlayer()));
  }
  Player target;
  EXPECT_FALSE(Json::FromJson("{", target));  // the message is optional
}

struct Chain {
  std::shared_ptr<Chain> next;
  template <class V>
  void Visit(V& v) {
    v.Field("next", next);
  }
};

TEST(JsonReader, RefusesHostileNestingInsteadOfOverflowingTheStack) {
  // The braces balance, which leaves depth as the only ground for refusal.
  std::string text;
  for (int i = 0; i < 5000; ++i) text += R"({"next":)";
  text += "null";
  for (int i = 0; i < 5000; ++i) text += "}";
  Chain back;
  std::string error;
  EXPECT_FALSE(Json::FromJson(text, back, &error));
  EXPECT_NE(error.find("nested too deeply"), std::string::npos);

  std::string shallow = R"({"next":{"next":{"next":null}}})";
  ASSERT_TRUE(Json::FromJson(shallow, back));
  ASSERT_TRUE(back.next && back.next->next);
  EXPECT_FALSE(back.next->next->next);
}

TEST(JsonReader, ReadsPlainValuesAtTheTop) {
  std::map<int, std::vector<bool>> map;
  ASSERT_TRUE(Json::FromJson(R"({"-1":[true,false],"10":[]})", map));
  EXPECT_EQ(map, (std::map<int, std::vector<bool>>{{-1, {true, false}}, {10, {}}}));
  // The empty string is a valid key here, though it is refused where keys are integers.
  std::map<std::string, Rarity> names;
  ASSERT_TRUE(Json::FromJson(R"({"a":3,"":0})", names));
  EXPECT_EQ(names, (std::map<std::string, Rarity>{{"a", Rarity::Legendary}, {"", Rarity::Common}}));
  std::vector<std::optional<std::string>> strings;
  ASSERT_TRUE(Json::FromJson(R"(["x",null,""])", strings));
  EXPECT_EQ(strings, (std::vector<std::optional<std::string>>{"x", std::nullopt, ""}));
}

// A type the layer does not know, carried as a record of its own.
struct Colour {
  unsigned char r = 0, g = 0, b = 0;
  bool operator==(const Colour&) const = default;
};
// The channels are int so that 300 reaches Decode as 300 and can be refused there; an unsigned
// char could not hold it.
struct ColourProxy {
  int r = 0, g = 0, b = 0;
  template <class V>
  void Visit(V& v) {
    v.Field("r", r);
    v.Field("g", g);
    v.Field("b", b);
  }
};

}  // namespace

// Stands outside the unnamed namespace because a specialization must be in a namespace that
// encloses the primary template. It must also come before a use that would instantiate
// JsonCodec<Colour>.
template <>
struct JsonCodec<Colour> {
  static ColourProxy Encode(const Colour& c) { return {c.r, c.g, c.b}; }
  // Returning false becomes the "value not accepted" error. `out` is written only after all three
  // channels pass.
  static bool Decode(const ColourProxy& p, Colour& out) {
    for (int channel : {p.r, p.g, p.b}) {
      if (channel < 0 || channel > 255) return false;
    }
    out = {static_cast<unsigned char>(p.r), static_cast<unsigned char>(p.g), static_cast<unsigned char>(p.b)};
    return true;
  }
};

namespace {

struct Painted {
  Colour hull{10, 20, 30};
  std::vector<Colour> flags;
  template <class V>
  void Visit(V& v) {
    v.Field("hull", hull);
    v.Field("flags", flags);
  }
};

TEST(JsonReader, CodecsCarryTypesTheLayerDoesNotKnow) {
  Painted painted{{1, 2, 3}, {{255, 0, 0}}};
  std::string text = Json::ToJson(painted);
  EXPECT_EQ(text, R"({"hull":{"r":1,"g":2,"b":3},"flags":[{"r":255,"g":0,"b":0}]})");

  Painted back;
  ASSERT_TRUE(Json::FromJson(text, back));
  EXPECT_EQ(back.hull, painted.hull);
  EXPECT_EQ(back.flags, painted.flags);

  // Works because the default goes through Encode first: {10, 20, 30} becomes a proxy, the text
  // sets g to 99, and Decode turns the result back into a Colour.
  ASSERT_TRUE(Json::FromJson(R"({"hull":{"g":99}})", back));
  EXPECT_EQ(back.hull, (Colour{10, 99, 30}));  // the other channels keep the default

  std::string error;
  // The path stops at flags[0], not flags[0].r: 300 is a valid int for the proxy, and Decode then
  // refuses the value as a whole.
  EXPECT_FALSE(Json::FromJson(R"({"flags":[{"r":300}]})", back, &error));
  EXPECT_EQ(error, "flags[0]: value not accepted");
}

}  // namespace
}  // namespace engine::json
