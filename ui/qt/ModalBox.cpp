#include "ui/qt/ModalBox.h"

#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace ui::qt {

ModalBox::ModalBox(QDialog& box, QWidget* owner) : box_(box), owner_(owner) {
  box_.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowCloseButtonHint);
  // After the owner's activation is done with, or the desktop's focus would stay with it.
  activation_.setSingleShot(true);
  activation_.setInterval(0);
  connect(&activation_, &QTimer::timeout, this, &ModalBox::ActivateBox);
  if (owner_ == nullptr)
    return;
  owner_->installEventFilter(this);
  focusRelay_.emplace(box_, *owner_);
}

ModalBox::~ModalBox() {
  if (owner_ != nullptr)
    owner_->removeEventFilter(this);
}

bool ModalBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched != owner_ || !box_.isVisible())
    return false;
  if (event->type() == QEvent::Close) {
    event->ignore();
    return true;
  }
  if (event->type() == QEvent::WindowActivate)
    activation_.start();
  return false;
}

void ModalBox::ActivateBox() {
  if (!box_.isVisible())
    return;
  box_.raise();
  box_.activateWindow();
}

}  // namespace ui::qt
