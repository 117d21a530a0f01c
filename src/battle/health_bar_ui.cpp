/*
 * Drives the two HUD bars: Init fills a bar for a new fight, and DoRemoveHp animates its fill and
 * its number together to the new value.
 */
#include "battle/health_bar_ui.hpp"

#include <algorithm>
#include <memory>
#include <string>

#include "framework/utils/string_helper.hpp"
#include "platform/tween/tweens.hpp"

namespace Tarsk {

namespace tw = engine::tween;

namespace {

// "value/max", written into the label's own storage (the count runs every frame of a hit).
void WriteFraction(std::string& out, int value, int max) {
  StringHelper::SetNumber(out, value);
  out += '/';
  StringHelper::AppendNumber(out, max);
}

}  // namespace

void HealthBar::ShowNumber(int value) {
  if (engine::Text* t = txtHealth.Get()) WriteFraction(t->text, value, maxHp);
}

void HealthBar::Init(int hpValue) {
  tweenEffect.Kill();
  if (engine::Image* p = progress.Get()) p->fillAmount = 1.0f;
  maxHp = curHp = hpValue;
  ShowNumber(hpValue);
}

// curHp takes its final value at once and only the display lags, so quick hits add up correctly.
// With 150 of 200 left, a hit of 30 gives 120 and a fill of 0.6; a hit of 500 stops at 0.
void HealthBar::DoRemoveHp(int hpValue, float duration) {
  tweenEffect.Kill();
  const int from = curHp;
  curHp = std::max(0, from - hpValue);
  const float target = maxHp > 0 ? static_cast<float>(curHp) / static_cast<float>(maxHp) : 0.0f;
  // The setters below capture copies of the references and the maximum, so they don't depend on
  // this HealthBar staying in place.
  engine::Ref<engine::Image> bar = progress;
  engine::Ref<engine::Text> label = txtHealth;
  const int max = maxHp;
  // The shown number travels on its own, so it can be read mid-way like the bar.
  auto number = std::make_shared<float>(static_cast<float>(from));
  engine::Sequence seq = tw::Sequence();
  // Both tweens start at time 0 and last equally long, which keeps the bar and the number in step.
  seq.Insert(0.0f, tw::To([bar] { return bar ? bar->fillAmount : 0.0f; },
                          [bar](float f) {
                            if (bar) bar->fillAmount = f;
                          },
                          target, duration));
  seq.Insert(0.0f, tw::To([number] { return *number; },
                          [number, label, max](float n) {
                            *number = n;
                            if (label) WriteFraction(label->text, static_cast<int>(n), max);
                          },
                          static_cast<float>(curHp), duration));
  tweenEffect = seq;
}

// Points both bars at the copy's own label and image, so a copied HUD doesn't draw into the
// original.
void HealthBarUI::OnCloned(const engine::CloneMap& map) {
  for (HealthBar* b : {&ally, &enemies}) {
    b->txtHealth = map.Remap(b->txtHealth);
    b->progress = map.Remap(b->progress);
  }
}

}  // namespace Tarsk
