#pragma once

#include <string>

#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/text.hpp"

namespace skarrow::scene {

// A band across the window below the level's title, over every screen, that tells the player their progress
// is not being saved. The game goes on underneath; the band goes when a save works again.
class SaveProblemNotice {
 public:
  static constexpr const char* kTitle = "PROGRESS CANNOT BE SAVED";

  // Built hidden, on a canvas of its own; build it after the game's screens, as the screens draw
  // in the order they were made.
  static SaveProblemNotice Build(engine::Scene& scene);

  void Show(const std::string& why);
  void Hide();
  bool shown() const;
  // What the band says for `why`.
  static std::string Text(const std::string& why);

 private:
  engine::Ref<engine::GameObject> m_Band;
  engine::Ref<engine::Text> m_Text;
};

}  // namespace skarrow::scene
