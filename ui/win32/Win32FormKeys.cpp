#include "ui/win32/Win32FormKeys.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "ui/KeyTable.h"
#include "ui/win32/Win32FormPeer.h"

namespace ui::sys {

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

namespace {

// The table's key of a key message; a key the table has no row for gives none. The keypad's
// Enter is Enter with the extended key's flag.
std::optional<Key> TableKey(const MSG& message) {
  switch (message.wParam) {
    case VK_RETURN:
      return (HIWORD(message.lParam) & KF_EXTENDED) != 0 ? Key::KeypadEnter : Key::Enter;
    case VK_SPACE:
      return Key::Space;
    case VK_TAB:
      return Key::Tab;
    case VK_LEFT:
      return Key::Left;
    case VK_RIGHT:
      return Key::Right;
    case VK_UP:
      return Key::Up;
    case VK_DOWN:
      return Key::Down;
    case VK_ESCAPE:
      return Key::Escape;
    default:
      return std::nullopt;
  }
}

// A key with Alt comes as the system's key message; Ctrl+Alt, as AltGr, does not.
KeyModifier TableModifier(const MSG& message) {
  return RowModifier(GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0,
                     message.message == WM_SYSKEYDOWN);
}

// The place of a control by what it tells a dialog box it is: a push button, or an edit
// control, which takes selections.
std::optional<KeyPlace> TablePlace(UINT dialogCode) {
  if ((dialogCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0)
    return KeyPlace::Button;
  if ((dialogCode & DLGC_HASSETSEL) != 0)
    return KeyPlace::Box;
  return std::nullopt;
}

}  // namespace

// The key table's rows, as a dialog box's IsDialogMessage keeps them: it clicks the button on
// Enter and moves the focus, and it uses up the keys that do nothing, which a control would
// answer with a beep. The button's press (it clicks when Space is released), the box's
// editing, the window menu and the system's keys go on to the control and the system.
bool Win32FormPeer::HandleKey(const MSG& message) {
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN)
    return false;
  const HWND focus = GetFocus();
  const auto position = std::find(tabOrder_.begin(), tabOrder_.end(), focus);
  if (focus == nullptr || position == tabOrder_.end())
    return false;
  const auto wants = static_cast<UINT>(
      SendMessageA(focus, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&message)));
  const std::optional<KeyPlace> place = TablePlace(wants);
  const std::optional<Key> key = TableKey(message);
  if ((wants & DLGC_WANTMESSAGE) != 0 || !place || !key)
    return false;
  const auto index = static_cast<std::size_t>(position - tabOrder_.begin());
  switch (ActionOf(*place, *key, TableModifier(message))) {
    case KeyAction::Click:
      SendMessageA(hwnd_, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED),
                   reinterpret_cast<LPARAM>(focus));
      return true;
    case KeyAction::NextControl:
      MoveFocus(index, 1);
      return true;
    case KeyAction::PreviousControl:
      MoveFocus(index, -1);
      return true;
    case KeyAction::Nothing:
      return true;
    default:
      return false;
  }
}

}  // namespace ui::sys

namespace ui::win32 {

bool HandleDialogKey(const MSG& message) {
  if (message.hwnd == nullptr)
    return false;
  sys::Win32FormPeer* form = sys::Win32FormPeer::FromWindow(GetAncestor(message.hwnd, GA_ROOT));
  return form != nullptr && form->HandleKey(message);
}

}  // namespace ui::win32
