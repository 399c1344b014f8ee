/*
 * Stores the message and the address the constructor call returns to.
 */
#include "core/Exception.h"

#include <utility>

Exception::Exception(AnsiString message)
    : message_(std::move(message)), address_(__builtin_return_address(0)) {}
