/*
 * Runs the configuration loader over the shipped folder, which must load, and over damaged copies
 * of it, which must be refused with an error naming the file, the field and the problem. Table
 * rows pair an edit, built from a JSON pointer or a lambda, with the fault it should cause; a
 * shared runner applies the row to a new temporary copy and hands that copy to the checker. Rows
 * count on the rest of the shipped content being valid, so changing an asset can shift an index or
 * a count expected here. The last tests cover the error text and the shape checker directly,
 * without a folder.
 */
#include "data/config/config_loader.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "config_test_support.hpp"
#include "data/config/config_shape_checker.hpp"
#include "data/game.hpp"
#include "framework/pool.hpp"

namespace Tarsk {
namespace {

using nlohmann::json;
using Edit = std::function<void(json&)>;

// Returns an edit that writes value at a JSON pointer such as "/listParams/3/giftCard". Non-const
// indexing creates a missing object member, which the unknown-member and note tests use to add
// names. The lambda holds copies of both arguments, because table rows keep it long after this
// call has returned.
Edit Set(const std::string& pointer, json value) {
  return [pointer, value](json& document) { document[json::json_pointer(pointer)] = value; };
}
// Returns an edit that removes the element or member a JSON pointer names. A pointer cannot delete
// its own target, so the edit goes to the parent and removes the last token there.
Edit Erase(const std::string& pointer) {
  return [pointer](json& document) {
    const json::json_pointer at(pointer);
    json& parent = document[at.parent_pointer()];
    // The last token is always text, and only the parent's kind tells whether it is an index or a
    // key. For "/listPowerConfig/2" the parent is an array, so "2" becomes the number 2.
    if (parent.is_array()) {
      // Later entries move down by one, so an erase in the middle leaves a shorter list without a
      // hole rather than a null entry.
      parent.erase(std::stoul(at.back()));
    } else {
      // Erasing a key that is absent does nothing, so a mistyped pointer leaves the document
      // intact and shows up as "loaded although broken".
      parent.erase(at.back());
    }
  };
}

// The fault the loader reports for `folder`, compared with the expected file, field and part of the problem.
void ExpectError(const config_test::TempConfigFolder& folder, const std::string& name,
                 const std::string& file, const std::string& field, const std::string& problem) {
  // Loads the whole folder rather than the one edited file, so the check also proves that no other
  // asset is blamed for the fault.
  auto result = ConfigLoader::LoadAll(folder.path());
  // The error may only be read from a failed result, so this has to stop the function. It returns
  // from this helper alone: a caller looping over rows goes on to the next one.
  ASSERT_FALSE(result.ok()) << name << ": loaded although broken";
  EXPECT_EQ(ConfigLoader::ExitCode(result), ConfigLoader::kExitInvalidConfig);
  const ConfigError& error = result.error();
  // Label turns the bare file name into the form the loader reports for this folder, so the
  // comparison is exact, while the problem below only has to contain the expected words.
  EXPECT_EQ(error.file, folder.Label(file)) << name << ": " << error.Text();
  EXPECT_EQ(error.field, field) << name << ": " << error.Text();
  EXPECT_NE(error.problem.find(problem), std::string::npos) << name << ": " << error.Text();
  const std::string text = error.Text();
  EXPECT_NE(text.find(file), std::string::npos) << name;
  // An empty field means the fault concerns the file as a whole, as with a missing file or a
  // top-level value of the wrong kind, so there is no field name to look for.
  if (!field.empty()) {
    EXPECT_NE(text.find(field), std::string::npos) << name;
  }
}

// A table row: which file to change, how, and the fault expected (file, field, part of the problem).
struct BadCase {
  // Only used in failure messages, to tell which row of a long table went wrong.
  const char* name;
  const char* file;
  Edit edit;
  const char* errorFile;
  // Written as the loader writes it, not as a JSON pointer: "/listParams/3/giftCard" is reported
  // as "listParams[3].giftCard", with the same zero-based index. A bad number in a colour, vector
  // or minimum-maximum pair is reported on the whole value, so "/shipSink/volumnRange/1" becomes
  // "shipSink.volumnRange". Empty when the fault belongs to the whole file.
  const char* field;
  // A substring of the message, so a row may leave out the part that shows the offending value.
  const char* problem;
};

// Each row breaks its own fresh copy of the shipped folder.
void RunCases(const std::vector<BadCase>& cases) {
  for (const BadCase& c : cases) {
    // Created inside the loop so that the edit of one row cannot reach the next; otherwise the
    // first fault would stay in the folder and could hide the later ones.
    config_test::TempConfigFolder copy;
    copy.Edit(c.file, c.edit);
    ExpectError(copy, c.name, c.errorFile, c.field, c.problem);
  }
}

// Fixture for the tests that work on files. GoogleTest builds a new fixture object for every test,
// so edits to its folder last for one test only.
class ConfigLoaderTest : public config_test::PoolTest {
 protected:
  // Short form for tests that break the fixture's own folder. It hides the free function of the
  // same name inside test bodies, which is why the call below needs the qualified name to reach
  // the five-argument version.
  void ExpectError(const std::string& name, const std::string& file, const std::string& field,
                   const std::string& problem) {
    ::Tarsk::ExpectError(folder, name, file, field, problem);
  }

  // For tests that need a single damaged folder. Tests that go through several faults make a copy
  // per case instead, because edits here would pile up.
  config_test::TempConfigFolder folder;
};

// Checks the real assets, not a copy. The lower bounds leave room for added content, while exact
// counts mark what other code here depends on, such as one artwork entry for each of the five
// rarities.
TEST_F(ConfigLoaderTest, TheShippedAssetsLoadAndValidate) {
  auto result = ConfigLoader::LoadAll(config_test::ShippedConfigFolder());
  ASSERT_TRUE(result.ok()) << result.error().Text();
  EXPECT_EQ(ConfigLoader::ExitCode(result), 0);
  const ConfigBundle& bundle = result.value();
  GameConfig& config = *bundle.gameConfig;
  EXPECT_GE(config.gameResources.listShipTemplate.size(), 20u);
  EXPECT_EQ(config.gameResources.listShipCardInfoByRarity.size(), 5u);
  EXPECT_GE(config.arenaConfig.Names().size(), 90u);
  EXPECT_GE(config.arenaConfig.listCountry.size(), 20u);
  EXPECT_GE(config.arenaConfig.listPowerConfig.size(), 3u);
  EXPECT_FALSE(config.gradientBackgrounds.empty());
  // Exactly one test is assumed further down as well: the duplicate-key case appends a copy of
  // entry 0 and expects the fault at index 1.
  EXPECT_EQ(bundle.servicesConfig->abTestConfigs.size(), 1u);
  EXPECT_FALSE(bundle.audioConfig->projectile.listAudio.empty());
  // Every catalogue slot holds a full catalogue in all five rarities, each ship with a template.
  for (int version : {2, 3, 4, 6, 7, 8, 9, 10, 12, 13, 14}) {
    // The catalogue is looked up by version number, and the failure messages carry that number
    // because the loop covers many near-identical files.
    const auto& ships = config.shipCollectiblesEntity(version).listParams;
    EXPECT_GE(ships.size(), 17u) << version;
    std::set<ShipRarity> rarities;
    for (const auto& ship : ships) {
      rarities.insert(ship.rarity);
      EXPECT_TRUE(config.gameResources.GetShipTemplateName(ship.id).has_value()) << version << " " << ship.id;
    }
    // The set keeps one entry per distinct rarity, so a size of 5 means that none is absent,
    // however many ships share one.
    EXPECT_EQ(rarities.size(), 5u) << version;
  }
}

// Content sanity: the first levels of every design table are an easy win, bosses are not trivial.
TEST_F(ConfigLoaderTest, TheShippedDesignTablesOpenGently) {
  auto result = ConfigLoader::LoadGameConfig(config_test::ShippedConfigFolder());
  ASSERT_TRUE(result.ok()) << result.error().Text();
  const GameConfig& config = *result.value();
  for (const DesignConfig* design : {&config.design, &config.design1, &config.design2, &config.design3}) {
    // Copies, because SetLevel changes the item and the loaded configuration is const here. Price
    // and value are read only after the level has been set.
    UpgradeItem attack = design->allyAttack, hp = design->allyHitPoint;
    UpgradeItem enemyAttack = design->enemyAttack, enemyHp = design->enemyHitPoint, gold = design->goldWin;
    attack.SetLevel();
    hp.SetLevel();
    enemyAttack.SetLevel(1);
    enemyHp.SetLevel(1);
    gold.SetLevel(1);
    // Level 1 falls to at most three full-strength shots, and the ally takes at least eight enemy hits.
    EXPECT_LE(enemyHp.IntValue(), 3 * attack.IntValue());
    // The factor sits on the enemy side: with an enemy attack of 10 the ally needs at least 80 hit
    // points.
    EXPECT_GE(hp.IntValue(), 8 * enemyAttack.IntValue());
    // The first level's gold pays for one upgrade, but not for four.
    EXPECT_GE(gold.IntValue(), std::min(attack.price, hp.price));
    // Measured against the cheaper of the two upgrades. If that one costs 100, the first win must
    // bring from 100 to 399 gold.
    EXPECT_LT(gold.IntValue(), 4 * std::min(attack.price, hp.price));
  }
  // With its comeback at half its hit points, a boss outlasts one and a half ordinary enemies.
  EXPECT_GE(config.bossDataHaveRevive.power.hpScale * 1.5f, 1.5f);
  // This boss gets no comeback, so its single set of hit points has to carry the whole fight. The
  // check above accepts a scale of 1.0 for the reviving boss, since 1.0 times 1.5 meets the bound.
  EXPECT_GE(config.bossDataNoReviveV1.power.hpScale, 2.0f);
}

// Shows that a member of game_config.json takes either a file name or the record itself, and that
// the content lands in the matching member. The value 77 is put into one design table only, so a
// mix-up between tables would show in the check that design does not have it.
TEST_F(ConfigLoaderTest, EachAssetLoadsIntoItsMember) {
  folder.Edit("design2.json", Set("/goldAtStart", 77));
  // A missing member is an error elsewhere, so an empty object can load here only because this
  // record requires nothing.
  folder.Edit("game_config.json", Set("/simpleProgress", json::object()));
  // Replaces the file name with an inline record. All seven members are given, since an inline
  // record is checked like one from a file; the range tests include an inline fault too.
  folder.Edit("game_config.json", Set("/sniperConfig", json::parse(R"({"aimDragScale":0.7,"aimDragSpeed":31,
      "aimShakeSpeed":0.4,"aimShakeChangeTime":2,"aimShootFreezeTime":0.1,"aimDamageScale":6,"aimSideSpeed":21})")));
  auto result = ConfigLoader::LoadGameConfig(folder.path());
  ASSERT_TRUE(result.ok()) << result.error().Text();
  EXPECT_EQ(result.value()->design2.goldAtStart, 77.0f);
  EXPECT_NE(result.value()->design.goldAtStart, 77.0f);
  EXPECT_EQ(result.value()->sniperConfig.aimDragSpeed, 31.0f) << "inline assets load too";
  EXPECT_EQ(result.value()->sniperConfig.aimShootFreezeTime, 0.1f);
}

// Repeating a file name in game_config.json is allowed, unlike repeated country codes or A/B keys,
// which are rejected. Both members must then hold equal content.
TEST_F(ConfigLoaderTest, TwoMembersMayShareAFile) {
  folder.Edit("game_config.json", Set("/shipCollectiblesEntityV13", "ship_catalogue_v2.json"));
  auto result = ConfigLoader::LoadGameConfig(folder.path());
  ASSERT_TRUE(result.ok()) << result.error().Text();
  EXPECT_EQ(result.value()->shipCollectiblesEntityV13, result.value()->shipCollectiblesEntityV2);
}

// Two exceptions to the rule that unknown members are errors. Names that start with an underscore
// are skipped at the top level and inside records, whatever kind of value they hold. A curve may
// also carry its run-state field level, which is not ignored but read, hence the check for 4.
TEST_F(ConfigLoaderTest, NotesAndTheRunStateFieldsOfDesignCurvesAreAccepted) {
  folder.Edit("buy_card_config.json", Set("/level", 4));
  folder.Edit("buy_card_config.json", Set("/_comment", "designers may leave notes"));
  folder.Edit("design1.json", Set("/allyAttack/_why", json::array({1, 2})));
  auto result = ConfigLoader::LoadGameConfig(folder.path());
  ASSERT_TRUE(result.ok()) << result.error().Text();
  EXPECT_EQ(result.value()->buyCardConfig.level, 4);
}

// A file that another file refers to is reported against the one that refers to it, with the
// member as the field, because that is where the name can be corrected. The three files the loader
// opens by itself have no such member, so they are reported under their own name with an empty
// field.
TEST_F(ConfigLoaderTest, AMissingFileNamesTheMemberThatNeedsIt) {
  struct Case {
    const char* remove;
    const char* errorFile;
    const char* field;
    const char* problem;
  };
  const Case cases[] = {
      {"game_config.json", "game_config.json", "", "file not found"},
      {"design2.json", "game_config.json", "design2", "file \"design2.json\" not found"},
      {"ship_catalogue_v14.json", "game_config.json", "shipCollectiblesEntityV14",
       "\"ship_catalogue_v14.json\""},
      {"arena_names.txt", "arena_config.json", "nameData", "file \"arena_names.txt\" not found"},
      {"services_config.json", "services_config.json", "", "file not found"},
      {"audio_config.json", "audio_config.json", "", "file not found"},
  };
  for (const Case& c : cases) {
    config_test::TempConfigFolder copy;
    copy.Remove(c.remove);
    auto result = ConfigLoader::LoadAll(copy.path());
    // Unlike in the table runner, this assertion sits in the test body, so one case that loads by
    // mistake ends the test and the remaining cases are not run.
    ASSERT_FALSE(result.ok()) << c.remove;
    EXPECT_EQ(result.error().file, copy.Label(c.errorFile)) << result.error().Text();
    EXPECT_EQ(result.error().field, c.field) << result.error().Text();
    EXPECT_NE(result.error().problem.find(c.problem), std::string::npos) << result.error().Text();
  }
}

// The path exists, so the message must differ from "not found". The blame still falls on the
// member of game_config.json that names the path.
TEST_F(ConfigLoaderTest, AFolderInPlaceOfAFileIsNotAFile) {
  folder.Remove("design3.json");
  std::filesystem::create_directory(folder.path() / "design3.json");
  ExpectError("folder", "game_config.json", "design3", "is not a file");
}

// Covers text that is cut short, text followed by extra characters, an empty file, single quotes
// and an unclosed array. Here the broken file itself is named, even when game_config.json refers
// to it, because the reference is correct.
TEST_F(ConfigLoaderTest, MalformedJsonNamesTheFileAndThePlace) {
  struct Case {
    const char* file;
    const char* text;
  };
  const Case cases[] = {
      {"design1.json", "{ \"goldAtStart\": 0, "},
      {"ship_catalogue_v3.json", "{ \"listParams\": [ { \"id\": 1 } ] } trailing"},
      {"game_config.json", ""},
      {"services_config.json", "{ 'bundleVersion': 1 }"},
      {"gradient_backgrounds.json", "[ [ 1, 2 ] "},
  };
  for (const Case& c : cases) {
    config_test::TempConfigFolder copy;
    copy.Write(c.file, c.text);
    auto result = ConfigLoader::LoadAll(copy.path());
    ASSERT_FALSE(result.ok()) << c.file;
    EXPECT_EQ(result.error().file, copy.Label(c.file)) << result.error().Text();
    // Parsing fails before any member is known, so the field stays empty and the place is given by
    // line in the problem text instead.
    EXPECT_EQ(result.error().field, "");
    EXPECT_NE(result.error().problem.find("malformed JSON"), std::string::npos) << result.error().Text();
    EXPECT_NE(result.error().problem.find("line"), std::string::npos) << result.error().Text();
  }
}

// Covers the kind of a value and whether it fits its C++ type; limits that come from the game's
// rules are tested separately. No conversion is made between kinds: 1 is not accepted as true, nor
// "Infinity" as a number.
TEST_F(ConfigLoaderTest, AValueOfTheWrongKindIsRejected) {
  // A number written as a float still counts as an integer if it has no fraction. So 2.5 fails as
  // "expected an integer", whereas 1e12 passes that step and fails because it does not fit an int.
  // Likewise 1e39 is a valid double but lies above the largest float, about 3.4e38.
  RunCases({
      {"string for an int", "design1.json", Set("/goldWin/basePrice", "cheap"), "design1.json",
       "goldWin.basePrice", "expected an integer, got string \"cheap\""},
      {"fraction for an int", "arena_config.json", Set("/winCount", 2.5), "arena_config.json", "winCount",
       "expected an integer"},
      {"int out of its range", "ship_catalogue_v2.json", Set("/listParams/3/giftCard", 1e12),
       "ship_catalogue_v2.json", "listParams[3].giftCard", "integer out of range"},
      {"float out of its range", "design1.json", Set("/enemyMissRatio", 1e39), "design1.json",
       "enemyMissRatio", "number out of range"},
      {"number for a string", "ship_catalogue_v3.json", Set("/listParams/4/name", 5),
       "ship_catalogue_v3.json", "listParams[4].name", "expected a string"},
      {"number for a bool", "game_over_texts.json", Set("/textNormal/0/isWin", 1), "game_over_texts.json",
       "textNormal[0].isWin", "expected true or false"},
      {"short vector", "side_cannon_config.json", Set("/spaceSize", json::array({1, 2})),
       "side_cannon_config.json", "spaceSize", "expected an array of 3 numbers"},
      {"text for a colour", "color_presets.json", Set("/1/edge", "white"), "color_presets.json", "[1].edge",
       "expected an array of 4 numbers"},
      {"string for a list", "game_resources.json", Set("/listShipTemplate", "ship_01"), "game_resources.json",
       "listShipTemplate", "expected an array"},
      {"null for a number", "sniper_config.json", Set("/aimDragScale", nullptr), "sniper_config.json",
       "aimDragScale", "expected a number, got null"},
      {"number for a record", "game_config.json", Set("/design", 5), "game_config.json", "design",
       "expected an object"},
      {"list for a record", "design1.json", Set("/allyAttack", json::array()), "design1.json", "allyAttack",
       "expected an object"},
      {"text for a non-finite number", "design2.json", Set("/powerBarSpeed", "Infinity"), "design2.json",
       "powerBarSpeed", "expected a number"},
  });
}

// Nothing is filled in with a default: a member left out at any depth is reported by its full
// path. The curve row removes a design field, which is required, in contrast to the run-state
// fields that may be absent.
TEST_F(ConfigLoaderTest, AMissingMemberIsAnError) {
  RunCases({
      {"top level of a file", "design1.json", Erase("/enemyMissRatio"), "design1.json", "enemyMissRatio",
       "missing member"},
      {"member of game_config.json", "game_config.json", Erase("/sniperConfig"), "game_config.json",
       "sniperConfig", "missing member"},
      {"inside a list entry", "ship_catalogue_v2.json", Erase("/listParams/2/giftCard"),
       "ship_catalogue_v2.json", "listParams[2].giftCard", "missing member"},
      {"a design field of a curve", "design.json", Erase("/enemyHitPoint/valueAddPerLevel"), "design.json",
       "enemyHitPoint.valueAddPerLevel", "missing member"},
      {"in a nested record", "services_config.json", Erase("/ApplovinConfig/ios/rewardID"),
       "services_config.json", "ApplovinConfig.ios.rewardID", "missing member"},
  });
}

// Set adds the misspelt name beside the correct one, which stays in place. The extra name is
// therefore the only fault, and the row cannot pass by way of a "missing member" error.
TEST_F(ConfigLoaderTest, AnUnknownMemberIsAnError) {
  RunCases({
      {"misspelt member", "design1.json", Set("/goldatStart", 0), "design1.json", "goldatStart",
       "unknown member"},
      {"misspelt asset", "game_config.json", Set("/sniperConfg", "sniper_config.json"), "game_config.json",
       "sniperConfg", "unknown member"},
      {"in a list entry", "text_data.json", Set("/strengthBarGood/titles", json::array()), "text_data.json",
       "strengthBarGood.titles", "unknown member"},
  });
}

// Values of the right kind that break a rule: signs, limits, order, list lengths, and relations
// between two members. When two members disagree, the error names one of them, for example
// enemyMaxPower when it falls below enemyMinPower.
TEST_F(ConfigLoaderTest, AValueOutOfItsRangeIsRejected) {
  // Several rows depend on shipped sizes. Erasing "/listShipTemplate/19" gives 19 entries only
  // because 20 are shipped, and erasing "/listPowerConfig/2" leaves 2 of 3. In order checks the
  // later entry is blamed: lowering the level of entry 2 is reported at index 2, not at the entry
  // before it.
  RunCases({
      {"negative price", "design1.json", Set("/allyAttack/basePrice", -5), "design1.json",
       "allyAttack.basePrice", "must not be negative (is -5)"},
      {"negative increase", "buy_card_config.json", Set("/priceIncrease", -1), "buy_card_config.json",
       "priceIncrease", "must not be negative"},
      {"ally without attack", "design3.json", Set("/allyAttack/baseValue", 0), "design3.json",
       "allyAttack.baseValue", "must be greater than 0"},
      {"ratio above one", "design1.json", Set("/goldLoseRatio", 1.5), "design1.json", "goldLoseRatio",
       "must be from 0 to 1 (is 1.5)"},
      {"max below min", "design1.json", Set("/enemyMaxPower", 0.1), "design1.json", "enemyMaxPower",
       "must not be below enemyMinPower"},
      {"range upside down", "design1.json", Set("/enemyPowerByLevel/1/minMax", json::array({0.7, 0.3})),
       "design1.json", "enemyPowerByLevel[1].minMax", "below the minimum"},
      {"levels out of order", "design2.json", Set("/enemyPowerByLevel/2/level", 10), "design2.json",
       "enemyPowerByLevel[2].level", "ascending level order"},
      {"percentage above 100", "side_cannon_config.json", Set("/showUpgradeRatio/2", 140),
       "side_cannon_config.json", "showUpgradeRatio[2]", "must be from 0 to 100"},
      {"negative count", "side_cannon_config.json", Set("/countMax", -1), "side_cannon_config.json",
       "countMax", "must not be negative"},
      {"sinking at zero speed", "design_tween_scale_v0.json", Set("/shipSink", 0),
       "design_tween_scale_v0.json", "shipSink", "must be greater than 0"},
      {"boss without hit points", "boss_have_revive.json", Set("/power/hpScale", 0), "boss_have_revive.json",
       "power.hpScale", "must be greater than 0"},
      {"negative skill uses", "boss_no_revive_v2.json", Set("/power/blockDamageAmount", -1),
       "boss_no_revive_v2.json", "power.blockDamageAmount", "must not be negative"},
      {"too few slot weights", "slot_machine.json", Set("/winRatio", json::array({1, 2})),
       "slot_machine.json", "winRatio", "needs 3 weights"},
      {"negative slot weight", "slot_machine.json", Set("/loseRatio/0", -1), "slot_machine.json",
       "loseRatio[0]", "must not be negative"},
      {"slot weights of zero", "slot_machine.json", Set("/loseRatio", json::array({0, 0, 0})),
       "slot_machine.json", "loseRatio", "add up to 0"},
      {"fewer than 3 arena slots", "arena_config.json", Erase("/listPowerConfig/2"), "arena_config.json",
       "listPowerConfig", "needs at least 3 entries (has 2)"},
      {"arena scale upside down", "arena_config.json", Set("/listPowerConfig/1/maxScale", 0.5),
       "arena_config.json", "listPowerConfig[1].maxScale", "must not be below minScale"},
      {"unknown arena power", "arena_config.json", Set("/listPowerConfig/0/powerType", 3),
       "arena_config.json", "listPowerConfig[0].powerType", "0 Weak, 1 Normal or 2 Strong"},
      {"arena gift at zero wins", "arena_config.json", Set("/winCount", 0), "arena_config.json", "winCount",
       "must be greater than 0"},
      {"country code twice", "arena_config.json", Set("/listCountry/3/code", "US"), "arena_config.json",
       "listCountry[3].code", "\"US\" is used twice"},
      {"no countries", "arena_config.json", Set("/listCountry", json::array()), "arena_config.json",
       "listCountry", "must not be empty"},
      {"names file outside the folder", "arena_config.json", Set("/nameData", "../names.txt"),
       "arena_config.json", "nameData", "inside the configuration folder"},
      {"19 templates", "game_resources.json", Erase("/listShipTemplate/19"), "game_resources.json",
       "listShipTemplate", "needs at least 20 entries (has 19)"},
      {"blank template name", "game_resources.json", Set("/listShipTemplate/4", " "), "game_resources.json",
       "listShipTemplate[4]", "must not be empty"},
      {"a rarity without artwork", "game_resources.json", Erase("/listShipCardInfoByRarity/4"),
       "game_resources.json", "listShipCardInfoByRarity", "one entry per rarity: 5 (has 4)"},
      {"colour beyond one", "game_resources.json", Set("/listShipCardInfoByRarity/2/rarityColor/1", 2),
       "game_resources.json", "listShipCardInfoByRarity[2].rarityColor", "colour components go from 0 to 1"},
      {"empty enemy cycle", "enemy_multi_ship_v1.json", Set("/shipCountAfterFixedLevel", json::array()),
       "enemy_multi_ship_v1.json", "shipCountAfterFixedLevel", "must not be empty"},
      {"five enemies", "enemy_multi_ship_v1.json", Set("/shipCountFixedLevel/0", 5),
       "enemy_multi_ship_v1.json", "shipCountFixedLevel[0]", "1 to 4 enemies"},
      {"no enemies", "enemy_multi_ship_v2.json", Set("/shipCountAfterFixedLevel/1", 0),
       "enemy_multi_ship_v2.json", "shipCountAfterFixedLevel[1]", "1 to 4 enemies"},
      {"shares for a count in use missing", "enemy_multi_ship_v1.json",
       Set("/listStatFor4Enemy", json::array()), "enemy_multi_ship_v1.json", "listStatFor4Enemy",
       "levels with 4 enemies"},
      {"a share too few", "enemy_multi_ship_v2.json", Erase("/listStatFor3Enemy/0/listShip/2"),
       "enemy_multi_ship_v2.json", "listStatFor3Enemy[0].listShip", "3 entries (has 2)"},
      {"share above 100", "enemy_multi_ship_v1.json", Set("/listStatFor2Enemy/0/listShip/1/hp", 120),
       "enemy_multi_ship_v1.json", "listStatFor2Enemy[0].listShip[1].hp", "must be from 0 to 100"},
      {"ship without hit points", "enemy_multi_ship_v1.json", Set("/listStatFor2Enemy/1/listShip/0/hp", 0),
       "enemy_multi_ship_v1.json", "listStatFor2Enemy[1].listShip[0].hp", "must be greater than 0"},
      {"unknown ship size", "enemy_multi_ship_v1.json", Set("/listStatFor3Enemy/1/listShip/0/shipSize", 3),
       "enemy_multi_ship_v1.json", "listStatFor3Enemy[1].listShip[0].shipSize", "0 Normal, 1 Small or 2 Big"},
      {"no skies", "gradient_backgrounds.json", [](json& d) { d = json::array(); },
       "gradient_backgrounds.json", "", "must not be empty"},
      {"sky colour beyond one", "gradient_backgrounds.json", Set("/2/gradient/colorKeys/1/color/0", 1.5),
       "gradient_backgrounds.json", "[2].gradient.colorKeys[1].color", "colour components go from 0 to 1"},
      {"sky keys out of order", "gradient_backgrounds.json", Set("/0/gradient/colorKeys/2/time", 0.1),
       "gradient_backgrounds.json", "[0].gradient.colorKeys[2].time", "ascending time order"},
      {"a band without texts", "text_data.json", Set("/strengthBarGood/title", json::array()),
       "text_data.json", "strengthBarGood.title", "must not be empty"},
      {"no loss text from 0", "game_over_texts.json", Set("/textNormal/6/condition", 5),
       "game_over_texts.json", "textNormal", "needs a loss text with condition 0"},
      {"condition beyond 100", "game_over_texts.json", Set("/textPolite/2/condition", 120),
       "game_over_texts.json", "textPolite[2].condition", "must be from 0 to 100"},
      {"negative aim speed inline", "game_config.json",
       Set("/sniperConfig", json::parse(R"({"aimDragScale":0.6,"aimDragSpeed":-30,"aimShakeSpeed":0.5,
          "aimShakeChangeTime":1,"aimShootFreezeTime":0,"aimDamageScale":5,"aimSideSpeed":20})")),
       "game_config.json", "sniperConfig.aimDragSpeed", "must not be negative"},
      {"asset file outside the folder", "game_config.json", Set("/design", "../design.json"),
       "game_config.json", "design", "inside the configuration folder"},
      {"absolute asset file", "game_config.json", Set("/design", "/elsewhere/design.json"),
       "game_config.json", "design", "inside the configuration folder"},
      {"blank asset file", "game_config.json", Set("/design1", ""), "game_config.json", "design1",
       "names no file"},
      {"projectile without clips", "audio_config.json", Set("/projectile/listAudio", json::array()),
       "audio_config.json", "projectile.listAudio", "needs at least one clip"},
      {"volume above one", "audio_config.json", Set("/shipSink/volumnRange/1", 1.5), "audio_config.json",
       "shipSink.volumnRange", "must be from 0 to 1"},
      {"pitch range upside down", "audio_config.json", Set("/fireCannon/pitchRange", json::array({1.2, 0.8})),
       "audio_config.json", "fireCannon.pitchRange", "below the minimum"},
      // Values that pass a sign check but leave no level ever ending.
      {"a reward no level pays out", "design1.json", Set("/goldWin/baseValue", 1e30), "design1.json",
       "goldWin.baseValue", "must be at most 1000000 (is 1e+30)"},
      {"a reward growing out of reach", "design1.json", Set("/goldWin/valueAddPerLevel", 1e30),
       "design1.json", "goldWin.valueAddPerLevel", "must be at most 100000"},
      {"an endless camera flight", "design_tween_scale_v0.json", Set("/cameraMove", 1e30),
       "design_tween_scale_v0.json", "cameraMove", "must be at most 10"},
      {"an endless bullet flight", "design_tween_scale_v0.json", Set("/bulletMove", 1e30),
       "design_tween_scale_v0.json", "bulletMove", "must be at most 10"},
      {"an endless ship card", "design_tween_scale_v0.json", Set("/shipInfo", 1e30),
       "design_tween_scale_v0.json", "shipInfo", "must be at most 10"},
      {"an endless pause", "design_tween_scale_v0.json", Set("/delayAfterShipInfo", 1e30),
       "design_tween_scale_v0.json", "delayAfterShipInfo", "must be at most 10"},
      {"a boss that never stays down", "boss_have_revive.json", Set("/power/reviveAmount", 1000000),
       "boss_have_revive.json", "power.reviveAmount", "must be at most 10"},
      {"an upgrade level far above any", "buy_card_config.json", Set("/baseLevel", 1e9),
       "buy_card_config.json", "baseLevel", "must be at most 1000"},
      {"an aim too fast to follow", "sniper_config.json", Set("/aimDragSpeed", 1e7), "sniper_config.json",
       "aimDragSpeed", "must be at most 1000"},
      {"an arena that never resets", "arena_config.json", Set("/resetTime", 2000000000), "arena_config.json",
       "resetTime", "must be at most"},
      {"a ship stronger than any enemy", "ship_catalogue_v2.json", Set("/listParams/0/baseAtk", 1e12),
       "ship_catalogue_v2.json", "listParams[0].baseAtk", "must be at most 1000000"},
  });
}

// Rules that span a whole catalogue: ids count up from 1 in list order, rarities start at Common
// and rise without gaps, and each ship needs a template. An entry at index i must have id i + 1,
// so swapping the entries at 1 and 2 is reported at index 1 as "expected 2, found 3".
TEST_F(ConfigLoaderTest, ABrokenCatalogueIsRejected) {
  // Overwrites the rarity of the first entries and leaves the rest alone. With five zeros followed
  // by 2, indexes 0 to 4 are Common and index 5 is Epic, so the skipped rarity is reported at
  // index 5. The values are captured by copy because the returned lambda outlives the parameter.
  auto rarities = [](std::vector<int> values) {
    return [values](json& d) {
      for (std::size_t i = 0; i < values.size(); ++i) d["listParams"][i]["rarity"] = values[i];
    };
  };
  // Copies the last ship so that rarity order and the other fields stay valid, then gives it the
  // next id, 18. The id sequence remains unbroken, and the only fault left is that the template
  // table ends at 17.
  auto extraShip = [](json& d) {
    json ship = d["listParams"].back();
    ship["id"] = 18;
    d["listParams"].push_back(ship);
  };
  // Clears the weight on every ship, although only the first ship of each rarity counts, so the
  // edit need not know where each rarity begins.
  auto noRarityWeight = [](json& d) {
    for (json& ship : d["listParams"]) ship["rarityWeight"] = 0;
  };
  RunCases({
      {"an id gap", "ship_catalogue_v2.json", Set("/listParams/3/id", 5), "ship_catalogue_v2.json",
       "listParams[3].id", "expected 4, found 5"},
      {"ids from 0", "ship_catalogue_v4.json", Set("/listParams/0/id", 0), "ship_catalogue_v4.json",
       "listParams[0].id", "expected 1, found 0"},
      {"two ships swapped", "ship_catalogue_v6.json",
       [](json& d) { std::swap(d["listParams"][1], d["listParams"][2]); }, "ship_catalogue_v6.json",
       "listParams[1].id", "expected 2, found 3"},
      {"not starting at Common", "ship_catalogue_v7.json", Set("/listParams/0/rarity", 1),
       "ship_catalogue_v7.json", "listParams[0].rarity", "starts with Common ships (the first is Rare)"},
      {"a rarity skipped", "ship_catalogue_v8.json", rarities({0, 0, 0, 0, 0, 2, 2, 2, 2}),
       "ship_catalogue_v8.json", "listParams[5].rarity", "no rarity may be skipped (Epic follows Common)"},
      {"rarities going down", "ship_catalogue_v9.json", Set("/listParams/6/rarity", 0),
       "ship_catalogue_v9.json", "listParams[6].rarity",
       "rarities go up in list order (Common follows Rare)"},
      {"unknown rarity", "ship_catalogue_v10.json", Set("/listParams/16/rarity", 7),
       "ship_catalogue_v10.json", "listParams[16].rarity", "0 Common to 4 Mythical"},
      {"more ships than templates", "ship_catalogue_v12.json", extraShip, "ship_catalogue_v12.json",
       "listParams", "ship template table covers ids 1 to 17"},
      {"empty catalogue", "ship_catalogue_v13.json", Set("/listParams", json::array()),
       "ship_catalogue_v13.json", "listParams", "must not be empty"},
      {"negative weight", "ship_catalogue_v14.json", Set("/listParams/8/rarityTypeWeight", -2),
       "ship_catalogue_v14.json", "listParams[8].rarityTypeWeight", "must not be negative"},
      {"no rarity can be drawn", "ship_catalogue_v3.json", noRarityWeight, "ship_catalogue_v3.json",
       "listParams", "rarityWeight of the first ship of each rarity add up to 0"},
      {"ship without attack", "ship_catalogue_v2.json", Set("/listParams/9/baseAtk", 0),
       "ship_catalogue_v2.json", "listParams[9].baseAtk", "must be greater than 0"},
      {"negative growth", "ship_catalogue_v3.json", Set("/listParams/1/percentPerLevel", -8),
       "ship_catalogue_v3.json", "listParams[1].percentPerLevel", "must not be negative"},
      {"negative unlock", "ship_catalogue_v4.json", Set("/listParams/12/cardCountUnlock", -1),
       "ship_catalogue_v4.json", "listParams[12].cardCountUnlock", "must not be negative"},
      {"unnamed ship", "ship_catalogue_v2.json", Set("/listParams/0/name", ""), "ship_catalogue_v2.json",
       "listParams[0].name", "must not be empty"},
  });
}

// These rows rely on the shipped test having six variants. Removing one weight leaves 5 for 6
// variants, and a variant index may run from 0 to 5, which makes 6 and -1 the nearest values
// outside.
TEST_F(ConfigLoaderTest, AnInvalidABTestIsRejected) {
  RunCases({
      {"build version 0", "services_config.json", Set("/bundleVersion", 0), "services_config.json",
       "bundleVersion", "must be greater than 0"},
      {"blank key", "services_config.json", Set("/abTestConfigs/0/KeyName", " "), "services_config.json",
       "abTestConfigs[0].KeyName", "must not be empty"},
      {"key used twice", "services_config.json",
       [](json& d) { d["abTestConfigs"].push_back(d["abTestConfigs"][0]); }, "services_config.json",
       "abTestConfigs[1].KeyName", "used by two tests"},
      {"variant name too short", "services_config.json", Set("/abTestConfigs/0/ListEventsAB/2", "x"),
       "services_config.json", "abTestConfigs[0].ListEventsAB[2]", "at least two characters"},
      {"variant named twice", "services_config.json", Set("/abTestConfigs/0/ListEventsAB/3", "boss_off_v0"),
       "services_config.json", "abTestConfigs[0].ListEventsAB[3]", "repeats an earlier variant"},
      {"weights and variants differ", "services_config.json", Erase("/abTestConfigs/0/ListRandomRatio/0"),
       "services_config.json", "abTestConfigs[0].ListRandomRatio", "one weight per variant: 6 (has 5)"},
      {"weights of zero", "services_config.json",
       Set("/abTestConfigs/0/ListRandomRatio", json::array({0, 0, 0, 0, 0, 0})), "services_config.json",
       "abTestConfigs[0].ListRandomRatio", "add up to 0"},
      {"forced variant out of range", "services_config.json",
       [](json& d) {
         // Forcing is switched on together with the bad index, so the row describes a test that
         // would really use variant 6.
         d["abTestConfigs"][0]["IsForceValue"] = true;
         d["abTestConfigs"][0]["ForceValue"] = 6;
       },
       "services_config.json", "abTestConfigs[0].ForceValue", "must be from 0 to 5 (is 6)"},
      {"default variant out of range", "services_config.json", Set("/abTestConfigs/0/DefaultValue", -1),
       "services_config.json", "abTestConfigs[0].DefaultValue", "must be from 0 to 5"},
  });
}

// The text is valid JSON, so it gets past the parser and must be refused for its kind. The fault
// lies in the top-level value, hence the empty field.
TEST_F(ConfigLoaderTest, AGameConfigThatIsNotAnObjectIsRejected) {
  folder.Write("game_config.json", "[1, 2]");
  ExpectError("array", "game_config.json", "", "expected an object, got array");
}

// The three parts can be loaded separately, and a fault in a design table must not stop the
// services or audio file from loading. Only the game configuration, which reads design2.json,
// reports it.
TEST_F(ConfigLoaderTest, AFaultIsFoundInOneAssetAtATimeWithoutTouchingOthers) {
  folder.Edit("design2.json", Set("/goldLoseRatio", -1));
  auto services = ConfigLoader::LoadServicesConfig(folder.path());
  EXPECT_TRUE(services.ok()) << "the services file is fine";
  auto audio = ConfigLoader::LoadAudioConfig(folder.path());
  EXPECT_TRUE(audio.ok());
  auto game = ConfigLoader::LoadGameConfig(folder.path());
  ASSERT_FALSE(game.ok());
  EXPECT_EQ(game.error().field, "goldLoseRatio");
}

TEST(ConfigError, TextNamesFileFieldAndProblem) {
  // The parentheses around the braced value are needed: the preprocessor does not group by braces,
  // so the commas inside would otherwise split it into extra macro arguments.
  EXPECT_EQ((ConfigError{"a/design.json", "goldWin.basePrice", "must not be negative"}.Text()),
            "a/design.json: goldWin.basePrice: must not be negative");
  // With no field, its separator has to go as well, or the text would contain two colons in a row.
  EXPECT_EQ((ConfigError{"a/design.json", "", "file not found"}.Text()), "a/design.json: file not found");
}

// The curve lists just its five design fields and must pass, which shows that the run-state ones
// are optional for this type. The same leniency must not extend to other types.
TEST(ConfigShapeChecker, OnlyDesignCurvesMayLeaveOutTheirRunStateFields) {
  const json curve = json::parse(R"({"basePrice":1,"priceIncrease":2,"baseValue":3,"valueAddPerLevel":4,
                                     "baseLevel":1})");
  EXPECT_FALSE(ConfigShapeChecker::Check<UpgradeItem>(curve).has_value());
  json noBase = curve;
  noBase.erase("baseLevel");
  // The second argument is the path of the value being checked and is put in front of the member
  // name, so a missing baseLevel is reported as "goldWin.baseLevel".
  const auto problem = ConfigShapeChecker::Check<UpgradeItem>(noBase, "goldWin");
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(problem->field, "goldWin.baseLevel");
  EXPECT_EQ(problem->problem, "missing member");
  // The run state has no optional members at all.
  const auto game = ConfigShapeChecker::Check<Game>(json::object());
  // An empty object lacks every member, yet one problem comes back, and isAutoPlay is the member
  // it must name.
  ASSERT_TRUE(game.has_value());
  EXPECT_EQ(game->field, "isAutoPlay");
}

}  // namespace
}  // namespace Tarsk
