#pragma once

#include "arena/slot_data.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace Tarsk {

// One visible cell of the slot machine's reel, recycled by the reel's list view.
class SlotCellView : public engine::Behaviour {
  ENGINE_COMPONENT(SlotCellView)

 public:
  // The picture of the multiplier.
  engine::Ref<engine::Image> image;
  // The multiplier written on the picture ("x2"); the pictures are drawn shapes, not art.
  engine::Ref<engine::Text> txtMultiply;
  // The picture's own size: every multiplier picture is this big.
  static constexpr float kNativeWidth = 220.0f;
  static constexpr float kNativeHeight = 80.0f;

  void SetData(const SlotData& data);
  int shownMultiply() const { return m_Multiply; }

  void OnCloned(const engine::CloneMap& map) override {
    image = map.Remap(image);
    txtMultiply = map.Remap(txtMultiply);
  }

 private:
  int m_Multiply = 0;
};

}  // namespace Tarsk
