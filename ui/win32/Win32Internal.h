#pragma once

#include "ui/win32/Win32.h"

// What several files of the Win32 backend share.

namespace ui::sys {

inline HINSTANCE Instance() {
  return GetModuleHandleA(nullptr);
}

}  // namespace ui::sys
