#pragma once

#include <string_view>

#include "core/Component.h"

// Reads a form description into a root component.
//
// The description is a list of blocks. A block opens with a line "Name: Class" and goes on with
// lines "Property = value"; the first block describes the root itself, every later one a
// component that the root owns and creates, in order, from the classes of its published fields.
// Values are integers (-11), true or false, strings in double quotes (with \" and \\ as the only
// escapes) and bare names (clBtnFace, Button1Click). Blank lines and lines starting with # are
// skipped. When all is read, every component's Loaded runs, the root's first.
//
// Any fault raises EReadError with a message that names the line.
void ReadForm(TComponent& root, std::string_view description);
