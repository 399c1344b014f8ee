#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>

#include "core/Exception.h"
#include "core/FormReader.h"
#include "core/Published.h"
#include "fuzz/Require.h"

namespace {

// A component with a property of every kind of value and an event.
class TProbe : public TComponent {
 public:
  DECLARE_CLASS_NAME(TProbe)
  using TComponent::TComponent;

  void SetProperty(std::string_view name, const PropertyValue& value) override {
    if (name == "Count") {
      count = value.AsInteger();
    } else if (name == "Text") {
      text = value.AsString();
    } else if (name == "Enabled") {
      enabled = value.AsBoolean();
    } else if (name == "Font.Color") {
      colour = value.AsIdentifier();
    } else if (name == "OnFire") {
      onFire = Root().FindMethod(value.AsIdentifier());
    } else {
      TComponent::SetProperty(name, value);
    }
  }

  int count = 0;
  AnsiString text;
  bool enabled = false;
  AnsiString colour;
  TNotifyEvent onFire;

 private:
  // The sheet's own OnFire is looked up in the sheet itself.
  TComponent& Root() {
    if (Owner() != nullptr)
      return *Owner();
    return *this;
  }
};

class TOther : public TComponent {
 public:
  DECLARE_CLASS_NAME(TOther)
  using TComponent::TComponent;
};

class TSheet : public TProbe {
 public:
  DECLARE_CLASS_NAME(TSheet)
  using TProbe::TProbe;

  TProbe* Probe1 = nullptr;
  TProbe* Probe2 = nullptr;
  TOther* Other1 = nullptr;
  int fired = 0;

  void Probe1Fire(TObject*) { ++fired; }

  const PublishedTable* Published() const noexcept override {
    static const PublishedTable table{
        {PublishField("Probe1", &TSheet::Probe1), PublishField("Probe2", &TSheet::Probe2),
         PublishField("Other1", &TSheet::Other1)},
        {PublishMethod("Probe1Fire", &TSheet::Probe1Fire)}};
    return &table;
  }
};

// A bound field points at the owned component of its name.
void RequireBound(const TSheet& sheet, const TComponent* field, std::string_view name) {
  if (field == nullptr)
    return;
  Require(field->Name() == name, "a field holds the component of its name");
  Require(field->Owner() == &sheet, "a field's component is owned by the root");
}

void RequireLoaded(const TSheet& sheet) {
  Require(!sheet.Loading(), "the root has stopped loading");
  std::set<std::string_view> names{sheet.Name()};
  for (const auto& component : sheet.Components()) {
    Require(!component->Loading(), "every component has stopped loading");
    Require(component->Owner() == &sheet, "the root owns every component");
    Require(names.insert(component->Name()).second, "no two components share a name");
  }
  RequireBound(sheet, sheet.Probe1, "Probe1");
  RequireBound(sheet, sheet.Probe2, "Probe2");
  RequireBound(sheet, sheet.Other1, "Other1");
}

void RequireEventsCallTheSheet(TSheet& sheet) {
  int handlers = 0;
  for (const auto& component : sheet.Components()) {
    if (auto* probe = dynamic_cast<TProbe*>(component.get()); probe && probe->onFire) {
      probe->onFire(probe);
      ++handlers;
    }
  }
  Require(sheet.fired == handlers, "every bound event calls the sheet's method");
}

}  // namespace

// Any description either reads completely or raises EReadError, naming where it failed; what it
// created until then is owned by the root and freed with it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view description(reinterpret_cast<const char*>(data), size);
  TSheet sheet(nullptr);
  try {
    ReadForm(sheet, description);
  } catch (const EReadError& error) {
    Require(error.Message().starts_with("Form description"), "a read error names the line");
    return 0;
  }
  RequireLoaded(sheet);
  RequireEventsCallTheSheet(sheet);
  return 0;
}
