#pragma once

#include <QObject>
#include <QTimer>
#include <optional>

#include "ui/qt/BoxTitleBar.h"
#include "ui/qt/X11FocusRelay.h"

class QDialog;
class QEvent;
class QWidget;

namespace ui::qt {

// Makes a message box what it is on every desktop, and keeps its owner blocked while it is open:
// a title and a close button only (a minimized box would leave an owner that takes no input),
// no close for the owner, and whenever the desktop activates the owner, the box back over it
// with the keys: activated on X11, shown anew on Wayland, where mutter grants no activation
// (ui/qt/README.md).
class ModalBox : public QObject {
 public:
  ModalBox(QDialog& box, QWidget* owner);
  ~ModalBox() override;
  ModalBox(const ModalBox&) = delete;
  ModalBox& operator=(const ModalBox&) = delete;

  // Shows the box and returns once it is done with.
  void Run();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ActivateBox();

  QDialog& box_;
  QWidget* owner_;
  QTimer activation_;
  std::optional<X11FocusRelay> focusRelay_;
  std::optional<BoxTitleBar> titleBar_;
  // Shown anew on Wayland and not activated since, nor its owner deactivated: an activation of
  // the owner that the box's hiding gave, where a compositor gives one, does not show it once
  // more.
  bool shownAnew_ = false;
};

}  // namespace ui::qt
