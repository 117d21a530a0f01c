#pragma once

#include <string>

#include "data/config/audio_config.hpp"
#include "framework/base_behaviour.hpp"
#include "framework/event_receivers.hpp"
#include "framework/pool.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"

namespace Tarsk {

// The battle's sound effects, each a random pick of clip, pitch and volume, played on one
// source when the run and the player's settings allow sound. The ships are its callers,
// which is why it sits with them rather than with the screens.
class SoundGroup : public BaseBehaviour, public IGroup {
  ENGINE_COMPONENT(SoundGroup)

 public:
  engine::Ref<engine::AudioSource> audioSource;
  AudioConfig fireCannon;
  AudioConfig bulletHitShip;
  AudioConfig shipSink;
  AudioConfig projectile;

  SoundGroup() = default;
  SoundGroup(const SoundGroup& o)
      : BaseBehaviour(o),
        audioSource(o.audioSource),
        fireCannon(o.fireCannon),
        bulletHitShip(o.bulletHitShip),
        shipSink(o.shipSink),
        projectile(o.projectile) {}

  void LocateGroup() override { Pool::Set<SoundGroup>(this); }

  void Play(const std::string& clip, float volume, float pitch);
  void Play(const AudioConfig& audioConfig);
  void PlayDelayed(const AudioConfig& audioConfig, float delay);
  void PlayDelayed(const std::string& clip, float volume, float pitch, float delay);
  void PlayFireCannon() { Play(fireCannon); }
  void PlayBulletHitShip() { Play(bulletHitShip); }
  void PlayShipSink() { Play(shipSink); }
  // The screen's buttons under the finger: one short click, the same every time.
  static constexpr const char* kClickClip = "sfx_button_click";
  void PlayClick() { Play(kClickClip, 0.8f, 1.0f); }
  // Timed so that the sound ends as the shot lands; a flight shorter than the clip plays next frame.
  void PlayProjectile(float moveTime);

  void OnCloned(const engine::CloneMap& map) override { audioSource = map.Remap(audioSource); }

 private:
  bool IsSoundOn() const;
};

}  // namespace Tarsk
