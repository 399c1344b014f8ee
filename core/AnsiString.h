#pragma once

#include <string>

// Text as the program handles it: bytes in the system's 8-bit encoding, with an explicit
// length. NUL and bytes from 0x80 upward are ordinary characters.
using AnsiString = std::string;
