#pragma once

#include "ui/win32/Win32Api.h"

// A form's keyboard navigation: Win32FormPeer's HandleKey and MoveFocus, and the message loop's
// way into them.
namespace ui::win32 {

// Gives a key message to the keyboard navigation of the form that it goes to, as a dialog
// box's IsDialogMessage would; true when the navigation used it up, and it is to be neither
// translated nor dispatched.
bool HandleDialogKey(const MSG& message);

}  // namespace ui::win32
