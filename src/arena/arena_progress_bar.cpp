/*
 * Lays out one stage per win needed for the gift, then marks the stages and fills the bar behind
 * them. The layout runs on the first CreateStage only, while the marks are renewed on each call.
 * SetProgress is separate and needs just the fill image, so the two can be called in either order.
 */
#include "arena/arena_progress_bar.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/ui/rect_transform.hpp"

namespace Tarsk {

void ArenaProgressBar::CreateStage(const ArenaConfig& config) {
  if (!m_Created) {
    m_Created = true;
    ArenaStage* first = m_StageTemplate.Get();
    auto* firstRect = first ? first->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    const int w = config.winCount;
    if (!first || !firstRect || w <= 0) {
      if (first) first->gameObject()->SetActive(false);
    } else {
      // With the template at x = -300 and four wins, the step is 2 * 300 / 3 = 200 and the stages
      // land at -300, -100, 100 and 300.
      const float a = firstRect->anchoredPosition.x;
      const float y = firstRect->anchoredPosition.y;
      engine::Scene* scene = first->gameObject()->scene();
      for (int k = 0; k < w; ++k) {
        ArenaStage* stage = first;
        if (k > 0) {
          engine::GameObject* copy = scene->Instantiate(*first->gameObject(), first->transform()->parent());
          stage = copy ? copy->GetComponent<ArenaStage>() : nullptr;
          if (!stage) continue;
        }
        // A single stage has no ends to spread between: it sits in the middle.
        const float x =
            w == 1 ? 0.0f : a + static_cast<float>(k) * 2.0f * std::abs(a) / static_cast<float>(w - 1);
        if (auto* rect = stage->gameObject()->GetComponent<engine::RectTransform>())
          rect->anchoredPosition = {x, y};
        m_ListStage.emplace_back(stage);
      }
    }
  }
  for (size_t k = 0; k < m_ListStage.size(); ++k)
    if (ArenaStage* s = m_ListStage[k].Get()) s->SetStage(static_cast<int>(k));
}

void ArenaProgressBar::SetProgress(const ArenaData& data, const ArenaConfig& config) {
  engine::Image* fill = m_Progress.Get();
  if (!fill) return;
  const int w = config.winCount;
  // With one stage there is no gap to divide by, so the bar is either full or empty.
  if (w <= 1) {
    fill->fillAmount = data.winCount >= 1 && w == 1 ? 1.0f : 0.0f;
    return;
  }
  // The first stage sits at the bar's very start, so the first win fills nothing: 3 wins of 5 give
  // 2 / 4 = 0.5, right at the third stage.
  fill->fillAmount = static_cast<float>(std::max(0, data.winCount - 1)) / static_cast<float>(w - 1);
}

}  // namespace Tarsk
