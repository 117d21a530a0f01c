/*
 * Lets ImGui edit a std::string in place: the fields hand over the string's own buffer, and the
 * Resize callback adjusts the string when the text changes length.
 */
#include "devtools/imgui_text.hpp"

namespace TarskModules::gui {

namespace {

int Resize(ImGuiInputTextCallbackData* data) {
  if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
    auto* text = static_cast<std::string*>(data->UserData);
    text->resize(static_cast<std::size_t>(data->BufTextLen));
    // The resize may have moved the characters, so ImGui must be given the new address before it
    // writes on.
    data->Buf = text->data();
  }
  return 0;
}

}  // namespace

bool InputText(const char* id, std::string& text, float width) {
  // The extra one is the terminator, which capacity() does not count.
  ImGui::SetNextItemWidth(width);
  return ImGui::InputText(id, text.data(), text.capacity() + 1, ImGuiInputTextFlags_CallbackResize, Resize,
                          &text);
}

bool InputTextMultiline(const char* id, std::string& text, ImVec2 size) {
  return ImGui::InputTextMultiline(id, text.data(), text.capacity() + 1, size,
                                   ImGuiInputTextFlags_CallbackResize, Resize, &text);
}

bool Button(const std::string& text, ImVec2 size) { return ImGui::Button(text.c_str(), size); }

}  // namespace TarskModules::gui
