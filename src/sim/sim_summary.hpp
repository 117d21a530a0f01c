#pragma once

#include <cstdint>
#include <string>

namespace skarrow::sim {

// What a run of the bot came to.
struct SimSummary {
  std::uint32_t seed = 0;
  int levelsAsked = 0;
  int levelsPlayed = 0;
  int won = 0;
  int lost = 0;
  int levelStart = 0;    // the player's level when the run began
  int levelReached = 0;  // and when it ended
  double goldEarned = 0.0;
  double goldSpent = 0.0;
  int upgradesBought = 0;
  int cardsBought = 0;  // upgrade cards and ship cards, also counted among the upgrades
  int interstitialsShown = 0;
  int rewardedAdsShown = 0;
  double wallSeconds = 0.0;
  double cpuSeconds = 0.0;
  double gameSeconds = 0.0;
  // Set when the run stopped early: why (the bot stuck, interrupted).
  std::string stoppedBecause;
  // Saves of the player record that did not reach the disk (after levels and at the end), and
  // why the first did not.
  int savesFailed = 0;
  std::string firstSaveError;

  int adsShown() const { return interstitialsShown + rewardedAdsShown; }
  double levelsPerSecond() const { return wallSeconds > 0.0 ? levelsPlayed / wallSeconds : 0.0; }

  // One JSON object (snake_case keys), no trailing newline.
  std::string ToJson() const;
  // A few lines for a person.
  std::string ToText() const;
  // The one-line progress shown while the run goes on.
  std::string ProgressLine() const;
};

}  // namespace skarrow::sim
