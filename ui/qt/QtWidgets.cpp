#include "ui/qt/QtWidgets.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QValidator>
#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "ui/qt/BoxContextMenu.h"
#include "ui/qt/Encoding.h"
#include "ui/qt/QtFormKeys.h"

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

// What the box holds of a text put into it: the first line, as the locale's encoding carries it.
QString Held(const QString& text) {
  return ThroughAnsi(FirstLine(text));
}

// The line control would show a line break as a space and hand it on, and would show a
// character that the encoding cannot hold, which goes out as "?": what is sent would differ
// from what is shown. Every change of the text passes here, whichever way it came; the box
// never holds a break, so a break in the new text lies in what was just inserted, which ends at
// the caret: the inserted text keeps its part before the break and the text after the caret
// stays. A change made here costs the undo history, so the ways in that the box knows (typing,
// an input method, the pastes, a drop) put in only what it holds; this catches the others
// (the program's own text, the accessibility interface).
class AsSent : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& text, int& caret) const override {
    if (const qsizetype lineBreak = FirstLineBreak(text); lineBreak >= 0) {
      text = text.left(lineBreak) + (caret > lineBreak ? text.mid(caret) : QString());
      caret = std::min(caret, static_cast<int>(lineBreak));
    }
    if (QString held = ThroughAnsi(text); held != text) {
      caret = static_cast<int>(ThroughAnsi(text.left(caret)).size());
      text = std::move(held);
    }
    return Acceptable;
  }
};

}  // namespace

EditWidget::EditWidget(QWidget* parent) : QLineEdit(parent) {
  setMaxLength(std::numeric_limits<int>::max());
  setFrame(true);
  setValidator(new AsSent(this));
}

// A clipboard owner may answer one request only, so the clipboard is read once, and the paste
// inserts what that read gave. A paste that finds no text changes nothing, as on Windows.
void EditWidget::PasteFrom(QClipboard::Mode mode) {
  if (isReadOnly())
    return;
  const QString text = QGuiApplication::clipboard()->text(mode);
  if (!text.isEmpty())
    ReplaceSelection(text);
}

// One undo step, apart from the typing before and after, as the line control's own paste is.
void EditWidget::ReplaceSelection(const QString& text) {
  CloseUndoStep();
  insert(Held(text));
  CloseUndoStep();
}

// The line control starts a new undo step when the caret moves, and has no public call that
// does only that: the caret steps to another place and back, and the selection is set again.
// An empty box has no other place; clearing it starts a step and changes nothing.
void EditWidget::CloseUndoStep() {
  if (text().isEmpty()) {
    clear();
    return;
  }
  const int caret = cursorPosition();
  const int start = selectionStart();
  const int length = selectionLength();
  setCursorPosition(caret == 0 ? 1 : 0);
  if (length == 0)
    setCursorPosition(caret);
  else if (caret == start)
    setSelection(start + length, -length);
  else
    setSelection(start, length);
}

bool EditWidget::event(QEvent* event) {
  if (event->type() != QEvent::KeyPress)
    return QLineEdit::event(event);
  auto* key = static_cast<QKeyEvent*>(event);
  const std::optional<KeyAction> action = TableAction(KeyPlace::Box, *key);
  if (!action)
    return QLineEdit::event(event);
  focusStayed_ = true;  // as for every key that reaches the box (keyPressEvent)
  switch (*action) {
    // From the caret, as in a Windows edit control: the toolkit's Left and Right would go to
    // the selection's ends.
    case KeyAction::CaretLeft:
      cursorBackward(false);
      break;
    case KeyAction::CaretRight:
      cursorForward(false);
      break;
    case KeyAction::SelectLeft:
    case KeyAction::SelectRight:
    case KeyAction::WordLeft:
    case KeyAction::WordRight:
    case KeyAction::TypeSpace: {
      QKeyEvent editing = EditingKey(*action, *key);
      keyPressEvent(&editing);
      break;
    }
    case KeyAction::NextControl:
      focusNextChild();
      break;
    case KeyAction::PreviousControl:
      focusPreviousChild();
      break;
    default:
      break;
  }
  key->accept();
  return true;
}

void EditWidget::keyPressEvent(QKeyEvent* event) {
  // A key that reaches the box shows that the keyboard is here, whatever the toolkit has yet
  // to tell of the window's activation.
  focusStayed_ = true;
  if (event->matches(QKeySequence::Paste)) {
    // Ctrl+Shift+Insert, one of the toolkit's X11 paste keys, pastes the selection.
    const bool selection = event->key() == Qt::Key_Insert &&
                           event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
    PasteFrom(selection ? QClipboard::Selection : QClipboard::Clipboard);
    return;
  }
  const QString typed = ThroughAnsi(event->text());
  if (typed == event->text()) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  QKeyEvent held(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                 event->nativeVirtualKey(), event->nativeModifiers(), typed, event->isAutoRepeat(),
                 static_cast<quint16>(event->count()), event->device());
  QLineEdit::keyPressEvent(&held);
  event->setAccepted(held.isAccepted());
}

void EditWidget::inputMethodEvent(QInputMethodEvent* event) {
  const QString committed = ThroughAnsi(event->commitString());
  if (committed == event->commitString()) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  QInputMethodEvent held(event->preeditString(), event->attributes());
  held.setCommitString(committed, event->replacementStart(), event->replacementLength());
  QLineEdit::inputMethodEvent(&held);
  event->setAccepted(held.isAccepted());
}

void EditWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() &&
      !isReadOnly()) {
    deselect();
    PasteFrom(QClipboard::Selection);
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

// The dropped text is read once; the line control's drop then inserts the box's part of it, as
// one undo step.
void EditWidget::dropEvent(QDropEvent* event) {
  const QString dropped = event->mimeData()->text();
  if (dropped.isNull()) {
    event->ignore();
    return;
  }
  QMimeData held;
  held.setText(Held(dropped));
  QDropEvent passed(event->position(), event->possibleActions(), &held, event->buttons(),
                    event->modifiers(), event->type());
  passed.setDropAction(event->dropAction());
  CloseUndoStep();
  QLineEdit::dropEvent(&passed);
  CloseUndoStep();
  if (passed.isAccepted())
    event->acceptProposedAction();
  else
    event->ignore();
}

void EditWidget::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = NewBoxContextMenu(*this, [this](const QString& text) { ReplaceSelection(text); });
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void EditWidget::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  const bool stayed = std::exchange(focusStayed_, true);
  const bool leftPress =
      event->reason() == Qt::MouseFocusReason && (QGuiApplication::mouseButtons() & Qt::LeftButton);
  // The context menu only borrows the focus; having it back is no arrival.
  const bool backFromMenu = event->reason() == Qt::PopupFocusReason;
  if (!stayed && !leftPress && !backFromMenu)
    selectAll();
}

// A focus lent to the context menu has stayed, and so has one that comes in again without having
// gone out, or after keys: on Wayland the toolkit tells of the window's activation in any order
// with the focus's return from the menu (ui/qt/README.md).
void EditWidget::focusOutEvent(QFocusEvent* event) {
  focusStayed_ = event->reason() == Qt::PopupFocusReason;
  QLineEdit::focusOutEvent(event);
}

ButtonWidget::ButtonWidget(QWidget* parent) : QPushButton(parent) {
  setAutoDefault(false);
  setDefault(false);
}

// Before the toolkit's own handling of Tab, which would not move on Ctrl+Tab.
bool ButtonWidget::event(QEvent* event) {
  if (event->type() != QEvent::KeyPress)
    return QPushButton::event(event);
  auto* key = static_cast<QKeyEvent*>(event);
  const std::optional<KeyAction> action = TableAction(KeyPlace::Button, *key);
  if (!action || *action == KeyAction::Press)
    return QPushButton::event(event);
  switch (*action) {
    case KeyAction::Click:
      click();
      break;
    case KeyAction::NextControl:
      focusNextChild();
      break;
    case KeyAction::PreviousControl:
      focusPreviousChild();
      break;
    default:  // the window's menu and the system's are the desktop's, which has not taken them
      break;
  }
  key->accept();
  return true;
}

}  // namespace ui::qt
