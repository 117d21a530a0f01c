// A press answers with a click: the screen's buttons under the finger and the tap that
// starts a level, while the sound is on; nothing with the sound off.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/sound_group.hpp"
#include "framework/base_controller.hpp"
#include "framework/event_list.hpp"
#include "harness/game_harness.hpp"
#include "harness/screen_controls.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/silent_audio.hpp"
#include "ui/ui_group.hpp"

using harness::GameHarness;
using GP = Tarsk::EventList::GamePlay;

namespace {

int Clicks() {
  const auto* out = engine::Audio::OutputAs<engine::SilentAudio>();
  // A missing or different output gives -1, which equals none of the expected counts, so a test
  // without its recorder fails instead of passing for silence.
  if (!out) return -1;
  const auto plays = out->plays();
  return static_cast<int>(std::count_if(
      plays.begin(), plays.end(),
      [](const engine::SilentAudio::PlayRecord& p) { return p.clip == Tarsk::SoundGroup::kClickClip; }));
}

}  // namespace

TEST(ClickSound, TheTapToPlayAndAButtonClickWhileTheSoundIsOn) {
  struct Case {
    bool sound;
    int clicks;
  };
  for (const Case c : {Case{true, 2}, Case{false, 0}}) {
    SCOPED_TRACE(c.sound ? "sound on" : "sound off");
    // A fresh recorder is installed before the game is built, so the count starts at zero in both
    // cases and takes in whatever the start-up plays.
    engine::Audio::SetOutput(std::make_shared<engine::SilentAudio>());
    GameHarness h;
    h.player().sound = c.sound;
    ASSERT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME, 10.0f));
    // Checked before the tap, so a click heard later must come from the presses and not from the
    // start-up.
    ASSERT_EQ(Clicks(), 0);
    h.screen().TapToPlay();
    ASSERT_TRUE(h.StepUntilEvent(GP::START_NEW_TURN, 5.0f));
    // `clicks` is the total after both presses; at this point just the first has happened, so 2
    // becomes 1 and 0 stays 0.
    EXPECT_EQ(Clicks(), c.clicks == 0 ? 0 : 1) << "the tap to play";
    ASSERT_TRUE(h.StepUntilEvent(GP::READY_ALLY_AIM, 10.0f));
    const Tarsk::UIGroup* ui = Tarsk::BaseController::UI();
    ASSERT_TRUE(h.screen().Press(ui->btnBack.Get())) << "the top-left button";
    h.StepFrame();
    EXPECT_EQ(Clicks(), c.clicks) << "and a button";
    // The output is shared by the whole process, so the recorder is taken out again before the
    // next case or test.
    engine::Audio::SetOutput(nullptr);
  }
}
