#pragma once

#include <QKeyEvent>
#include <optional>

#include "ui/KeyTable.h"

// The key table's rows for the Qt widgets: which row a key event takes, and the key events by
// which the line control does the box's own editing.
namespace ui::qt {

// The action of the row that the key event takes at the place; none for a key that the table
// has no row for, or one pressed with a modifier beyond Shift, Ctrl and Alt.
std::optional<KeyAction> TableAction(KeyPlace place, const QKeyEvent& event);

// The key event that makes the line control do an editing action (a selection or word move,
// or a space typed) of the key event's row.
QKeyEvent EditingKey(KeyAction action, const QKeyEvent& event);

}  // namespace ui::qt
