/* Holds a file open, shared for reading only, until its standard input ends: while it runs,
   the file can be neither deleted nor replaced. Says "held" on its standard output once it
   holds the file. */
#include <stdio.h>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    fputs("usage: hold_open FILE\n", stderr);
    return 2;
  }
  HANDLE file = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
  if (file == INVALID_HANDLE_VALUE) {
    fprintf(stderr, "hold_open: cannot open the file: error %lu\n", GetLastError());
    return 1;
  }
  puts("held");
  fflush(stdout);
  char byte;
  DWORD count;
  while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &byte, 1, &count, NULL) && count > 0) {
  }
  CloseHandle(file);
  return 0;
}
