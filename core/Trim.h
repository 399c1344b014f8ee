#pragma once

#include <string_view>

#include "core/AnsiString.h"

// Removes every byte of value 0x20 or below (space and the control characters) from both ends.
// Bytes inside the text are kept; bytes from 0x80 upward stop the trimming like any other.
AnsiString Trim(std::string_view text);
