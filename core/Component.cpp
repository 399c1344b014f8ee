/*
 * Resolves the names in a form description to properties, classes, fields and methods, and takes
 * down the components an owner holds. Property names are sought along a chain of tables from the
 * component's class to its bases, the others in the single table that Published returns. A failed
 * lookup raises EReadError, except that a component matching no field is simply left unbound.
 */
#include "core/Component.h"

#include "core/Exception.h"
#include "core/Properties.h"
#include "core/Published.h"

void TComponent::SetProperty(std::string_view name, const PropertyValue& value) {
  // The first match wins, so a row in a derived class hides a base's row of the same name.
  for (const PropertyTable* table = &Properties(); table != nullptr; table = table->base) {
    for (const PublishedProperty& property : table->rows) {
      if (property.name == name) {
        property.set(*this, value);
        return;
      }
    }
  }
  throw EReadError(AnsiString(ClassName()) + " has no property " + AnsiString(name));
}

const PropertyTable& TComponent::Properties() const {
  static const PropertyTable none{nullptr, {}};
  return none;
}

std::unique_ptr<TComponent> TComponent::CreatePublishedClass(std::string_view className) {
  if (const PublishedTable* table = Published()) {
    for (const PublishedField& field : table->fields) {
      if (field.className == className)
        return field.create(this);
    }
  }
  throw EReadError("class " + AnsiString(className) + " not found");
}

void TComponent::BindPublishedField(TComponent& component) {
  const PublishedTable* table = Published();
  if (table == nullptr)
    return;
  for (const PublishedField& field : table->fields) {
    // The component must already have its name, since fields are matched by name first and by type
    // only in bind.
    if (field.name != component.Name())
      continue;
    if (!field.bind(*this, component)) {
      throw EReadError(component.Name() + " is not a " + AnsiString(field.className));
    }
  }
}

TNotifyEvent TComponent::FindMethod(std::string_view name) {
  if (const PublishedTable* table = Published()) {
    for (const PublishedMethod& method : table->methods) {
      if (method.name == name) {
        // The handler keeps a plain pointer to this component, so it must not be called after the
        // component is destroyed.
        return [this, call = method.call](TObject* sender) { call(*this, sender); };
      }
    }
  }
  throw EReadError("method " + AnsiString(name) + " not found");
}

void TComponent::DestroyComponents() noexcept {
  while (!components_.empty()) {
    // Out of the list before it goes, so that the list never holds a component being destroyed.
    std::unique_ptr<TComponent> last = std::move(components_.back());
    components_.pop_back();
    last.reset();
  }
}
