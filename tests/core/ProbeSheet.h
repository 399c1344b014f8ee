#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Published.h"

// Components for reading descriptions into: a probe takes a property of every kind of value and
// an event, and notes what the reader does to it where a journal is given.
class TProbe : public TComponent {
 public:
  DECLARE_CLASS_NAME(TProbe)
  using TComponent::TComponent;

  static inline std::vector<std::string>* journal = nullptr;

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
    Note(std::string(name) + (Loading() ? " while loading" : ""));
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
