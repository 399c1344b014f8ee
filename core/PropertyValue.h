#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

#include "core/AnsiString.h"

// A bare name in a form description: an enumeration value, a colour or an event handler.
struct Identifier {
  AnsiString name;
  bool operator==(const Identifier&) const = default;
};

// One value given to a property by a form description.
class PropertyValue {
 public:
  using Value = std::variant<std::int64_t, bool, AnsiString, Identifier>;

  // Each kind of value converts to a property value.
  // NOLINTBEGIN(google-explicit-constructor)
  PropertyValue(std::int64_t number) : value_(number) {}
  PropertyValue(bool flag) : value_(flag) {}
  PropertyValue(AnsiString text) : value_(std::move(text)) {}
  PropertyValue(Identifier name) : value_(std::move(name)) {}
  // NOLINTEND(google-explicit-constructor)

  // Each accessor raises EReadError when the value is of another kind.
  int AsInteger() const;
  bool AsBoolean() const;
  const AnsiString& AsString() const;
  const AnsiString& AsIdentifier() const;

  bool operator==(const PropertyValue&) const = default;

 private:
  Value value_;
};
