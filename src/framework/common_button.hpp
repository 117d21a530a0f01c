#pragma once

#include <string>
#include <string_view>

#include "framework/base_behaviour.hpp"
#include "platform/ui/button.hpp"

namespace Tarsk {

// A button that raises a named event when pressed, once SetEvent has named it.
class CommonButton : public BaseBehaviour {
  ENGINE_COMPONENT(CommonButton)

 public:
  void SetEvent(std::string_view eventName);
  const std::string& eventName() const { return m_EventName; }

 private:
  engine::Button* button();

  engine::Ref<engine::Button> m_Button;
  std::string m_EventName;
};

}  // namespace Tarsk
