#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>

#include "ui/Backend.h"

namespace ui::qt {

// A line edit that selects all when it receives the focus, but not when the focus comes from a
// left mouse press on it or comes back from its own context menu. Being one line, it keeps
// only the first line of a multi-line text pasted or dropped into it.
class EditWidget : public QLineEdit {
 public:
  explicit EditWidget(QWidget* parent);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  bool PastedFirstLine(QClipboard::Mode mode);
};

// A push button that Enter activates as well as Space, and that arrow keys leave: Right and
// Down for the next control, Left and Up for the one before.
class ButtonWidget : public QPushButton {
 public:
  explicit ButtonWidget(QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace ui::qt
