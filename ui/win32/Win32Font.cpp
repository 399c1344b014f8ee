/*
 * Makes a GDI font of normal weight from a form's font, throwing on failure so that callers can
 * use the handle without a null check.
 */
#include "ui/win32/Win32Font.h"

#include "core/Exception.h"

namespace ui::win32 {

HFONT CreateGdiFont(const TFont& font) {
  const HFONT created =
      CreateFontA(font.Height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                  static_cast<DWORD>(font.Charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                  DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, font.Name.c_str());
  if (created == nullptr)
    throw Exception("Error creating font");
  return created;
}

}  // namespace ui::win32
