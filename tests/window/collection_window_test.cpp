// The ship collection's screens in the window, each caught at its moment of the game while the
// bot plays (game time stepped by whole frames with a fixed seed, so every run is the same):
// the card offer of a hybrid win, the hidden cards after the first pick, the ship-progress
// panel, and the collection screen opened from the start screen's button.

#include <fstream>
#include <vector>

#include "window_program.hpp"

using namespace window_test;

namespace {

const char* kHybrid =
    " --set isHaveShipCollection=true --set isHaveHybridCollection=true --set isHaveNewMainUI=true";

class CollectionWindowTest : public WindowProgramTest {
 protected:
  // The bot plays until `moment`; the picture is taken then.
  Picture ShotAt(const std::string& moment, const std::string& switches, const std::string& data) {
    const fs::path shot = dir / (moment + ".png");
    ProgramRun run =
        Skarrow("play --env development --autoplay --fixed-step --speed 8 --seed 1 --no-vsync --no-consent" +
                switches + " --screenshot '" + shot.string() + "' --screenshot-on " + moment +
                " --data-dir '" + (dir / data).string() + "' --assets '" + SKARROW_ASSETS + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    return Load(shot);
  }
};

bool LightGrey(float r, float g, float b) {
  return r > 0.55f && r < 0.85f && std::abs(r - b) < 0.06f && std::abs(r - g) < 0.06f;
}
bool RareBlue(float r, float g, float b) { return b > 0.7f && r < 0.35f && g > 0.38f && g < 0.65f; }
bool EpicPurple(float r, float g, float b) { return r > 0.45f && b > 0.7f && g < 0.4f; }
bool LegendOrange(float r, float g, float b) { return r > 0.75f && g > 0.4f && g < 0.75f && b < 0.3f; }
bool MythicRed(float r, float g, float b) { return r > 0.7f && g < 0.3f && b < 0.35f; }
bool AnyRarity(float r, float g, float b) {
  return LightGrey(r, g, b) || RareBlue(r, g, b) || EpicPurple(r, g, b) || LegendOrange(r, g, b) ||
         MythicRed(r, g, b);
}
bool StarGold(float r, float g, float b) { return r > 0.85f && g > 0.7f && b < 0.4f; }
bool Sail(float r, float g, float b) { return r > 0.85f && g > 0.85f && b > 0.8f; }
bool ButtonBlue(float r, float g, float b) { return b > 0.8f && r < 0.3f && g > 0.45f && g < 0.65f; }
bool ButtonGreen(float r, float g, float b) { return g > 0.6f && r < 0.35f && b < 0.4f; }
bool Dark(float r, float g, float b) { return r < 0.3f && g < 0.3f && b < 0.4f; }

}  // namespace

TEST_F(CollectionWindowTest, ACardOfferShowsItsCardsInTheirRarityColours) {
  const Picture pic = ShotAt("card-offer", kHybrid, "offer");
  ASSERT_EQ(pic.width, 540);
  // The offer holds the free card alone in the middle, or beside a rarer card for an
  // advertisement; which one the draw gave shows in the advertisement's claim button.
  const bool pair = pic.Count(0.25f, 0.75f, 0.74f, 0.8f, ButtonGreen) > 5000;
  std::vector<float> cards = pair ? std::vector<float>{0.07f, 0.53f} : std::vector<float>{0.3f};
  for (float x0 : cards) {
    SCOPED_TRACE(x0);
    EXPECT_GT(pic.Count(x0, x0 + 0.4f, 0.26f, 0.62f, AnyRarity), 10000) << "the card in its rarity's colour";
    EXPECT_GT(pic.Count(x0, x0 + 0.4f, 0.27f, 0.4f, Sail), 400) << "the ship's sails";
    EXPECT_GT(pic.Count(x0 - 0.02f, x0 + 0.12f, 0.25f, 0.31f, StarGold), 150) << "the level's star";
    EXPECT_GT(pic.Count(x0, x0 + 0.4f, 0.5f, 0.62f, Dark), 3000) << "the attack, hit-point and cannon lines";
  }
  EXPECT_GT(pic.Count(0.25f, 0.75f, 0.65f, 0.71f, ButtonBlue), 5000) << "the free claim";
}

TEST_F(CollectionWindowTest, TheHiddenCardsShowOneBackForAllAndThePickedShip) {
  const Picture pic = ShotAt(
      "hidden-cards", std::string(kHybrid) + " --set isHaveHybridCollectionChooseHiddenCard=true", "hidden");
  ASSERT_EQ(pic.width, 540);
  struct Spot {
    float x0, y0;
  };
  int backs = 0, faces = 0;
  for (const Spot s : {Spot{0.18f, 0.16f}, Spot{0.52f, 0.16f}, Spot{0.18f, 0.45f}, Spot{0.52f, 0.45f}}) {
    const int grey = pic.Count(s.x0, s.x0 + 0.29f, s.y0, s.y0 + 0.26f, LightGrey);
    const int lines = pic.Count(s.x0, s.x0 + 0.29f, s.y0 + 0.18f, s.y0 + 0.26f, Dark);
    if (grey > 15000 && lines < 200) ++backs;
    if (lines > 2000) ++faces;
  }
  EXPECT_EQ(faces, 1) << "the first pick is open";
  EXPECT_GE(backs, 2) << "the others wait face down, all with the same back";
  EXPECT_GT(pic.Count(0.22f, 0.78f, 0.75f, 0.81f, ButtonGreen), 8000) << "one more for an advertisement";
  EXPECT_GT(pic.Count(0.3f, 0.7f, 0.84f, 0.88f, Sail), 300) << "or no, thanks";
}

TEST_F(CollectionWindowTest, TheShipProgressPanelTurnsToTheNextShip) {
  const Picture pic = ShotAt("ship-progress", " --set isSimpleShipProgress=true", "progress");
  ASSERT_EQ(pic.width, 540);
  // The first upgrade reaches the second ship: the panel turns over to the legendary colours.
  EXPECT_GT(pic.Count(0.1f, 0.9f, 0.17f, 0.7f, LegendOrange), 20000) << "the panel";
  EXPECT_GT(pic.Count(0.2f, 0.8f, 0.22f, 0.38f, Sail), 1500) << "the ship's picture";
  EXPECT_GT(pic.Count(0.1f, 0.25f, 0.18f, 0.25f, StarGold), 300) << "the level's star";
  EXPECT_GT(pic.Count(0.25f, 0.75f, 0.73f, 0.8f, ButtonBlue), 5000) << "the claim";
}

TEST_F(CollectionWindowTest, TheCollectionScreenListsEveryShipByRarity) {
  // The collection is on the start screen from level 2: the bot wins the first level.
  ShotAt("game-over", kHybrid, "collection");
  const fs::path script = dir / "ships.txt";
  std::ofstream(script) << "2.50 down 270 795\n2.60 up 270 795\n";  // the start screen's SHIPS
  const fs::path shot = dir / "collection-screen.png";
  ProgramRun run = Skarrow("play --env development --fixed-step --seed 1 --no-vsync --no-consent" +
                           std::string(kHybrid) + " --script '" + script.string() + "' --screenshot '" +
                           shot.string() + "' --screenshot-on collection --data-dir '" +
                           (dir / "collection").string() + "' --assets '" + SKARROW_ASSETS + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  const Picture pic = Load(shot);
  ASSERT_EQ(pic.width, 540);
  EXPECT_GT(pic.Count(0.3f, 0.7f, 0.02f, 0.08f, StarGold), 800) << "the title";
  EXPECT_GT(pic.Count(0.05f, 0.45f, 0.11f, 0.26f, Sail), 1000) << "the selected ship's picture";
  EXPECT_GT(pic.Count(0.08f, 0.42f, 0.26f, 0.31f, ButtonGreen), 3000) << "the way to sail it";
  // The grid: owned ship first, then the backs of every rarity.
  EXPECT_GT(pic.Count(0.0f, 1.0f, 0.33f, 0.48f, LightGrey), 15000) << "commons";
  EXPECT_GT(pic.Count(0.0f, 1.0f, 0.49f, 0.64f, RareBlue), 15000) << "rares";
  EXPECT_GT(pic.Count(0.0f, 1.0f, 0.49f, 0.8f, EpicPurple), 15000) << "epics";
  EXPECT_GT(pic.Count(0.0f, 1.0f, 0.65f, 0.8f, LegendOrange), 8000) << "legendaries";
  EXPECT_GT(pic.Count(0.0f, 0.45f, 0.8f, 0.96f, MythicRed), 8000) << "mythicals";
  EXPECT_GT(pic.Count(0.0f, 0.22f, 0.33f, 0.49f, StarGold), 400) << "the selected card's frame and star";
}
