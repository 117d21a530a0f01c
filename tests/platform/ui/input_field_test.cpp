/*
 * Types into an InputField through the event system and checks the stored text, the visible label,
 * the placeholder and the events. A tap gives the field focus, FeedText and FeedKey then reach it,
 * and Enter, a press elsewhere or hiding the field ends the edit. Filtering and the length limit
 * apply to typed text and to text set from code alike. The fixture records the value of each
 * change and each end, so the tests can also prove that no event came.
 */
#include "platform/ui/input_field.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_fixture.hpp"

namespace {

using engine::EventSystem;
using engine::InputField;
using Content = InputField::ContentType;

// One field with a label and a placeholder, plus a plain image far below it that serves as another
// place to press.
class InputFieldTyping : public ui_test::UiFixture {
 protected:
  InputFieldTyping() {
    canvas = MakeCanvas("Canvas");
    engine::Image* box = MakeImage(canvas->transform(), "InputName", {0, 200}, {600, 100});
    field = box->gameObject()->AddComponent<InputField>();
    label = MakeRect(box->transform(), "Text", {0, 0}, {580, 90})->gameObject()->AddComponent<engine::Text>();
    placeholder = MakeRect(box->transform(), "Placeholder", {0, 0}, {580, 90})
                      ->gameObject()
                      ->AddComponent<engine::Text>();
    placeholder->text = "Enter your name";
    field->textComponent = label;
    field->placeholder = placeholder;
    // The two lists keep events in order with their values, so a missing, extra or early event
    // shows up in a comparison.
    field->onValueChanged.AddListener([this](const std::string& v) { changes.push_back(v); });
    field->onEndEdit.AddListener([this](const std::string& v) { ends.push_back(v); });
    MakeImage(canvas->transform(), "Elsewhere", {0, -400}, {200, 200});
  }

  // Taps the middle of the field, so it goes through the same hit test as a real press and fails
  // to focus when the field refuses input.
  void Focus() { Tap(Screen({0, 200})); }

  engine::Canvas* canvas = nullptr;
  InputField* field = nullptr;
  engine::Text* label = nullptr;
  engine::Text* placeholder = nullptr;
  std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTyping, ContentTypesAndLimits) {
  // Each entry of `typed` is fed in a call of its own, so the rules are also tested against text
  // already in the field. A limit of 0 means no limit.
  struct Case {
    const char* name;
    Content type;
    int limit;
    std::vector<std::string> typed;
    std::string expected;
  };
  // In the first integer case the leading minus stays, while the later ones and the letter are
  // dropped. Some literals are split in two because a \x escape takes in every hex digit after it:
  // without the split, a following b or d would become part of the byte.
  const Case cases[] = {
      {"standard keeps punctuation and spaces", Content::Standard, 0, {"Hello, ", "W<b>!"}, "Hello, W<b>!"},
      {"standard drops control characters", Content::Standard, 0, {"a\nb\tc\x7f"}, "abc"},
      {"alphanumeric", Content::Alphanumeric, 0, {"ab-c 1_2", "Z"}, "abc12Z"},
      {"alphanumeric refuses letters beyond ASCII", Content::Alphanumeric, 0, {"h\xc3\xa9llo"}, "hllo"},
      {"integer takes a leading minus only", Content::Integer, 0, {"-12-3a", "-"}, "-123"},
      {"integer minus after a digit", Content::Integer, 0, {"1", "-2"}, "12"},
      {"limit cuts typing", Content::Standard, 5, {"abc", "defg"}, "abcde"},
      {"limit counts characters, not bytes", Content::Standard, 3, {"h\xc3\xa9llo"}, "h\xc3\xa9l"},
      {"broken UTF-8 is dropped",
       Content::Standard,
       0,
       {"a\xff"
        "b\xc3",
        "\xe2\x82",
        "c\xed\xa0\x80"
        "d"},
       "abcd"},
      {"four-byte characters",
       Content::Standard,
       2,
       {"\xf0\x9f\x9a\xa2\xf0\x9f\x9a\xa2!"},
       "\xf0\x9f\x9a\xa2\xf0\x9f\x9a\xa2"},
  };
  for (const Case& c : cases) {
    field->contentType = c.type;
    field->characterLimit = c.limit;
    // Clears the text left by the previous case without raising a change event.
    field->SetTextWithoutNotify("");
    Focus();
    for (const auto& t : c.typed) EventSystem::current()->FeedText(t);
    EXPECT_EQ(field->text(), c.expected) << c.name;
    EXPECT_EQ(label->text, c.expected) << c.name;
    // Ends the edit, so that the Focus of the next case starts a new one.
    EventSystem::current()->FeedKey(EventSystem::Key::Enter);
  }
}

TEST_F(InputFieldTyping, TypingNeedsFocusAndEndsWithEnterOrAPressElsewhere) {
  // No field has focus yet, so the text goes nowhere and the placeholder stays visible.
  EventSystem::current()->FeedText("lost");
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(placeholder->gameObject()->activeSelf());

  Focus();
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(events->focused(), field);
  EventSystem::current()->FeedText("Ab");
  EventSystem::current()->FeedText("\xc3\xa9");
  EXPECT_FALSE(placeholder->gameObject()->activeSelf());
  EventSystem::current()->FeedKey(EventSystem::Key::Backspace);  // the whole two-byte character
  EXPECT_EQ(field->text(), "Ab");
  // There is one event per FeedText call, not one per character, and one for the backspace. The
  // split literals join to "Ab".
  EXPECT_EQ(changes, (std::vector<std::string>{"A"
                                               "b",
                                               "Ab\xc3\xa9", "Ab"}));
  EventSystem::current()->FeedKey(EventSystem::Key::Enter);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"Ab"}));
  // The edit is over, so neither the letter nor the second Enter reaches the field.
  EventSystem::current()->FeedText("x");
  EventSystem::current()->FeedKey(EventSystem::Key::Enter);
  EXPECT_EQ(field->text(), "Ab");
  EXPECT_EQ(ends.size(), 1u) << "no second end without a second edit";

  Focus();
  Tap(Screen({0, -400}));  // a plain image elsewhere
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends.size(), 2u);
  Focus();
  Tap(Screen({0, 900}));  // nothing at all
  EXPECT_EQ(ends.size(), 3u);
  Focus();
  Focus();  // pressing the focused field again keeps the edit going
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(ends.size(), 3u);
}

TEST_F(InputFieldTyping, BackspaceOnEmptyAndUnchangedValuesStayQuiet) {
  Focus();
  EventSystem::current()->FeedKey(EventSystem::Key::Backspace);
  // The line break is filtered out, so the value stays the same and no change is reported.
  EventSystem::current()->FeedText("\n");
  EXPECT_TRUE(changes.empty());
}

TEST_F(InputFieldTyping, TextFromCodeIsCheckedToo) {
  // Type and limit are set first because SetText applies them at the moment it is called.
  field->contentType = Content::Integer;
  field->characterLimit = 4;
  field->SetText("12ab345");
  // The letters go first, leaving "12345", and the cut to four characters comes after. Cutting
  // first would leave only "12".
  EXPECT_EQ(field->text(), "1234");
  EXPECT_EQ(changes, (std::vector<std::string>{"1234"}));
  field->SetText("1234");
  EXPECT_EQ(changes.size(), 1u) << "same value, no event";
  // The silent setter skips the event but still updates the label and the placeholder.
  field->SetTextWithoutNotify("");
  EXPECT_EQ(changes.size(), 1u);
  EXPECT_TRUE(placeholder->gameObject()->activeSelf());
  EXPECT_EQ(label->text, "");
}

TEST_F(InputFieldTyping, NonInteractableOrSwitchedOffTakesNoTyping) {
  field->set_interactable(false);
  // The tap still lands on the field, but a non-interactable field does not take focus.
  Focus();
  EXPECT_FALSE(field->isFocused());
  field->set_interactable(true);

  Focus();
  // Switching input off drops what is typed but keeps the focus, so "y" arrives below without
  // another tap.
  EventSystem::SetInputEnabled(false);
  EventSystem::current()->FeedText("x");
  EXPECT_EQ(field->text(), "");
  EventSystem::SetInputEnabled(true);
  EventSystem::current()->FeedText("y");
  EXPECT_EQ(field->text(), "y");

  // Hiding a field mid-edit ends the edit with what was typed.
  field->gameObject()->SetActive(false);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"y"}));
  // The event system must also let go of the hidden field, or later typing would still be sent to
  // it.
  EXPECT_EQ(events->focused(), nullptr);
}

}  // namespace
