#pragma once

// Runs the real skarrow program in a window (under Xvfb in CI) and reads the pictures it wrote.

#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/sdl_backend.hpp"
#include "platform/core/math.hpp"

namespace fs = std::filesystem;

namespace window_test {

struct ProgramRun {
  int status = -1;
  std::string output;  // stdout and stderr together
};

// `env` goes in front of the command (VAR=value ...); no sound card is needed. Under the
// sanitizers, LeakSanitizer's exit-time tracer now and then crashes on the GL driver's threads
// (status 134, "Tracer caught signal 11"), so window runs do not look for leaks; the headless
// runs of the same game do.
inline ProgramRun Skarrow(const std::string& args, const std::string& env = "") {
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string noLeakCheck = "ASAN_OPTIONS='" + std::string(asan ? asan : "") + ":detect_leaks=0' ";
  const std::string command = "SDL_AUDIODRIVER=dummy " + noLeakCheck + env + " '" +
                              std::string(SKARROW_BINARY) + "' " + args + " 2>&1";
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  // Mean colour (0..1) of the square of `radius` pixels around (fx, fy), fractions of the size.
  engine::Color Patch(float fx, float fy, int radius = 4) const {
    const int cx = static_cast<int>(fx * width), cy = static_cast<int>(fy * height);
    engine::Color sum(0.0f);
    int n = 0;
    for (int y = std::max(cy - radius, 0); y <= std::min(cy + radius, height - 1); ++y)
      for (int x = std::max(cx - radius, 0); x <= std::min(cx + radius, width - 1); ++x) {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        sum += engine::Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f);
        ++n;
      }
    return n ? sum / static_cast<float>(n) : sum;
  }
  // Pixels in the box (fractions of the size, y from the top) whose colour (0..1) passes `keep`.
  template <class Keep>
  int Count(float x0, float x1, float y0, float y1, Keep&& keep) const {
    int n = 0;
    for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y)
      for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        n += keep(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f) ? 1 : 0;
      }
    return n;
  }
};

inline Picture Load(const fs::path& file) {
  Picture pic;
  int channels = 0;
  unsigned char* data = stbi_load(file.c_str(), &pic.width, &pic.height, &channels, 3);
  if (!data) return pic;
  pic.rgb.assign(data, data + static_cast<size_t>(pic.width) * pic.height * 3);
  stbi_image_free(data);
  return pic;
}

inline float Distance(const engine::Color& a, const engine::Color& b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

inline std::string Describe(const engine::Color& c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class WindowProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!engine::SdlBackend::DisplayAvailable(&why))
      GTEST_SKIP() << "no display for the window (" << why << "); scripts/test.sh runs these under xvfb-run";
    char pattern[] = "/tmp/skarrow-window-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    if (!dir.empty()) fs::remove_all(dir);
  }
  // A window run on this test's data folder, past the consent screen a first start shows.
  std::string Common() const { return CommonWithConsent() + " --no-consent"; }
  std::string CommonWithConsent() const {
    return "--data-dir '" + (dir / "data").string() + "' --assets '" + std::string(SKARROW_ASSETS) + "'";
  }
  fs::path dir;
};
}  // namespace window_test
