#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/AnsiString.h"
#include "core/PropertyValue.h"

class TObject {
 public:
  virtual ~TObject() = default;
  virtual std::string_view ClassName() const noexcept { return "TObject"; }
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Gives a component class the name that form descriptions and messages use for it.
#define DECLARE_CLASS_NAME(Name)                             \
  static constexpr std::string_view StaticClassName = #Name; \
  std::string_view ClassName() const noexcept override {     \
    return StaticClassName;                                  \
  }

struct PublishedTable;
struct PropertyTable;

// A named part of a program that owns the components created with it as owner and destroys
// them, the last created first, when it is destroyed.
class TComponent : public TObject {
 public:
  DECLARE_CLASS_NAME(TComponent)

  explicit TComponent(TComponent* owner) : owner_(owner) {}
  ~TComponent() override { DestroyComponents(); }
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const noexcept { return owner_; }
  const AnsiString& Name() const noexcept { return name_; }
  void SetName(AnsiString name) { name_ = std::move(name); }

  template <class T>
  T& InsertComponent(std::unique_ptr<T> component) {
    T& inserted = *component;
    components_.push_back(std::move(component));
    return inserted;
  }
  const std::vector<std::unique_ptr<TComponent>>& Components() const noexcept {
    return components_;
  }

  // While a form description is read into a component, it is loading; Loaded ends that.
  // Overrides call the base first, then apply what they only remembered while loading.
  bool Loading() const noexcept { return loading_; }
  void BeginLoading() noexcept { loading_ = true; }
  virtual void Loaded() { loading_ = false; }

  // Sets a property by its name in a form description, from the class's table or the tables
  // of its bases; raises EReadError for a name none of them has or a value of the wrong kind.
  void SetProperty(std::string_view name, const PropertyValue& value);
  // The properties the class adds to those of its base class (see Properties.h).
  virtual const PropertyTable& Properties() const;

  // The fields and methods a root component (a form) offers to its description.
  virtual const PublishedTable* Published() const noexcept { return nullptr; }
  std::unique_ptr<TComponent> CreatePublishedClass(std::string_view className);
  void BindPublishedField(TComponent& component);
  TNotifyEvent FindMethod(std::string_view name);

 protected:
  void DestroyComponents() noexcept;

 private:
  TComponent* owner_;
  AnsiString name_;
  bool loading_ = false;
  std::vector<std::unique_ptr<TComponent>> components_;
};
