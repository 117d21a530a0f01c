#pragma once

#include <imgui.h>

#include <string>

namespace TarskModules::gui {

// Text fields over std::string (the package's ImGui has no string helpers compiled in).
// Each returns true when the text was edited this frame.
bool InputText(const char* id, std::string& text, float width);
bool InputTextMultiline(const char* id, std::string& text, ImVec2 size);

// A button of `size` (display points) with its text centred.
bool Button(const std::string& text, ImVec2 size);

}  // namespace TarskModules::gui
