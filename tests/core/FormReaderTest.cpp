#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Exception.h"
#include "core/FormReader.h"
#include "core/Published.h"

namespace {

std::vector<std::string> journal;

// A component that records what the reader does to it.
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
      onFire = Owner()->FindMethod(value.AsIdentifier());
    } else {
      TComponent::SetProperty(name, value);
    }
    journal.push_back(Name() + "." + std::string(name) + (Loading() ? " while loading" : ""));
  }
  void Loaded() override {
    TComponent::Loaded();
    journal.push_back(Name() + " loaded");
  }

  int count = 0;
  std::string text;
  bool enabled = false;
  std::string colour;
  TNotifyEvent onFire;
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

class FormReaderTest : public testing::Test {
 protected:
  void SetUp() override { journal.clear(); }
  TSheet sheet{nullptr};
};

TEST_F(FormReaderTest, CreatesComponentsInOrderAndBindsFieldsAndEvents) {
  ReadForm(sheet,
           "# a sheet\n"
           "Sheet1: TSheet\n"
           "  Text = \"say \\\"hi\\\" \\\\ \xE9\"\n"
           "\n"
           "Probe1: TProbe\n"
           "  Count = -11\n"
           "  Enabled = true\n"
           "  Font.Color = clWindowText\n"
           "  OnFire = Probe1Fire\r\n"
           "Probe2: TProbe\n");
  EXPECT_EQ(sheet.Name(), "Sheet1");
  EXPECT_EQ(sheet.text, "say \"hi\" \\ \xE9");
  ASSERT_EQ(sheet.Components().size(), 2u);
  ASSERT_EQ(sheet.Probe1, sheet.Components()[0].get());
  ASSERT_EQ(sheet.Probe2, sheet.Components()[1].get());
  EXPECT_EQ(sheet.Probe1->count, -11);
  EXPECT_TRUE(sheet.Probe1->enabled);
  EXPECT_EQ(sheet.Probe1->colour, "clWindowText");
  sheet.Probe1->onFire(sheet.Probe1);
  EXPECT_EQ(sheet.fired, 1);
  EXPECT_EQ(sheet.firedBy, sheet.Probe1);
}

TEST_F(FormReaderTest, PropertiesAreSetWhileLoadingAndLoadedRunsAfterAllIsRead) {
  ReadForm(sheet, "Sheet1: TSheet\nCount = 1\nProbe1: TProbe\nCount = 2\nProbe2: TProbe\n");
  EXPECT_EQ(journal,
            (std::vector<std::string>{"Sheet1.Count while loading", "Probe1.Count while loading",
                                      "Sheet1 loaded", "Probe1 loaded", "Probe2 loaded"}));
  EXPECT_FALSE(sheet.Loading());
}

struct Malformed {
  const char* name;
  const char* description;
  const char* message;
};

void PrintTo(const Malformed& param, std::ostream* out) {
  *out << param.name;
}

class MalformedDescription : public FormReaderTest,
                             public testing::WithParamInterface<Malformed> {};

TEST_P(MalformedDescription, RaisesReadErrorNamingTheLine) {
  try {
    ReadForm(sheet, GetParam().description);
    FAIL() << "no error";
  } catch (const EReadError& error) {
    EXPECT_EQ(error.Message(), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MalformedDescription,
    testing::Values(Malformed{"Empty", "\n# nothing\n", "Form description is empty"},
                    Malformed{"WrongRoot", "Sheet1: TProbe\n",
                              "Form description, line 1: the first block must be a TSheet"},
                    Malformed{"PropertyFirst", "Count = 1\n",
                              "Form description, line 1: property before the first block"},
                    Malformed{"UnknownClass", "Sheet1: TSheet\nX1: TNothing\n",
                              "Form description, line 2: class TNothing not found"},
                    Malformed{"UnknownProperty", "Sheet1: TSheet\n\nProbe1: TProbe\n  Colour = 1\n",
                              "Form description, line 4: TProbe has no property Colour"},
                    Malformed{"UnknownMethod", "Sheet1: TSheet\nProbe1: TProbe\nOnFire = Nowhere\n",
                              "Form description, line 3: method Nowhere not found"},
                    Malformed{"WrongKind", "Sheet1: TSheet\nCount = \"1\"\n",
                              "Form description, line 2: an integer expected"},
                    Malformed{"OutOfRange", "Sheet1: TSheet\nCount = 4294967296\n",
                              "Form description, line 2: integer out of range"},
                    Malformed{"HugeNumber", "Sheet1: TSheet\nCount = 99999999999999999999\n",
                              "Form description, line 2: integer out of range"},
                    Malformed{"BadNumber", "Sheet1: TSheet\nCount = 12x\n",
                              "Form description, line 2: invalid value 12x"},
                    Malformed{"NoValue", "Sheet1: TSheet\nCount =\n",
                              "Form description, line 2: value missing"},
                    Malformed{"OpenString", "Sheet1: TSheet\nText = \"abc\n",
                              "Form description, line 2: unterminated string"},
                    Malformed{"BadEscape", "Sheet1: TSheet\nText = \"a\\nb\"\n",
                              "Form description, line 2: unknown escape in string"},
                    Malformed{"StrayQuote", "Sheet1: TSheet\nText = \"a\"b\"\n",
                              "Form description, line 2: unescaped quote in string"},
                    Malformed{"NoEquals", "Sheet1: TSheet\njust words\n",
                              "Form description, line 2: expected Name: Class or Property = value"},
                    Malformed{"BadHeader", "Sheet1: TSheet\nProbe 1: TProbe\n",
                              "Form description, line 2: invalid block header"},
                    Malformed{"BadPropertyName", "Sheet1: TSheet\nFont..Color = x\n",
                              "Form description, line 2: invalid property name"},
                    Malformed{"DuplicateName", "Sheet1: TSheet\nProbe1: TProbe\nProbe1: TProbe\n",
                              "Form description, line 3: duplicate name Probe1"},
                    Malformed{"FieldOfOtherClass", "Sheet1: TSheet\nProbe1: TOther\n",
                              "Form description, line 2: Probe1 is not a TProbe"}),
    [](const auto& info) { return info.param.name; });

TEST_F(FormReaderTest, ComponentsReadBeforeAFaultAreOwnedAndFreed) {
  EXPECT_THROW(ReadForm(sheet, "Sheet1: TSheet\nProbe1: TProbe\nProbe2: TProbe\nCount = x1 y\n"),
               EReadError);
  EXPECT_EQ(sheet.Components().size(), 2u);
}

}  // namespace
