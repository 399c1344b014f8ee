#include "ui/qt/QtWidgets.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QValidator>
#include <algorithm>
#include <limits>

namespace ui::qt {
namespace {

qsizetype FirstLineBreak(const QString& text) {
  const auto found =
      std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c == u'\r' || c == u'\n'; });
  return found == text.cend() ? -1 : found - text.cbegin();
}

QString FirstLine(const QString& text) {
  return text.left(FirstLineBreak(text));
}

// The line control would show a line break as a space and hand it on, so that what is sent
// would differ from what is shown. Every change of the text passes here, whichever way it
// came; the box never holds a break, so a break in the new text lies in what was just
// inserted, which ends at the caret: the inserted text keeps its part before the break and
// the text after the caret stays. The paste commands keep to the first line before they
// insert, so that the paste stays undoable; this catches every other way in (a drop, an input
// method, the program's own text).
class FirstLineOnly : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& text, int& caret) const override {
    const qsizetype lineBreak = FirstLineBreak(text);
    if (lineBreak < 0)
      return Acceptable;
    text = text.left(lineBreak) + (caret > lineBreak ? text.mid(caret) : QString());
    caret = std::min(caret, static_cast<int>(lineBreak));
    return Acceptable;
  }
};

}  // namespace

EditWidget::EditWidget(QWidget* parent) : QLineEdit(parent) {
  setMaxLength(std::numeric_limits<int>::max());
  setFrame(true);
  setValidator(new FirstLineOnly(this));
}

// A one-line text is left to the line control's own paste; the first line of a longer one is
// inserted here, before the validator would have to cut it, which would cost the undo history.
bool EditWidget::PastedFirstLine(QClipboard::Mode mode) {
  const QString text = QGuiApplication::clipboard()->text(mode);
  if (isReadOnly() || FirstLineBreak(text) < 0)
    return false;
  insert(FirstLine(text));
  return true;
}

void EditWidget::keyPressEvent(QKeyEvent* event) {
  if (!event->matches(QKeySequence::Paste) || !PastedFirstLine(QClipboard::Clipboard))
    QLineEdit::keyPressEvent(event);
}

void EditWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() &&
      FirstLineBreak(QGuiApplication::clipboard()->text(QClipboard::Selection)) >= 0) {
    deselect();
    PastedFirstLine(QClipboard::Selection);
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

// The standard menu's Paste is known by its shortcut, shown after a tab in its text.
void EditWidget::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  const QString pasteKeys = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
  for (QAction* action : menu->actions()) {
    if (!pasteKeys.isEmpty() && action->text().endsWith(u'\t' + pasteKeys)) {
      action->disconnect(this);
      connect(action, &QAction::triggered, this, [this] {
        if (!PastedFirstLine(QClipboard::Clipboard))
          paste();
      });
    }
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void EditWidget::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  const bool leftPress =
      event->reason() == Qt::MouseFocusReason && (QGuiApplication::mouseButtons() & Qt::LeftButton);
  // The context menu only borrows the focus; having it back is no arrival.
  const bool backFromMenu = event->reason() == Qt::PopupFocusReason;
  if (!leftPress && !backFromMenu)
    selectAll();
}

ButtonWidget::ButtonWidget(QWidget* parent) : QPushButton(parent) {
  setAutoDefault(false);
  setDefault(false);
}

void ButtonWidget::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      click();
      return;
    case Qt::Key_Right:
    case Qt::Key_Down:
      focusNextChild();
      return;
    case Qt::Key_Left:
    case Qt::Key_Up:
      focusPreviousChild();
      return;
    default:
      QPushButton::keyPressEvent(event);
  }
}

}  // namespace ui::qt
