#pragma once

#include "ui/qt/BackendState.h"

namespace ui::qt {

// Starts the toolkit's application, the state's, with the state's command line: the program's
// name and no other argument, since the program reads no command line, so the toolkit's own
// options (-platform, -style, -reverse...) change nothing. The desktop's environment still
// chooses the display.
//
// When no display can be opened, it writes one line naming the display to standard error, and
// when the toolkit cannot start for another reason, or later cannot start a thread of its own,
// one line with that reason; either way it ends the process with the start-up failure's exit
// code, 1. Too few descriptors free to start the toolkit and show its first window are such a
// reason, told before the toolkit is started at all.
void StartToolkit(BackendState& state);

}  // namespace ui::qt
