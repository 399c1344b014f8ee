#include "ui/qt/X11FocusRelay.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

namespace ui::qt {
namespace {

xcb_connection_t* X11Connection() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

// The window manager's focus change, not the pointer's passing or a grab's start and end.
bool GivenByTheWindowManager(const xcb_focus_in_event_t& event) {
  return event.mode == XCB_NOTIFY_MODE_NORMAL && event.detail != XCB_NOTIFY_DETAIL_POINTER &&
         event.detail != XCB_NOTIFY_DETAIL_INFERIOR;
}

}  // namespace

X11FocusRelay::X11FocusRelay(QWidget& box, QWidget& owner)
    : box_(box), owner_(owner), connection_(X11Connection()) {
  if (connection_ != nullptr)
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11FocusRelay::~X11FocusRelay() {
  if (connection_ != nullptr)
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11FocusRelay::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (type != "xcb_generic_event_t" || !box_.isVisible())
    return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  constexpr uint8_t kSentByAClient = 0x80;  // the flag of an event that came by SendEvent
  if ((event->response_type & ~kSentByAClient) != XCB_FOCUS_IN)
    return false;
  const auto& focus = *reinterpret_cast<const xcb_focus_in_event_t*>(event);
  const WId owner = owner_.window()->internalWinId();
  if (focus.event != owner || owner == 0 || !GivenByTheWindowManager(focus))
    return false;
  // The current time: the focus event that prompts this carries none, and the window
  // manager's own change, which this follows, was made at the server's current time.
  xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(box_.winId()),
                      XCB_CURRENT_TIME);
  xcb_flush(connection_);
  return false;
}

}  // namespace ui::qt
