#include "ui/win32/Win32ControlPeers.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "core/Exception.h"
#include "ui/Backend.h"
#include "ui/win32/Win32Api.h"
#include "ui/win32/Win32FormPeer.h"

namespace ui::sys {

// --- Win32Control ---

Win32Control::Win32Control(Win32FormPeer& form, const char* windowClass, DWORD style, DWORD exStyle)
    : form_(form) {
  const HWND parent = form.Handle();
  hwnd_ = CreateWindowExA(exStyle, windowClass, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 0,
                          0, 0, 0, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(form.NextControlId())),
                          win32::Instance(), nullptr);
  if (hwnd_ == nullptr)
    throw Exception("Error creating window");
  if (!Subclass()) {
    DestroyWindow(hwnd_);
    throw Exception("Error creating window");
  }
  SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(form.Font()), FALSE);
  form.Add(*this);
}

Win32Control::~Win32Control() {
  form_.Remove(*this);
  if (hwnd_ != nullptr)
    DestroyWindow(hwnd_);
}

// The control's procedure comes before the class's, and the peer is kept in GWLP_USERDATA, which
// the system leaves to the program, as the form's is. The common controls' SetWindowSubclass
// would keep it in a window property instead, which Wine asks its server for at every message:
// some two hundred round trips before the window first paints, several milliseconds of the start
// on a loaded machine. The window stays as Unicode, or not, as its class made it.
bool Win32Control::Subclass() {
  unicode_ = IsWindowUnicode(hwnd_) != FALSE;
  SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  const auto procedure = reinterpret_cast<LONG_PTR>(&ControlProc);
  classProcedure_ =
      reinterpret_cast<WNDPROC>(unicode_ ? SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, procedure)
                                         : SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, procedure));
  return classProcedure_ != nullptr;
}

LRESULT Win32Control::ClassMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return unicode_ ? CallWindowProcW(classProcedure_, hwnd_, message, wParam, lParam)
                  : CallWindowProcA(classProcedure_, hwnd_, message, wParam, lParam);
}

LRESULT Win32Control::Message(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETFOCUS)
    form_.ControlFocused(hwnd_);
  return ClassMessage(message, wParam, lParam);
}

// After the last message the window is gone, and the peer holds none.
LRESULT CALLBACK Win32Control::ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* control = reinterpret_cast<Win32Control*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (message == WM_NCDESTROY) {
    const LRESULT result = control->ClassMessage(message, wParam, lParam);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    control->hwnd_ = nullptr;
    return result;
  }
  return control->Message(message, wParam, lParam);
}

// --- the controls ---

namespace {

// A control peer of either kind over a Win32Control.
template <class Peer>
class Win32ControlPeer : public Peer, public Win32Control {
 public:
  using Win32Control::Win32Control;

  // The name is the program's own: Win32 controls show none.
  void SetName(const AnsiString& /*name*/) override {}
  void SetBounds(const TRect& r) override {
    MoveWindow(hwnd_, r.Left, r.Top, r.Width, r.Height, TRUE);
  }
};

class Win32EditPeer : public Win32ControlPeer<EditPeer> {
 public:
  explicit Win32EditPeer(Win32FormPeer& form)
      : Win32ControlPeer(form, "EDIT", ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE) {
    // 0 lifts the limit of 30000 characters to the largest a single-line edit takes.
    SendMessageA(hwnd_, EM_SETLIMITTEXT, 0, 0);
  }

  AnsiString Text() const override {
    const int length = GetWindowTextLengthA(hwnd_);
    if (length <= 0)
      return {};
    // One more for the NUL that GetWindowTextA writes: "abc" takes 4 bytes and is cut back to the
    // 3 copied.
    AnsiString text(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(hwnd_, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return text;
  }
  void SetText(const AnsiString& text) override { SetWindowTextA(hwnd_, text.c_str()); }

 protected:
  // Every focus selects the whole text, except one that a left press on the box gives: the
  // edit takes the focus while it handles the press, after placing the caret.
  LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_LBUTTONDOWN: {
        leftPress_ = true;
        const LRESULT result = Win32ControlPeer::Message(message, wParam, lParam);
        leftPress_ = false;
        return result;
      }
      case WM_SETFOCUS: {
        const LRESULT result = Win32ControlPeer::Message(message, wParam, lParam);
        if (!leftPress_)
          SendMessageA(hwnd_, EM_SETSEL, 0, -1);
        return result;
      }
      default:
        return Win32ControlPeer::Message(message, wParam, lParam);
    }
  }

 private:
  // True only during the edit's own handling of a left press, so that a WM_SETFOCUS sent within it
  // leaves the caret alone.
  bool leftPress_ = false;
};

class Win32ButtonPeer : public Win32ControlPeer<ButtonPeer> {
 public:
  Win32ButtonPeer(Win32FormPeer& form, std::function<void()> onClick)
      : Win32ControlPeer(form, "BUTTON", BS_PUSHBUTTON, 0), onClick_(std::move(onClick)) {}

  void SetCaption(const AnsiString& caption) override { SetWindowTextA(hwnd_, caption.c_str()); }
  void Notified(WORD code) override {
    // Sent by the system for the mouse and Space, and by Win32FormPeer::HandleKey for Enter. An
    // empty onClick_ would throw here.
    if (code == BN_CLICKED)
      onClick_();
  }

 private:
  std::function<void()> onClick_;
};

}  // namespace

std::unique_ptr<EditPeer> CreateEditPeer(FormPeer& parent) {
  // The cast is unchecked: the parent must be a Win32FormPeer, as CreateFormPeer makes.
  return std::make_unique<Win32EditPeer>(static_cast<Win32FormPeer&>(parent));
}

std::unique_ptr<ButtonPeer> CreateButtonPeer(FormPeer& parent, std::function<void()> onClick) {
  return std::make_unique<Win32ButtonPeer>(static_cast<Win32FormPeer&>(parent), std::move(onClick));
}

}  // namespace ui::sys
