/* Linked into a copy of the program in place of the system's SetDllDirectoryW, which has no
   way to fail on demand: the copy is refused the change of its library search at start-up. */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

static BOOL WINAPI RefusedSetDllDirectoryW(LPCWSTR folder) {
  (void)folder;
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

/* The pointer that the program's calls go through, which kernel32's import library would
   otherwise define and the loader fill in. */
BOOL(WINAPI* const refusedImport)(LPCWSTR) __asm__("__imp__SetDllDirectoryW@4") =
    RefusedSetDllDirectoryW;
