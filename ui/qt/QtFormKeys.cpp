#include "ui/qt/QtFormKeys.h"

#include <QString>

namespace ui::qt {
namespace {

std::optional<Key> TableKey(int key) {
  switch (key) {
    case Qt::Key_Return:
      return Key::Enter;
    case Qt::Key_Enter:
      return Key::KeypadEnter;
    case Qt::Key_Space:
      return Key::Space;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:  // Shift+Tab, with Shift among the modifiers
      return Key::Tab;
    case Qt::Key_Left:
      return Key::Left;
    case Qt::Key_Right:
      return Key::Right;
    case Qt::Key_Up:
      return Key::Up;
    case Qt::Key_Down:
      return Key::Down;
    case Qt::Key_Escape:
      return Key::Escape;
    default:
      return std::nullopt;
  }
}

// The keypad's Enter and arrows carry the keypad's flag, which is no modifier of the table.
constexpr Qt::KeyboardModifiers kTableModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier;

}  // namespace

std::optional<KeyAction> TableAction(KeyPlace place, const QKeyEvent& event) {
  const std::optional<Key> key = TableKey(event.key());
  const Qt::KeyboardModifiers held = event.modifiers();
  if (!key || (held & ~kTableModifiers) != Qt::NoModifier)
    return std::nullopt;
  return ActionOf(place, *key,
                  RowModifier(held.testFlag(Qt::ShiftModifier), held.testFlag(Qt::ControlModifier),
                              held.testFlag(Qt::AltModifier)));
}

// The moves are the line control's own for Left and Right, with the key's modifiers: so Up with
// Ctrl+Shift selects a word, as Left does. The space is typed alone, as no modifier types it.
QKeyEvent EditingKey(KeyAction action, const QKeyEvent& event) {
  switch (action) {
    case KeyAction::SelectLeft:
    case KeyAction::WordLeft:
      return {QEvent::KeyPress, Qt::Key_Left, event.modifiers()};
    case KeyAction::SelectRight:
    case KeyAction::WordRight:
      return {QEvent::KeyPress, Qt::Key_Right, event.modifiers()};
    default:
      return {QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
              event.isAutoRepeat()};
  }
}

}  // namespace ui::qt
