/*
 * Holds the text of an input box as valid UTF-8 and keeps its display and focus in step with it.
 * Typed and assigned text both pass through AppendFiltered, which decodes one code point at a time
 * and asks Accepts; Refresh then updates the display before listeners hear of the change. Focus is
 * kept twice, as a flag here and as a reference in the current EventSystem, so focus changes go
 * through both.
 */
#include "platform/ui/input_field.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/event_system.hpp"

namespace engine {

namespace {

// Decodes one UTF-8 sequence at s[i]; a malformed one yields nothing and skips one byte.
bool NextCodePoint(std::string_view s, size_t& i, char32_t& cp, size_t& len) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  int extra = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if (b0 < 0x80) {
    cp = b0;
    len = 1;
    ++i;
    return true;
  } else if ((b0 & 0xE0) == 0xC0) {
    // The minimum rejects needlessly long encodings: C0 80 decodes to 0, which is below 0x80.
    extra = 1, value = b0 & 0x1F, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, value = b0 & 0x0F, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, value = b0 & 0x07, minimum = 0x10000;
  } else {
    ++i;
    return false;
  }
  if (i + extra >= s.size()) {  // cut short
    ++i;
    return false;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      // Only the lead byte is dropped, so a good character right after it survives: C3 41 loses C3
      // and still yields 'A'.
      ++i;
      return false;
    }
    value = (value << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode are not text.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    ++i;
    return false;
  }
  cp = value;
  len = static_cast<size_t>(extra) + 1;
  i += len;
  return true;
}

// Counts the bytes that start a sequence, which is exact only for well-formed text: C3 A9 31 gives
// 2.
int CountCodePoints(std::string_view s) {
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

int InputField::length() const { return CountCodePoints(m_Text); }

bool InputField::Accepts(char32_t cp) const {
  switch (contentType) {
    case ContentType::Standard:
      return cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0);
    case ContentType::Alphanumeric:
      return (cp >= '0' && cp <= '9') || (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
    case ContentType::Integer:
      // The minus is tested against the text built so far, so "-1-2" becomes "-12".
      return (cp >= '0' && cp <= '9') || (cp == '-' && m_Text.empty());
  }
  return false;
}

bool InputField::AppendFiltered(std::string_view utf8) {
  bool changed = false;
  size_t i = 0;
  int count = length();
  while (i < utf8.size()) {
    if (characterLimit > 0 && count >= characterLimit) break;
    const size_t start = i;
    char32_t cp = 0;
    size_t len = 0;
    if (!NextCodePoint(utf8, i, cp, len)) continue;
    if (!Accepts(cp)) continue;
    m_Text.append(utf8.substr(start, len));
    ++count;
    changed = true;
  }
  return changed;
}

void InputField::SetTextWithoutNotify(std::string_view value) {
  m_Text.clear();
  AppendFiltered(value);
  Refresh();
}

void InputField::SetText(std::string_view value) {
  const std::string before = m_Text;
  SetTextWithoutNotify(value);
  // Compares the filtered result, so setting "12a" on an Integer field that holds "12" notifies
  // nobody.
  if (m_Text != before) onValueChanged.Invoke(this, m_Text);
}

void InputField::set_interactable(bool on) {
  m_Interactable = on;
  if (!on) DeactivateInputField();
}

void InputField::ActivateInputField() {
  if (!m_Interactable || !isActiveAndEnabled()) return;
  if (EventSystem* es = EventSystem::current()) {
    es->SetFocus(this);
  } else {
    m_Focused = true;
  }
}

void InputField::DeactivateInputField() {
  if (!m_Focused) return;
  // Cleared before SetFocus, which deactivates an old field that still reports focus; otherwise
  // onEndEdit would run twice.
  m_Focused = false;
  if (EventSystem* es = EventSystem::current(); es && es->focused() == this) es->SetFocus(nullptr);
  onEndEdit.Invoke(this, m_Text);
}

void InputField::AppendTyped(std::string_view utf8) {
  if (!m_Focused || !m_Interactable) return;
  if (AppendFiltered(utf8)) {
    Refresh();
    onValueChanged.Invoke(this, m_Text);
  }
}

void InputField::Backspace() {
  if (!m_Focused || !m_Interactable || m_Text.empty()) return;
  // Steps back over continuation bytes to the lead byte, so a whole character goes: for C3 A9 the
  // end moves from 1 to 0.
  size_t end = m_Text.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(m_Text[end]) & 0xC0) == 0x80) --end;
  m_Text.erase(end);
  Refresh();
  onValueChanged.Invoke(this, m_Text);
}

void InputField::Refresh() {
  if (Text* t = textComponent.Get()) {
    t->text = m_Text;
    // Typed angle brackets are characters, not markup.
    t->richText = false;
  }
  if (Graphic* p = placeholder.Get()) p->gameObject()->SetActive(m_Text.empty());
}

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::OnCloned(const CloneMap& map) {
  textComponent = map.Remap(textComponent);
  placeholder = map.Remap(placeholder);
  // The event system's focus still refers to the original, so the clone must start unfocused.
  m_Focused = false;
}

}  // namespace engine
