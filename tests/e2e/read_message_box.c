// Prints the message box with exactly the given caption, of whichever program shows it, the way
// Windows copies a message box on Ctrl+C: caption, text and buttons between separator lines.
//   read_message_box CAPTION
// Exits with 1 while there is no such box. The texts are read as the controls hold them, in
// UTF-16, and printed in UTF-8, whatever the system's code page.

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <wchar.h>
#include <windows.h>

#define SEPARATOR L"---------------------------\r\n"
// The class of dialog boxes, message boxes among them.
#define DIALOG_CLASS L"#32770"

struct BoxParts {
  wchar_t text[8192];
  wchar_t buttons[512];
};

// Another program's controls give their text only to WM_GETTEXT.
static void ControlText(HWND control, wchar_t* text, int size) {
  DWORD_PTR length = 0;
  text[0] = L'\0';
  if (!SendMessageTimeoutW(control, WM_GETTEXT, (WPARAM)size, (LPARAM)text, SMTO_ABORTIFHUNG, 5000,
                           &length))
    text[0] = L'\0';
}

static void Append(wchar_t* to, size_t size, const wchar_t* text) {
  const size_t used = wcslen(to);
  _snwprintf(to + used, size - used - 1, L"%ls", text);
  to[size - 1] = L'\0';
}

static BOOL CALLBACK CollectPart(HWND control, LPARAM data) {
  struct BoxParts* parts = (struct BoxParts*)data;
  wchar_t className[64];
  wchar_t text[4096];
  GetClassNameW(control, className, sizeof className / sizeof *className);
  ControlText(control, text, sizeof text / sizeof *text);
  if (text[0] == L'\0')
    return TRUE;  // the icon
  if (lstrcmpiW(className, L"Static") == 0) {
    Append(parts->text, sizeof parts->text / sizeof *parts->text, text);
  } else if (lstrcmpiW(className, L"Button") == 0) {
    Append(parts->buttons, sizeof parts->buttons / sizeof *parts->buttons, text);
    Append(parts->buttons, sizeof parts->buttons / sizeof *parts->buttons, L"   ");
  }
  return TRUE;
}

struct Search {
  const wchar_t* caption;
  HWND found;
};

// FindWindow compares captions without regard to case: "mytool" would find "Mytool".
static BOOL CALLBACK MatchCaption(HWND window, LPARAM data) {
  struct Search* search = (struct Search*)data;
  wchar_t className[64];
  wchar_t caption[256];
  GetClassNameW(window, className, sizeof className / sizeof *className);
  // The caption in full: one as long as the buffer may have been cut.
  const int length = GetWindowTextW(window, caption, sizeof caption / sizeof *caption);
  if (wcscmp(className, DIALOG_CLASS) != 0 ||
      length >= (int)(sizeof caption / sizeof *caption) - 1 ||
      wcscmp(caption, search->caption) != 0)
    return TRUE;
  search->found = window;
  return FALSE;
}

static void PrintUtf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, NULL, 0, NULL, NULL);
  char* bytes = (char*)HeapAlloc(GetProcessHeap(), 0, (SIZE_T)size);
  if (bytes == NULL)
    return;
  WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, size, NULL, NULL);
  fwrite(bytes, 1, (size_t)size - 1, stdout);
  HeapFree(GetProcessHeap(), 0, bytes);
}

int wmain(int count, wchar_t** arguments) {
  if (count != 2) {
    fprintf(stderr, "usage: read_message_box CAPTION\n");
    return 2;
  }
  struct Search search = {arguments[1], NULL};
  EnumWindows(MatchCaption, (LPARAM)&search);
  if (search.found == NULL)
    return 1;
  static struct BoxParts parts;
  EnumChildWindows(search.found, CollectPart, (LPARAM)&parts);
  _setmode(_fileno(stdout), _O_BINARY);  // the text's own line breaks as they are
  const wchar_t* printed[] = {SEPARATOR,         search.caption, L"\r\n" SEPARATOR, parts.text,
                              L"\r\n" SEPARATOR, parts.buttons,  L"\r\n" SEPARATOR};
  for (size_t i = 0; i < sizeof printed / sizeof *printed; ++i)
    PrintUtf8(printed[i]);
  return 0;
}
