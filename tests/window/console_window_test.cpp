// The developer console in the real game's window (under Xvfb in CI): opened on a device with
// the corner gesture and the access code, pressed with the pointer, closed again.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/app/settings.hpp"
#include "platform/backend/sdl_backend.hpp"
#include "window_program.hpp"

namespace fs = std::filesystem;

namespace {

using ProgramResult = window_test::ProgramRun;
using window_test::Skarrow;

// Share of the pixels in a box (pixels, y from the top) whose colour is within `tolerance`
// of `rgb` (0..255).
double ShareNear(const fs::path& png, int x0, int y0, int x1, int y1, std::array<int, 3> rgb, int tolerance) {
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(png.c_str(), &w, &h, &channels, 3);
  if (!data) return -1.0;
  int near = 0, all = 0;
  for (int y = y0; y < y1 && y < h; ++y)
    for (int x = x0; x < x1 && x < w; ++x) {
      const unsigned char* p = &data[(static_cast<size_t>(y) * w + x) * 3];
      bool ok = true;
      for (int c = 0; c < 3; ++c) ok = ok && std::abs(p[c] - rgb[c]) <= tolerance;
      near += ok ? 1 : 0;
      ++all;
    }
  stbi_image_free(data);
  return all ? static_cast<double>(near) / all : 0.0;
}

// Mean brightness (0..255) of a box.
double Brightness(const fs::path& png, int x0, int y0, int x1, int y1) {
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(png.c_str(), &w, &h, &channels, 3);
  if (!data) return -1.0;
  double sum = 0.0;
  int n = 0;
  for (int y = y0; y < y1 && y < h; ++y)
    for (int x = x0; x < x1 && x < w; ++x) {
      const unsigned char* p = &data[(static_cast<size_t>(y) * w + x) * 3];
      sum += (p[0] + p[1] + p[2]) / 3.0;
      ++n;
    }
  stbi_image_free(data);
  return n ? sum / n : -1.0;
}

class ConsoleWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!engine::SdlBackend::DisplayAvailable(&why))
      GTEST_SKIP() << "no display for the window (" << why << "); scripts/test.sh runs these under xvfb-run";
    char pattern[] = "/tmp/skarrow-console-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    auto settings = engine::Settings::Load(SKARROW_ASSETS "/settings.json");
    ASSERT_TRUE(settings.ok());
    auto code = settings.value().GetString(engine::Settings::kConsoleAccessCode);
    ASSERT_TRUE(code.ok());
    accessCode = code.value();
  }
  void TearDown() override {
    if (!dir.empty()) fs::remove_all(dir);
  }

  // A device run (the default environment) on a fixed step, with its own data folder.
  std::string Common(const std::string& size) const {
    return "play --fixed-step --seed 3 --size " + size + " --data-dir '" + (dir / ("data" + size)).string() +
           "' --assets '" + std::string(SKARROW_ASSETS) + "' --no-consent";
  }
  // Eight corner taps (bottom-left, top-left, top-right, ...) from 0.3 s, then the code typed.
  std::string OpenScript(int w, int h) const {
    const int corners[3][2] = {{w / 27, h - h / 24}, {w / 27, h / 48}, {w - w / 27, h / 48}};
    std::string s = "# the corner gesture, then the access code\n";
    for (int i = 0; i < 8; ++i) {
      const double t = 0.3 + 0.1 * i;
      const auto& c = corners[i % 3];
      s += std::to_string(t) + " down " + std::to_string(c[0]) + " " + std::to_string(c[1]) + "\n";
      s += std::to_string(t + 0.05) + " up " + std::to_string(c[0]) + " " + std::to_string(c[1]) + "\n";
    }
    s += "1.40 type " + accessCode + "\n";
    return s;
  }
  fs::path Write(const std::string& name, const std::string& text) const {
    const fs::path file = dir / name;
    std::ofstream(file) << text;
    return file;
  }

  fs::path dir;
  std::string accessCode;
};

TEST_F(ConsoleWindowTest, TheGestureAndTheCodeOpenTheCommandListOverTheGameAtBothPhoneSizes) {
  struct Case {
    const char* size;
    int w, h;
  };
  for (const Case& c : {Case{"540x960", 540, 960}, Case{"1080x1920", 1080, 1920}}) {
    SCOPED_TRACE(c.size);
    const fs::path script = Write(std::string("open") + c.size + ".txt", OpenScript(c.w, c.h));
    const fs::path shot = dir / (std::string("console") + c.size + ".png");
    const fs::path plain = dir / (std::string("game") + c.size + ".png");
    ProgramResult open = Skarrow(Common(c.size) + " --script '" + script.string() + "' --screenshot '" +
                                 shot.string() + "' --after-seconds 2.5");
    ASSERT_EQ(open.status, 0) << open.output;
    EXPECT_EQ(open.output.find(accessCode), std::string::npos) << "the code is never printed";
    ProgramResult game =
        Skarrow(Common(c.size) + " --screenshot '" + plain.string() + "' --after-seconds 2.5");
    ASSERT_EQ(game.status, 0) << game.output;

    // The font is a 27th of the width (20 or 40 pixels), buttons twice that high, rows 1.2
    // buttons apart from a tenth of the height down: "Show Reporter" is the first, centred.
    const int font = c.w / 27, bh = 2 * font, top = c.h / 10;
    const int rowPitch = bh * 6 / 5;
    const std::array<int, 3> button{58, 64, 76};
    for (int row : {0, 1, 2, 4}) {
      SCOPED_TRACE(row);
      const int y0 = top + row * rowPitch;
      // The strip above the text of each centred button, a third of the width wide.
      EXPECT_GT(ShareNear(shot, c.w / 2 - c.w / 6, y0 + 2, c.w / 2 + c.w / 6, y0 + bh / 6, button, 18), 0.6)
          << "a button of the list";
      EXPECT_LT(ShareNear(plain, c.w / 2 - c.w / 6, y0 + 2, c.w / 2 + c.w / 6, y0 + bh / 6, button, 18), 0.2)
          << "not in the game's own picture";
    }
    // The list's box darkens the game under it by half; the banner strip at the bottom is the
    // ad SDK's, drawn over everything.
    const double under = Brightness(shot, 2, c.h / 2, c.w / 20, c.h / 2 + c.h / 10);
    const double bare = Brightness(plain, 2, c.h / 2, c.w / 20, c.h / 2 + c.h / 10);
    EXPECT_LT(under, bare * 0.7) << under << " vs " << bare;
    EXPECT_GT(under, bare * 0.3);
  }
}

TEST_F(ConsoleWindowTest, WhileOpenTheGameHearsNoTapsAndClosingGivesThemBack) {
  // At 540x1100 (tall enough for the first twenty commands): rows from 110, 48 apart, 40 high.
  // Row 2 "Toggle Debug Log" and row 19 "Toggle Debug Show Event Raise" are centred buttons;
  // row 11 "Set Level" starts at 280 after its input. Taps at (30, 500) hit no command;
  // "Close" is at (20, 20).
  const std::string script = OpenScript(540, 1100) +
                             "2.00 down 270 226\n2.05 up 270 226\n"    // verbose log
                             "2.40 down 270 1042\n2.45 up 270 1042\n"  // echo every event
                             "2.80 down 345 658\n2.85 up 345 658\n"    // Set Level 20: a new level
                             "7.00 down 30 500\n7.05 up 30 500\n"      // the console is open
                             "7.50 down 30 500\n7.55 up 30 500\n"
                             "8.00 down 70 40\n8.05 up 70 40\n"    // Close
                             "8.50 down 30 500\n8.55 up 30 500\n"  // tap to play
                             "10.0 quit\n";
  const fs::path file = Write("input.txt", script);
  ProgramResult run = Skarrow(Common("540x1100") + " --script '" + file.string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string& out = run.output;
  const size_t reset = out.find("RaiseEventLocal: GamePlay.CHEAT_RESET_LEVEL");
  ASSERT_NE(reset, std::string::npos) << "the console's buttons took the clicks\n" << out;
  const size_t ready = out.find("RaiseEventLocal: GamePlay.CAMERA_NEW_GAME", reset);
  ASSERT_NE(ready, std::string::npos) << "the new level waits for its tap\n" << out;
  const size_t closed = out.find("input: pointer up at (70, 1060)", ready);
  ASSERT_NE(closed, std::string::npos) << out;
  const size_t turn = out.find("RaiseEventLocal: GamePlay.START_NEW_TURN", ready);
  ASSERT_NE(turn, std::string::npos) << "after closing, the tap starts the turn\n" << out;
  EXPECT_GT(turn, closed) << "no tap reached the game while the console was open\n" << out;
  EXPECT_NE(out.find("input: pointer down at (30, 600)", ready), std::string::npos) << "the taps were made";
  EXPECT_NE(out.find("skarrow: level 20:"), std::string::npos) << out;
}

}  // namespace
