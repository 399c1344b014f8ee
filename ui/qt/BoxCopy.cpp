#include "ui/qt/BoxCopy.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>

namespace ui::qt {
namespace {

// Each part between lines of dashes, the buttons' labels each followed by three spaces.
QString CopiedBoxText(const QString& caption, const QString& text, const QStringList& buttons) {
  const QString line = QStringLiteral("---------------------------\n");
  QString labels;
  for (const QString& button : buttons)
    labels += button + QStringLiteral("   ");
  return line + caption + '\n' + line + text + '\n' + line + labels + '\n' + line;
}

}  // namespace

BoxCopy::BoxCopy(QMessageBox& box) : box_(box) {
  box_.installEventFilter(this);
}

BoxCopy::~BoxCopy() {
  box_.removeEventFilter(this);
}

// The keys reach the box from its focused button, which does not take them. Ctrl+Insert is
// among the copy keys of every Linux desktop's key bindings.
bool BoxCopy::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &box_ || event->type() != QEvent::KeyPress ||
      !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
    return false;
  QStringList labels;
  for (const QAbstractButton* button : box_.buttons())
    labels << button->text();
  QGuiApplication::clipboard()->setText(CopiedBoxText(box_.windowTitle(), box_.text(), labels));
  return true;
}

}  // namespace ui::qt
