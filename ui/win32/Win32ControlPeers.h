#pragma once

#include "ui/win32/Win32Api.h"

// The form's controls are the system's EDIT and BUTTON windows (version 6 of the common
// controls, which the program's manifest asks for), created with the "A" functions so that
// their texts are bytes in the system's ANSI code page.

namespace ui::sys {

class Win32FormPeer;

// What the form needs of each of its controls, whatever their kind.
class Win32Control {
 public:
  Win32Control(Win32FormPeer& form, const char* windowClass, DWORD style, DWORD exStyle);
  virtual ~Win32Control();
  Win32Control(const Win32Control&) = delete;
  Win32Control& operator=(const Win32Control&) = delete;

  HWND Handle() const noexcept { return hwnd_; }
  // A notification (WM_COMMAND) that the control sent its form.
  virtual void Notified(WORD /*code*/) {}

 protected:
  // The control's messages, before the system's window procedure.
  virtual LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam);
  // The message handled by the control's class.
  LRESULT ClassMessage(UINT message, WPARAM wParam, LPARAM lParam);

  Win32FormPeer& form_;
  HWND hwnd_ = nullptr;

 private:
  bool Subclass();
  static LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  WNDPROC classProcedure_ = nullptr;
  bool unicode_ = false;
};

}  // namespace ui::sys
