#pragma once

#include <cstdint>
#include <string_view>

#include "core/AnsiString.h"

// The texts of the program's error boxes.

// The text of the error box for a message: a full stop is added when the message does not
// end with one, a line break or another character whose code is below that of ".".
AnsiString ErrorBoxText(const AnsiString& message);

// The text of the "Application Error" box for an error during start-up: the error's class, the
// module and the code address it was raised at, then its message.
AnsiString StartupErrorText(std::string_view className, std::string_view moduleName,
                            std::uintptr_t address, const AnsiString& message);
