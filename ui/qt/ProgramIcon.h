#pragma once

#include <QIcon>

namespace ui::qt {

// The program's icon, stored with it as the pixels to show; a program stored without one (a test)
// gets the system's. Raises EReadError when the image is there but cannot be read.
QIcon ProgramIcon();

}  // namespace ui::qt
