#pragma once

#include <QAbstractNativeEventFilter>

class QWidget;
struct xcb_connection_t;

namespace ui::qt {

// On X11, moves the keyboard from a blocked owner to its modal box as soon as the window
// manager has given it to the owner (a click on the owner). The toolkit asks the window manager
// to activate the box in return, but KWin does not grant that when it has just moved its own
// focus to the box, which already had the keyboard and so never told it of its arrival. A
// program whose window has the focus may move it among its own windows (the locally active
// input model), so the box takes it itself. Inert on other platforms.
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
