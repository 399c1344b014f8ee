#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>

#include "ui/Backend.h"

namespace ui::qt {

// A line edit that selects all when it receives the focus, but not when the focus comes from a
// left mouse press on it or comes back from its own context menu. It holds what a press sends:
// one line, of characters that the locale's encoding carries. Of a multi-line text pasted or
// dropped into it, it keeps the first line; a character that the encoding cannot hold shows
// as the "?" that goes out. Each paste reads the clipboard once, and each paste and each drop
// is one undo step. Its keys are the key table's.
class EditWidget : public QLineEdit {
 public:
  explicit EditWidget(QWidget* parent);

 protected:
  bool event(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void PasteFrom(QClipboard::Mode mode);
  void ReplaceSelection(const QString& text);
  void CloseUndoStep();

  // Whether the keyboard has not left the box for another control or window since the box
  // last had the focus.
  bool focusStayed_ = false;
};

// A push button whose keys are the key table's: Enter clicks it, Space presses it, the arrow
// keys leave it.
class ButtonWidget : public QPushButton {
 public:
  explicit ButtonWidget(QWidget* parent);

 protected:
  bool event(QEvent* event) override;
};

}  // namespace ui::qt
