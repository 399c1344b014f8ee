#pragma once

#include <QAbstractNativeEventFilter>

class QWidget;
struct xcb_connection_t;

namespace ui::qt {

// On X11, moves the keyboard from a blocked owner to its modal box as soon as the window manager
// has given it to the owner, which KWin does not undo (ui/qt/README.md); a program whose window
// has the focus may move it among its own (ICCCM's locally active model). Inert elsewhere.
class X11FocusRelay : public QAbstractNativeEventFilter {
 public:
  X11FocusRelay(QWidget& box, QWidget& owner);
  ~X11FocusRelay() override;
  X11FocusRelay(const X11FocusRelay&) = delete;
  X11FocusRelay& operator=(const X11FocusRelay&) = delete;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 private:
  QWidget& box_;
  QWidget& owner_;
  xcb_connection_t* connection_;
};

}  // namespace ui::qt
