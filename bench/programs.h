// Whole programs started on the X desktop, as a user starts them, and what the system reports
// of them while they run.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "desktop.h"

using Command = std::vector<std::string>;

// A benchmark's command line: MODE [key=value...] -- OURS... -- REFERENCE...
// OURS is "-" when our program is not built; a benchmark without a reference program has none.
struct Options {
  std::string mode;
  std::map<std::string, std::string> keys;
  Command ours;
  Command bare;

  std::string Key(const std::string& name, const std::string& fallback) const;
  int Number(const std::string& name, int fallback) const;
  double Decimal(const std::string& name, double fallback) const;
  bool OursBuilt() const { return ours != Command{"-"}; }
};
Options ParseOptions(int argc, char** argv, bool withReference = true);

struct Started {
  pid_t pid = 0;
  Window window = None;
  double mappedMs = 0;
  double paintedMs = 0;
  double socketMs = 0;
};

// Starts the program and waits until its main window is mapped and first painted and, when
// asked, until it has a UDP socket of its own; times each from the start.
Started Launch(Desktop& desktop, const Command& command, bool socket, int timeoutSeconds);
void Stop(pid_t pid);

// The processor time that all of the process's threads have had so far.
std::chrono::nanoseconds CpuTime(pid_t pid);
// The peak resident set so far, in KiB.
long PeakResidentKiB(pid_t pid);
