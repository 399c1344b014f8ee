/* The bare Win32 program that the Windows start-up and memory figures compare with: a window
 * of the form's design size and font with an EDIT and a BUTTON. Like the program, it opens a UDP
 * socket at start; each click sends the text through it, or a new one, to 127.0.0.1:6001 and closes
 * it. */
#include <winsock2.h> /* with windows.h */

enum { kEditId = 1, kButtonId = 2 };

static SOCKET open_socket;
static HWND edit;

static SOCKET new_socket(void) {
  SOCKET handle = socket(AF_INET, SOCK_DGRAM, 0);
  const BOOL off = FALSE;
  setsockopt(handle, SOL_SOCKET, SO_BROADCAST, (const char*)&off, sizeof off);
  return handle;
}

static void send_text(void) {
  char text[1024];
  const int length = GetWindowTextA(edit, text, sizeof text);
  struct sockaddr_in address = {0};
  address.sin_family = AF_INET;
  address.sin_port = htons(6001);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (open_socket == INVALID_SOCKET)
    open_socket = new_socket();
  sendto(open_socket, text, length, 0, (const struct sockaddr*)&address, sizeof address);
  shutdown(open_socket, SD_SEND);
  closesocket(open_socket);
  open_socket = INVALID_SOCKET;
}

static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND && LOWORD(wparam) == kButtonId && HIWORD(wparam) == BN_CLICKED) {
    send_text();
    return 0;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

static HWND create_main_window(HINSTANCE instance) {
  WNDCLASSA window_class = {0};
  window_class.lpfnWndProc = window_procedure;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursor(NULL, IDC_ARROW);
  window_class.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
  window_class.lpszClassName = "BareWindow";
  RegisterClassA(&window_class);
  RECT frame = {0, 0, 554, 292};
  AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
  HWND window =
      CreateWindowA("BareWindow", "Form1", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                    frame.right - frame.left, frame.bottom - frame.top, NULL, NULL, instance, NULL);
  edit = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "Edit1",
                         WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 40, 24, 121, 21,
                         window, (HMENU)kEditId, instance, NULL);
  HWND button =
      CreateWindowA("BUTTON", "Button1", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 40, 51,
                    75, 25, window, (HMENU)kButtonId, instance, NULL);
  /* The form's font, which the program creates for its window and controls. */
  HFONT font =
      CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Tahoma");
  SendMessageA(window, WM_SETFONT, (WPARAM)font, FALSE);
  SendMessageA(edit, WM_SETFONT, (WPARAM)font, FALSE);
  SendMessageA(button, WM_SETFONT, (WPARAM)font, FALSE);
  return window;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show) {
  (void)previous;
  (void)command_line;
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
    return 1;
  open_socket = new_socket();
  HWND window = create_main_window(instance);
  ShowWindow(window, show);
  UpdateWindow(window);
  MSG message;
  while (GetMessageA(&message, NULL, 0, 0) > 0) {
    if (!IsDialogMessageA(window, &message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  closesocket(open_socket);
  WSACleanup();
  return 0;
}
