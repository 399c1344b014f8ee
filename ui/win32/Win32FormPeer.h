#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ui/Backend.h"
#include "ui/win32/Win32Api.h"

// The form is a top-level window of its own registered class, named after the form's class
// (TForm1). Keyboard navigation is done in the message loop, as a dialog box's would be (see
// HandleKey, in Win32FormKeys.cpp).

namespace ui::sys {

class Win32Control;

class Win32FormPeer : public FormPeer {
 public:
  explicit Win32FormPeer(FormTraits traits);
  ~Win32FormPeer() override;
  Win32FormPeer(const Win32FormPeer&) = delete;
  Win32FormPeer& operator=(const Win32FormPeer&) = delete;

  void SetCaption(const AnsiString& caption) override { SetWindowTextA(Handle(), caption.c_str()); }
  void SetClientSize(int width, int height) override;
  void SetColor(TColor color) override;
  void SetFont(const TFont& font) override;
  void SetTabOrder(const std::vector<ControlPeer*>& controls) override;
  void Show() override;

  // The window, created on first need: by then the form's constructor has begun reading its
  // description, and the form's class name is the derived class's.
  HWND Handle();
  HWND ExistingHandle() const noexcept { return hwnd_; }
  HFONT Font() const noexcept { return font_; }
  int NextControlId() noexcept { return nextControlId_++; }
  void Add(Win32Control& control) { controls_.push_back(&control); }
  void Remove(Win32Control& control);
  // A control of the form got the focus: it gets it back when the form is next activated.
  void ControlFocused(HWND control) noexcept { lastFocus_ = control; }
  bool HandleKey(const MSG& message);

  // The peer of a form's window; null for any other window.
  static Win32FormPeer* FromWindow(HWND hwnd);

 private:
  static constexpr int kFirstControlId = 100;

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam);
  void RegisterWindowClass(const std::string& name);
  void ApplyClientSize();
  bool CanFocus(HWND control) const;
  void RestoreFocus();
  void MoveFocus(std::size_t from, int step);
  Win32Control* Find(HWND control) const;

  FormTraits traits_;
  HWND hwnd_ = nullptr;
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  HBRUSH brush_ = GetSysColorBrush(COLOR_BTNFACE);
  bool ownBrush_ = false;
  HFONT font_ = nullptr;
  TColor fontColor_ = clWindowText;
  int nextControlId_ = kFirstControlId;
  std::vector<Win32Control*> controls_;
  std::vector<HWND> tabOrder_;
  HWND lastFocus_ = nullptr;
};

// The window behind a form, or null when it has none (yet).
HWND WindowOf(FormPeer* peer);

}  // namespace ui::sys
