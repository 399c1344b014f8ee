#pragma once

#include <QApplication>
#include <memory>

namespace ui::qt {

// Starts the toolkit's application for a program started by this name (its argv[0], which
// must outlive the application; null for none), handing it no other argument: the program reads no
// command line, so the toolkit's own options (-platform, -style, -reverse...) change nothing. The
// desktop's environment still chooses the display.
//
// When no display can be opened, it writes one line naming the display to standard error, and
// when the toolkit cannot start for another reason, or later cannot start a thread of its own,
// one line with that reason; either way it ends the process with the start-up failure's exit
// code, 1. Too few descriptors free to start the toolkit and show its first window are such a
// reason, told before the toolkit is started at all.
std::unique_ptr<QApplication> StartToolkit(char* programName);

}  // namespace ui::qt
