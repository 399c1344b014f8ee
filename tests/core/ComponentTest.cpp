/*
 * Checks how components own one another and how a property name and value reach a member through
 * the class's table. TBase and TDerived each publish a table, the derived one pointing to its
 * base's, so a lookup can pass from one to the other. The tests call SetProperty with a value of
 * some kind and then look at the plain public members. Refused values must raise EReadError and
 * leave those members as they were.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Exception.h"
#include "core/Properties.h"
#include "tests/core/ProbeSheet.h"

namespace {

// Writes its name to a list outside itself when destroyed, so the order can be read once the owner
// is gone. The list is held by reference and must outlive the component.
class Recorder : public TComponent {
 public:
  Recorder(TComponent* owner, std::string name, std::vector<std::string>& destroyed)
      : TComponent(owner), destroyed_(destroyed) {
    SetName(std::move(name));
  }
  // Name() is still valid here, as the base part is destroyed after this body.
  ~Recorder() override { destroyed_.push_back(Name()); }

 private:
  std::vector<std::string>& destroyed_;
};

TEST(Component, OwnerDestroysItsComponentsLastCreatedFirst) {
  // Declared outside the block, because the recorders write to it while the owner is being
  // destroyed at the block's end.
  std::vector<std::string> destroyed;
  {
    TComponent owner(nullptr);
    for (const char* name : {"First", "Second", "Third"}) {
      owner.InsertComponent(std::make_unique<Recorder>(&owner, name, destroyed));
    }
    EXPECT_EQ(owner.Components().size(), 3u);
    EXPECT_EQ(owner.Components()[1]->Owner(), &owner);
  }
  EXPECT_EQ(destroyed, (std::vector<std::string>{"Third", "Second", "First"}));
}

TEST(Component, LoadedEndsLoading) {
  TComponent component(nullptr);
  EXPECT_FALSE(component.Loading());
  component.BeginLoading();
  EXPECT_TRUE(component.Loading());
  component.Loaded();
  EXPECT_FALSE(component.Loading());
}

enum class Shade { Light, Dark };

struct Size {
  int Width = 1;
  int Height = 2;
};

class TBase : public TComponent {
 public:
  DECLARE_CLASS_NAME(TBase)
  using TComponent::TComponent;

  // The table is a function static, built at the first call and shared by all objects of the
  // class; its first entry is the address of the base class's table, which is a static as well.
  const PropertyTable& Properties() const override {
    // this->, as cppcheck takes a bare TComponent:: call in a class body for a temporary.
    static const PropertyTable table{&this->TComponent::Properties(),
                                     {PublishProperty("Count", &TBase::count)}};
    return table;
  }
  int count = 0;
};

// A property of each kind of row, over a base class with a table of its own.
class TDerived : public TBase {
 public:
  DECLARE_CLASS_NAME(TDerived)
  using TBase::TBase;

  const PropertyTable& Properties() const override {
    // The function builds the error text for a name that is not in the list: "Grey" gives "unknown
    // shade Grey".
    static const Enumeration<Shade> shades{
        {{Shade::Light, "Light"}, {Shade::Dark, "Dark"}},
        [](const AnsiString& shade) { return "unknown shade " + shade; }};
    static const PropertyTable table{&TBase::Properties(),
                                     {
                                         PublishProperty("Text", &TDerived::SetText),
                                         PublishProperty("Shade", &TDerived::shade, shades),
                                         PublishPartProperty("Size.Height", &TDerived::GetSize,
                                                             &TDerived::SetSize, &Size::Height),
                                         PublishEvent("OnFire", &TDerived::onFire),
                                         Ignored<int>("Left"),
                                     }};
    return table;
  }

  // The added mark tells a call of the setter from a plain store into the member.
  void SetText(const AnsiString& value) { text = value + "!"; }
  const Size& GetSize() const noexcept { return size; }
  // Counts its calls, so a test can tell that one part property makes one call with a whole Size.
  void SetSize(const Size& value) {
    size = value;
    ++sizesSet;
  }

  AnsiString text;
  Shade shade = Shade::Light;
  Size size;
  int sizesSet = 0;
  TNotifyEvent onFire;
};

TEST(PropertyTable, EachKindOfRowStoresItsValue) {
  TDerived derived(nullptr);
  derived.SetProperty("Text", AnsiString("hi"));
  derived.SetProperty("Shade", Identifier{"Dark"});
  // Height is written into a copy of the current Size, which then goes to SetSize; Width therefore
  // keeps its 1.
  derived.SetProperty("Size.Height", std::int64_t{7});
  derived.SetProperty("Count", std::int64_t{3});
  // "Left" has an Ignored row: an integer is accepted and nothing is stored.
  derived.SetProperty("Left", std::int64_t{5});
  EXPECT_EQ(derived.text, "hi!") << "through the setter";
  EXPECT_EQ(derived.shade, Shade::Dark);
  EXPECT_EQ(derived.size.Height, 7);
  EXPECT_EQ(derived.size.Width, 1) << "the rest of the part is kept";
  EXPECT_EQ(derived.sizesSet, 1) << "the part goes to its setter whole";
  EXPECT_EQ(derived.count, 3) << "from the base class's table";
}

TEST(PropertyTable, AnEventCallsTheOwnersMethod) {
  TSheet sheet(nullptr);
  auto& derived = sheet.InsertComponent(std::make_unique<TDerived>(&sheet));
  // The handler is given by name and looked up in the owner, here the sheet, so the component must
  // have an owner with that method.
  derived.SetProperty("OnFire", Identifier{"Probe1Fire"});
  derived.onFire(&derived);
  EXPECT_EQ(sheet.fired, 1);
  EXPECT_EQ(sheet.firedBy, &derived);
}

// A property, a value it must not take and the exact error text expected.
struct Refused {
  const char* name = nullptr;
  PropertyValue value;
  const char* message = nullptr;
};

// The cases cover an unknown name, a wrong kind, a number too large for int (1 << 40), a part
// without a row and a missing method. An ignored property still checks the kind of its value, as
// "Left" with true shows.
TEST(PropertyTable, RefusesWhatNoRowTakesAndChangesNothing) {
  const Refused cases[] = {
      {"Shade", Identifier{"Grey"}, "unknown shade Grey"},
      {"Shade", std::int64_t{1}, "a name expected"},
      {"Left", true, "an integer expected"},
      {"Size.Height", AnsiString("7"), "an integer expected"},
      {"Count", std::int64_t{1} << 40, "integer out of range"},
      {"Size.Width", std::int64_t{7}, "TDerived has no property Size.Width"},
      {"OnFire", Identifier{"Nowhere"}, "method Nowhere not found"},
  };
  for (const Refused& refused : cases) {
    // A new object for each case keeps one case's change from hiding in the next.
    TDerived derived(nullptr);
    try {
      derived.SetProperty(refused.name, refused.value);
      ADD_FAILURE() << refused.name << " was taken";
    } catch (const EReadError& error) {
      EXPECT_EQ(error.Message(), refused.message) << refused.name;
    }
    EXPECT_EQ(derived.shade, Shade::Light);
    EXPECT_EQ(derived.sizesSet, 0);
    EXPECT_EQ(derived.count, 0);
  }
}

}  // namespace
