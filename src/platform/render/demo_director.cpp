/*
 * Animates the scene once per frame from the clock and answers the mouse. Update moves the ads on
 * first, then the ships, reticle, power bar and damage number, and handles the press and release
 * last. Each object is reached through a Ref checked every frame, so an unset or destroyed one is
 * skipped.
 */
#include "platform/render/demo_director.hpp"

#include <cmath>
#include <string>

#include "platform/audio/audio.hpp"
#include "platform/core/time.hpp"
#include "platform/input/input.hpp"

namespace engine {

// A banner once the SDK is up, and one interstitial as soon as it has loaded.
void DemoDirector::StepAds() {
  ads->Tick(Time::unscaledDeltaTime());
  if (!ads->IsInitialized()) return;
  // Each step is taken once; Shown is final, so no second interstitial is loaded.
  if (m_AdStep == AdStep::Start) {
    ads->CreateBanner("demo-banner", sdk::BannerPosition::BottomCenter);
    ads->LoadInterstitial("demo-interstitial");
    m_AdStep = AdStep::Loading;
  } else if (m_AdStep == AdStep::Loading && ads->IsInterstitialReady("demo-interstitial")) {
    ads->ShowInterstitial("demo-interstitial");
    m_AdStep = AdStep::Shown;
  }
  if (!m_BannerShown) {
    for (const auto& b : ads->Banners())
      if (b.adUnitId == "demo-banner" && b.loaded) {
        ads->ShowBanner("demo-banner");
        m_BannerShown = true;
      }
  }
}

void DemoDirector::Update() {
  if (ads) StepAds();
  const float t = Time::time();
  for (size_t i = 0; i < ships.size(); ++i) {
    Transform* s = ships[i].Get();
    if (!s) continue;
    // An offset of 1.7 radians per index keeps the ships from rocking in step.
    const float phase = static_cast<float>(i) * 1.7f;
    Vector3 p = s->localPosition();
    p.y = 0.35f * std::sin(t * 1.1f + phase);
    s->set_localPosition(p);
    Vector3 e = s->localEulerAngles();
    s->set_localEulerAngles(
        Vector3(2.0f * std::sin(t * 0.9f + phase), e.y, 3.0f * std::sin(t * 1.3f + phase)));
  }
  if (Transform* r = reticle.Get()) {
    const float k = 1.0f + 0.08f * std::sin(t * 5.0f);
    r->set_localScale(Vector3(k, k, 1.0f));
  }
  if (Image* fill = powerFill.Get()) fill->fillAmount = 0.5f + 0.5f * std::sin(t * 1.8f);

  if (WorldText* d = damage.Get()) {
    m_DamageAge += Time::deltaTime();
    // Runs from 0 to 1 every 2.5 seconds: at age 1.25 it is 0.5, giving height 11 and alpha 0.75.
    const float u = std::fmod(m_DamageAge, 2.5f) / 2.5f;
    Vector3 p = d->transform()->localPosition();
    p.y = 9.0f + u * 4.0f;
    d->transform()->set_localPosition(p);
    d->color.a = 1.0f - u * u;
  }

  if (Input::GetMouseButtonDown(0)) {
    // The pitch cycles through 0.95, 1.0 and 1.05 as releases are counted.
    Audio::Play("sfx_cannon_fire_1", 0.9f, 0.95f + 0.1f * static_cast<float>(m_Shots % 3) / 2.0f);
    if (ParticleEffect* m = muzzle.Get()) m->Emit(24);
  }
  if (Input::GetMouseButtonUp(0)) {
    ++m_Shots;
    Audio::Play("sfx_hit_ship_1", 0.8f, 1.0f);
    if (ParticleEffect* i = impact.Get()) i->Emit(40);
    if (WorldText* d = damage.Get()) {
      // The first three hits show -47, -64 and -41; the range is 30 to 69.
      d->text = "-" + std::to_string(30 + (m_Shots * 17) % 40);
      m_DamageAge = 0.0f;
    }
  }
}

}  // namespace engine
