#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Properties.h"
#include "core/Published.h"

// Components for reading descriptions into: a probe takes a property of every kind of value and
// an event, and notes what the reader does to it where a journal is given.
class TProbe : public TComponent {
 public:
  DECLARE_CLASS_NAME(TProbe)
  using TComponent::TComponent;

  static inline std::vector<std::string>* journal = nullptr;

  const PropertyTable& Properties() const override {
    // this->, as cppcheck takes a bare TComponent:: call in a class body for a temporary.
    static const PropertyTable table{
        &this->TComponent::Properties(),
        Noted({
            PublishProperty("Count", &TProbe::count),
            PublishProperty("Text", &TProbe::text),
            PublishProperty("Enabled", &TProbe::enabled),
            PublishProperty("Font.Color", &TProbe::colour,
                            [](const PropertyValue& value) { return value.AsIdentifier(); }),
            PublishEvent("OnFire", &TProbe::onFire),
        })};
    return table;
  }
  void Loaded() override {
    this->TComponent::Loaded();
    Note("loaded");
  }

  int count = 0;
  AnsiString text;
  bool enabled = false;
  AnsiString colour;
  TNotifyEvent onFire;

 private:
  void Note(const std::string& what) {
    if (journal != nullptr)
      journal->push_back(Name() + (what == "loaded" ? " " : ".") + what);
  }
  // Each row also notes the property it set, and whether the component was loading.
  static std::vector<PublishedProperty> Noted(std::vector<PublishedProperty> rows) {
    for (PublishedProperty& row : rows) {
      row.set = [name = row.name, set = std::move(row.set)](TComponent& component,
                                                            const PropertyValue& value) {
        set(component, value);
        static_cast<TProbe&>(component).Note(std::string(name) +
                                             (component.Loading() ? " while loading" : ""));
      };
    }
    return rows;
  }
};

class TOther : public TComponent {
 public:
  DECLARE_CLASS_NAME(TOther)
  using TComponent::TComponent;
};

// A root with published fields of both classes and one method.
class TSheet : public TProbe {
 public:
  DECLARE_CLASS_NAME(TSheet)
  using TProbe::TProbe;

  TProbe* Probe1 = nullptr;
  TProbe* Probe2 = nullptr;
  TOther* Other1 = nullptr;
  int fired = 0;
  TObject* firedBy = nullptr;

  void Probe1Fire(TObject* sender) {
    ++fired;
    firedBy = sender;
  }

  const PublishedTable* Published() const noexcept override {
    static const PublishedTable table{
        {PublishField("Probe1", &TSheet::Probe1), PublishField("Probe2", &TSheet::Probe2),
         PublishField("Other1", &TSheet::Other1)},
        {PublishMethod("Probe1Fire", &TSheet::Probe1Fire)}};
    return &table;
  }
};
