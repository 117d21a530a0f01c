/*
 * Checks the values of loaded configuration assets and keeps the first broken rule together with
 * its member path. A caller builds a ConfigValidator, passes it with an asset to the matching
 * ValidateAsset overload and then reads ok() or error(). The overloads narrow a shared path string
 * through Enter, whose Scope objects cut it back when they die, and hand each value to a check
 * that ends in Fail. Checking goes on after a failure, so later code must cope with values already
 * refused, and the order of the checks decides which problem is reported.
 */
#include "data/config/config_validator.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <iterator>
#include <set>
#include <string>

#include "data/config/arena_config.hpp"
#include "data/config/audio_config_set.hpp"
#include "data/config/background_color.hpp"
#include "data/config/boss_power_data.hpp"
#include "data/config/color_preset.hpp"
#include "data/config/design_config.hpp"
#include "data/config/design_tween_scale.hpp"
#include "data/config/game_over_text_config.hpp"
#include "data/config/game_resources.hpp"
#include "data/config/multi_ship_data.hpp"
#include "data/config/services_config.hpp"
#include "data/config/ship_collectibles_entity.hpp"
#include "data/config/ship_power_config.hpp"
#include "data/config/side_cannon_config.hpp"
#include "data/config/simple_progress_config.hpp"
#include "data/config/slot_machine_data.hpp"
#include "data/config/sniper_config.hpp"
#include "data/config/text_data.hpp"
#include "data/upgrade_item.hpp"
#include "framework/templates/empty_config.hpp"

namespace Tarsk {

namespace {

// Whole numbers without a fraction, other values in their shortest float form.
std::string Number(double value) {
  // The size test keeps the cast to long long within range; infinity equals its own truncation,
  // but fails that test and is printed as a float. 3.0 becomes "3".
  if (std::trunc(value) == value && std::abs(value) < 1e15)
    return fmt::format("{}", static_cast<long long>(value));
  // Narrowing to float drops the digits a float gains when widened: 0.1f arrives as about
  // 0.100000001 and is printed as "0.1".
  return fmt::format("{}", static_cast<float>(value));
}

// Empty text counts as blank too, since the search finds nothing and gives npos.
bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// The largest values a playable game needs. Prices, gold and stats: a level's reward or a ship's
// attack beyond a million takes the economy out of float precision and the counting animations
// with it.
constexpr double kMaxAmount = 1e6;
// The highest level number an enemyPowerByLevel entry may name; kMaxBaseLevel below limits an
// upgrade's starting level instead.
constexpr double kMaxLevel = 1e6;
constexpr double kMaxBaseLevel = 1000.0;
constexpr double kMaxTweenScale = 10.0;
constexpr double kMaxScale = 100.0;
constexpr double kMaxSpeed = 100.0;
constexpr double kMaxAimSpeed = 1000.0;
constexpr double kMaxDelay = 10.0;      // seconds
constexpr double kMaxDistance = 100.0;  // world units
constexpr double kMaxSkillUses = 10.0;  // per boss fight
constexpr double kMaxSmallCount = 1000.0;
constexpr double kMaxCards = 10000.0;
constexpr double kMaxWeight = 1e6;
constexpr double kMaxPitch = 10.0;
// One leap year, 31,622,400 seconds.
constexpr double kMaxResetSeconds = 366.0 * 24 * 3600;

// Indexed by the numeric rarity, so the order must follow the enum values and there must be a name
// for each index below kShipRarityCount.
constexpr const char* kRarityNames[] = {"Common", "Rare", "Epic", "Legendary", "Mythical"};

// The fallback matters for messages about a ship's predecessor, whose rarity may itself be out of
// range: 7 gives "rarity 7" instead of a read past the table.
std::string RarityName(int rarity) {
  if (rarity >= 0 && rarity < kShipRarityCount) return kRarityNames[rarity];
  return fmt::format("rarity {}", rarity);
}

// Both 0 and 1 are allowed. The path names just the colour, so the message carries the component
// index, and the first bad component ends the check.
void Color(ConfigValidator& v, std::string_view field, const glm::vec4& color) {
  for (int i = 0; i < 4; ++i) {
    if (color[i] < 0.0f || color[i] > 1.0f) {
      v.Fail(field,
             fmt::format("colour components go from 0 to 1 (component {} is {})", i, Number(color[i])));
      return;
    }
  }
}

// Compares the order of the two ends only, and equal ends pass. The callers check the limits of
// each end first, so a value out of bounds is reported before a reversed pair.
void Range(ConfigValidator& v, std::string_view field, const glm::vec2& range) {
  if (range.y < range.x) {
    v.Fail(field, fmt::format("the maximum {} is below the minimum {}", Number(range.y), Number(range.x)));
  }
}

// A design curve; `positiveBase` for values the game cannot start from zero (attack, hit points).
void Track(ConfigValidator& v, std::string_view member, const UpgradeItem& item, bool positiveBase) {
  // The Scope needs a name: an unnamed temporary would die at the end of this statement and the
  // checks below would report a path without the member.
  auto scope = v.Enter(member);
  ValidateAsset(v, item);
  // ValidateAsset has already reported a negative or too large base, so what this adds is the
  // refusal of exactly 0.
  if (positiveBase) v.PositiveUpTo("baseValue", item.baseValue, kMaxAmount);
}

// Checks a weight list for its length, then each entry, then the total. {0, 5, 0} passes, while
// {0, 0, 0} has nothing to draw and fails.
void Weights(ConfigValidator& v, std::string_view field, const std::vector<int>& weights, std::size_t count) {
  if (weights.size() != count) {
    v.Fail(field,
           fmt::format("needs {} weights, one per multiplier x1, x2, x3 (has {})", count, weights.size()));
    // With a wrong length the entries are not looked at, as the length is the problem to report.
    return;
  }
  // A wide sum, because UpTo records a huge weight without stopping the loop, and several of them
  // could overflow an int.
  long long sum = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    v.UpTo(fmt::format("{}[{}]", field, i), weights[i], kMaxWeight);
    sum += weights[i];
  }
  if (sum <= 0) v.Fail(field, "the weights add up to 0; at least one must be positive");
}

// An empty list passes here; the rule that some texts must exist is kept by the GameOverTextConfig
// overload, for textNormal.
void Texts(ConfigValidator& v, std::string_view member, const std::vector<GameOverText>& texts) {
  auto scope = v.Enter(member);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    auto item = v.Enter(i);
    v.NotBlank("content", texts[i].content);
    v.Percent("condition", texts[i].condition);
  }
}

// Checks one text band. Each title is reported with its index, as in "strengthBarGood.title[2]".
void Band(ConfigValidator& v, std::string_view member, const TextInfo& info) {
  auto scope = v.Enter(member);
  if (info.title.empty())
    v.Fail("title", "must not be empty: a text is picked from it for every shot in the band");
  for (std::size_t i = 0; i < info.title.size(); ++i) v.NotBlank(fmt::format("title[{}]", i), info.title[i]);
  v.NotBlank("textMat", info.textMat);
}

// needsClip is set for sounds that cannot do without a clip; for the others an empty list passes.
// Clip names that are present must not be blank in either case.
void Audio(ConfigValidator& v, std::string_view member, const AudioConfig& audio, bool needsClip) {
  auto scope = v.Enter(member);
  if (needsClip && audio.listAudio.empty())
    v.Fail("listAudio", "needs at least one clip: its length is read first");
  for (std::size_t i = 0; i < audio.listAudio.size(); ++i)
    v.NotBlank(fmt::format("listAudio[{}]", i), audio.listAudio[i]);
  // A pitch must be above 0, whereas a volume further down may be 0. Both ends report the same
  // field, so the value in the message tells which one is wrong.
  v.PositiveUpTo("pitchRange", audio.pitchRange.x, kMaxPitch);
  v.PositiveUpTo("pitchRange", audio.pitchRange.y, kMaxPitch);
  Range(v, "pitchRange", audio.pitchRange);
  v.Fraction("volumnRange", audio.volumnRange.x);
  v.Fraction("volumnRange", audio.volumnRange.y);
  Range(v, "volumnRange", audio.volumnRange);
}

}  // namespace

// Appends a member to the path and returns the guard that removes it. Scopes must end in the
// reverse order of their creation, which local variables do by themselves; otherwise a resize
// would cut the path at the wrong place.
ConfigValidator::Scope ConfigValidator::Enter(std::string_view member) {
  // The mark is taken before the dot is added, so leaving the scope removes the dot along with the
  // member.
  const std::size_t mark = m_Path.size();
  if (!m_Path.empty()) m_Path += '.';
  m_Path += member;
  // Scope cannot be copied, so it has to be built directly in the return statement; its destructor
  // then runs once, in the caller.
  return Scope(*this, mark);
}

ConfigValidator::Scope ConfigValidator::Enter(std::size_t index) {
  const std::size_t mark = m_Path.size();
  // An index joins without a dot: "enemyPowerByLevel" becomes "enemyPowerByLevel[2]", and the mark
  // of 17 brings it back.
  m_Path += fmt::format("[{}]", index);
  return Scope(*this, mark);
}

// Joins the scope path and the field, leaving out the dot when either part is empty.
std::string ConfigValidator::Path(std::string_view field) const {
  if (field.empty()) return m_Path;
  if (m_Path.empty()) return std::string(field);
  return m_Path + "." + std::string(field);
}

void ConfigValidator::Fail(std::string_view field, std::string problem) {
  // The first problem wins and later ones are dropped. The full path is copied now, so it stays
  // right after the open scopes have ended.
  if (!m_Error) m_Error = ConfigError{m_File, Path(field), std::move(problem)};
}

// Written so that NaN fails every check: it compares false with everything.
void ConfigValidator::NonNegative(std::string_view field, double value) {
  // Sets no upper limit; UpTo uses this check for its lower end.
  if (!(value >= 0.0)) Fail(field, fmt::format("must not be negative (is {})", Number(value)));
}

void ConfigValidator::Positive(std::string_view field, double value) {
  if (!(value > 0.0)) Fail(field, fmt::format("must be greater than 0 (is {})", Number(value)));
}

void ConfigValidator::Between(std::string_view field, double value, double min, double max) {
  // Both ends are allowed.
  if (!(value >= min && value <= max)) {
    Fail(field, fmt::format("must be from {} to {} (is {})", Number(min), Number(max), Number(value)));
  }
}

void ConfigValidator::UpTo(std::string_view field, double value, double max) {
  // A value below 0, or NaN, is worded by NonNegative and returns here, so the line below deals
  // with the maximum alone. With a maximum of 10, -1 "must not be negative" and 11 "must be at
  // most 10".
  if (!(value >= 0.0)) return NonNegative(field, value);
  if (!(value <= max)) Fail(field, fmt::format("must be at most {} (is {})", Number(max), Number(value)));
}

void ConfigValidator::PositiveUpTo(std::string_view field, double value, double max) {
  // Here 0 fails as well, with the message of Positive.
  if (!(value > 0.0)) return Positive(field, value);
  if (!(value <= max)) Fail(field, fmt::format("must be at most {} (is {})", Number(max), Number(value)));
}

void ConfigValidator::NotBlank(std::string_view field, std::string_view text) {
  // Text made of spaces, tabs or line breaks gets the same message as empty text.
  if (IsBlank(text)) Fail(field, "must not be empty");
}

void ConfigValidator::MinCount(std::string_view field, std::size_t count, std::size_t min) {
  if (count < min) Fail(field, fmt::format("needs at least {} entries (has {})", min, count));
}

void ValidateAsset(ConfigValidator& v, const EmptyConfig& c) {
  // The one plain amount here that may be negative, down to -1,000,000.
  v.Between("configData", c.configData, -kMaxAmount, kMaxAmount);
}
// No value rule applies to this type; the overload lets it be passed to ValidateAsset like the
// others.
void ValidateAsset(ConfigValidator&, const SimpleProgressConfig&) {}
void ValidateAsset(ConfigValidator& v, const ShipPowerConfig& c) {
  // Not read by the game; bounded like every other number all the same.
  v.UpTo("a", c.a, kMaxAmount);
  v.UpTo("b", c.b, kMaxAmount);
  v.UpTo("c", c.c, kMaxAmount);
}

// Serves both as the check of a stand-alone asset and, through Track, as the check of each curve
// in DesignConfig.
void ValidateAsset(ConfigValidator& v, const UpgradeItem& item) {
  v.UpTo("basePrice", item.basePrice, kMaxAmount);
  v.UpTo("priceIncrease", item.priceIncrease, kMaxAmount);
  v.UpTo("baseValue", item.baseValue, kMaxAmount);
  // A gain repeats with each level, so its limit is a tenth of the amount limit: 100,000.
  v.UpTo("valueAddPerLevel", item.valueAddPerLevel, kMaxAmount / 10.0);
  v.UpTo("baseLevel", item.baseLevel, kMaxBaseLevel);
}

void ValidateAsset(ConfigValidator& v, const DesignConfig& d) {
  v.UpTo("goldAtStart", d.goldAtStart, kMaxAmount);
  // The gold reward may start from 0, as may enemyAttack below; the ally's attack and both hit
  // point curves may not.
  Track(v, "goldWin", d.goldWin, false);
  v.Fraction("goldLoseRatio", d.goldLoseRatio);
  v.PositiveUpTo("powerBarSpeed", d.powerBarSpeed, kMaxSpeed);
  v.Fraction("allyMinDamageRatio", d.allyMinDamageRatio);
  Track(v, "allyAttack", d.allyAttack, true);
  Track(v, "allyHitPoint", d.allyHitPoint, true);
  v.Fraction("enemyMinPower", d.enemyMinPower);
  v.Fraction("enemyMaxPower", d.enemyMaxPower);
  // Equal powers pass. A minimum of 0.3 with a maximum of 0.2 fails as "0.2 < 0.3", although each
  // is a valid fraction.
  if (d.enemyMaxPower < d.enemyMinPower) {
    v.Fail("enemyMaxPower", fmt::format("must not be below enemyMinPower ({} < {})", Number(d.enemyMaxPower),
                                        Number(d.enemyMinPower)));
  }
  Track(v, "enemyAttack", d.enemyAttack, false);
  Track(v, "enemyHitPoint", d.enemyHitPoint, true);
  {
    // The surrounding block ends this scope before enemyMissRatio is checked; without it that
    // field would be reported as "enemyPowerByLevel.enemyMissRatio".
    auto list = v.Enter("enemyPowerByLevel");
    for (std::size_t i = 0; i < d.enemyPowerByLevel.size(); ++i) {
      auto item = v.Enter(i);
      const PowerByLevel& entry = d.enemyPowerByLevel[i];
      v.UpTo("level", entry.level, kMaxLevel);
      v.Fraction("minMax", entry.minMax.x);
      v.Fraction("minMax", entry.minMax.y);
      Range(v, "minMax", entry.minMax);
      // Strictly ascending, so a repeated level fails: levels 1, 5, 5 break at entry [2] with "5
      // follows 5". The test on i keeps the first entry from looking at a predecessor.
      if (i > 0 && entry.level <= d.enemyPowerByLevel[i - 1].level) {
        v.Fail("level", fmt::format("entries go in ascending level order ({} follows {})", entry.level,
                                    d.enemyPowerByLevel[i - 1].level));
      }
    }
  }
  v.Fraction("enemyMissRatio", d.enemyMissRatio);
}

void ValidateAsset(ConfigValidator& v, const DesignTweenScale& t) {
  // Factors on the battle's durations: beyond kMaxTweenScale a level takes minutes of nothing.
  v.UpTo("cameraMove", t.cameraMove, kMaxTweenScale);
  v.UpTo("bulletMove", t.bulletMove, kMaxTweenScale);
  v.UpTo("shipInfo", t.shipInfo, kMaxTweenScale);
  // The other factors may be 0, but here 0 would divide by zero. The maximum of 10 plays the
  // sinking at a tenth of its speed.
  v.PositiveUpTo("shipSink", t.shipSink, kMaxTweenScale);  // the sinking plays at 1 / shipSink speed
  v.UpTo("coinMove", t.coinMove, kMaxTweenScale);
  v.UpTo("delayAfterShipInfo", t.delayAfterShipInfo, kMaxTweenScale);
}

void ValidateAsset(ConfigValidator& v, const SideCannonConfig& c) {
  // Not a fraction despite its name: side cannons may do up to 100 times the base.
  v.UpTo("attackDamageRatio", c.attackDamageRatio, kMaxScale);
  v.UpTo("countMax", c.countMax, kMaxSmallCount);
  v.UpTo("delayByColumn", c.delayByColumn, kMaxDelay);
  v.UpTo("delayByRow", c.delayByRow, kMaxDelay);
  // The components are signed, so spacing may run in either direction along an axis.
  for (int i = 0; i < 3; ++i)
    v.Between(fmt::format("spaceSize[{}]", i), c.spaceSize[i], -kMaxDistance, kMaxDistance);
  for (std::size_t i = 0; i < c.showUpgradeRatio.size(); ++i) {
    // These entries are percentages from 0 to 100, not fractions from 0 to 1.
    v.Percent(fmt::format("showUpgradeRatio[{}]", i), c.showUpgradeRatio[i]);
  }
}

void ValidateAsset(ConfigValidator& v, const MultiShipData& m) {
  // Marks which ship counts occur in the two count lists; slot 0 stays unused so that the count
  // itself is the index. Both calls of counts must come before the calls of shares, which read it.
  bool used[5] = {};
  auto counts = [&](std::string_view member, const std::vector<int>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      // Besides reporting the value, this keeps a bad count from indexing outside used.
      if (list[i] < 1 || list[i] > 4) {
        v.Fail(fmt::format("{}[{}]", member, i), fmt::format("a level has 1 to 4 enemies (is {})", list[i]));
      } else {
        used[list[i]] = true;
      }
    }
  };
  counts("shipCountFixedLevel", m.shipCountFixedLevel);
  if (m.shipCountAfterFixedLevel.empty()) {
    v.Fail("shipCountAfterFixedLevel", "must not be empty: the levels after the fixed list cycle through it");
  }
  counts("shipCountAfterFixedLevel", m.shipCountAfterFixedLevel);
  auto shares = [&](int shipCount, std::string_view member,
                    const std::vector<MultiShipStatPercentage>& list) {
    auto scope = v.Enter(member);
    // An empty share list is accepted when no level has that many ships. With counts 1, 2 and 3 in
    // use, listStatFor4Enemy may be empty but listStatFor2Enemy may not.
    if (list.empty() && used[shipCount]) {
      v.Fail("",
             fmt::format("must not be empty: levels with {} enemies take their shares from it", shipCount));
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      auto item = v.Enter(i);
      const auto& ships = list[i].listShip;
      // A wrong length does not stop the checks; the loop below runs over the actual size, so it
      // stays inside the list.
      if (ships.size() != static_cast<std::size_t>(shipCount)) {
        v.Fail("listShip",
               fmt::format("needs one share per ship: {} entries (has {})", shipCount, ships.size()));
      }
      for (std::size_t k = 0; k < ships.size(); ++k) {
        // Two scopes give the member and its index, as in "listStatFor2Enemy[0].listShip[1].hp".
        auto ship = v.Enter("listShip");
        auto at = v.Enter(k);
        v.Between("hp", ships[k].hp, 0.0, 100.0);
        // Between lets 0 through, so this second check refuses it: a ship needs some hit points.
        // Damage and gold shares may be 0.
        v.Positive("hp", ships[k].hp);
        v.Percent("damage", ships[k].damage);
        v.Percent("gold", ships[k].gold);
        // Read as a number, since the enum may hold a value that none of its names covers.
        const int size = static_cast<int>(ships[k].shipSize);
        if (size < 0 || size > 2) v.Fail("shipSize", fmt::format("0 Normal, 1 Small or 2 Big (is {})", size));
      }
    }
  };
  shares(2, "listStatFor2Enemy", m.listStatFor2Enemy);
  shares(3, "listStatFor3Enemy", m.listStatFor3Enemy);
  shares(4, "listStatFor4Enemy", m.listStatFor4Enemy);
}

void ValidateAsset(ConfigValidator& v, const GameOverTextConfig& c) {
  Texts(v, "textNormal", c.textNormal);
  Texts(v, "textPolite", c.textPolite);
  Texts(v, "textTrash", c.textTrash);
  // A result below the lowest threshold would find no text, so each side starts at 0 %.
  for (bool isWin : {true, false}) {
    // Only textNormal is searched, once for wins and once for losses. Win texts at 0 and 50 with a
    // single loss text at 10 pass the first round and fail the second.
    bool fromZero = false;
    for (const GameOverText& text : c.textNormal)
      fromZero = fromZero || (text.isWin == isWin && text.condition == 0.0f);
    if (!fromZero) {
      v.Fail("textNormal", fmt::format("needs a {} text with condition 0, so that every result has a text",
                                       isWin ? "win" : "loss"));
    }
  }
}

void ValidateAsset(ConfigValidator& v, const GameResources& r) {
  v.NotBlank("iconAtk", r.iconAtk);
  v.NotBlank("iconHp", r.iconHp);
  v.NotBlank("iconAtkShadow", r.iconAtkShadow);
  v.NotBlank("iconHpShadow", r.iconHpShadow);
  // The highest index in use needs one entry more than its value, so 24 would need 25; 20 is the
  // minimum even when the indices end lower.
  v.MinCount("listShipTemplate", r.listShipTemplate.size(),
             std::max<std::size_t>(20, static_cast<std::size_t>(GameResources::kMaxTemplateIndex) + 1));
  for (std::size_t i = 0; i < r.listShipTemplate.size(); ++i) {
    v.NotBlank(fmt::format("listShipTemplate[{}]", i), r.listShipTemplate[i]);
  }
  // Must match exactly, since an entry is found by its rarity number; extra entries are refused
  // too.
  if (r.listShipCardInfoByRarity.size() != static_cast<std::size_t>(kShipRarityCount)) {
    v.Fail("listShipCardInfoByRarity", fmt::format("needs one entry per rarity: {} (has {})",
                                                   kShipRarityCount, r.listShipCardInfoByRarity.size()));
  }
  // This scope lasts to the end of the function, so checks of other top-level fields belong above
  // it.
  auto list = v.Enter("listShipCardInfoByRarity");
  for (std::size_t i = 0; i < r.listShipCardInfoByRarity.size(); ++i) {
    auto item = v.Enter(i);
    const ShipInfoSprite& s = r.listShipCardInfoByRarity[i];
    v.NotBlank("infoBG", s.infoBG);
    v.NotBlank("infoMid", s.infoMid);
    v.NotBlank("infoCountBG", s.infoCountBG);
    v.NotBlank("infoStatBG", s.infoStatBG);
    v.NotBlank("infoStatSideCannonBG", s.infoStatSideCannonBG);
    v.NotBlank("cardBack", s.cardBack);
    Color(v, "rarityColor", s.rarityColor);
    v.NotBlank("materialTextOutline", s.materialTextOutline);
  }
}

// The asset is itself a list, so the path starts with the index, as in "[3].sky" when there is no
// prefix. An empty list passes, unlike the skies below.
void ValidateAsset(ConfigValidator& v, const std::vector<ColorPreset>& presets) {
  for (std::size_t i = 0; i < presets.size(); ++i) {
    auto item = v.Enter(i);
    Color(v, "sky", presets[i].sky);
    Color(v, "cloud", presets[i].cloud);
    Color(v, "dark", presets[i].dark);
    Color(v, "floor", presets[i].floor);
    Color(v, "edge", presets[i].edge);
  }
}

void ValidateAsset(ConfigValidator& v, const std::vector<BackgroundColor>& skies) {
  if (skies.empty()) v.Fail("", "must not be empty: every level picks a sky from it by its number");
  for (std::size_t i = 0; i < skies.size(); ++i) {
    auto item = v.Enter(i);
    {
      // The inner block closes both gradient scopes, so that camColor is reported directly under
      // the list entry.
      auto gradient = v.Enter("gradient");
      const auto& keys = skies[i].gradient.colorKeys;
      // Comes before the colorKeys scope is entered; inside it the path would name colorKeys
      // twice.
      if (keys.empty()) v.Fail("colorKeys", "needs at least one colour key");
      auto list = v.Enter("colorKeys");
      for (std::size_t k = 0; k < keys.size(); ++k) {
        auto key = v.Enter(k);
        Color(v, "color", keys[k].color);
        v.Fraction("time", keys[k].time);
        // Equal times are allowed, unlike equal levels in enemyPowerByLevel: 0, 0.5, 0.5 passes,
        // while 0, 0.5, 0.4 fails at key [2].
        if (k > 0 && keys[k].time < keys[k - 1].time) {
          v.Fail("time", fmt::format("keys go in ascending time order ({} follows {})", Number(keys[k].time),
                                     Number(keys[k - 1].time)));
        }
      }
    }
    Color(v, "camColor", skies[i].camColor);
  }
}

void ValidateAsset(ConfigValidator& v, const TextData& t) {
  Band(v, "strengthBarOops", t.strengthBarOops);
  Band(v, "strengthBarGood", t.strengthBarGood);
  Band(v, "strengthBarGreat", t.strengthBarGreat);
  Band(v, "strengthBarAwesome", t.strengthBarAwesome);
  v.NotBlank("defaultTextMat", t.defaultTextMat);
}

void ValidateAsset(ConfigValidator& v, const BossPowerData& b) {
  auto scope = v.Enter("power");
  v.UpTo("damageScale", b.power.damageScale, kMaxScale);
  // The hit point scale must be above 0, while a damage scale of 0 is accepted.
  v.PositiveUpTo("hpScale", b.power.hpScale, kMaxScale);
  // Each is a skill use in one boss fight: a boss that revives for ever never sinks.
  v.UpTo("doubleShootAmount", b.power.doubleShootAmount, kMaxSkillUses);
  v.UpTo("blockDamageAmount", b.power.blockDamageAmount, kMaxSkillUses);
  v.UpTo("reviveAmount", b.power.reviveAmount, kMaxSkillUses);
}

void ValidateAsset(ConfigValidator& v, const SlotMachineData& s) {
  // The 3 matches the multipliers x1, x2 and x3 named in the message of Weights.
  Weights(v, "winRatio", s.winRatio, 3);
  Weights(v, "loseRatio", s.loseRatio, 3);
}

void ValidateAsset(ConfigValidator& v, const ArenaConfig& a) {
  v.PositiveUpTo("winCount", a.winCount, kMaxSmallCount);
  v.PositiveUpTo("resetTime", a.resetTime, kMaxResetSeconds);
  v.NotBlank("nameData", a.nameData);
  // nameData holds a file name and Names() the list of names, so trouble with either is reported
  // under nameData. A blank file name comes first and hides the empty list.
  if (a.Names().empty()) v.Fail("nameData", fmt::format("the names file \"{}\" holds no names", a.nameData));
  for (std::size_t i = 0; i < a.Names().size(); ++i) {
    // The message counts names from 1, so index 0 is "name 1".
    if (IsBlank(a.Names()[i])) v.Fail("nameData", fmt::format("name {} is only white space", i + 1));
  }
  if (a.listCountry.empty()) v.Fail("listCountry", "must not be empty: every opponent comes from a country");
  {
    auto list = v.Enter("listCountry");
    std::set<std::string> codes;
    for (std::size_t i = 0; i < a.listCountry.size(); ++i) {
      auto item = v.Enter(i);
      v.NotBlank("flag", a.listCountry[i].flag);
      v.NotBlank("code", a.listCountry[i].code);
      // insert gives false in its second part when the code is already in the set. The comparison
      // is exact, so "us" and "US" count as different codes.
      if (!codes.insert(a.listCountry[i].code).second) {
        v.Fail("code",
               fmt::format("\"{}\" is used twice; a flag is found by its code", a.listCountry[i].code));
      }
    }
  }
  // Checked before the scope below opens, so that the path names the list once.
  v.MinCount("listPowerConfig", a.listPowerConfig.size(), 3);
  auto list = v.Enter("listPowerConfig");
  for (std::size_t i = 0; i < a.listPowerConfig.size(); ++i) {
    auto item = v.Enter(i);
    const ArenaShipPowerConfig& p = a.listPowerConfig[i];
    const int type = static_cast<int>(p.powerType);
    if (type < 0 || type > 2) v.Fail("powerType", fmt::format("0 Weak, 1 Normal or 2 Strong (is {})", type));
    v.PositiveUpTo("minScale", p.minScale, kMaxScale);
    // Needs no positive check of its own: minScale must be above 0, and maxScale must not be below
    // it.
    v.UpTo("maxScale", p.maxScale, kMaxScale);
    if (p.maxScale < p.minScale) {
      v.Fail("maxScale",
             fmt::format("must not be below minScale ({} < {})", Number(p.maxScale), Number(p.minScale)));
    }
  }
}

void ValidateAsset(ConfigValidator& v, const SniperConfig& s) {
  // Each aiming value may be 0; the speeds share a wider limit of 1000, and the two times are held
  // to 10 seconds.
  v.UpTo("aimDragScale", s.aimDragScale, kMaxScale);
  v.UpTo("aimDragSpeed", s.aimDragSpeed, kMaxAimSpeed);
  v.UpTo("aimShakeSpeed", s.aimShakeSpeed, kMaxAimSpeed);
  v.UpTo("aimShakeChangeTime", s.aimShakeChangeTime, kMaxDelay);
  v.UpTo("aimShootFreezeTime", s.aimShootFreezeTime, kMaxDelay);
  v.UpTo("aimDamageScale", s.aimDamageScale, kMaxScale);
  v.UpTo("aimSideSpeed", s.aimSideSpeed, kMaxAimSpeed);
}

void ValidateAsset(ConfigValidator& v, const ShipCollectiblesEntity& e) {
  const auto& ships = e.listParams;
  if (ships.empty()) v.Fail("listParams", "must not be empty");
  // The length of the template table limits the catalogue, because ids are given out by position
  // and the last id equals the number of ships.
  const std::size_t maxShips = std::size(GameResources::kShipTemplateTable);
  if (ships.size() > maxShips) {
    v.Fail("listParams", fmt::format("has {} ships, but the ship template table covers ids 1 to {}",
                                     ships.size(), maxShips));
  }
  auto list = v.Enter("listParams");
  double rarityWeight = 0.0;
  double adsRarityWeight = 0.0;
  for (std::size_t i = 0; i < ships.size(); ++i) {
    auto item = v.Enter(i);
    const ShipCollectiblesEntity::Param& p = ships[i];
    // The id follows from the position: index 0 holds id 1. A gap, a repeat or a swapped pair
    // shows up at the first ship out of place.
    if (p.id != static_cast<int>(i) + 1) {
      v.Fail("id", fmt::format("ids go 1, 2, 3, ... in list order: expected {}, found {}", i + 1, p.id));
    }
    const int rarity = static_cast<int>(p.rarity);
    // The tests run from range to start to step, so that one ship gives one rarity message.
    // Rarities 0, 0, 1, 1, 2 pass, 0 then 2 skips one, and 1 then 0 goes down. The list may end
    // before the highest rarity.
    if (rarity < 0 || rarity >= kShipRarityCount) {
      v.Fail("rarity", fmt::format("0 Common to 4 Mythical (is {})", rarity));
    } else if (i == 0 && rarity != 0) {
      v.Fail("rarity",
             fmt::format("the list starts with Common ships (the first is {})", RarityName(rarity)));
    } else if (i > 0) {
      const int previous = static_cast<int>(ships[i - 1].rarity);
      if (rarity < previous) {
        v.Fail("rarity", fmt::format("rarities go up in list order ({} follows {})", RarityName(rarity),
                                     RarityName(previous)));
      } else if (rarity > previous + 1) {
        v.Fail("rarity", fmt::format("no rarity may be skipped ({} follows {})", RarityName(rarity),
                                     RarityName(previous)));
      }
    }
    // A rarity's draw weights are read from its first ship.
    if (i == 0 || p.rarity != ships[i - 1].rarity) {
      // Rarities 0, 0, 1 with weights 60, 99, 40 add up to 100, as the second ship's 99 is not
      // counted. This relies on the order checked above, which keeps ships of one rarity together.
      rarityWeight += p.rarityWeight;
      adsRarityWeight += p.adsRarityWeight;
    }
    v.NotBlank("name", p.name);
    v.NotBlank("codeName", p.codeName);
    v.PositiveUpTo("baseAtk", p.baseAtk, kMaxAmount);
    v.PositiveUpTo("baseHp", p.baseHp, kMaxAmount);
    // As for upgrade items, growth is held to a tenth of the limit for base stats.
    v.UpTo("increaseAtk", p.increaseAtk, kMaxAmount / 10.0);
    v.UpTo("increaseHp", p.increaseHp, kMaxAmount / 10.0);
    v.UpTo("percentPerLevel", p.percentPerLevel, 100.0);
    v.UpTo("maxSideGun", p.maxSideGun, kMaxSmallCount);
    v.UpTo("adsRarityWeight", p.adsRarityWeight, kMaxWeight);
    v.UpTo("rarityWeight", p.rarityWeight, kMaxWeight);
    v.UpTo("rarityTypeWeight", p.rarityTypeWeight, kMaxWeight);
    v.UpTo("cardCountUnlock", p.cardCountUnlock, kMaxCards);
    v.UpTo("adsCardCountUnlock", p.adsCardCountUnlock, kMaxCards);
    v.UpTo("giftCard", p.giftCard, kMaxCards);
  }
  // An empty list was reported before the loop. The listParams scope is still open, so the empty
  // field name points at the list as a whole.
  if (!ships.empty() && rarityWeight <= 0.0) {
    v.Fail("", "the rarityWeight of the first ship of each rarity add up to 0; no card could be drawn");
  }
  // Ad cards have their own weights, so a list that works for normal draws can still fail here.
  if (!ships.empty() && adsRarityWeight <= 0.0) {
    v.Fail("", "the adsRarityWeight of the first ship of each rarity add up to 0; no ad card could be drawn");
  }
}

void ValidateAsset(ConfigValidator& v, const ServicesConfig& s) {
  v.PositiveUpTo("bundleVersion", s.bundleVersion, 1e9);
  auto list = v.Enter("abTestConfigs");
  std::set<std::string> keys;
  for (std::size_t i = 0; i < s.abTestConfigs.size(); ++i) {
    auto item = v.Enter(i);
    const ABTestConfig& t = s.abTestConfigs[i];
    v.NotBlank("KeyName", t.KeyName);
    // Test names must be unique across the whole file, so this set lives outside the loop.
    if (!keys.insert(t.KeyName).second)
      v.Fail("KeyName", fmt::format("\"{}\" is used by two tests", t.KeyName));
    const std::size_t variants = t.ListEventsAB.size();
    if (variants == 0) v.Fail("ListEventsAB", "needs at least one variant");
    // Made anew for each test: a variant name may appear in two tests, but not twice in one.
    std::set<std::string> events;
    for (std::size_t k = 0; k < variants; ++k) {
      const std::string field = fmt::format("ListEventsAB[{}]", k);
      v.NotBlank(field, t.ListEventsAB[k]);
      // The settings popup shows the last two characters of the variant's name.
      if (t.ListEventsAB[k].size() < 2) v.Fail(field, "needs at least two characters");
      if (!events.insert(t.ListEventsAB[k]).second) v.Fail(field, "repeats an earlier variant");
    }
    // Weights and variants are matched by position. After a mismatch the sum below still runs over
    // the weights that exist.
    if (t.ListRandomRatio.size() != variants) {
      v.Fail("ListRandomRatio",
             fmt::format("needs one weight per variant: {} (has {})", variants, t.ListRandomRatio.size()));
    }
    long long sum = 0;
    for (std::size_t k = 0; k < t.ListRandomRatio.size(); ++k) {
      v.UpTo(fmt::format("ListRandomRatio[{}]", k), t.ListRandomRatio[k], kMaxWeight);
      sum += t.ListRandomRatio[k];
    }
    if (sum <= 0) v.Fail("ListRandomRatio", "the weights add up to 0; at least one must be positive");
    // The highest variant index: three variants allow 0 to 2. The test for 0 is needed because
    // variants is unsigned and subtracting 1 would wrap to a huge number.
    const double last = variants > 0 ? static_cast<double>(variants - 1) : 0.0;
    v.Between("DefaultValue", t.DefaultValue, 0.0, last);
    // A ForceValue that is switched off is not checked, so it may hold an index that no variant
    // has.
    if (t.IsForceValue) v.Between("ForceValue", t.ForceValue, 0.0, last);
  }
}

void ValidateAsset(ConfigValidator& v, const AudioConfigSet& a) {
  // These three sounds may have no clips; projectile below passes true and must have one.
  Audio(v, "fireCannon", a.fireCannon, false);
  Audio(v, "bulletHitShip", a.bulletHitShip, false);
  Audio(v, "shipSink", a.shipSink, false);
  Audio(v, "projectile", a.projectile, true);
}

}  // namespace Tarsk
