/*
 * Turns the sweeping marker's position into a shot strength and a colour band, and shows the
 * outcome as text. StartRun sets the bands for the turn, narrowing green as the streak grows, and
 * passes them to the mask image. GetPowerValue reads the marker, finds the band in those narrowed
 * thresholds and maps the strength back to the base scale. ShowEffect then takes the strength from
 * Game, counts the streak and lets the text rise; that count feeds the next StartRun.
 */
#include "battle/power_bar.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "data/config/game_config.hpp"
#include "data/game.hpp"
#include "framework/base_controller.hpp"
#include "framework/utils/random_utils.hpp"
#include "framework/utils/string_helper.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/log/log.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/rect_transform.hpp"

namespace Tarsk {

namespace tw = engine::tween;

const std::map<PowerBarType, float>& PowerBar::powerBarConfig() {
  // Red has no entry: it is what GetPowerBarType returns when no threshold lies below the value.
  static const std::map<PowerBarType, float> base = {
      {PowerBarType::Orange, 0.25f}, {PowerBarType::Yellow, 0.5f}, {PowerBarType::Green, 0.8f}};
  return base;
}

// A value equal to a threshold still belongs to the band below: with the base table 0.8 is Yellow
// and 0.81 is Green.
PowerBarType PowerBar::GetPowerBarType(float value) const {
  // The highest threshold strictly below the value names the band; of equal thresholds the
  // first in the table's order.
  const std::pair<const PowerBarType, float>* best = nullptr;
  for (const auto& entry : currentPowerBarConfig)
    if (entry.second < value && (!best || entry.second > best->second)) best = &entry;
  return best ? best->first : PowerBarType::Red;
}

void PowerBar::InitNewLevel() {
  currentStreakCount = 0;
  currentPowerBarConfig = powerBarConfig();
  // Each shot writes its praise line and material into the label: room for the longest now.
  engine::Text* text = textPowerBar.Get();
  const GameConfig* config = BaseController::Config();
  if (!text || !config) return;
  const TextData& texts = config->textData;
  std::size_t line = std::string_view("Combo Break").size();
  std::size_t material = texts.defaultTextMat.size();
  for (const TextInfo* info :
       {&texts.strengthBarOops, &texts.strengthBarGood, &texts.strengthBarGreat, &texts.strengthBarAwesome}) {
    for (const std::string& title : info->title) line = std::max(line, title.size());
    material = std::max(material, info->textMat.size());
  }
  text->text.reserve(line);
  text->material.reserve(material);
}

void PowerBar::ShowEffect(float) {
  engine::Text* text = textPowerBar.Get();
  // Killed before the position is reset, or the old rise could move the text away from zero again.
  m_TweenMove.Kill();
  auto* rect = text ? text->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
  if (rect) rect->anchoredPosition = {0.0f, 0.0f};

  Tarsk::Game* game = BaseController::Game();
  // Game's powerBarValue must hold this shot's strength before the call.
  powerBarType = GetPowerBarType(game->powerBarValue);
  const TextData& texts = BaseController::Config()->textData;
  const auto& titles = texts.GetListTextStrength(powerBarType);
  // The line is read where it lies and written into the text's own storage.
  const std::string* title = titles.empty() ? nullptr : &titles[RandomUtils::SampleIndex(titles.size())];
  int combo = 0;
  bool comboBreak = false;
  // The first green shot only starts the streak and keeps its praise line; the second shows "Combo
  // x2". Any other band ends the streak, with "Combo Break" from a streak of two on. All this
  // comes before the check for a missing text, so the streak counts without a label too.
  if (game->isHaveStreakShooting) {
    if (powerBarType == PowerBarType::Green) {
      currentStreakCount += 1;
      game->bestStreakThisLevel = std::max(game->bestStreakThisLevel, currentStreakCount);
      if (currentStreakCount > 1) combo = currentStreakCount;
    } else if (currentStreakCount > 0) {
      comboBreak = currentStreakCount != 1;
      currentStreakCount = 0;
    }
  }
  if (!text) return;
  std::string& line = text->text;
  if (combo > 0) {
    line.assign("Combo x");
    StringHelper::AppendNumber(line, combo);
  } else if (comboBreak) {
    line.assign("Combo Break");
  } else if (title) {
    line.assign(*title);
  } else {
    line.clear();
  }
  text->material = game->isNewPowerBarText ? texts.GetTextInfo(powerBarType).textMat : texts.defaultTextMat;
  text->gameObject()->SetActive(true);
  if (!rect) return;
  engine::Ref<engine::RectTransform> r(rect);
  engine::Ref<engine::Text> t(text);
  engine::Ref<PowerBar> self(this);
  // The rise is relative, so it depends on the position having been set to zero above.
  m_TweenMove = tw::To([r] { return r ? r->anchoredPosition.y : 0.0f; },
                       [r](float y) {
                         if (r) r->anchoredPosition.y = y;
                       },
                       kTextRise, kTextRiseSeconds)
                    .SetRelative()
                    .SetLink(engine::Ref<engine::Object>(text))
                    .OnComplete([t] {
                      if (t) t->gameObject()->SetActive(false);
                    })
                    .OnKill([self] {
                      // Drops the handle of the finished or killed tween.
                      if (self) self->m_TweenMove = engine::Tween();
                    });
}

void PowerBar::SetMaxDamage(int damage) {
  if (engine::Text* t = textMaxDamage.Get()) {
    t->text = std::to_string(damage);
    t->transform()->set_localScale(engine::Vector3(1.0f));
  }
}

void PowerBar::ShowDamage(int damage) {
  engine::Text* t = textMaxDamage.Get();
  if (!t) return;
  t->text = damage == 0 ? "MISS" : std::to_string(damage);
  engine::Transform* tr = t->transform();
  // Stops a punch still running on this transform, found through SetTarget below. The scale is
  // then put back to 1, so that quick repeated calls don't start from a swollen size.
  tw::Kill(tr);
  tr->set_localScale(engine::Vector3(1.0f));
  engine::Ref<engine::Transform> ref(tr);
  tw::Punch([ref] { return ref ? ref->localScale() : engine::Vector3(1.0f); },
            [ref](const engine::Vector3& s) {
              if (ref) ref->set_localScale(s);
            },
            engine::Vector3(1.1f), 0.3f, 10, 1.0f)
      .SetTarget(tr)
      .SetLink(engine::Ref<engine::Object>(tr));
}

PowerBarMaskImage* PowerBar::Mask() { return SingleGetChild<PowerBarMaskImage>(true); }

void PowerBar::StartRun(float speed) {
  // A negative value means that no position is forced and the marker is read from the animator.
  m_OverrideTimeValue = -1.0f;
  if (AnimatorData* anim = animatorData.Get()) {
    anim->SetTrigger(kMoveTrigger);
    anim->SetSpeed(speed);
  }
  const Tarsk::Game* game = BaseController::Game();
  if (game->isHaveStreakShooting) {
    // Written over the bands the table already has, so a turn allocates nothing.
    std::map<PowerBarType, float>& config = currentPowerBarConfig;
    config = powerBarConfig();
    const float g = config.at(PowerBarType::Green);
    // The base green zone is 0.2 wide. With a factor of 0.5 and a streak of 2 it becomes 0.2 *
    // 0.25 = 0.05, so green starts at 0.95, unless the configured minimum is wider.
    const float width = std::max(
        game->streakPowerBarMinGreen,
        (1.0f - g) * std::pow(game->streakPowerBarSmallerEachTurn, static_cast<float>(currentStreakCount)));
    const float green = 1.0f - width;
    config[PowerBarType::Green] = green;
    // Orange and Yellow split the rest into thirds: green at 0.9 puts them at 0.3 and 0.6. Without
    // a streak they keep their base thresholds.
    if (currentStreakCount > 0) {
      config[PowerBarType::Orange] = green / 3.0f;
      config[PowerBarType::Yellow] = 2.0f * green / 3.0f;
    }
  }
  if (PowerBarMaskImage* mask = Mask()) mask->SetColorPercentage(currentPowerBarConfig);
}

void PowerBar::StopRun() {
  if (AnimatorData* anim = animatorData.Get()) anim->SetSpeed(0.0f);
}

void PowerBar::ForceRandom(float min, float max) {
  const float t = engine::Random::Range(min, max);
  // Kept so that GetPowerValue returns the strength for this very position; it holds until the
  // next StartRun.
  m_OverrideTimeValue = t;
  if (AnimatorData* anim = animatorData.Get()) anim->PlayAnimation(kMoveState, t);
}

// A triangle wave between 0 and length: for x = 0.7 and length 0.5 the result is 0.5 - 0.2 = 0.3.
float PowerBar::PingPong(float x, float length) {
  if (length <= 0.0f) return 0.0f;
  float m = std::fmod(x, 2.0f * length);
  // fmod keeps the sign of x, so a negative remainder is moved into the range first.
  if (m < 0.0f) m += 2.0f * length;
  return length - std::abs(m - length);
}

float PowerBar::Threshold(const std::map<PowerBarType, float>& config, PowerBarType band, float absent) {
  auto it = config.find(band);
  return it == config.end() ? absent : it->second;
}

float PowerBar::GetPowerValue() {
  float t = m_OverrideTimeValue;
  if (t < 0.0f) {
    const AnimatorData* anim = animatorData.Get();
    const engine::Animator* animator = anim ? anim->animator.Get() : nullptr;
    t = animator ? animator->normalizedTime() : 0.0f;
  }
  const float p = PingPong(t, 0.5f);
  // One animation loop crosses the bar four times: the strength is 0 at t = 0, 0.4 at 0.1, 1 at
  // 0.25, 0 at 0.5 and 1 again at 0.75.
  float v = 2.0f * PingPong(2.0f * p, 0.5f);
  const Tarsk::Game* game = BaseController::Game();
  if (game->debugFixedPower > 0.0f) v = game->debugFixedPower;
  // The limit of 4 also keeps the streak a valid index into the four chances. This choice replaces
  // a fixed debug value.
  if (game->isAutoPlay && game->isHaveStreakShooting && currentStreakCount < 4) {
    const float chances[] = {game->botCombo1, game->botCombo2, game->botCombo3, game->botCombo4};
    const float green = Threshold(currentPowerBarConfig, PowerBarType::Green, 1.0f);
    const int r = engine::Random::Range(0, 100);
    // A chance of 70 wins for r up to 69 and picks a strength from the current green zone;
    // otherwise it is picked from below it.
    v = chances[currentStreakCount] > static_cast<float>(r) ? engine::Random::Range(green, 1.0f)
                                                            : engine::Random::Range(0.0f, green);
  }
  powerBarType = GetPowerBarType(v);
  // A stop in a narrowed zone still counts as a full value of that zone on the base scale.
  const auto next = static_cast<PowerBarType>(static_cast<int>(powerBarType) + 1);
  const float lo = Threshold(powerBarConfig(), powerBarType, 0.0f);
  const float hi = Threshold(powerBarConfig(), next, 1.0f);
  const float loNow = Threshold(currentPowerBarConfig, powerBarType, 0.0f);
  const float hiNow = Threshold(currentPowerBarConfig, next, 1.0f);
  // With green narrowed to start at 0.9, a stop at 0.95 is halfway along and returns 0.8 + 0.2 *
  // 0.5 = 0.9. An empty zone yields its lower end.
  const float along = hiNow > loNow ? (v - loNow) / (hiNow - loNow) : 0.0f;
  return lo + (hi - lo) * along;
}

void PowerBar::Test() { engine::Log::Info("PowerBar: " + std::to_string(GetPowerValue())); }

void PowerBar::OnCloned(const engine::CloneMap& map) {
  animatorData = map.Remap(animatorData);
  textMaxDamage = map.Remap(textMaxDamage);
  textPowerBar = map.Remap(textPowerBar);
}

}  // namespace Tarsk
