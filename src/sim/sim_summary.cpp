/*
 * Renders a run's figures as JSON for programs, as a few lines for a person and as a single
 * progress line. Nothing here changes the summary; the advertisement total and the speed are
 * worked out on each call. The reason for an early stop and the save errors appear only when there
 * are any.
 */
#include "sim/sim_summary.hpp"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace skarrow::sim {

namespace {

// Gold is counted in floats by the game; a summary shows it to the cent at most.
double Cents(double v) { return std::round(v * 100.0) / 100.0; }

// Cuts the result at 255 characters, so texts of open length, such as error messages, are appended
// outside it. The arguments must match the format's specifiers, as with printf.
std::string Format(const char* format, auto... args) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

}  // namespace

std::string SimSummary::ToJson() const {
  // The ordered variant writes keys in the order they are added, so moving a line moves its key in
  // the output.
  nlohmann::ordered_json j;
  j["levels_played"] = levelsPlayed;
  j["won"] = won;
  j["lost"] = lost;
  j["level_start"] = levelStart;
  j["level_reached"] = levelReached;
  // Rounded to two decimals: 12.3456 is written as 12.35.
  j["gold_earned"] = Cents(goldEarned);
  j["gold_spent"] = Cents(goldSpent);
  j["upgrades_bought"] = upgradesBought;
  j["cards_bought"] = cardsBought;
  j["ads_shown"] = adsShown();
  j["interstitials_shown"] = interstitialsShown;
  j["rewarded_ads_shown"] = rewardedAdsShown;
  j["levels_per_second"] = std::round(levelsPerSecond() * 1000.0) / 1000.0;
  j["levels_asked"] = levelsAsked;
  j["seed"] = seed;
  j["wall_seconds"] = std::round(wallSeconds * 1000.0) / 1000.0;
  j["cpu_seconds"] = std::round(cpuSeconds * 1000.0) / 1000.0;
  j["game_seconds"] = std::round(gameSeconds * 10.0) / 10.0;
  // Depends on the stop reason alone: a run with failed saves still counts as completed.
  j["completed"] = stoppedBecause.empty();
  if (!stoppedBecause.empty()) j["stopped_because"] = stoppedBecause;
  j["saves_failed"] = savesFailed;
  if (savesFailed > 0) j["first_save_error"] = firstSaveError;
  return j.dump();
}

std::string SimSummary::ToText() const {
  std::string text =
      Format("skarrow sim: %d of %d levels played in %.1f s (%.1f levels/s, %.0f s of game time)\n",
             levelsPlayed, levelsAsked, wallSeconds, levelsPerSecond(), gameSeconds);
  text += Format("  won %d, lost %d\n", won, lost);
  text += Format("  level %d -> %d\n", levelStart, levelReached);
  text += Format("  gold earned %.2f, spent %.2f\n", Cents(goldEarned), Cents(goldSpent));
  text += Format("  upgrades bought %d (%d of them cards)\n", upgradesBought, cardsBought);
  text += Format("  ads shown %d (%d interstitial, %d rewarded)\n", adsShown(), interstitialsShown,
                 rewardedAdsShown);
  if (!stoppedBecause.empty()) text += "  stopped early: " + stoppedBecause + "\n";
  if (savesFailed > 0)
    text += Format("  saves failed %d; the disk holds only what was saved before the first: ", savesFailed) +
            firstSaveError + "\n";
  return text;
}

// Has no newline, so the caller decides how the line ends or is overwritten.
std::string SimSummary::ProgressLine() const {
  return Format("sim: %d/%d levels (won %d, lost %d), at level %d, %.1f levels/s", levelsPlayed, levelsAsked,
                won, lost, levelReached, levelsPerSecond());
}

}  // namespace skarrow::sim
