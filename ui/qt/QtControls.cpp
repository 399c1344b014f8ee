#include "ui/qt/QtControls.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QValidator>
#include <algorithm>
#include <limits>

namespace ui::qt {
namespace {

// Every text that reaches the box passes here, whichever way it came: typed, pasted by key,
// menu or middle button, dropped, or set by the program. The box never holds a line break,
// so a break in the new text lies in what was just inserted, which ends at the caret: the
// inserted text keeps its part before the break, the text after the caret stays. The line
// control would show a break as a space and hand it on, so that what is sent would differ
// from what is shown.
class FirstLineOnly : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& text, int& caret) const override {
    const auto found =
        std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c == u'\r' || c == u'\n'; });
    if (found == text.cend())
      return Acceptable;
    const int lineBreak = static_cast<int>(found - text.cbegin());
    text = text.left(lineBreak) + (caret > lineBreak ? text.mid(caret) : QString());
    caret = std::min(caret, lineBreak);
    return Acceptable;
  }
};

}  // namespace

EditWidget::EditWidget(QWidget* parent) : QLineEdit(parent) {
  setMaxLength(std::numeric_limits<int>::max());
  setFrame(true);
  setValidator(new FirstLineOnly(this));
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
