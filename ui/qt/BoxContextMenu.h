#pragma once

#include <QString>
#include <functional>

class QLineEdit;
class QMenu;

namespace ui::qt {

// The box's context menu: the toolkit's own line-edit menu, with its entries, labels, keys and
// states, made here for two reasons (BoxContextMenu.cpp): its Paste pastes what opening the menu
// read from the clipboard, and on Wayland it closes only once the chosen entry has run.
// replaceSelection puts a text in place of the box's selection as one undo step.
QMenu* NewBoxContextMenu(QLineEdit& box,
                         const std::function<void(const QString&)>& replaceSelection);

}  // namespace ui::qt
