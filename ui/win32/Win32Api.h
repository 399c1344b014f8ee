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

#include <string>

namespace ui::win32 {

// The program's module, which holds its resources and registers its window classes.
inline HINSTANCE Instance() {
  return GetModuleHandleA(nullptr);
}

// The full file name of a module (nullptr: the program's), from GetModuleFileNameA or
// GetModuleFileNameW, in a buffer grown until the name fits; empty when there is none.
template <class Char>
std::basic_string<Char> ModuleFileName(HMODULE module,
                                       DWORD(WINAPI* getName)(HMODULE, Char*, DWORD)) {
  std::basic_string<Char> name(MAX_PATH, Char{});
  for (;;) {
    const DWORD length = getName(module, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0)
      return {};
    if (length < name.size()) {
      name.resize(length);
      return name;
    }
    name.resize(name.size() * 2);
  }
}

}  // namespace ui::win32
