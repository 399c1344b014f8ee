// Prints what Windows knows of a program's top-level window, found by its exact caption among
// the windows of every program (of a message box, among the dialog boxes only):
//   window_facts box CAPTION       the message box the way Windows copies one on Ctrl+C:
//                                  caption, text and buttons between separator lines
//   window_facts traits CAPTION    what its styles let a user do with it, one word each:
//                                  resize, minimize, maximize, close (a system menu with
//                                  Close), taskbar (a button of its own there)
//   window_facts controls CAPTION  each child control's class and rectangle in the client area,
//                                  "CLASS LEFT TOP WIDTH HEIGHT", one a line
//   window_facts icon CAPTION      the system icon that a message box shows: error, warning,
//                                  information, question, another or none
// Exits with 1 while there is no such window. The texts are read as the controls hold them, in
// UTF-16, and printed in UTF-8, whatever the system's code page.

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>

#define SEPARATOR L"---------------------------\r\n"
// The class of dialog boxes, message boxes among them.
#define DIALOG_CLASS L"#32770"

struct Search {
  const wchar_t* caption;
  BOOL dialog;  // a dialog box's caption, or another window's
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
  if ((wcscmp(className, DIALOG_CLASS) == 0) != search->dialog ||
      length >= (int)(sizeof caption / sizeof *caption) - 1 || wcscmp(caption, search->caption))
    return TRUE;
  search->found = window;
  return FALSE;
}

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

static void PrintUtf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, NULL, 0, NULL, NULL);
  char* bytes = (char*)HeapAlloc(GetProcessHeap(), 0, (SIZE_T)size);
  if (bytes == NULL)
    return;
  WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, size, NULL, NULL);
  fwrite(bytes, 1, (size_t)size - 1, stdout);
  HeapFree(GetProcessHeap(), 0, bytes);
}

static void PrintBox(HWND box, const wchar_t* caption) {
  static struct BoxParts parts;
  EnumChildWindows(box, CollectPart, (LPARAM)&parts);
  _setmode(_fileno(stdout), _O_BINARY);  // the text's own line breaks as they are
  const wchar_t* printed[] = {SEPARATOR,         caption,       L"\r\n" SEPARATOR, parts.text,
                              L"\r\n" SEPARATOR, parts.buttons, L"\r\n" SEPARATOR};
  for (size_t i = 0; i < sizeof printed / sizeof *printed; ++i)
    PrintUtf8(printed[i]);
}

static void PrintTraits(HWND window) {
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  const LONG exStyle = GetWindowLongW(window, GWL_EXSTYLE);
  // An unowned window is on the taskbar unless it is a tool window; an owned one only when it
  // asks to be.
  const BOOL owned = GetWindow(window, GW_OWNER) != NULL;
  const BOOL taskbar = (exStyle & WS_EX_APPWINDOW) || (!owned && !(exStyle & WS_EX_TOOLWINDOW));
  const struct {
    BOOL present;
    const char* word;
  } traits[] = {{(style & WS_THICKFRAME) != 0, "resize"},
                {(style & WS_MINIMIZEBOX) != 0, "minimize"},
                {(style & WS_MAXIMIZEBOX) != 0, "maximize"},
                {(style & WS_SYSMENU) != 0, "close"},
                {taskbar, "taskbar"}};
  for (size_t i = 0; i < sizeof traits / sizeof *traits; ++i) {
    if (traits[i].present)
      printf("%s\n", traits[i].word);
  }
}

static BOOL CALLBACK PrintControl(HWND control, LPARAM data) {
  char className[64];
  RECT bounds;
  GetClassNameA(control, className, sizeof className);
  GetWindowRect(control, &bounds);
  MapWindowPoints(NULL, (HWND)data, (POINT*)&bounds, 2);
  printf("%s %ld %ld %ld %ld\n", className, bounds.left, bounds.top, bounds.right - bounds.left,
         bounds.bottom - bounds.top);
  return TRUE;
}

// A message box's icon is a static control that holds an icon. Icon handles are the process's
// own, so the icon is told by its pixels: the screen's under the control, against each system
// icon drawn here on the control's own background.
static BOOL CALLBACK FindIcon(HWND control, LPARAM data) {
  if (SendMessageW(control, STM_GETICON, 0, 0) == 0)
    return TRUE;
  *(HWND*)data = control;
  return FALSE;
}

struct Pixels {
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ previous;
  DWORD* bits;
};

static struct Pixels NewPixels(HDC like, int width, int height) {
  BITMAPINFO info;
  memset(&info, 0, sizeof info);
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  struct Pixels pixels;
  pixels.dc = CreateCompatibleDC(like);
  pixels.bitmap = CreateDIBSection(like, &info, DIB_RGB_COLORS, (void**)&pixels.bits, NULL, 0);
  pixels.previous = SelectObject(pixels.dc, pixels.bitmap);
  return pixels;
}

static void FreePixels(struct Pixels pixels) {
  SelectObject(pixels.dc, pixels.previous);
  DeleteObject(pixels.bitmap);
  DeleteDC(pixels.dc);
}

static void PrintIcon(HWND box) {
  HWND control = NULL;
  EnumChildWindows(box, FindIcon, (LPARAM)&control);
  if (control == NULL) {
    printf("none\n");
    return;
  }
  RECT bounds;
  GetWindowRect(control, &bounds);
  const int width = bounds.right - bounds.left;
  const int height = bounds.bottom - bounds.top;
  const HDC screen = GetDC(NULL);
  struct Pixels shown = NewPixels(screen, width, height);
  BitBlt(shown.dc, 0, 0, width, height, screen, bounds.left, bounds.top, SRCCOPY);
  struct Pixels drawn = NewPixels(screen, width, height);
  const struct {
    LPCSTR id;
    const char* name;
  } icons[] = {{IDI_ERROR, "error"},
               {IDI_WARNING, "warning"},
               {IDI_INFORMATION, "information"},
               {IDI_QUESTION, "question"}};
  const char* found = "another";
  for (size_t i = 0; i < sizeof icons / sizeof *icons; ++i) {
    // The control's background, as its corner shows it.
    for (int at = 0; at < width * height; ++at)
      drawn.bits[at] = shown.bits[0];
    DrawIconEx(drawn.dc, 0, 0, LoadIconA(NULL, icons[i].id), 0, 0, 0, NULL, DI_NORMAL);
    GdiFlush();
    if (memcmp(shown.bits, drawn.bits, sizeof(DWORD) * (size_t)(width * height)) == 0) {
      found = icons[i].name;
      break;
    }
  }
  printf("%s\n", found);
  FreePixels(drawn);
  FreePixels(shown);
  ReleaseDC(NULL, screen);
}

int wmain(int count, wchar_t** arguments) {
  if (count != 3) {
    fprintf(stderr, "usage: window_facts box|traits|controls|icon CAPTION\n");
    return 2;
  }
  const wchar_t* what = arguments[1];
  const BOOL ofABox = wcscmp(what, L"box") == 0 || wcscmp(what, L"icon") == 0;
  struct Search search = {arguments[2], ofABox, NULL};
  EnumWindows(MatchCaption, (LPARAM)&search);
  if (search.found == NULL)
    return 1;
  if (wcscmp(what, L"box") == 0)
    PrintBox(search.found, search.caption);
  else if (wcscmp(what, L"traits") == 0)
    PrintTraits(search.found);
  else if (wcscmp(what, L"controls") == 0)
    EnumChildWindows(search.found, PrintControl, (LPARAM)search.found);
  else if (wcscmp(what, L"icon") == 0)
    PrintIcon(search.found);
  else
    return 2;
  return 0;
}
