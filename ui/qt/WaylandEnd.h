#pragma once

#include "ui/qt/BackendState.h"

// The end of the program on Wayland, where the toolkit is never ended, since Qt's Wayland client
// can hang for ever in the end of its connection (ui/qt/README.md): the process ends at once, and
// the system ends the connection.
namespace ui::qt {

// Whether the toolkit of this state is left running to the process's end.
bool LeftToTheProcessEnd(const BackendState& state);

// Ends the process at once, with its output written and, in a build that looks for leaks,
// leaks looked for; the exit handlers, which would end the toolkit too, do not run.
[[noreturn]] void EndProcessAtOnce(int code);

}  // namespace ui::qt
