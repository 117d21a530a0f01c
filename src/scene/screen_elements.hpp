#pragma once

#include <string>

#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

// The building blocks the authored screens are laid out with, on the 1080x1920 canvas.
namespace skarrow::scene::screen_elements {

inline const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline const engine::Color kGold{1.0f, 0.84f, 0.25f, 1.0f};
inline const engine::Color kPanel{0.06f, 0.12f, 0.24f, 0.92f};
// The dialogs' buttons, and the backdrop that dims the screen behind a dialog.
inline const engine::Color kButtonBlue{0.16f, 0.55f, 0.95f, 1.0f};
inline const engine::Color kButtonGreen{0.2f, 0.72f, 0.3f, 1.0f};
inline const engine::Color kButtonGrey{0.35f, 0.38f, 0.45f, 1.0f};
inline const engine::Color kBackdrop{0.0f, 0.0f, 0.0f, 0.45f};

// An element anchored at `anchor` (fractions of the parent), its centre `offset` from it.
engine::GameObject* Element(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                            engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size);
// An element covering its parent.
engine::GameObject* Stretch(engine::Scene& scene, const std::string& name, engine::Transform* parent);
engine::Text* Label(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                    engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size,
                    const std::string& text, float fontSize, const engine::Color& color = kWhite);
engine::Image* Picture(engine::GameObject* go, const std::string& sprite, const engine::Color& color,
                       bool catchesTouches = true);
// A pressable pill with a centred label.
engine::Button* PillButton(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                           engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size,
                           const std::string& label, float fontSize, const engine::Color& color,
                           engine::Text** labelOut = nullptr);

// A pressable rounded square with a drawn icon in its middle (no text, so no glyph the font
// may lack).
engine::Button* IconButton(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                           engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size,
                           const std::string& icon, const engine::Color& color);

}  // namespace skarrow::scene::screen_elements
