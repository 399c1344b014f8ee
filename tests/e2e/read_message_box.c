// Prints the message box with exactly the given caption, of whichever program shows it, the way
// Windows copies a message box on Ctrl+C: caption, text and buttons between separator lines.
//   read_message_box CAPTION
// Exits with 1 while there is no such box.

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

#define SEPARATOR "---------------------------\r\n"
// The class of dialog boxes, message boxes among them.
#define DIALOG_CLASS "#32770"

struct BoxParts {
  char text[8192];
  char buttons[512];
};

// Another program's controls give their text only to WM_GETTEXT.
static void ControlText(HWND control, char* text, int size) {
  DWORD_PTR length = 0;
  text[0] = '\0';
  if (!SendMessageTimeoutA(control, WM_GETTEXT, (WPARAM)size, (LPARAM)text, SMTO_ABORTIFHUNG, 5000,
                           &length))
    text[0] = '\0';
}

static void Append(char* to, size_t size, const char* text) {
  const size_t used = strlen(to);
  snprintf(to + used, size - used, "%s", text);
}

static BOOL CALLBACK CollectPart(HWND control, LPARAM data) {
  struct BoxParts* parts = (struct BoxParts*)data;
  char className[64];
  char text[4096];
  GetClassNameA(control, className, sizeof className);
  ControlText(control, text, sizeof text);
  if (text[0] == '\0')
    return TRUE;  // the icon
  if (lstrcmpiA(className, "Static") == 0) {
    Append(parts->text, sizeof parts->text, text);
  } else if (lstrcmpiA(className, "Button") == 0) {
    Append(parts->buttons, sizeof parts->buttons, text);
    Append(parts->buttons, sizeof parts->buttons, "   ");
  }
  return TRUE;
}

struct Search {
  const char* caption;
  HWND found;
};

// FindWindow compares captions without regard to case: "mytool" would find "Mytool".
static BOOL CALLBACK MatchCaption(HWND window, LPARAM data) {
  struct Search* search = (struct Search*)data;
  char className[64];
  char caption[256];
  GetClassNameA(window, className, sizeof className);
  // The caption in full: one as long as the buffer may have been cut.
  const int length = GetWindowTextA(window, caption, sizeof caption);
  if (strcmp(className, DIALOG_CLASS) != 0 || length >= (int)sizeof caption - 1 ||
      strcmp(caption, search->caption) != 0)
    return TRUE;
  search->found = window;
  return FALSE;
}

int main(int argc, char* argv[]) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s CAPTION\n", argv[0]);
    return 2;
  }
  struct Search search = {argv[1], NULL};
  EnumWindows(MatchCaption, (LPARAM)&search);
  if (search.found == NULL)
    return 1;
  const HWND box = search.found;
  const char* caption = search.caption;
  static struct BoxParts parts;
  EnumChildWindows(box, CollectPart, (LPARAM)&parts);
  _setmode(_fileno(stdout), _O_BINARY);  // the text's own line breaks as they are
  printf(SEPARATOR "%s\r\n" SEPARATOR "%s\r\n" SEPARATOR "%s\r\n" SEPARATOR, caption, parts.text,
         parts.buttons);
  return 0;
}
