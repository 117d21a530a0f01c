/*
 * Checks the lookups and random draws of the config assets: ship templates, rarity sprites, ship
 * stats, arena names and flags, audio clips and colour gradients. Each test builds its asset in
 * code by filling the public lists, then queries it. The draws come from one shared generator, so
 * tests that check a spread of draws seed it first to give the same sequence on each run. Empty
 * lists are tried as well, and they give a fallback value such as an empty name or white. The
 * audio play test also needs a live engine, because the played source is looked up in its scene.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "data/config/arena_config.hpp"
#include "data/config/audio_config.hpp"
#include "data/config/game_resources.hpp"
#include "data/config/gradient.hpp"
#include "data/config/ship_collectibles_entity.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"

namespace Tarsk {
namespace {

// Twenty entries cover the highest index in the expected table, 19 for ship id 15. Each name
// carries its index, so a wrong mapping shows in the name that comes back.
GameResources TwentyTemplates() {
  GameResources resources;
  for (int i = 0; i < 20; ++i) resources.listShipTemplate.push_back("ship_" + std::to_string(i));
  return resources;
}

TEST(GameResources, ShipIdsMapToTemplatesByTheFixedTable) {
  GameResources resources = TwentyTemplates();
  const std::map<int, int> expected = {{1, 1},   {2, 2},  {3, 3},   {4, 4},   {5, 2},   {6, 3},
                                       {7, 5},   {8, 17}, {9, 3},   {10, 6},  {11, 18}, {12, 8},
                                       {13, 13}, {14, 7}, {15, 19}, {16, 10}, {17, 14}};
  // Taken by reference so that the address check below can tell a map kept in the object from one
  // rebuilt on each call.
  const auto& table = resources.DictionaryShipTemplateById();
  EXPECT_EQ(table, expected);
  EXPECT_EQ(&resources.DictionaryShipTemplateById(), &table) << "built once";
  for (const auto& [id, index] : expected) {
    EXPECT_EQ(resources.GetShipTemplateName(id), "ship_" + std::to_string(index)) << id;
  }
  // The table covers ids 1 to 17, so 0 and 18 are the nearest ids on either side of it.
  for (int outside : {0, 18, -1, 100})
    EXPECT_EQ(resources.GetShipTemplateName(outside), std::nullopt) << outside;
}

TEST(GameResources, ATemplateListTooShortForTheTableGivesNoTemplate) {
  GameResources resources;
  resources.listShipTemplate = {"a", "b", "c"};
  // Id 2 maps to index 2, the last of the three entries. Id 8 maps to 17, past the end of the
  // list, and must give no name instead of reading out of range.
  EXPECT_EQ(resources.GetShipTemplateName(2), "c");
  EXPECT_EQ(resources.GetShipTemplateName(8), std::nullopt);  // index 17
}

TEST(GameResources, GetSpriteByRarityWrapsAroundTheList) {
  GameResources resources;
  for (const char* name : {"common", "rare", "epic"}) {
    ShipInfoSprite sprite;
    sprite.cardBack = name;
    resources.listShipCardInfoByRarity.push_back(sprite);
  }
  struct Case {
    int rarity;
    const char* back;
  };
  // With three sprites, rarity 3 wraps to 0 and 4 to 1. Rarity -1 must give the last entry, which
  // the plain C++ remainder would not do: -1 % 3 is -1, an index before the list.
  const Case cases[] = {{0, "common"}, {1, "rare"}, {2, "epic"}, {3, "common"}, {4, "rare"}, {-1, "epic"}};
  for (const Case& c : cases) {
    EXPECT_EQ(resources.GetSpriteByRarity(static_cast<ShipRarity>(c.rarity)).cardBack, c.back) << c.rarity;
  }
  EXPECT_EQ(GameResources{}.GetSpriteByRarity(ShipRarity::Epic), ShipInfoSprite{}) << "no list, no crash";
}

TEST(ShipCollectiblesEntity, StatsGrowByPercentWhenItIsPositiveElseLinearly) {
  ShipCollectiblesEntity::Param ship;
  ship.baseAtk = 100.0f;
  ship.baseHp = 200.0f;
  ship.increaseAtk = 2.5f;
  ship.increaseHp = 15.0f;
  struct Case {
    float percent;
    int level;
    std::int64_t atk;
    std::int64_t hp;
  };
  // Level 1 is the base value, so a level adds level - 1 steps. In the linear cases level 3 gives
  // 100 + 2 * 2.5 = 105 attack and 200 + 2 * 15 = 230 hit points.
  const Case cases[] = {
      {10.0f, 1, 100, 200}, {10.0f, 3, 121, 242},  // compound: 100 * 1.1^2, 200 * 1.1^2
      {0.0f, 1, 100, 200},  {0.0f, 2, 102, 215},   // linear: 102.5 rounds to the even 102
      {0.0f, 3, 105, 230},  {-5.0f, 3, 105, 230},  // not positive: linear
  };
  for (const Case& c : cases) {
    ship.percentPerLevel = c.percent;
    EXPECT_EQ(ship.GetAtkValueAtLevel(c.level), c.atk) << c.percent << " level " << c.level;
    EXPECT_EQ(ship.GetHpValueAtLevel(c.level), c.hp) << c.percent << " level " << c.level;
  }
}

TEST(ArenaConfig, NamesAreTheNonEmptyLinesOfTheNameText) {
  ArenaConfig arena;
  // Jack's line ends in a carriage return and a line feed; both must go, or the name would keep an
  // invisible character. The space inside Mary Read stays, as only line ends split names.
  arena.SetNameText("Anne\n\nJack\r\nMary Read\n\n");
  EXPECT_EQ(arena.Names(), (std::vector<std::string>{"Anne", "Jack", "Mary Read"}));
  arena.SetNameText("");
  EXPECT_TRUE(arena.Names().empty());
  EXPECT_EQ(arena.GetRandomName(), "") << "no names: logged, empty";
  arena.SetNameText("Solo");
  EXPECT_EQ(arena.GetRandomName(), "Solo");
}

TEST(ArenaConfig, RandomNamesAndCountriesComeFromTheirLists) {
  engine::Random::InitState(99);
  ArenaConfig arena;
  arena.SetNameText("A\nB\nC\n");
  arena.listCountry = {{"flag_us", "US"}, {"flag_fr", "FR"}};
  std::set<std::string> names;
  std::set<std::string> codes;
  // Two hundred draws are ample to meet three names and two codes, and comparing whole sets also
  // shows that nothing outside the lists is drawn.
  for (int i = 0; i < 200; ++i) {
    names.insert(arena.GetRandomName());
    codes.insert(arena.GetCountryCode());
  }
  EXPECT_EQ(names, (std::set<std::string>{"A", "B", "C"}));
  EXPECT_EQ(codes, (std::set<std::string>{"US", "FR"}));
  EXPECT_EQ(ArenaConfig{}.GetCountryCode(), "");
}

TEST(ArenaConfig, GetFlagTakesTheFirstCountryWithThatExactCode) {
  ArenaConfig arena;
  arena.listCountry = {{"flag_us", "US"}, {"flag_gb", "GB"}, {"flag_us_old", "US"}};
  EXPECT_EQ(arena.GetFlag("US"), "flag_us");
  EXPECT_EQ(arena.GetFlag("GB"), "flag_gb");
  EXPECT_EQ(arena.GetFlag("us"), "") << "codes compare exactly";
  EXPECT_EQ(arena.GetFlag(""), "");
}

TEST(ArenaShipPowerConfig, TrueScaleStaysInItsRange) {
  engine::Random::InitState(5);
  const ArenaShipPowerConfig slot{ArenaShipPower::Strong, 1.2f, 1.4f};
  // Both trackers start outside the range on the far side, so the first draw replaces them. The
  // checks after the loop then show that the draws reach near both ends and are not stuck at one
  // value.
  float low = 10.0f;
  float high = 0.0f;
  for (int i = 0; i < 500; ++i) {
    const float scale = slot.TrueScale();
    ASSERT_GE(scale, 1.2f);
    ASSERT_LE(scale, 1.4f);
    low = std::min(low, scale);
    high = std::max(high, scale);
  }
  EXPECT_LT(low, 1.25f);
  EXPECT_GT(high, 1.35f);
  // With equal ends the scale must be exactly that value, with no rounding error from the
  // interpolation. The arena tests can rely on this to fix their numbers.
  EXPECT_EQ((ArenaShipPowerConfig{ArenaShipPower::Weak, 0.8f, 0.8f}.TrueScale()), 0.8f);
}

TEST(AudioConfig, ClipsPitchAndVolumeAreDrawnFromTheConfig) {
  engine::Random::InitState(3);
  AudioConfig audio;
  EXPECT_EQ(audio.GetAudio(), std::nullopt) << "no clips";
  EXPECT_EQ(audio.GetPitch(), 1.0f) << "a new asset plays at (1, 1)";
  EXPECT_EQ(audio.GetVolumn(), 1.0f);
  audio.listAudio = {"a", "b"};
  audio.pitchRange = {0.8f, 1.2f};
  audio.volumnRange = {0.5f, 0.6f};
  std::set<std::string> clips;
  for (int i = 0; i < 100; ++i) {
    // The list holds two clips here, so the optional has a value and may be dereferenced without a
    // check.
    clips.insert(*audio.GetAudio());
    const float pitch = audio.GetPitch();
    EXPECT_GE(pitch, 0.8f);
    EXPECT_LE(pitch, 1.2f);
    const float volume = audio.GetVolumn();
    EXPECT_GE(volume, 0.5f);
    EXPECT_LE(volume, 0.6f);
  }
  EXPECT_EQ(clips, (std::set<std::string>{"a", "b"}));
}

TEST(AudioConfig, PlayTestPlaysOnOneTestSourceMadeOnFirstUse) {
  // PlayTest takes no scene argument, so the engine is created before the first call and stays
  // alive until the last check.
  engine::Engine engine;
  AudioConfig silent;
  silent.PlayTest();
  EXPECT_EQ(engine.scene().Find("TestAudioSource"), nullptr) << "nothing to play, nothing made";

  AudioConfig audio;
  audio.listAudio = {"cannon"};
  // Equal ends leave the draw no freedom, so the pitch on the source can be compared exactly.
  audio.pitchRange = {0.9f, 0.9f};
  audio.volumnRange = {0.5f, 0.5f};
  audio.PlayTest();
  audio.PlayTest();
  engine::GameObject* holder = engine.scene().Find("TestAudioSource");
  ASSERT_NE(holder, nullptr);
  const auto* source = holder->GetComponent<engine::AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->playCount(), 2) << "both plays on the same source";
  EXPECT_EQ(source->lastClip(), "cannon");
  EXPECT_EQ(source->pitch, 0.9f);
  // The holder is marked to survive a scene load, so later plays can go on using the same source.
  EXPECT_TRUE(engine.scene().IsKeptOnLoad(holder));
}

TEST(Gradient, EvaluateBlendsBetweenTheKeysAroundATime) {
  Gradient gradient;
  EXPECT_EQ(gradient.Evaluate(0.5f), glm::vec4(1.0f)) << "no keys: white";
  gradient.colorKeys = {{{0, 0, 0, 1}, 0.2f}, {{1, 0.5f, 0, 1}, 0.6f}, {{1, 1, 1, 1}, 1.0f}};
  struct Case {
    float time;
    glm::vec4 color;
  };
  // Time 0.4 lies halfway between the keys at 0.2 and 0.6, so black and (1, 0.5, 0) blend to (0.5,
  // 0.25, 0). Times before the first key or after the last one take that key's colour.
  const Case cases[] = {
      {0.0f, {0, 0, 0, 1}},        {0.2f, {0, 0, 0, 1}}, {0.4f, {0.5f, 0.25f, 0, 1}}, {0.6f, {1, 0.5f, 0, 1}},
      {0.8f, {1, 0.75f, 0.5f, 1}}, {1.0f, {1, 1, 1, 1}}, {7.0f, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    const glm::vec4 got = gradient.Evaluate(c.time);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.color[i], 1e-6f) << c.time << " component " << i;
  }
  // Two keys at one time leave a span of zero, which a blend must not divide by. At exactly 0.5
  // the first key wins, and just after it the last.
  Gradient sameTime;
  sameTime.colorKeys = {{{0, 0, 0, 1}, 0.5f}, {{1, 1, 1, 1}, 0.5f}};
  EXPECT_EQ(sameTime.Evaluate(0.5f), glm::vec4(0, 0, 0, 1));
  EXPECT_EQ(sameTime.Evaluate(0.51f), glm::vec4(1, 1, 1, 1));
}

}  // namespace
}  // namespace Tarsk
