// Prints what Windows knows of a program's top-level window, found by its exact caption among
// the windows of every program:
//   window_facts traits CAPTION    what its styles let a user do with it, one word each:
//                                  resize, minimize, maximize, close (a system menu with
//                                  Close), taskbar (a button of its own there)
//   window_facts controls CAPTION  each child control's class and rectangle in the client area,
//                                  "CLASS LEFT TOP WIDTH HEIGHT", one a line
//   window_facts icon CAPTION      the system icon that a message box shows: error, warning,
//                                  information, question, another or none
// Exits with 1 while there is no such window.

#include <stdio.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>

struct Search {
  const wchar_t* caption;
  HWND found;
};

static BOOL CALLBACK MatchCaption(HWND window, LPARAM data) {
  struct Search* search = (struct Search*)data;
  wchar_t caption[256];
  const int length = GetWindowTextW(window, caption, sizeof caption / sizeof *caption);
  if (length >= (int)(sizeof caption / sizeof *caption) - 1 || wcscmp(caption, search->caption))
    return TRUE;
  search->found = window;
  return FALSE;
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
    fprintf(stderr, "usage: window_facts traits|controls|icon CAPTION\n");
    return 2;
  }
  struct Search search = {arguments[2], NULL};
  EnumWindows(MatchCaption, (LPARAM)&search);
  if (search.found == NULL)
    return 1;
  if (wcscmp(arguments[1], L"traits") == 0)
    PrintTraits(search.found);
  else if (wcscmp(arguments[1], L"controls") == 0)
    EnumChildWindows(search.found, PrintControl, (LPARAM)search.found);
  else if (wcscmp(arguments[1], L"icon") == 0)
    PrintIcon(search.found);
  else
    return 2;
  return 0;
}
