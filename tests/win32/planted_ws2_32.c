/* A WS2_32.DLL planted where a program should not look for it. A process that loads it says so
   on its error output and ends at once with exit code 86, before the program can go on. */
#define WIN32_LEAN_AND_MEAN
#include <stdio.h>
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
  (void)reserved;
  if (reason == DLL_PROCESS_ATTACH) {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(self, path, sizeof path);
    fprintf(stderr, "planted library loaded: %s\n", path);
    fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 86);
  }
  return TRUE;
}

/* Named like the real one, should a loader ask for it. */
__declspec(dllexport) int WINAPI WSAStartup(WORD version, void* data) {
  (void)version;
  (void)data;
  return 10091;
}
