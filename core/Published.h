#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/Component.h"

// A field of a root component that its description fills with the component of that name.
// Its class is also the one by which the description can create components.
struct PublishedField {
  std::string_view name;
  std::string_view className;
  std::unique_ptr<TComponent> (*create)(TComponent* owner);
  // False when the component is not of the field's class.
  std::function<bool(TComponent& root, TComponent& component)> bind;
};

// A method of a root component that its description can bind to an event by name.
struct PublishedMethod {
  std::string_view name;
  std::function<void(TComponent& root, TObject* sender)> call;
};

struct PublishedTable {
  std::vector<PublishedField> fields;
  std::vector<PublishedMethod> methods;
};

template <class Root, class T>
PublishedField PublishField(std::string_view name, T* Root::*member) {
  return {
      name, T::StaticClassName,
      [](TComponent* owner) -> std::unique_ptr<TComponent> { return std::make_unique<T>(owner); },
      [member](TComponent& root, TComponent& component) {
        T* typed = dynamic_cast<T*>(&component);
        static_cast<Root&>(root).*member = typed;
        return typed != nullptr;
      }};
}

template <class Root>
PublishedMethod PublishMethod(std::string_view name, void (Root::*method)(TObject*)) {
  return {name, [method](TComponent& root, TObject* sender) {
            (static_cast<Root&>(root).*method)(sender);
          }};
}
