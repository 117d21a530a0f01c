// The battle as a player reads it in the window: "TAP TO PLAY" answers the finger like a
// button, and a tall ship's HP bar stays in sight over its sails.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "window_program.hpp"

using namespace window_test;
namespace fs = std::filesystem;

namespace {

bool PureWhite(float r, float g, float b) { return r > 0.9f && g > 0.9f && b > 0.9f; }
// The pressed prompt's dimmed words: a mid grey, neither white nor coloured.
bool DimGrey(float r, float g, float b) {
  return r > 0.6f && r < 0.8f && std::abs(r - g) < 0.04f && std::abs(g - b) < 0.04f;
}

}  // namespace

// The finger lands at 1.6 s and stays down until 2.4 s. Before it, the prompt's white words
// stand in their plate; while it is down the prompt shows pressed (sunk a little, the words
// dimmed); once it lifts the prompt is gone, as the tap started the level at the touch.
TEST_F(WindowProgramTest, TapToPlayShowsPressedWhileTheFingerIsDown) {
  const fs::path script = dir / "hold.txt";
  std::ofstream(script) << "1.60 down 270 480\n2.40 up 270 480\n";
  struct Moment {
    const char* what;
    float seconds;
  };
  const Moment moments[] = {{"before the touch", 1.55f}, {"held", 2.0f}, {"lifted", 2.6f}};
  int white[3] = {}, grey[3] = {}, whiteLeft = 0, greyLeft = 0;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(moments[i].what);
    const fs::path shot = dir / ("prompt" + std::to_string(i) + ".png");
    ProgramRun run =
        Skarrow("play --fixed-step --seed 1 --script '" + script.string() + "' --screenshot '" +
                shot.string() + "' --after-seconds " + std::to_string(moments[i].seconds) + " " + Common());
    ASSERT_EQ(run.status, 0) << run.output;
    const Picture pic = Load(shot);
    ASSERT_EQ(pic.width, 540);
    ASSERT_EQ(pic.height, 960);
    // The prompt's box: 760 x 170 canvas units at half scale, centred 0.74 of the way down.
    const float y0 = 670.0f / 960.0f, y1 = 750.0f / 960.0f;
    white[i] = pic.Count(80 / 540.0f, 460 / 540.0f, y0, y1, PureWhite);
    grey[i] = pic.Count(80 / 540.0f, 460 / 540.0f, y0, y1, DimGrey);
    // Where the words begin: the pressed ones start further in, as the prompt sinks.
    for (int x = 80; x < 270; ++x) {
      const int column = pic.Count(x / 540.0f, (x + 1) / 540.0f, y0, y1, i == 0 ? PureWhite : DimGrey);
      if (column > 3) {
        (i == 0 ? whiteLeft : greyLeft) = x;
        break;
      }
    }
  }
  EXPECT_GT(white[0], 1500) << "the white words before the touch";
  EXPECT_LT(grey[0], 200) << "not pressed before the touch";
  EXPECT_LT(white[1], 100) << "no white words while held";
  EXPECT_GT(grey[1], 1500) << "the dimmed words while held";
  EXPECT_GT(whiteLeft, 0) << "the words' left end before the touch";
  EXPECT_GE(greyLeft, whiteLeft + 5) << "the pressed prompt is smaller";
  EXPECT_LT(white[2], 100) << "the prompt is gone once the finger lifts";
  EXPECT_LT(grey[2], 200) << "and so is its pressed look";
}

// Level 25 (a save the bot played headless), with the boss as the Flying Dutchman: three masts
// of square sails stand above its hull. Its red HP bar shows over the sails at the start of the
// turn, and still, with the damage rising from it, when the camera has followed the shot up to
// the hull and the mast tops are far above the screen; both times under the title's band.
TEST_F(WindowProgramTest, ATallShipsHealthBarShowsOverItsSailsAtLevel25) {
  ProgramRun sim = Skarrow("sim " + CommonWithConsent() + " --levels 29 --fresh --seed 1");
  ASSERT_EQ(sim.status, 0) << sim.output;
  ASSERT_NE(sim.output.find("level 1 -> 25"), std::string::npos) << sim.output;
  const fs::path script = dir / "shot.txt";
  std::ofstream(script) << "1.60 down 270 480\n1.70 up 270 480\n5.50 down 270 480\n7.00 up 270 480\n";
  struct Moment {
    const char* what;
    float seconds;
  };
  const Moment moments[] = {{"the turn's start", 5.2f}, {"the hit, from close by", 9.2f}};
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.what);
    const fs::path shot = dir / "level25.png";
    ProgramRun run = Skarrow("play --fixed-step --seed 1 --set isHaveReviveBoss=false --script '" +
                             script.string() + "' --screenshot '" + shot.string() + "' --after-seconds " +
                             std::to_string(m.seconds) + " " + Common());
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_NE(run.output.find("level 25: ally"), std::string::npos) << run.output;
    const Picture pic = Load(shot);
    ASSERT_EQ(pic.width, 540);
    ASSERT_EQ(pic.height, 960);
    auto barRed = [](float r, float g, float b) { return r > 0.8f && g < 0.35f && b < 0.3f; };
    // The bar's fill is 86 x 13 pixels at this size; nothing else up here is that red.
    EXPECT_GT(pic.Count(0.0f, 1.0f, 0.0f, 0.55f, barRed), 600) << "the boss's bar";
    // The title's band: 340 canvas units, 170 pixels down from the top edge.
    EXPECT_EQ(pic.Count(0.0f, 1.0f, 0.0f, 169.0f / 960.0f, barRed), 0) << "clear of the title";
  }
}
