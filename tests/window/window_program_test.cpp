// Runs the real skarrow program in a window (under Xvfb in CI) and looks at what it drew.
#include "window_program.hpp"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/backend/sdl_backend.hpp"
#include "platform/render/demo_scene.hpp"

using namespace window_test;
namespace fs = std::filesystem;

TEST_F(WindowProgramTest, TheDemoScreenshotShowsSkySeaAndShipsAtEverySize) {
  struct Case {
    const char* size;
    int width, height;
  };
  // A phone held upright, and a resized, wider window.
  for (const Case& c : {Case{"540x960", 540, 960}, Case{"800x600", 800, 600}}) {
    SCOPED_TRACE(c.size);
    const fs::path shot = dir / (std::string(c.size) + ".png");
    ProgramRun run = Skarrow("play --demo-scene --size " + std::string(c.size) + " --screenshot '" +
                             shot.string() + "' --after-frames 20 " + Common());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("wrote " + shot.string()), std::string::npos) << run.output;
    const Picture pic = Load(shot);
    ASSERT_EQ(pic.width, c.width);
    ASSERT_EQ(pic.height, c.height);

    // Not blank: a drawn scene has many colours.
    std::set<unsigned> colours;
    for (size_t i = 0; i + 2 < pic.rgb.size(); i += 3 * 7)
      colours.insert(pic.rgb[i] << 16 | pic.rgb[i + 1] << 8 | pic.rgb[i + 2]);
    EXPECT_GT(colours.size(), 500u);

    // The sky's top colour along the top edge (the HUD leaves the middle of it free).
    const engine::Color top = pic.Patch(0.5f, 0.005f, 2);
    EXPECT_LT(Distance(top, engine::DemoScene::kSkyTop), 0.06f) << Describe(top);

    // The sea lower down at the side: green-blue water, not sky.
    const engine::Color sea = pic.Patch(0.08f, 0.72f);
    EXPECT_GT(std::min(sea.g, sea.b), sea.r + 0.15f) << Describe(sea);
    EXPECT_GT(sea.g, sea.b * 0.7f) << "the sea is greener than the sky " << Describe(sea);
    EXPECT_GT(Distance(sea, engine::DemoScene::kSkyHorizon), 0.2f) << Describe(sea);
    EXPECT_GT(Distance(sea, engine::DemoScene::kSkyTop), 0.1f) << Describe(sea);

    // Something in the middle: the enemy's red hull around the centre band.
    int red = 0;
    for (int y = pic.height * 35 / 100; y < pic.height * 65 / 100; ++y)
      for (int x = pic.width / 4; x < pic.width * 3 / 4; ++x) {
        const unsigned char* p = &pic.rgb[(static_cast<size_t>(y) * pic.width + x) * 3];
        if (p[0] > 110 && p[0] > 2 * p[1] && p[0] > 2 * p[2]) ++red;
      }
    EXPECT_GT(red, 400) << "red hull pixels in the middle";
  }
}

TEST_F(WindowProgramTest, AScriptedPressDragAndReleaseReachTheGameAndEndTheRun) {
  const fs::path script = dir / "drag.txt";
  std::ofstream(script) << "# press on the sea, drag up and to the right, let go\n"
                           "0.20 down 270 700\n"
                           "0.30 move 290 680\n"
                           "0.40 move 320 650\n"
                           "0.60 up 320 650\n"
                           "1.00 quit\n";
  ProgramRun run =
      Skarrow("play --demo-scene --env development --script '" + script.string() + "' " + Common());
  ASSERT_EQ(run.status, 0) << run.output;
  // Window pixels from the top-left become game pixels from the bottom-left (960 high).
  EXPECT_NE(run.output.find("input: pointer down at (270, 260)"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("input: pointer drag to (320, 310)"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("input: pointer up at (320, 310)"), std::string::npos) << run.output;
  // The demo fires on the press and lands a hit on the release, through the sound device.
  EXPECT_NE(run.output.find("2 sounds played"), std::string::npos) << run.output;
  // Ended by the script's quit, about a second in, not by a frame limit.
  EXPECT_NE(run.output.find("frames in the window (1."), std::string::npos) << run.output;
}

TEST_F(WindowProgramTest, AHouseAdCoversTheGameWithItsCloseButtonInTheCorner) {
  const fs::path shot = dir / "ad.png";
  ProgramRun run =
      Skarrow("play --demo-ads --screenshot '" + shot.string() + "' --after-frames 20 " + Common());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("ads: Displayed Interstitial"), std::string::npos) << run.output;
  const Picture pic = Load(shot);
  ASSERT_EQ(pic.width, 540);
  // The ad's own night-blue over the sky, and the dark round close button top right.
  const engine::Color top = pic.Patch(0.5f, 0.005f, 2);
  EXPECT_GT(Distance(top, engine::DemoScene::kSkyTop), 0.25f) << Describe(top);
  EXPECT_LT(top.r + top.g + top.b, 0.5f) << Describe(top);
  const engine::Color button = pic.Patch(489.0f / 540.0f, 30.0f / 960.0f, 2);
  EXPECT_LT(button.r + button.g + button.b, 0.35f) << Describe(button);
}

TEST_F(WindowProgramTest, TapsOnTheAdAndTheBannerAreTheirsAndTheGameGetsTheRest) {
  // The close button of a 540x960 window is centred about (489, 50) from the top-left; the
  // banner is the bottom strip.
  const fs::path script = dir / "ads.txt";
  std::ofstream(script) << "0.30 down 489 50\n"
                           "0.35 up 489 50\n"
                           "0.60 down 270 700\n"
                           "0.70 up 270 700\n"
                           "0.90 down 270 950\n"
                           "0.95 up 270 950\n"
                           "1.20 quit\n";
  ProgramRun run =
      Skarrow("play --demo-ads --env development --script '" + script.string() + "' " + Common());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("ads: Hidden Interstitial"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("ads: Clicked Banner"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("pointer down at (489"), std::string::npos) << "the ad's tap reached the game\n"
                                                                        << run.output;
  EXPECT_EQ(run.output.find("pointer down at (270, 10)"), std::string::npos)
      << "the banner's tap reached the game\n"
      << run.output;
  EXPECT_NE(run.output.find("input: pointer down at (270, 260)"), std::string::npos) << run.output;
}

// The game's own battle at the start of a level: sky above, sea below, the ally in front and
// the enemy ahead of it, both standing out from the water around them.
TEST_F(WindowProgramTest, TheGamesBattleShowsSkySeaAndBothShips) {
  const fs::path shot = dir / "battle.png";
  ProgramRun run =
      Skarrow("play --fixed-step --screenshot '" + shot.string() + "' --after-frames 90 " + Common());
  ASSERT_EQ(run.status, 0) << run.output;
  const Picture pic = Load(shot);
  ASSERT_EQ(pic.width, 540);
  ASSERT_EQ(pic.height, 960);

  const engine::Color sky = pic.Patch(0.5f, 0.05f, 3);
  EXPECT_GT(sky.b, 0.7f) << Describe(sky);
  EXPECT_GT(sky.b, sky.r + 0.2f) << "a blue sky " << Describe(sky);
  const engine::Color sea = pic.Patch(0.1f, 0.75f, 3);
  EXPECT_GT(sea.b, sea.r + 0.3f) << "deep blue water " << Describe(sea);
  EXPECT_GT(Distance(sea, sky), 0.15f) << Describe(sea) << " against the sky " << Describe(sky);

  // Pixels in a box that are neither water nor sky (both blue): the ships.
  auto shipPixels = [&](float x0, float x1, float y0, float y1) {
    return pic.Count(x0, x1, y0, y1, [](float r, float g, float b) { return b < r + 0.15f || b < g; });
  };
  EXPECT_GT(shipPixels(0.38f, 0.62f, 0.55f, 0.75f), 1500) << "the ally in front";
  EXPECT_GT(shipPixels(0.38f, 0.62f, 0.38f, 0.54f), 300) << "the enemy ahead";
  EXPECT_LT(shipPixels(0.0f, 0.2f, 0.6f, 0.9f), 200) << "open water at the side";
}

// The sniper view while the finger is down: the enemy's aim markers in the middle of the
// screen and the hint that says to let go. Game time steps by whole frames and the seed is
// fixed, so the run is the same on a loaded machine; this seed puts all three markers on
// points that the hull hides from the sight (they must show all the same).
TEST_F(WindowProgramTest, TheSightOpensOnTheEnemyWhileTheFingerIsDown) {
  const fs::path script = dir / "aim.txt";
  {
    std::ofstream out(script);
    // Tap to play; the camera rides to the ready view (at most 3 s); then touch and hold.
    out << "1.60 down 270 480\n1.70 up 270 480\n5.50 down 270 480\n5.80 move 272 470\n";
  }
  const fs::path shot = dir / "aim.png";
  ProgramRun run = Skarrow("play --fixed-step --seed 25 --script '" + script.string() + "' --screenshot '" +
                           shot.string() + "' --after-seconds 8.0 " + Common());
  ASSERT_EQ(run.status, 0) << run.output;
  const Picture pic = Load(shot);
  ASSERT_EQ(pic.width, 540);
  // The yellow aim markers stand on the enemy only while aiming.
  const int markers = pic.Count(0.15f, 0.85f, 0.3f, 0.7f, [](float r, float g, float b) {
    return r > 0.85f && g > 0.75f && b < 0.35f;
  });
  EXPECT_GT(markers, 300) << "the enemy's markers in the sight";
  const int white = pic.Count(0.2f, 0.8f, 0.77f, 0.83f,
                              [](float r, float g, float b) { return r > 0.9f && g > 0.9f && b > 0.9f; });
  EXPECT_GT(white, 200) << "the release hint under the sight";
}

// The bot plays the first level in the window (game time at eight times the clock, stepped
// by whole frames, so the run is the same everywhere) and the screenshot is taken once the
// game-over screen has settled: its header, the tripling offer and the way on.
TEST_F(WindowProgramTest, TheGameOverScreenAfterTheBotsFirstLevel) {
  const fs::path shot = dir / "gameover.png";
  ProgramRun run = Skarrow("play --autoplay --fixed-step --speed 8 --seed 1 --no-vsync --screenshot '" +
                           shot.string() + "' --screenshot-on game-over " + Common());
  ASSERT_EQ(run.status, 0) << run.output;
  const Picture pic = Load(shot);
  ASSERT_EQ(pic.width, 540);
  ASSERT_EQ(pic.height, 960);
  const engine::Color sky = pic.Patch(0.1f, 0.05f, 3);
  EXPECT_GT(sky.b, sky.r + 0.2f) << "the battle still shows behind the screen " << Describe(sky);
  // The header: a wide banner of a warm colour across the upper third.
  const int banner =
      pic.Count(0.1f, 0.9f, 0.26f, 0.36f, [](float r, float g, float b) { return r > 0.8f && b < 0.35f; });
  EXPECT_GT(banner, 12000) << "the header's banner";
  // The tripling offer: a green button in the lower half, and the white "NO, THANKS" under it.
  const int offer = pic.Count(0.2f, 0.8f, 0.6f, 0.68f,
                              [](float r, float g, float b) { return g > r + 0.2f && g > b + 0.1f; });
  EXPECT_GT(offer, 8000) << "the x3 button";
  const int noThanks = pic.Count(0.3f, 0.7f, 0.72f, 0.77f, [](float r, float g, float b) {
    return r > 0.75f && g > 0.75f && b > 0.75f;
  });
  EXPECT_GT(noThanks, 300) << "the way on without the offer";
  EXPECT_NE(run.output.find("enemies 0/"), std::string::npos) << "the level ended with the enemy sunk\n"
                                                              << run.output;
}

// A player's first turn through the window: tap to play, touch and hold to aim (the sight
// opens on the enemy), let go to fire; the enemy ends with fewer hit points.
TEST_F(WindowProgramTest, AScriptedFirstTurnHitsTheEnemy) {
  const fs::path script = dir / "turn.txt";
  {
    std::ofstream out(script);
    out << "1.60 down 270 480\n1.70 up 270 480\n"  // tap to play; the camera rides to the cannon
        << "5.50 down 270 480\n"                   // the first touch of the turn: aim
        << "7.00 up 270 480\n"                     // fire where the sight opened
        << "13.0 quit\n";
  }
  ProgramRun run =
      Skarrow("play --fixed-step --seed 1 --env development --script '" + script.string() + "' " + Common());
  ASSERT_EQ(run.status, 0) << run.output;
  const size_t at = run.output.find("enemies ");
  ASSERT_NE(at, std::string::npos) << run.output;
  int hp = 0, max = 0;
  ASSERT_EQ(std::sscanf(run.output.c_str() + at, "enemies %d/%d", &hp, &max), 2) << run.output;
  EXPECT_GT(max, 0);
  EXPECT_LT(hp, max) << "the shot landed\n" << run.output;
}

// The bot in the window watches the house ads to their end and plays on: past the tripling
// advertisement after level 1 and the interstitials after later levels, level after level.
TEST_F(WindowProgramTest, TheBotPlaysOnThroughTheAdsInTheWindow) {
  ProgramRun run =
      Skarrow("play --autoplay --fixed-step --speed 8 --seed 1 --no-vsync --frames 1500 " + Common());
  ASSERT_EQ(run.status, 0) << run.output;
  const size_t at = run.output.find("skarrow: level ");
  ASSERT_NE(at, std::string::npos) << run.output;
  int level = 0;
  ASSERT_EQ(std::sscanf(run.output.c_str() + at, "skarrow: level %d", &level), 1) << run.output;
  EXPECT_GE(level, 3) << "the bot went on after the ads\n" << run.output;
  // The ads (the tripling offer's or the interstitial after a level) were shown in the window
  // and closed.
  std::ifstream events(dir / "data" / "analytics-events.jsonl");
  std::string line;
  int tripled = 0, interstitials = 0;
  while (std::getline(events, line)) {
    tripled += line.find("\"sdk\":\"analytics\",\"call\":\"LogEvent\",\"name\":\"show_reward_ad_x_money\"") !=
               std::string::npos;
    interstitials += line.find("\"sdk\":\"analytics\",\"call\":\"LogEvent\",\"name\":\"show_full_ad\"") !=
                     std::string::npos;
  }
  EXPECT_GE(tripled + interstitials, 2) << "ads after more than one level were watched and closed";
}

// The start of the ally's turn on a level with two enemies (a save the bot played to level
// 4 headless): the arrows that change the target stand at the sides, a pin marks the target,
// and the main hint reads as one label in its own box, clear of the upgrade cards.
TEST_F(WindowProgramTest, TheTurnOfAMultiEnemyLevelShowsItsArrowsTargetAndOneHint) {
  ProgramRun sim = Skarrow("sim " + CommonWithConsent() + " --levels 3 --fresh --seed 1");
  ASSERT_EQ(sim.status, 0) << sim.output;
  const fs::path script = dir / "turn.txt";
  std::ofstream(script) << "1.60 down 270 480\n1.70 up 270 480\n";  // tap to play, then wait for the turn
  const fs::path shot = dir / "turn.png";
  ProgramRun run = Skarrow("play --fixed-step --seed 1 --script '" + script.string() + "' --screenshot '" +
                           shot.string() + "' --after-seconds 5.2 " + Common());
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_NE(run.output.find("level 4: ally"), std::string::npos) << run.output;
  const size_t enemiesAt = run.output.find("enemies ", run.output.find("level 4: ally"));
  ASSERT_NE(enemiesAt, std::string::npos) << run.output;
  const std::string enemies = run.output.substr(enemiesAt, run.output.find('\n', enemiesAt) - enemiesAt);
  ASSERT_EQ(std::count(enemies.begin(), enemies.end(), '/'), 2) << "two enemies: " << enemies;
  const Picture pic = Load(shot);
  ASSERT_EQ(pic.width, 540);
  ASSERT_EQ(pic.height, 960);
  auto white = [](float r, float g, float b) { return r > 0.9f && g > 0.9f && b > 0.9f; };

  // The arrows: a white chevron in each side button, pointing outwards (its broad end inwards).
  const float armTop = 400.0f / 960.0f, armBottom = 465.0f / 960.0f;
  const int leftOuter = pic.Count(20 / 540.0f, 45 / 540.0f, armTop, armBottom, white);
  const int leftInner = pic.Count(45 / 540.0f, 70 / 540.0f, armTop, armBottom, white);
  const int rightInner = pic.Count(470 / 540.0f, 495 / 540.0f, armTop, armBottom, white);
  const int rightOuter = pic.Count(495 / 540.0f, 520 / 540.0f, armTop, armBottom, white);
  EXPECT_GT(leftOuter + leftInner, 100) << "the left arrow";
  EXPECT_GT(rightOuter + rightInner, 100) << "the right arrow";
  EXPECT_GT(leftInner, leftOuter) << "the left arrow's point is on its left";
  EXPECT_GT(rightInner, rightOuter) << "the right arrow's point is on its right";

  // The pin: orange, over the ships, below the level's title.
  const int pin = pic.Count(0.25f, 0.75f, 0.18f, 0.36f, [](float r, float g, float b) {
    return r > 0.85f && g > 0.3f && g < 0.6f && b < 0.3f;
  });
  EXPECT_GT(pin, 40) << "the target's pin";

  // The hint: its box (the canvas's 1040 x 110 at half scale, centred 685 px down) holds the
  // white text; nothing of it spills past the box's ends, and no card reaches into it.
  const float hintTop = 657.0f / 960.0f, hintBottom = 713.0f / 960.0f;
  EXPECT_GT(pic.Count(0.05f, 0.95f, hintTop, hintBottom, white), 1500) << "TOUCH AND HOLD TO AIM";
  EXPECT_EQ(pic.Count(0.0f, 10 / 540.0f, hintTop, hintBottom, white) +
                pic.Count(530 / 540.0f, 1.0f, hintTop, hintBottom, white),
            0)
      << "the label fits its box";
  const int card = pic.Count(0.02f, 0.98f, hintTop, hintBottom, [](float r, float g, float b) {
    return (r > 0.7f && g < 0.4f && b < 0.35f) || (g > 0.55f && r < 0.35f && b < 0.4f);
  });
  EXPECT_EQ(card, 0) << "no card over the hint";
  EXPECT_GT(pic.Count(0.05f, 0.7f, 0.76f, 0.89f,
                      [](float r, float g, float b) { return r > 0.7f && g < 0.4f && b < 0.35f; }),
            2000)
      << "the attack card below it";
}

// The banner keeps its share of the canvas: 50 of 960 pixels upright, 28 of 540 pixels in
// landscape (the canvas's scale there is 540 / 960 of the upright one), not 50 at every size.
TEST_F(WindowProgramTest, TheBannerScalesWithTheCanvas) {
  struct Case {
    const char* size;
    int width, height, banner;
  };
  for (const Case& c : {Case{"540x960", 540, 960, 50}, Case{"960x540", 960, 540, 28}}) {
    SCOPED_TRACE(c.size);
    const fs::path shot = dir / (std::string(c.size) + ".png");
    ProgramRun run = Skarrow("play --fixed-step --seed 1 --size " + std::string(c.size) + " --screenshot '" +
                             shot.string() + "' --after-frames 120 " + Common());
    ASSERT_EQ(run.status, 0) << run.output;
    const Picture pic = Load(shot);
    ASSERT_EQ(pic.width, c.width);
    // The banner's gold top line: the first row from the bottom whose middle is gold.
    int line = -1;
    for (int y = c.height - 1; y > c.height / 2 && line < 0; --y) {
      const engine::Color p = pic.Patch(0.75f, (y + 0.5f) / c.height, 0);
      if (p.r > 0.85f && p.g > 0.65f && p.b < 0.4f) line = y;
    }
    ASSERT_GE(line, 0) << "no banner line";
    EXPECT_NEAR(c.height - line, c.banner, 3) << "the banner's height";
  }
}

TEST_F(WindowProgramTest, TheGameRunsInTheWindowAndSavesOnQuit) {
  ProgramRun run = Skarrow("play --frames 20 --env development " + Common());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("20 frames in the window"), std::string::npos) << run.output;
  EXPECT_TRUE(fs::exists(dir / "data" / "preferences.db")) << run.output;
  ProgramRun again = Skarrow("headless --frames 10 --env development " + CommonWithConsent());
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_NE(again.output.find("m_PlayerSecret.lastVersion : 0.1.0"), std::string::npos)
      << "the window run saved the record on quit\n"
      << again.output;
}

// A save that cannot be opened: the game plays on in memory, and a red band across
// every screen, below the level's title, says that progress is not being kept.
TEST_F(WindowProgramTest, APlayerWhoseProgressCannotBeSavedIsToldOnScreen) {
  auto redBand = [](const Picture& pic) {
    return pic.Count(0.05f, 0.95f, 0.15f, 0.25f,
                     [](float r, float g, float b) { return r > 0.4f && g < 0.2f && b < 0.2f; });
  };
  const fs::path fine = dir / "fine.png";
  ProgramRun run =
      Skarrow("play --fixed-step --screenshot '" + fine.string() + "' --after-frames 30 " + Common());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_LT(redBand(Load(fine)), 200) << "no band while the save works";

  fs::remove_all(dir / "data");
  fs::create_directories(dir / "data" / "preferences.db" / "in-the-way");
  const fs::path shot = dir / "unsaved.png";
  run = Skarrow("play --fixed-step --screenshot '" + shot.string() + "' --after-frames 30 " + Common());
  EXPECT_EQ(run.status, 0) << "announced at the start, playing in memory is no failure\n" << run.output;
  EXPECT_NE(run.output.find("the save cannot be written this run"), std::string::npos) << run.output;
  const Picture pic = Load(shot);
  ASSERT_EQ(pic.width, 540);
  EXPECT_GT(redBand(pic), 5000) << "the band across the screen";
}

TEST_F(WindowProgramTest, AScreenshotThatIsNotWrittenFailsTheRun) {
  fs::create_directories(dir / "blocked");
  std::ofstream(dir / "blocked" / "file") << "x";
  // A folder where the file should be: nothing can be written there.
  const fs::path shot = dir / "blocked" / "file" / "shot.png";
  ProgramRun run =
      Skarrow("play --demo-scene --screenshot '" + shot.string() + "' --after-frames 2 " + Common());
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("shot.png"), std::string::npos) << run.output;

  // A run that ends before the screenshot's frame is not a success either.
  const fs::path late = dir / "late.png";
  run = Skarrow("play --demo-scene --frames 5 --screenshot '" + late.string() + "' --after-frames 50 " +
                Common());
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("late.png: not written"), std::string::npos) << run.output;
  EXPECT_FALSE(fs::exists(late));
}

// The arena from the start screen: the entry button opens the popup with its three opponents;
// a fight against the first shows both names over each other and the plate over the enemy.
TEST_F(WindowProgramTest, TheArenaPopupAndAnArenaFightWithTheEnemysPlate) {
  const fs::path script = dir / "arena.txt";
  // The entry button on the left (canvas x 130 of 1080 at 0.6 of the height); then the first
  // opponent's fight button.
  std::ofstream(script) << "1.80 down 65 384\n1.90 up 65 384\n";
  const fs::path popupShot = dir / "popup.png";
  ProgramRun run = Skarrow("play --fixed-step --seed 3 --set isHaveArena=true --script '" + script.string() +
                           "' --screenshot '" + popupShot.string() + "' --after-seconds 3.0 " + Common());
  ASSERT_EQ(run.status, 0) << run.output;
  const Picture popup = Load(popupShot);
  ASSERT_EQ(popup.width, 540);
  const int title = popup.Count(0.3f, 0.7f, 0.16f, 0.21f,
                                [](float r, float g, float b) { return r > 0.85f && g > 0.7f && b < 0.4f; });
  EXPECT_GT(title, 1500) << "the golden title";
  for (float row : {0.385f, 0.516f, 0.646f}) {
    const int fight = popup.Count(0.7f, 0.9f, row - 0.025f, row + 0.025f, [](float r, float g, float b) {
      return r > 0.8f && g < 0.5f && b < 0.35f;
    });
    EXPECT_GT(fight, 2000) << "a fight button in the row at " << row;
    // The flag: bright colours where the cell is dark blue.
    const int flag = popup.Count(0.12f, 0.24f, row - 0.04f, row, [](float r, float g, float b) {
      return std::max({r, g, b}) > 0.55f;
    });
    EXPECT_GT(flag, 900) << "a flag in the row at " << row;
  }
  const int refresh = popup.Count(0.25f, 0.75f, 0.77f, 0.82f,
                                  [](float r, float g, float b) { return g > r + 0.3f && g > b + 0.2f; });
  EXPECT_GT(refresh, 6000) << "the refresh button";

  std::ofstream(script, std::ios::app) << "2.50 down 430 370\n2.60 up 430 370\n";
  const fs::path fightShot = dir / "fight.png";
  fs::remove_all(dir / "data");
  run = Skarrow("play --fixed-step --seed 3 --set isHaveArena=true --script '" + script.string() +
                "' --screenshot '" + fightShot.string() + "' --after-seconds 6.0 " + Common());
  ASSERT_EQ(run.status, 0) << run.output;
  const Picture fight = Load(fightShot);
  ASSERT_EQ(fight.width, 540);
  const int mine = fight.Count(0.04f, 0.42f, 0.18f, 0.23f,
                               [](float r, float g, float b) { return b > r + 0.3f && b > 0.55f; });
  EXPECT_GT(mine, 6000) << "the player's plate";
  const int theirs = fight.Count(0.58f, 0.96f, 0.18f, 0.23f,
                                 [](float r, float g, float b) { return r > g + 0.3f && r > b + 0.3f; });
  EXPECT_GT(theirs, 3000) << "the opponent's plate";
  // Over the enemy, against the sky: its flag, level and name.
  const engine::Color sky = fight.Patch(0.5f, 0.33f, 3);
  const int plate = fight.Count(0.38f, 0.62f, 0.355f, 0.415f, [&](float r, float g, float b) {
    return Distance(engine::Color(r, g, b, 1.0f), sky) > 0.25f;
  });
  EXPECT_GT(plate, 250) << "the plate over the enemy against the sky " << Describe(sky);
  EXPECT_NE(run.output.find("enemies "), std::string::npos) << run.output;
}

// The slot machine of the newer game-over screen once its reel stands: three multipliers in
// the window and the way on back under it.
TEST_F(WindowProgramTest, TheSlotMachineStoppedOnItsOutcome) {
  const fs::path shot = dir / "slot.png";
  ProgramRun run = Skarrow(
      "play --autoplay --fixed-step --speed 8 --seed 1 --no-vsync --set isHaveSlotMachine=true "
      "--set isUseNewGameOverUI=true --screenshot '" +
      shot.string() + "' --screenshot-on game-over " + Common());
  ASSERT_EQ(run.status, 0) << run.output;
  const Picture pic = Load(shot);
  ASSERT_EQ(pic.width, 540);
  ASSERT_EQ(pic.height, 960);
  // The reel's plates: gold x3, blue x1, green x2, one row each.
  auto plates = [&](float y0, float y1, auto&& keep) { return pic.Count(0.4f, 0.6f, y0, y1, keep); };
  auto gold = [](float r, float g, float b) { return r > 0.8f && g > 0.55f && g < 0.8f && b < 0.25f; };
  auto blue = [](float r, float g, float b) { return b > 0.75f && r < 0.35f && g < 0.55f; };
  auto green = [](float r, float g, float b) { return g > 0.55f && r < 0.3f && b < 0.45f; };
  for (const auto& [name, rows] :
       {std::pair{"x3", plates(0.43f, 0.58f, gold)}, std::pair{"x1", plates(0.43f, 0.58f, blue)},
        std::pair{"x2", plates(0.43f, 0.58f, green)}})
    EXPECT_GT(rows, 1500) << name << " in the window";
  // The middle row shows one multiplier only: the outcome.
  const int middle =
      std::max({plates(0.49f, 0.51f, gold), plates(0.49f, 0.51f, blue), plates(0.49f, 0.51f, green)});
  const int mixed = plates(0.49f, 0.51f, gold) + plates(0.49f, 0.51f, blue) + plates(0.49f, 0.51f, green);
  EXPECT_GT(middle, 800) << "the outcome in the middle";
  EXPECT_EQ(middle, mixed) << "a single plate in the middle row";
  const int noThanks = pic.Count(0.3f, 0.7f, 0.72f, 0.77f, [](float r, float g, float b) {
    return r > 0.75f && g > 0.75f && b > 0.75f;
  });
  EXPECT_GT(noThanks, 300) << "the buttons came back after the stop";
}

namespace {

// The ACCEPT button's green in the lower middle of the screen.
int AcceptGreen(const Picture& pic) {
  return pic.Count(0.25f, 0.75f, 0.62f, 0.69f,
                   [](float r, float g, float b) { return g > 0.6f && r < 0.35f && b < 0.45f; });
}

}  // namespace

// A first start where consent applies: the consent screen, until the player accepts; the
// game then starts, and the next start goes straight to it.
TEST_F(WindowProgramTest, ConsentIsAskedOnTheFirstStartOnly) {
  const fs::path first = dir / "consent.png";
  ProgramRun run = Skarrow("play --fixed-step --env development --screenshot '" + first.string() +
                           "' --after-frames 20 " + CommonWithConsent());
  ASSERT_EQ(run.status, 0) << run.output;
  const Picture asked = Load(first);
  ASSERT_EQ(asked.width, 540);
  EXPECT_GT(AcceptGreen(asked), 8000) << "the accept button";
  EXPECT_NE(run.output.find("level 0:"), std::string::npos) << "the game has not started\n" << run.output;

  const fs::path script = dir / "accept.txt";
  std::ofstream(script) << "0.50 down 270 630\n0.60 up 270 630\n3.00 quit\n";
  run = Skarrow("play --fixed-step --env development --script '" + script.string() + "' " +
                CommonWithConsent());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("level 1:"), std::string::npos) << "accepting starts the game\n" << run.output;

  const fs::path again = dir / "again.png";
  run = Skarrow("play --fixed-step --env development --screenshot '" + again.string() +
                "' --after-frames 20 " + CommonWithConsent());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_LT(AcceptGreen(Load(again)), 500) << "no consent screen the second time";
  EXPECT_NE(run.output.find("level 1:"), std::string::npos) << run.output;
}
