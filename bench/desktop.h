// The X display that the whole-program benchmarks watch and type into.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <set>
#include <string>

// What the display has told of one process's main window so far.
class WindowWatch {
 public:
  explicit WindowWatch(pid_t pid) : pid_(pid) {}

  bool Mapped() const noexcept { return window_ != None; }
  // Drawn into since it was mapped: its first paint.
  bool Painted() const noexcept { return Mapped() && damaged_.contains(window_); }
  ::Window Window() const noexcept { return window_; }
  // What is still missing, as the words of an error.
  std::string Missing(bool socketOpened) const;

 private:
  friend class Desktop;
  pid_t pid_;
  ::Window window_ = None;
  std::set<::Window> damaged_;
};

class Desktop {
 public:
  Desktop();
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // Drops the notifications that came before a program starts.
  void Forget();
  // Handles what the display reports for at most the wait, noting it in the watch.
  void Watch(WindowWatch& watch, std::chrono::microseconds wait);
  // A left click at the point of the window, as the mouse would make it.
  void Click(Window window, int x, int y);
  // A press and a release of the key, as the keyboard would send them.
  void Type(KeySym key);

 private:
  void Handle(WindowWatch& watch, XEvent& event);
  bool IsMainWindowOf(Window window, pid_t pid);
  void ThrowOnError();

  Display* display_;
  Atom pidAtom_;
  int damageEvent_ = 0;
};
