#pragma once

// <windows.h> and <commctrl.h> for the Win32 backend, made to live beside the framework's own
// names: the framework's MulDiv (ui/Graphics.h) has the same parameters as the Windows one but
// C++ linkage. ui/Graphics.h goes first, because wingdi.h makes DEFAULT_CHARSET a macro.

#include "ui/Graphics.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define MulDiv WindowsMulDiv
#include <windows.h>
#undef MulDiv

#include <commctrl.h>

namespace ui::sys {

// The program's module, which holds its resources and registers its window classes.
inline HINSTANCE Instance() {
  return GetModuleHandleA(nullptr);
}

}  // namespace ui::sys
