#pragma once

#include <string>
#include <string_view>

#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/pointer_handler.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_event.hpp"

namespace engine {

// A one-line text box. A press focuses it; the backend's typed text and keys then reach it
// through the event system. Every character is checked against the content type and the
// character limit, typed or set from code, so the text never holds what the field forbids.
// The caret is always at the end.
class InputField : public Behaviour, public IPointerHandler {
  ENGINE_COMPONENT(InputField)

 public:
  enum class ContentType { Standard, Alphanumeric, Integer };

  Ref<Text> textComponent;   // shows the text
  Ref<Graphic> placeholder;  // shown while the text is empty
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;  // in characters (not bytes); 0 = no limit

  UiEvent<const std::string&> onValueChanged;
  // When editing ends: Enter, a press elsewhere, or the field losing focus otherwise.
  UiEvent<const std::string&> onEndEdit;

  const std::string& text() const { return m_Text; }
  // Keeps only what the field accepts; handlers hear of a change.
  void SetText(std::string_view value);
  void SetTextWithoutNotify(std::string_view value);

  bool interactable() const { return m_Interactable; }
  void set_interactable(bool on);

  bool isFocused() const { return m_Focused; }
  void ActivateInputField();
  // Ends editing (onEndEdit) when it was focused.
  void DeactivateInputField();

  // Typed input, normally routed by the event system. Ignored unless focused.
  void AppendTyped(std::string_view utf8);
  void Backspace();
  void Submit() { DeactivateInputField(); }

  // Number of characters (UTF-8 code points) in the text.
  int length() const;

  void Awake() override { Refresh(); }
  void OnDisable() override;
  void OnCloned(const CloneMap& map) override;

 private:
  friend class EventSystem;
  // Appends what is accepted; true when anything changed.
  bool AppendFiltered(std::string_view utf8);
  bool Accepts(char32_t cp) const;
  void Refresh();
  void SetFocusedFlag(bool on) { m_Focused = on; }

  std::string m_Text;
  bool m_Interactable = true;
  bool m_Focused = false;
};

}  // namespace engine
