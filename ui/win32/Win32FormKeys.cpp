#include "ui/win32/Win32FormKeys.h"

#include <algorithm>
#include <cstddef>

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

}  // namespace ui::sys

namespace ui::win32 {

bool HandleDialogKey(const MSG& message) {
  if (message.hwnd == nullptr)
    return false;
  sys::Win32FormPeer* form = sys::Win32FormPeer::FromWindow(GetAncestor(message.hwnd, GA_ROOT));
  return form != nullptr && form->HandleKey(message);
}

}  // namespace ui::win32
