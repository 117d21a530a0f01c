/*
 * Plays the battle's one-shot sounds through a single audio source, at once or after a delay. The
 * delayed calls start a routine that ends in Play, so the sound setting is checked when the clip
 * is due and not when it is scheduled.
 */
#include "battle/sound_group.hpp"

#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "framework/base_controller.hpp"
#include "platform/routine/routine_scheduler.hpp"

namespace Tarsk {

namespace {

// The config is taken by value because the routine outlives the call that started it.
engine::Routine WaitThenPlay(SoundGroup* group, AudioConfig config, float delay) {
  co_await engine::WaitSeconds{delay};
  group->Play(config);
}

engine::Routine WaitThenPlayClip(SoundGroup* group, std::string clip, float volume, float pitch,
                                 float delay) {
  // A delay of zero or less still waits one frame, so the clip never starts inside the caller.
  if (delay > 0.0f)
    co_await engine::WaitSeconds{delay};
  else
    co_await engine::NextFrame{};
  group->Play(clip, volume, pitch);
}

}  // namespace

bool SoundGroup::IsSoundOn() const {
  const Tarsk::Game* game = BaseController::Game();
  const PlayerSecret* player = BaseController::PlayerData();
  // Both the game's and the player's switches must be on; missing data counts as off.
  return game && game->isHaveSound && player && player->sound;
}

void SoundGroup::Play(const std::string& clip, float volume, float pitch) {
  engine::AudioSource* source = audioSource.Get();
  if (!source || !IsSoundOn()) return;
  source->pitch = pitch;
  source->PlayOneShot(clip, volume);
}

void SoundGroup::Play(const AudioConfig& audioConfig) {
  if (auto clip = audioConfig.GetAudio()) Play(*clip, audioConfig.GetVolumn(), audioConfig.GetPitch());
}

void SoundGroup::PlayDelayed(const AudioConfig& audioConfig, float delay) {
  engine::StartRoutine(this, WaitThenPlay(this, audioConfig, delay));
}

void SoundGroup::PlayDelayed(const std::string& clip, float volume, float pitch, float delay) {
  engine::StartRoutine(this, WaitThenPlayClip(this, clip, volume, pitch, delay));
}

void SoundGroup::PlayProjectile(float moveTime) {
  auto clip = projectile.GetAudio();
  if (!clip) return;
  // Timed so that the clip ends as the projectile arrives: a 1.2 second flight with a 0.5 second
  // clip waits 0.7 seconds. A 0.3 second flight gives -0.2, which plays on the next frame.
  PlayDelayed(*clip, projectile.GetVolumn(), projectile.GetPitch(),
              moveTime - engine::AudioSource::ClipLength(*clip));
}

}  // namespace Tarsk

namespace Tarsk {
SoundGroup* BaseController::Sound() { return Pool::Get<SoundGroup>(); }
}  // namespace Tarsk
