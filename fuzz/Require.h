#pragma once

#include <stdexcept>

// A property that a fuzz target found broken. Left uncaught, it ends the run as a crash, which
// libFuzzer reports together with the input that caused it.
class PropertyBroken : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

inline void Require(bool holds, const char* property) {
  if (!holds)
    throw PropertyBroken(property);
}
