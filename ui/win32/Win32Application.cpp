#include <cctype>
#include <cstdlib>
#include <string>

#include "core/Exception.h"
#include "ui/Backend.h"
#include "ui/win32/Win32Api.h"
#include "ui/win32/Win32Font.h"
#include "ui/win32/Win32FormKeys.h"
#include "ui/win32/Win32FormPeer.h"

namespace ui::sys {

namespace {

// A library that is loaded by its name, by the program or by a system DLL on its behalf (the
// sockets library, the theme and input method DLLs of the controls), comes from the system
// folder. Searched for in the program's folder or the current one, it could be a copy planted
// there by anyone who can write to that folder. This runs before the first window and the first
// socket: the application is the first thing the program makes.
void LoadLibrariesFromTheSystemOnly() {
  if (!SetDllDirectoryW(L""))
    throw Exception("Error removing the current folder from the library search");
  // Systems before Windows 8 without its update KB2533623 lack it.
  using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
  const FARPROC found =
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories");
  if (found == nullptr)
    return;
  const auto setDefault =
      reinterpret_cast<SetDefaultDllDirectoriesFunction>(reinterpret_cast<void (*)()>(found));
  if (!setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32))
    throw Exception("Error limiting the library search to the system folder");
}

}  // namespace

// The program's manifest makes the process aware of the system's DPI (system-wide, not per
// monitor) before any window exists, as a run-time call cannot promise. The forms then
// see the screen's real pixels per inch in ScreenPixelsPerInch and scale their fonts, positions
// and sizes to it themselves when they are read (TForm::ScaleToScreen), and the text stays
// sharp. Unaware, the program would be told 96 on a screen of more and then be stretched as a
// bitmap by the system, blurred. Per-monitor awareness is not asked for: a form scales once,
// when it is read, and does not follow a move to a screen of another DPI.
void StartApplication(int /*argc*/, char** /*argv*/) {
  LoadLibrariesFromTheSystemOnly();
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
  InitCommonControlsEx(&controls);
}

// The window classes go with the process.
void EndApplication() noexcept {}

void EndProcess(int code) {
  std::exit(code);
}

void RunMessageLoop() {
  MSG message{};
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (win32::HandleDialogKey(message))
      continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

void ShowErrorBox(const AnsiString& caption, const AnsiString& text, FormPeer* owner) {
  ReleaseCapture();
  const HWND window = WindowOf(owner);
  // Owned by the form, the box disables it while it is open; without one, the whole task.
  const UINT style = MB_ICONERROR | MB_OK | (window == nullptr ? MB_TASKMODAL : 0);
  MessageBoxA(window, text.c_str(), caption.c_str(), style);
}

void ShowStartupErrorBox(const AnsiString& caption, const AnsiString& text) {
  MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_ICONERROR | MB_OK | MB_TASKMODAL);
}

// Split on the wide path and converted once: in a double-byte code page such as 932 the byte of
// "\\" is also the second byte of characters (表 is 95 5C), so the ANSI path cannot be split
// by bytes.
AnsiString ProgramName() {
  const std::wstring path = win32::ModuleFileName(nullptr, GetModuleFileNameW);
  const std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
  const int wide = static_cast<int>(name.size());
  const int size = WideCharToMultiByte(CP_ACP, 0, name.data(), wide, nullptr, 0, nullptr, nullptr);
  AnsiString result(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, name.data(), wide, result.data(), size, nullptr, nullptr);
  return result;
}

AnsiString LowerCaseAfterFirst(const AnsiString& text) {
  if (text.empty())
    return text;
  AnsiString result = text;
  const std::size_t first =
      result.size() > 1 && IsDBCSLeadByte(static_cast<BYTE>(result[0])) ? 2 : 1;
  if (result.size() > first)
    CharLowerBuffA(result.data() + first, static_cast<DWORD>(result.size() - first));
  return result;
}

int ScreenPixelsPerInch() {
  const HDC screen = GetDC(nullptr);
  const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return pixelsPerInch > 0 ? pixelsPerInch : 96;
}

// The height of "0" drawn in the font: the font's whole cell, tmHeight.
int TextHeight(const TFont& font) {
  const HDC screen = GetDC(nullptr);
  const HFONT gdiFont = win32::CreateGdiFont(font);
  const HGDIOBJ previous = SelectObject(screen, gdiFont);
  SIZE size{};
  GetTextExtentPoint32A(screen, "0", 1, &size);
  SelectObject(screen, previous);
  DeleteObject(gdiFont);
  ReleaseDC(nullptr, screen);
  return size.cy;
}

// Stored as an RCDATA resource named after the class. The resource compiler stores names in
// upper case, as FindResourceA looks them up.
std::string_view FormDescription(std::string_view className) {
  const AnsiString notFound = "resource " + AnsiString(className) + " not found";
  // A name with a NUL would be cut short, and one starting with "#" taken for a number.
  if (className.empty() || className.find('\0') != std::string_view::npos ||
      className.front() == '#') {
    throw EReadError(notFound);
  }
  std::string upper(className);
  for (char& character : upper)
    character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  const HMODULE module = win32::Instance();
  const HRSRC info = FindResourceA(module, upper.c_str(), RT_RCDATA);
  const HGLOBAL loaded = info != nullptr ? LoadResource(module, info) : nullptr;
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (data == nullptr)
    throw EReadError(notFound);
  return {static_cast<const char*>(data), SizeofResource(module, info)};
}

}  // namespace ui::sys
