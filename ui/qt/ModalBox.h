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

// Makes a message box what it is on every desktop, and keeps its owner blocked while it is
// open. The box has a title and a close button only, where the desktop draws its title bar and
// where the program does (BoxTitleBar): a minimized box would leave an owner that looks normal
// and takes no input. The owner takes no close, which on Wayland would otherwise reach it past
// the box. And whenever the desktop activates the owner (a click on it, the taskbar, the
// shell's window list or icon, Alt+Tab), the box comes back over it with the keys, minimized or
// not. On X11 it is activated, and takes the keyboard itself (X11FocusRelay). On Wayland it is
// shown anew, as a new window, which the compositor puts over its focused owner and focuses:
// mutter refuses the activation that the program may ask for, granting one only for a press
// that the program has just seen, while a press on the owner goes to mutter.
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
