#pragma once

#include <QObject>
#include <QTimer>
#include <optional>

#include "ui/qt/X11FocusRelay.h"

class QDialog;
class QEvent;
class QWidget;

namespace ui::qt {

// Makes a message box what it is on every desktop, and keeps its owner blocked while it is
// open. The box has a title and a close button only: a minimized box would leave an owner that
// looks normal and takes no input. The owner takes no close, which on Wayland would otherwise
// reach it past the box; and when the desktop activates the owner (a click on it), the box is
// activated again, so that the keys come back to the box (on X11 the box takes them itself).
class ModalBox : public QObject {
 public:
  ModalBox(QDialog& box, QWidget* owner);
  ~ModalBox() override;
  ModalBox(const ModalBox&) = delete;
  ModalBox& operator=(const ModalBox&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ActivateBox();

  QDialog& box_;
  QWidget* owner_;
  QTimer activation_;
  std::optional<X11FocusRelay> focusRelay_;
};

}  // namespace ui::qt
