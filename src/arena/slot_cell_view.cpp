/*
 * Shows one reel entry in a cell and remembers its multiplier for shownMultiply.
 */
#include "arena/slot_cell_view.hpp"

#include <string>

#include "platform/core/game_object.hpp"
#include "platform/ui/rect_transform.hpp"

namespace Tarsk {

void SlotCellView::SetData(const SlotData& data) {
  m_Multiply = data.multiply;
  if (engine::Image* img = image.Get()) {
    img->sprite = data.sprite;
    // The size is set on each fill, so a reused cell does not depend on its earlier state.
    if (auto* rect = img->gameObject()->GetComponent<engine::RectTransform>())
      rect->sizeDelta = {kNativeWidth, kNativeHeight};
  }
  if (engine::Text* t = txtMultiply.Get()) t->text = "x" + std::to_string(data.multiply);
}

}  // namespace Tarsk
