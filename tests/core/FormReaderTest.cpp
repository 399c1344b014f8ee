/*
 * Feeds form descriptions as text to ReadForm and checks the sheet that results, or the error. A
 * "Name: Class" line opens a block, the first one being the sheet itself, and the "Property =
 * value" lines below it apply to that block. The fixture supplies the sheet and a journal in which
 * the probes note their calls, so the order of setting and loading can be compared. Faulty
 * descriptions run as one parameterized test that compares whole messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Exception.h"
#include "core/FormReader.h"
#include "tests/core/ProbeSheet.h"

namespace {

// Reached by the probes through the static pointer TProbe::journal, which SetUp sets and TearDown
// clears.
std::vector<std::string> journal;

class FormReaderTest : public testing::Test {
 protected:
  void SetUp() override {
    // The vector outlives each test, so entries of an earlier one in the same process must go
    // first.
    journal.clear();
    TProbe::journal = &journal;
  }
  // Runs before the sheet member is destroyed, so the pointer is already null when its components
  // go.
  void TearDown() override { TProbe::journal = nullptr; }
  TSheet sheet{nullptr};
};

TEST_F(FormReaderTest, CreatesComponentsInOrderAndBindsFieldsAndEvents) {
  // The text also covers what the reader must pass over: a comment, a blank line, indentation and
  // one line ending in "\r\n". The byte \xE9 is not valid UTF-8 by itself and must arrive
  // unchanged.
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
  // The sheet's fields point to the very objects it owns, matched by the block's name.
  ASSERT_EQ(sheet.Probe1, sheet.Components()[0].get());
  ASSERT_EQ(sheet.Probe2, sheet.Components()[1].get());
  EXPECT_EQ(sheet.Probe1->count, -11);
  EXPECT_TRUE(sheet.Probe1->enabled);
  EXPECT_EQ(sheet.Probe1->colour, "clWindowText");
  // Calling the event shows that the name Probe1Fire was bound to this sheet's method, with the
  // probe passed as the sender.
  sheet.Probe1->onFire(sheet.Probe1);
  EXPECT_EQ(sheet.fired, 1);
  EXPECT_EQ(sheet.firedBy, sheet.Probe1);
}

TEST_F(FormReaderTest, PropertiesAreSetWhileLoadingAndLoadedRunsAfterAllIsRead) {
  // No line is indented here: a property belongs to the latest block header above it, so the first
  // Count goes to the sheet and the second to Probe1.
  ReadForm(sheet, "Sheet1: TSheet\nCount = 1\nProbe1: TProbe\nCount = 2\nProbe2: TProbe\n");
  // No "loaded" entry comes before the last property, and the sheet is told first, then its probes
  // in the order they were read. Probe2 has no property and so just one entry.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"Sheet1.Count while loading", "Probe1.Count while loading",
                                      "Sheet1 loaded", "Probe1 loaded", "Probe2 loaded"}));
  EXPECT_FALSE(sheet.Loading());
}

// A faulty description and the whole message it must raise; the name becomes part of the test's
// name.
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
    // Reached when ReadForm accepts the text; FAIL records the failure and returns, without
    // throwing.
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
  // The fault is in the last line, after both probes have been created.
  EXPECT_THROW(ReadForm(sheet, "Sheet1: TSheet\nProbe1: TProbe\nProbe2: TProbe\nCount = x1 y\n"),
               EReadError);
  // A failed read does not undo what came before it: both probes stay with the sheet, which frees
  // them when it is destroyed.
  EXPECT_EQ(sheet.Components().size(), 2u);
}

}  // namespace
