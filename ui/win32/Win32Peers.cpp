#include "ui/win32/Win32Peers.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "ui/Application.h"
#include "ui/Backend.h"
#include "ui/Controls.h"
#include "ui/Forms.h"
#include "ui/win32/Win32.h"

// The form is a top-level window of its own registered class, named after the form's class
// (TForm1); its controls are the system's EDIT and BUTTON windows (version 6
// of the common controls, which the program's manifest asks for), created with the "A"
// functions so that their texts are bytes in the system's ANSI code page. Keyboard navigation
// is done in the message loop, as a dialog box's would be (see HandleKey).

namespace ui::sys {
namespace {

constexpr UINT_PTR kSubclassId = 1;
constexpr int kFirstControlId = 100;

HINSTANCE Instance() {
  return GetModuleHandleA(nullptr);
}

COLORREF ToColorRef(TColor color) {
  if ((color & clSystemColor) != 0)
    return GetSysColor(color & 0xFF);
  return static_cast<COLORREF>(color & 0xFFFFFF);
}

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

  Win32FormPeer& form_;
  HWND hwnd_ = nullptr;

 private:
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR data);
};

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
  void SetFocus() override { ::SetFocus(hwnd_); }
  bool Focused() const override { return hwnd_ != nullptr && GetFocus() == hwnd_; }
};

class Win32FormPeer : public FormPeer {
 public:
  explicit Win32FormPeer(TForm& form);
  ~Win32FormPeer() override;
  Win32FormPeer(const Win32FormPeer&) = delete;
  Win32FormPeer& operator=(const Win32FormPeer&) = delete;

  void SetCaption(const AnsiString& caption) override { SetWindowTextA(Handle(), caption.c_str()); }
  void SetClientSize(int width, int height) override;
  void SetColor(TColor color) override;
  void SetFont(const TFont& font) override;
  void SetTabOrder(const std::vector<ControlPeer*>& controls) override;
  void Show() override;
  void Close() override {
    if (hwnd_ != nullptr)
      SendMessageA(hwnd_, WM_CLOSE, 0, 0);
  }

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

  static Win32FormPeer* FromWindow(HWND hwnd);

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam);
  void RegisterWindowClass(const std::string& name);
  void ApplyClientSize();
  bool CanFocus(HWND control) const;
  void RestoreFocus();
  void MoveFocus(std::size_t from, int step);
  bool IsMainForm() const;
  Win32Control* Find(HWND control) const;

  TForm& form_;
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

// The forms whose windows the message loop may see.
std::vector<Win32FormPeer*>& Forms() {
  static std::vector<Win32FormPeer*> forms;
  return forms;
}

// --- Win32Control ---

Win32Control::Win32Control(Win32FormPeer& form, const char* windowClass, DWORD style, DWORD exStyle)
    : form_(form) {
  const HWND parent = form.Handle();
  hwnd_ = CreateWindowExA(
      exStyle, windowClass, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 0, 0, 0, 0, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(form.NextControlId())), Instance(), nullptr);
  if (hwnd_ == nullptr)
    throw Exception("Error creating window");
  SetWindowSubclass(hwnd_, &SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
  SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(form.Font()), FALSE);
  form.Add(*this);
}

Win32Control::~Win32Control() {
  form_.Remove(*this);
  if (hwnd_ != nullptr) {
    RemoveWindowSubclass(hwnd_, &SubclassProc, kSubclassId);
    DestroyWindow(hwnd_);
  }
}

LRESULT Win32Control::Message(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETFOCUS)
    form_.ControlFocused(hwnd_);
  return DefSubclassProc(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK Win32Control::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR /*id*/, DWORD_PTR data) {
  auto* control = reinterpret_cast<Win32Control*>(data);
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, &SubclassProc, kSubclassId);
    control->hwnd_ = nullptr;
    return DefSubclassProc(hwnd, message, wParam, lParam);
  }
  return control->Message(message, wParam, lParam);
}

// --- the controls ---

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
  bool leftPress_ = false;
};

class Win32ButtonPeer : public Win32ControlPeer<ButtonPeer> {
 public:
  Win32ButtonPeer(TButton& button, Win32FormPeer& form)
      : Win32ControlPeer(form, "BUTTON", BS_PUSHBUTTON, 0), button_(button) {}

  void SetCaption(const AnsiString& caption) override { SetWindowTextA(hwnd_, caption.c_str()); }
  void Notified(WORD code) override {
    if (code == BN_CLICKED)
      button_.Click();
  }

 private:
  TButton& button_;
};

// --- Win32FormPeer ---

Win32FormPeer::Win32FormPeer(TForm& form) : form_(form) {
  Forms().push_back(this);
}

Win32FormPeer::~Win32FormPeer() {
  if (hwnd_ != nullptr)
    DestroyWindow(hwnd_);
  if (font_ != nullptr)
    DeleteObject(font_);
  if (ownBrush_)
    DeleteObject(brush_);
  std::erase(Forms(), this);
}

Win32FormPeer* Win32FormPeer::FromWindow(HWND hwnd) {
  for (Win32FormPeer* form : Forms()) {
    if (form->hwnd_ != nullptr && form->hwnd_ == hwnd)
      return form;
  }
  return nullptr;
}

void Win32FormPeer::RegisterWindowClass(const std::string& name) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  if (GetClassInfoExA(Instance(), name.c_str(), &windowClass))
    return;
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = &WindowProc;
  windowClass.hInstance = Instance();
  windowClass.hIcon = LoadIconA(Instance(), "MAINICON");
  if (windowClass.hIcon == nullptr)
    windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  // The small icon from the 16-pixel image rather than the large one shrunk.
  windowClass.hIconSm = static_cast<HICON>(LoadImageA(Instance(), "MAINICON", IMAGE_ICON,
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
  const std::string className(form_.ClassName());
  RegisterWindowClass(className);
  const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  DWORD exStyle = 0;
  if (Application != nullptr && Application->MainFormOnTaskBar())
    exStyle |= WS_EX_APPWINDOW;
  RECT frame{0, 0, clientWidth_, clientHeight_};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  // The window procedure keeps the handle from WM_NCCREATE on, for the messages that come
  // before CreateWindowExA returns.
  const HWND created = CreateWindowExA(
      exStyle, className.c_str(), "", style, CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
      frame.bottom - frame.top, nullptr, nullptr, Instance(), this);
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
    return;
  if (ownBrush_)
    DeleteObject(brush_);
  brush_ = brush;
  ownBrush_ = !system;
  if (hwnd_ != nullptr)
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void Win32FormPeer::SetFont(const TFont& font) {
  const HFONT next = CreateGdiFont(font);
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

bool Win32FormPeer::IsMainForm() const {
  return Application == nullptr || Application->MainForm() == nullptr ||
         &Application->MainForm()->Peer() == this;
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

// The next control in tab order that can take the focus, going round; then the focus
// rectangles show, as they do once the keyboard moves the focus in a dialog box.
void Win32FormPeer::MoveFocus(std::size_t from, int step) {
  const auto count = static_cast<std::ptrdiff_t>(tabOrder_.size());
  for (std::ptrdiff_t i = 1; i <= count; ++i) {
    const std::ptrdiff_t index =
        ((static_cast<std::ptrdiff_t>(from) + step * i) % count + count) % count;
    if (CanFocus(tabOrder_[static_cast<std::size_t>(index)])) {
      ::SetFocus(tabOrder_[static_cast<std::size_t>(index)]);
      break;
    }
  }
  SendMessageA(hwnd_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

// The keys that a dialog box's IsDialogMessage handles, for a window that has no default
// button: Tab and Shift+Tab move the focus through the tab order, the arrow keys too on a
// control that does not want them (the button: Right and Down forward, Left and Up back), and
// Enter clicks a focused push button and does nothing elsewhere. Space is the button's own:
// it clicks when the key is released. Everything else goes to the focused control.
bool Win32FormPeer::HandleKey(const MSG& message) {
  if (message.message != WM_KEYDOWN)
    return false;
  const HWND focus = GetFocus();
  const auto position = std::find(tabOrder_.begin(), tabOrder_.end(), focus);
  if (focus == nullptr || position == tabOrder_.end())
    return false;
  const auto wants = static_cast<UINT>(
      SendMessageA(focus, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&message)));
  if ((wants & DLGC_WANTMESSAGE) != 0)
    return false;
  const auto index = static_cast<std::size_t>(position - tabOrder_.begin());
  switch (message.wParam) {
    case VK_TAB:
      if ((wants & DLGC_WANTTAB) != 0)
        return false;
      MoveFocus(index, GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
      return true;
    case VK_RIGHT:
    case VK_DOWN:
    case VK_LEFT:
    case VK_UP:
      if ((wants & DLGC_WANTARROWS) != 0)
        return false;
      MoveFocus(index, message.wParam == VK_RIGHT || message.wParam == VK_DOWN ? 1 : -1);
      return true;
    case VK_RETURN:
      if ((wants & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0) {
        SendMessageA(hwnd_, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED),
                     reinterpret_cast<LPARAM>(focus));
      }
      return true;
    default:
      return false;
  }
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
      if (IsMainForm())
        PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd_, message, wParam, lParam);
}

}  // namespace

HFONT CreateGdiFont(const TFont& font) {
  return CreateFontA(font.Height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                     static_cast<DWORD>(font.Charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, font.Name.c_str());
}

HWND WindowOf(FormPeer* peer) {
  auto* form = dynamic_cast<Win32FormPeer*>(peer);
  return form != nullptr ? form->ExistingHandle() : nullptr;
}

bool HandleDialogKey(const MSG& message) {
  if (message.hwnd == nullptr)
    return false;
  Win32FormPeer* form = Win32FormPeer::FromWindow(GetAncestor(message.hwnd, GA_ROOT));
  return form != nullptr && form->HandleKey(message);
}

std::unique_ptr<FormPeer> CreateFormPeer(TForm& form) {
  return std::make_unique<Win32FormPeer>(form);
}

std::unique_ptr<EditPeer> CreateEditPeer(TEdit& /*edit*/, FormPeer& parent) {
  return std::make_unique<Win32EditPeer>(static_cast<Win32FormPeer&>(parent));
}

std::unique_ptr<ButtonPeer> CreateButtonPeer(TButton& button, FormPeer& parent) {
  return std::make_unique<Win32ButtonPeer>(button, static_cast<Win32FormPeer&>(parent));
}

}  // namespace ui::sys
