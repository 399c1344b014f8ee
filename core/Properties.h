#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/Component.h"
#include "core/Exception.h"
#include "core/PropertyValue.h"

// The properties a class offers to form descriptions, one row each: the name and how a value
// is read and stored. A class returns its table from Properties, naming its base class's table
// as the base; TComponent::SetProperty looks a name up in the class's rows, then in its bases',
// and refuses a name that none of them has. A class thus declares only the rows it adds:
//
//   const PropertyTable& TEdit::Properties() const {
//     static const PropertyTable table{&TControl::Properties(), {PublishProperty(...)}};
//     return table;
//   }
struct PublishedProperty {
  std::string_view name;
  std::function<void(TComponent& component, const PropertyValue& value)> set;
};

struct PropertyTable {
  const PropertyTable* base;
  std::vector<PublishedProperty> rows;
};

// A value as a property of type T takes it: an integer, true or false, or a string.
template <class T>
T ReadProperty(const PropertyValue& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value.AsBoolean();
  } else if constexpr (std::is_same_v<T, AnsiString>) {
    return value.AsString();
  } else {
    static_assert(std::is_same_v<T, int>, "give a reader for other types");
    return value.AsInteger();
  }
}

template <class T>
using PropertyReader = std::remove_cvref_t<T> (*)(const PropertyValue& value);

// A value of an enumeration by the name that descriptions give it.
template <class T>
struct EnumName {
  T value;
  std::string_view name;
};

// Reads an enumeration's names; any other name raises EReadError with the message that
// unknown makes of it.
template <class T>
class Enumeration {
 public:
  Enumeration(std::initializer_list<EnumName<T>> names,
              AnsiString (*unknown)(const AnsiString& name))
      : names_(names), unknown_(unknown) {}

  T operator()(const PropertyValue& value) const {
    const AnsiString& name = value.AsIdentifier();
    for (const EnumName<T>& entry : names_) {
      if (entry.name == name)
        return entry.value;
    }
    throw EReadError(unknown_(name));
  }

 private:
  std::vector<EnumName<T>> names_;
  AnsiString (*unknown_)(const AnsiString& name);
};

// A property of class C set through its setter; the value is read as the setter's type, or by
// read (a function of the value, or an Enumeration).
template <class C, class T, class Reader = PropertyReader<T>>
PublishedProperty PublishProperty(std::string_view name, void (C::*setter)(T),
                                  Reader read = &ReadProperty<std::remove_cvref_t<T>>) {
  return {name, [setter, read](TComponent& component, const PropertyValue& value) {
            (static_cast<C&>(component).*setter)(read(value));
          }};
}

// A property of class C kept in one of its fields.
template <class C, class T, class Reader = PropertyReader<T>>
requires std::is_member_object_pointer_v<T C::*> PublishedProperty
PublishProperty(std::string_view name, T C::*field, Reader read = &ReadProperty<T>) {
  return {name, [field, read](TComponent& component, const PropertyValue& value) {
            static_cast<C&>(component).*field = read(value);
          }};
}

// A property that is a field of a part of class C, such as the height of a form's font or the
// left edge of a control's bounds: the part is copied, changed and given to its setter whole.
template <class C, class Part, class T, class Reader = PropertyReader<T>>
PublishedProperty PublishPartProperty(std::string_view name, const Part& (C::*get)() const,
                                      void (C::*set)(const Part&), T Part::*field,
                                      Reader read = &ReadProperty<T>) {
  return {name, [get, set, field, read](TComponent& component, const PropertyValue& value) {
            C& object = static_cast<C&>(component);
            Part part = (object.*get)();
            part.*field = read(value);
            (object.*set)(part);
          }};
}

// An event of class C, bound by name to a method of the root that owns the component (of the
// component itself when it is the root).
template <class C>
PublishedProperty PublishEvent(std::string_view name, TNotifyEvent C::*event) {
  return {name, [event](TComponent& component, const PropertyValue& value) {
            TComponent& root = component.Owner() != nullptr ? *component.Owner() : component;
            static_cast<C&>(component).*event = root.FindMethod(value.AsIdentifier());
          }};
}

// A property that descriptions may give and that has no effect: its value must still be of
// type T, and is then dropped.
template <class T>
PublishedProperty Ignored(std::string_view name) {
  return {name, [](TComponent& /*component*/, const PropertyValue& value) {
            static_cast<void>(ReadProperty<T>(value));
          }};
}
