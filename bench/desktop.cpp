#include "desktop.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <stdexcept>

namespace {

int lastError = 0;

// Windows may be destroyed between their notification and our look at them: those errors say
// only that, and the window is not the one looked for. Any other error is kept and raised.
int KeepError(Display*, XErrorEvent* error) {
  if (error->error_code != BadWindow && error->error_code != BadDrawable)
    lastError = error->error_code;
  return 0;
}

constexpr int kMinimumWidth = 100;
constexpr int kMinimumHeight = 50;

}  // namespace

Desktop::Desktop() : display_(XOpenDisplay(nullptr)) {
  if (display_ == nullptr)
    throw std::runtime_error("cannot open the X display");
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(display_, &event, &error, &major, &minor))
    throw std::runtime_error("the X server has no XTEST extension");
  int damageError = 0;
  if (!XDamageQueryExtension(display_, &damageEvent_, &damageError))
    throw std::runtime_error("the X server has no DAMAGE extension");
  XSetErrorHandler(KeepError);
  pidAtom_ = XInternAtom(display_, "_NET_WM_PID", False);
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
  XSync(display_, False);
}

Desktop::~Desktop() {
  XCloseDisplay(display_);
}

void Desktop::Forget() {
  XSync(display_, True);
  ThrowOnError();
}

void Desktop::Watch(WindowWatch& watch, std::chrono::microseconds wait) {
  if (XPending(display_) == 0) {
    pollfd ready{ConnectionNumber(display_), POLLIN, 0};
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait);
    const timespec timeout{seconds.count(), static_cast<long>((wait - seconds).count()) * 1000};
    ppoll(&ready, 1, &timeout, nullptr);
  }
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    Handle(watch, event);
  }
  ThrowOnError();
}

// A top-level window is watched from its creation: its own map notifications come wherever a
// manager reparents it, and its damage tells of the first drawing into it.
void Desktop::Handle(WindowWatch& watch, XEvent& event) {
  if (event.type == damageEvent_ + XDamageNotify) {
    watch.damaged_.insert(reinterpret_cast<XDamageNotifyEvent&>(event).drawable);
    return;
  }
  Window candidate = None;
  if (event.type == CreateNotify && event.xcreatewindow.parent == DefaultRootWindow(display_)) {
    candidate = event.xcreatewindow.window;
    XSelectInput(display_, candidate, StructureNotifyMask);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, candidate, &attributes) != 0 &&
        attributes.c_class == InputOutput)  // one that is only input is never drawn
      XDamageCreate(display_, candidate, XDamageReportNonEmpty);
  } else if (event.type == MapNotify) {
    candidate = event.xmap.window;
  }
  if (!watch.Mapped() && candidate != None && IsMainWindowOf(candidate, watch.pid_))
    watch.window_ = candidate;
}

std::string WindowWatch::Missing(bool socketOpened) const {
  if (!Mapped())
    return "mapped no window";
  return Painted() ? (socketOpened ? "" : "opened no UDP socket") : "painted no window";
}

bool Desktop::IsMainWindowOf(Window window, pid_t pid) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display_, window, &attributes) == 0)
    return false;
  if (attributes.map_state == IsUnmapped || attributes.override_redirect ||
      attributes.width < kMinimumWidth || attributes.height < kMinimumHeight)
    return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display_, window, pidAtom_, 0, 1, False, XA_CARDINAL, &type,
                                        &format, &count, &remaining, &data);
  bool owned = false;
  if (status == Success && data != nullptr && format == 32 && count == 1)
    owned = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
  if (data != nullptr)
    XFree(data);
  return owned;
}

void Desktop::Click(Window window, int x, int y) {
  int screenX = 0;
  int screenY = 0;
  Window child = None;
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &screenX, &screenY,
                        &child);
  XTestFakeMotionEvent(display_, DefaultScreen(display_), screenX, screenY, CurrentTime);
  XTestFakeButtonEvent(display_, Button1, True, CurrentTime);
  XTestFakeButtonEvent(display_, Button1, False, CurrentTime);
  XSync(display_, False);
  ThrowOnError();
}

void Desktop::Type(KeySym key) {
  const KeyCode code = XKeysymToKeycode(display_, key);
  if (code == 0)
    throw std::runtime_error("the keyboard has no key for keysym " + std::to_string(key));
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  XFlush(display_);
}

void Desktop::ThrowOnError() {
  if (lastError != 0) {
    const int code = lastError;
    lastError = 0;
    throw std::runtime_error("X error " + std::to_string(code));
  }
}
