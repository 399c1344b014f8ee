#include "ui/win32/Win32FormPeer.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Exception.h"
#include "ui/Backend.h"
#include "ui/win32/Win32Api.h"
#include "ui/win32/Win32ControlPeers.h"
#include "ui/win32/Win32Font.h"

namespace ui::sys {
namespace {

COLORREF ToColorRef(TColor color) {
  if ((color & clSystemColor) != 0)
    return GetSysColor(color & 0xFF);
  return static_cast<COLORREF>(color & 0xFFFFFF);
}

}  // namespace

// --- Win32FormPeer ---

Win32FormPeer::Win32FormPeer(FormTraits traits) : traits_(std::move(traits)) {}

Win32FormPeer::~Win32FormPeer() {
  if (hwnd_ != nullptr)
    DestroyWindow(hwnd_);
  if (font_ != nullptr)
    DeleteObject(font_);
  if (ownBrush_)
    DeleteObject(brush_);
}

// Every form's window class has this window procedure, which keeps the peer in GWLP_USERDATA.
Win32FormPeer* Win32FormPeer::FromWindow(HWND hwnd) {
  if (hwnd == nullptr ||
      reinterpret_cast<WNDPROC>(GetClassLongPtrA(hwnd, GCLP_WNDPROC)) != &WindowProc) {
    return nullptr;
  }
  return reinterpret_cast<Win32FormPeer*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

void Win32FormPeer::RegisterWindowClass(const std::string& name) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  if (GetClassInfoExA(win32::Instance(), name.c_str(), &windowClass))
    return;
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = &WindowProc;
  windowClass.hInstance = win32::Instance();
  windowClass.hIcon = LoadIconA(win32::Instance(), "MAINICON");
  if (windowClass.hIcon == nullptr)
    windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  // The small icon from the 16-pixel image rather than the large one shrunk.
  windowClass.hIconSm = static_cast<HICON>(LoadImageA(win32::Instance(), "MAINICON", IMAGE_ICON,
                                                      GetSystemMetrics(SM_CXSMICON),
                                                      GetSystemMetrics(SM_CYSMICON), 0));
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = name.c_str();
  if (RegisterClassExA(&windowClass) == 0)
    throw Exception("Error creating window class");
}

HWND Win32FormPeer::Handle() {
  if (hwnd_ != nullptr)
    return hwnd_;
  const std::string className(traits_.className());
  RegisterWindowClass(className);
  const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  DWORD exStyle = 0;
  if (traits_.onTaskBar)
    exStyle |= WS_EX_APPWINDOW;
  RECT frame{0, 0, clientWidth_, clientHeight_};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  // The window procedure keeps the handle from WM_NCCREATE on, for the messages that come
  // before CreateWindowExA returns.
  const HWND created = CreateWindowExA(
      exStyle, className.c_str(), "", style, CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
      frame.bottom - frame.top, nullptr, nullptr, win32::Instance(), this);
  if (created == nullptr || hwnd_ != created)
    throw Exception("Error creating window");
  return hwnd_;
}

void Win32FormPeer::SetClientSize(int width, int height) {
  clientWidth_ = width;
  clientHeight_ = height;
  if (hwnd_ != nullptr)
    ApplyClientSize();
}

// The frame's size for the client size, corrected once by the client area the window then
// really has, should the system's frame differ from what AdjustWindowRectEx computes.
void Win32FormPeer::ApplyClientSize() {
  if (IsIconic(hwnd_) || IsZoomed(hwnd_))
    return;
  RECT frame{0, 0, clientWidth_, clientHeight_};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(hwnd_, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongA(hwnd_, GWL_EXSTYLE)));
  const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
  SetWindowPos(hwnd_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top, flags);
  RECT client{};
  RECT window{};
  GetClientRect(hwnd_, &client);
  GetWindowRect(hwnd_, &window);
  const int dx = clientWidth_ - client.right;
  const int dy = clientHeight_ - client.bottom;
  if (dx != 0 || dy != 0) {
    SetWindowPos(hwnd_, nullptr, 0, 0, window.right - window.left + dx,
                 window.bottom - window.top + dy, flags);
  }
}

void Win32FormPeer::SetColor(TColor color) {
  const bool system = (color & clSystemColor) != 0;
  const HBRUSH brush =
      system ? GetSysColorBrush(color & 0xFF) : CreateSolidBrush(ToColorRef(color));
  if (brush == nullptr)
    throw Exception("Error creating brush");
  if (ownBrush_)
    DeleteObject(brush_);
  brush_ = brush;
  ownBrush_ = !system;
  if (hwnd_ != nullptr)
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void Win32FormPeer::SetFont(const TFont& font) {
  const HFONT next = win32::CreateGdiFont(font);
  for (Win32Control* control : controls_)
    SendMessageA(control->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(next), TRUE);
  if (font_ != nullptr)
    DeleteObject(font_);
  font_ = next;
  fontColor_ = font.Color;
}

// Tab visits the controls in z-order, as in a dialog box: the first in tab order on top.
// Only the controls in the list are tab stops.
void Win32FormPeer::SetTabOrder(const std::vector<ControlPeer*>& controls) {
  tabOrder_.clear();
  for (Win32Control* control : controls_) {
    const LONG style = GetWindowLongA(control->Handle(), GWL_STYLE);
    SetWindowLongA(control->Handle(), GWL_STYLE, style & ~WS_TABSTOP);
  }
  HWND previous = HWND_TOP;
  for (ControlPeer* peer : controls) {
    auto* control = dynamic_cast<Win32Control*>(peer);
    if (control == nullptr || control->Handle() == nullptr)
      continue;
    const HWND hwnd = control->Handle();
    SetWindowLongA(hwnd, GWL_STYLE, GetWindowLongA(hwnd, GWL_STYLE) | WS_TABSTOP);
    SetWindowPos(hwnd, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    tabOrder_.push_back(hwnd);
    previous = hwnd;
  }
}

// Showing activates the window; its activation gives the first control the focus.
void Win32FormPeer::Show() {
  const HWND hwnd = Handle();
  ShowWindow(hwnd, SW_SHOWNORMAL);
  UpdateWindow(hwnd);
}

void Win32FormPeer::Remove(Win32Control& control) {
  std::erase(controls_, &control);
  std::erase(tabOrder_, control.Handle());
  if (lastFocus_ == control.Handle())
    lastFocus_ = nullptr;
}

Win32Control* Win32FormPeer::Find(HWND control) const {
  for (Win32Control* candidate : controls_) {
    if (candidate->Handle() == control)
      return candidate;
  }
  return nullptr;
}

bool Win32FormPeer::CanFocus(HWND control) const {
  return control != nullptr && IsWindow(control) && IsChild(hwnd_, control) &&
         IsWindowVisible(control) && IsWindowEnabled(control);
}

// As a dialog box does on activation: the control that had the focus gets it back, the first
// in tab order the first time.
void Win32FormPeer::RestoreFocus() {
  HWND target = CanFocus(lastFocus_) ? lastFocus_ : nullptr;
  for (std::size_t i = 0; target == nullptr && i < tabOrder_.size(); ++i) {
    if (CanFocus(tabOrder_[i]))
      target = tabOrder_[i];
  }
  if (target != nullptr)
    ::SetFocus(target);
}

LRESULT CALLBACK Win32FormPeer::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* form =
        static_cast<Win32FormPeer*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    form->hwnd_ = hwnd;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<Win32FormPeer*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (form == nullptr)
    return DefWindowProcA(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    form->hwnd_ = nullptr;
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
  return form->Message(message, wParam, lParam);
}

LRESULT Win32FormPeer::Message(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // From a control: from a menu or an accelerator, lParam is 0.
      if (Win32Control* control = lParam != 0 ? Find(reinterpret_cast<HWND>(lParam)) : nullptr) {
        control->Notified(HIWORD(wParam));
        return 0;
      }
      break;
    case WM_ACTIVATE:
      // Active and not minimised.
      if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) {
        RestoreFocus();
        return 0;
      }
      break;
    case WM_SETFOCUS:
      RestoreFocus();
      return 0;
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(hwnd_, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, brush_);
      return 1;
    }
    case WM_CTLCOLOREDIT:
      if (fontColor_ != clWindowText) {
        const LRESULT brush = DefWindowProcA(hwnd_, message, wParam, lParam);
        SetTextColor(reinterpret_cast<HDC>(wParam), ToColorRef(fontColor_));
        return brush;
      }
      break;
    case WM_CLOSE:
      // Closing the main form ends the program: the message loop ends, and the windows go
      // with the form when the application is destroyed.
      ShowWindow(hwnd_, SW_HIDE);
      if (traits_.isMainForm())
        PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd_, message, wParam, lParam);
}

HWND WindowOf(FormPeer* peer) {
  auto* form = dynamic_cast<Win32FormPeer*>(peer);
  return form != nullptr ? form->ExistingHandle() : nullptr;
}

std::unique_ptr<FormPeer> CreateFormPeer(const FormTraits& traits) {
  return std::make_unique<Win32FormPeer>(traits);
}

}  // namespace ui::sys
