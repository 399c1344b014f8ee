/*
 * Reads a value back as the one kind it holds. The accessors go through Expect, which raises
 * EReadError for a different kind, so nothing is converted: an integer 1 is not accepted as a
 * boolean.
 */
#include "core/PropertyValue.h"

#include <limits>

#include "core/Exception.h"

namespace {

template <class T>
const T& Expect(const PropertyValue::Value& value, const char* kind) {
  if (const T* held = std::get_if<T>(&value))
    return *held;
  throw EReadError(AnsiString(kind) + " expected");
}

}  // namespace

int PropertyValue::AsInteger() const {
  const std::int64_t number = Expect<std::int64_t>(value_, "an integer");
  // The variant holds 64 bits. With a 32-bit int, 3000000000 would lose its value in the cast, so
  // it is refused first.
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
    throw EReadError("integer out of range");
  }
  return static_cast<int>(number);
}

bool PropertyValue::AsBoolean() const {
  return Expect<bool>(value_, "true or false");
}

const AnsiString& PropertyValue::AsString() const {
  return Expect<AnsiString>(value_, "a string");
}

const AnsiString& PropertyValue::AsIdentifier() const {
  return Expect<Identifier>(value_, "a name").name;
}
