#pragma once

#include <string_view>

#include "core/AnsiString.h"

// The names the program goes by, made from its file's name.

// The title of an application whose program file has this name (no folder): cut at its first
// ".", with every character but the first in lower case.
AnsiString ApplicationTitle(std::string_view fileName);
