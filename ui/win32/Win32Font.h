#pragma once

#include "ui/Graphics.h"
#include "ui/win32/Win32Api.h"

namespace ui::win32 {

// The GDI font for a form's font: its height as given (negative for the characters' height,
// positive for the cell's), its face name and character set. The caller deletes it.
HFONT CreateGdiFont(const TFont& font);

}  // namespace ui::win32
