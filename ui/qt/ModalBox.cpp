#include "ui/qt/ModalBox.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include "ui/qt/BackendState.h"

namespace ui::qt {

ModalBox::ModalBox(QDialog& box, QWidget* owner) : box_(box), owner_(owner) {
  box_.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowCloseButtonHint);
  // After the owner's activation is done with, or the desktop's focus would stay with it.
  activation_.setSingleShot(true);
  activation_.setInterval(0);
  connect(&activation_, &QTimer::timeout, this, &ModalBox::ActivateBox);
  box_.installEventFilter(this);
  if (owner_ == nullptr)
    return;
  owner_->installEventFilter(this);
  focusRelay_.emplace(box_, *owner_);
}

ModalBox::~ModalBox() {
  box_.removeEventFilter(this);
  if (owner_ != nullptr)
    owner_->removeEventFilter(this);
}

// Its own loop, not the dialog's: the dialog's ends when the box is hidden, as it is to be
// shown anew.
void ModalBox::Run() {
  QEventLoop loop;
  connect(&box_, &QDialog::finished, &loop, &QEventLoop::quit);
  box_.show();
  // Known once the box is shown, and before its first frame.
  if (BoxTitleBar::DrawnByTheToolkit(box_))
    titleBar_.emplace(box_);
  loop.exec(QEventLoop::DialogExec);
}

bool ModalBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &box_ && event->type() == QEvent::WindowActivate)
    shownAnew_ = false;
  if (watched != owner_ || !box_.isVisible())
    return false;
  if (event->type() == QEvent::WindowDeactivate)
    shownAnew_ = false;
  if (event->type() == QEvent::Close) {
    event->ignore();
    return true;
  }
  if (event->type() == QEvent::WindowActivate)
    activation_.start();
  return false;
}

void ModalBox::ActivateBox() {
  if (!box_.isVisible() || box_.isActiveWindow())
    return;
  if (OnWayland()) {
    if (!shownAnew_) {
      shownAnew_ = true;
      box_.hide();
      box_.show();
    }
    return;
  }
  box_.raise();
  box_.activateWindow();
}

}  // namespace ui::qt
