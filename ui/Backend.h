#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/AnsiString.h"
#include "ui/Graphics.h"

// What the component framework needs of a window toolkit. Each toolkit backend defines these
// classes' implementations and functions once; a backend knows of the framework only what these
// functions are given.
namespace ui::sys {

class ControlPeer {
 public:
  virtual ~ControlPeer() = default;
  virtual void SetName(const AnsiString& name) = 0;
  virtual void SetBounds(const TRect& bounds) = 0;
};

class EditPeer : public ControlPeer {
 public:
  // The whole text as 8-bit bytes in the system's encoding.
  virtual AnsiString Text() const = 0;
  virtual void SetText(const AnsiString& text) = 0;
};

class ButtonPeer : public ControlPeer {
 public:
  virtual void SetCaption(const AnsiString& caption) = 0;
};

class FormPeer {
 public:
  virtual ~FormPeer() = default;
  virtual void SetCaption(const AnsiString& caption) = 0;
  virtual void SetClientSize(int width, int height) = 0;
  virtual void SetColor(TColor color) = 0;
  virtual void SetFont(const TFont& font) = 0;
  // The controls that Tab visits, in order.
  virtual void SetTabOrder(const std::vector<ControlPeer*>& controls) = 0;
  virtual void Show() = 0;
};

// What a form's window is told of its form.
struct FormTraits {
  // The form's class name, which names the window's class. It is asked for when the window is
  // made, by which time a derived form's constructor runs and the name is the derived class's.
  std::function<std::string_view()> className;
  // The window has a button of its own on the taskbar.
  bool onTaskBar = false;
  // Closing the window ends the message loop; asked at each close.
  std::function<bool()> isMainForm;
};

std::unique_ptr<FormPeer> CreateFormPeer(const FormTraits& traits);
std::unique_ptr<EditPeer> CreateEditPeer(FormPeer& parent);
// onClick runs on each click of the button, however it is given.
std::unique_ptr<ButtonPeer> CreateButtonPeer(FormPeer& parent, std::function<void()> onClick);

// The toolkit's application, made once before any window and ended after the last. A start
// that fails raises, and leaves what it started for ShowStartupErrorBox; EndApplication ends
// whatever was started, and nothing a second time.
void StartApplication(int argc, char** argv);
void EndApplication() noexcept;
// Ends the process with this exit code, after EndApplication; a toolkit that it left running,
// one whose end could hang, ends with the process.
[[noreturn]] void EndProcess(int code);
// Runs until the main window is closed.
void RunMessageLoop();

// A modal box with the error icon and one OK button; the program's windows are disabled
// while it is open.
void ShowErrorBox(const AnsiString& caption, const AnsiString& text, FormPeer* owner);
// The same, for a failure before any window exists, also one of StartApplication; where the
// toolkit has not started far enough for a box, the caption and text go to the standard error
// as one line.
void ShowStartupErrorBox(const AnsiString& caption, const AnsiString& text);

// The program file's name without its folder, as the platform's programs name themselves (on
// Linux the name it was started by, a link's own; on Windows the module's file), and a code
// address as the module's own reports show it.
AnsiString ProgramName();
std::uintptr_t ModuleAddress(const void* address);
// Every character but the first in lower case.
AnsiString LowerCaseAfterFirst(const AnsiString& text);

// For scaling a form to the screen: the screen's pixels per inch, and the height of a line
// of text in a font on it.
int ScreenPixelsPerInch();
int TextHeight(const TFont& font);

// The description stored with the program for the form class of this name; raises EReadError
// when there is none.
std::string_view FormDescription(std::string_view className);

}  // namespace ui::sys
