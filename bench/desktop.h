// The X display that the whole-program benchmarks watch and type into.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <optional>

class Desktop {
 public:
  Desktop();
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // Drops the notifications that came before a program starts.
  void Forget();
  // Handles what the display reports for at most the wait; returns the process's main window
  // once it has been mapped.
  std::optional<Window> MappedWindowOf(pid_t pid, std::chrono::microseconds wait);
  // A left click at the point of the window, as the mouse would make it.
  void Click(Window window, int x, int y);
  // A press and a release of the key, as the keyboard would send them.
  void Type(KeySym key);

 private:
  bool IsMainWindowOf(Window window, pid_t pid);
  void ThrowOnError();

  Display* display_;
  Atom pidAtom_;
};
