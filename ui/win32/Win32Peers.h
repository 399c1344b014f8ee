#pragma once

#include "ui/Backend.h"
#include "ui/win32/Win32.h"

namespace ui::sys {

// The GDI font for a form's font: its height as given (negative for the characters' height,
// positive for the cell's), its face name and character set. The caller deletes it.
HFONT CreateGdiFont(const TFont& font);

// The window behind a form, or null when it has none (yet).
HWND WindowOf(FormPeer* peer);

// Gives a key message to the keyboard navigation of the form that it goes to, as a dialog
// box's IsDialogMessage would; true when the navigation used it up, and it is to be neither
// translated nor dispatched.
bool HandleDialogKey(const MSG& message);

}  // namespace ui::sys
