#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "tests/app/qt/Form1Fixture.h"
#include "ui/KeyTable.h"

namespace {

struct KeyRowCase {
  KeyPlace place;
  Key key;
  KeyModifier modifier;
};

constexpr std::array kKeys = {Key::Enter, Key::KeypadEnter, Key::Space, Key::Tab,   Key::Left,
                              Key::Right, Key::Up,          Key::Down,  Key::Escape};
constexpr std::array kModifiers = {KeyModifier::None, KeyModifier::Shift, KeyModifier::Ctrl,
                                   KeyModifier::Alt};

std::vector<KeyRowCase> AllRows() {
  std::vector<KeyRowCase> rows;
  for (const KeyPlace place : {KeyPlace::Button, KeyPlace::Box}) {
    for (const Key key : kKeys) {
      for (const KeyModifier modifier : kModifiers)
        rows.push_back({place, key, modifier});
    }
  }
  return rows;
}

std::string NameOf(const KeyRowCase& row) {
  constexpr const char* keys[] = {"Enter", "KeypadEnter", "Space", "Tab",   "Left",
                                  "Right", "Up",          "Down",  "Escape"};
  constexpr const char* modifiers[] = {"", "Shift", "Ctrl", "Alt"};
  return std::string(row.place == KeyPlace::Button ? "Button_" : "Box_") +
         modifiers[static_cast<int>(row.modifier)] + keys[static_cast<int>(row.key)];
}

void PrintTo(const KeyRowCase& row, std::ostream* out) {
  *out << NameOf(row);
}

// The key as the toolkit's platforms give it: Shift+Tab as Backtab, the keypad's keys with its
// flag.
void Press(QWidget* widget, Key key, KeyModifier modifier) {
  constexpr Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space,
                              Qt::Key_Tab,    Qt::Key_Left,  Qt::Key_Right,
                              Qt::Key_Up,     Qt::Key_Down,  Qt::Key_Escape};
  constexpr Qt::KeyboardModifier modifiers[] = {Qt::NoModifier, Qt::ShiftModifier,
                                                Qt::ControlModifier, Qt::AltModifier};
  Qt::Key qtKey = keys[static_cast<int>(key)];
  Qt::KeyboardModifiers held = modifiers[static_cast<int>(modifier)];
  if (key == Key::Tab && modifier == KeyModifier::Shift)
    qtKey = Qt::Key_Backtab;
  if (key == Key::KeypadEnter)
    held |= Qt::KeypadModifier;
  QTest::keyClick(widget, qtKey, held);
}

// What a row's key did: whether it sent, and where the focus is; in the box, its text with the
// caret ("one |two") or the selection ("one [t]wo").
std::string Described(bool sent, bool onButton, const QLineEdit& box) {
  std::string described = sent ? "sent, " : "";
  if (onButton)
    return described + "on the button";
  std::string text = box.text().toStdString();
  if (box.hasSelectedText()) {
    const auto start = static_cast<std::size_t>(box.selectionStart());
    text.insert(start + static_cast<std::size_t>(box.selectionLength()), "]");
    text.insert(start, "[");
  } else {
    text.insert(static_cast<std::size_t>(box.cursorPosition()), "|");
  }
  return described + "in the box: " + text;
}

// The same for the row's action, from the box holding "one |two".
std::string Expected(KeyPlace place, KeyAction action) {
  const bool onButton = place == KeyPlace::Button;
  switch (action) {
    case KeyAction::Click:
    case KeyAction::Press:
      return "sent, on the button";
    case KeyAction::NextControl:
    case KeyAction::PreviousControl:
      // The focus that a key brings to the box selects all.
      return onButton ? "in the box: [one two]" : "on the button";
    case KeyAction::CaretLeft:
      return "in the box: one| two";
    case KeyAction::CaretRight:
      return "in the box: one t|wo";
    case KeyAction::SelectLeft:
      return "in the box: one[ ]two";
    case KeyAction::SelectRight:
      return "in the box: one [t]wo";
    case KeyAction::WordLeft:
      return "in the box: |one two";
    case KeyAction::WordRight:
      return "in the box: one two|";
    case KeyAction::TypeSpace:
      return "in the box: one  |two";
    default:
      return onButton ? "on the button" : "in the box: one |two";
  }
}

class KeyTable : public Form1Test, public testing::WithParamInterface<KeyRowCase> {};

// Every row of the table on the window in-process; the end-to-end cases run them on each
// desktop.
TEST_P(KeyTable, TheWidgetsDoWhatTheRowSays) {
  const KeyRowCase row = GetParam();
  edit_->setText("one two");
  edit_->setCursorPosition(4);
  if (row.place == KeyPlace::Button)
    FocusButton();
  Press(QApplication::focusWidget(), row.key, row.modifier);
  const bool sent = Received(100ms).has_value();
  ASSERT_NE(edit_->hasFocus(), button_->hasFocus());
  EXPECT_EQ(Described(sent, button_->hasFocus(), *edit_),
            Expected(row.place, ActionOf(row.place, row.key, row.modifier)));
}

INSTANTIATE_TEST_SUITE_P(Rows, KeyTable, testing::ValuesIn(AllRows()),
                         [](const auto& info) { return NameOf(info.param); });

}  // namespace
