#pragma once

#include "platform/core/behaviour.hpp"
#include "platform/core/math.hpp"

namespace engine {

// Gives the Canvas on its object a scale factor, so a layout authored for a reference
// resolution fits any screen.
class CanvasScaler : public Behaviour {
  ENGINE_COMPONENT(CanvasScaler)

 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  // MatchWidthOrHeight blends the width and height ratios (in log space, so 0.5 sits halfway
  // between halving and doubling); Expand keeps the whole reference visible, Shrink fills.
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1080.0f, 1920.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;  // 0 width .. 1 height
  float scaleFactor = 1.0f;         // ConstantPixelSize only

  // The factor for a screen of w x h pixels; always positive.
  float ScaleFactorFor(int w, int h) const;
  // For the current Screen.
  float currentScaleFactor() const;
};

}  // namespace engine
