#include "core/Exception.h"
#include "net/IdException.h"
#include "tests/app/qt/Form1Fixture.h"
#include "tests/net/posix/DescriptorsExhausted.h"

namespace {

using Faults = Form1Test;

// Showing a window takes descriptors (the X server's shared-memory segments, Wayland's buffers,
// the box's font and icon files): with none to be had the box would open blank and the program
// hang. Each box must find a few free, and the next command must find none again, so that the
// next box still has its own.
TEST_F(Faults, NoDescriptorLeftShowsTheErrorAndTheCommandAfterTheyAreFreedSends) {
  QTest::mouseClick(button_, Qt::LeftButton);  // closes the start-up socket
  ASSERT_TRUE(Received());
  {
    const BoxAnswerer
        warmUp;  // the same path once with descriptors free (see DescriptorsExhausted)
    Application->Dispatch([] { RaiseOnSocketError(10024); });
  }
  BoxAnswerer answerer;
  {
    DescriptorsExhausted exhausted;
    QTest::mouseClick(button_, Qt::LeftButton);
    QTest::mouseClick(button_, Qt::LeftButton);
    EXPECT_EQ(DescriptorsFree(), 0) << "the descriptors held for the boxes are taken back";
    exhausted.Release();
  }
  ASSERT_EQ(answerer.boxes.size(), 2u);
  for (const ShownBox& box : answerer.boxes) {
    EXPECT_EQ(box.text, "Socket Error # 10024\nToo many open files.");
    EXPECT_GE(box.descriptorsFree, 2) << "while the box is shown";
  }
  EXPECT_FALSE(form_->IdUDPClient1->Active()) << "no socket could be opened";
  EXPECT_EQ(edit_->text(), "Edit1");
  EXPECT_TRUE(NothingReceived());

  QTest::mouseClick(button_, Qt::LeftButton);
  const auto datagram = Received();
  ASSERT_TRUE(datagram);
  EXPECT_EQ(datagram->payload, "Edit1");
  EXPECT_EQ(answerer.boxes.size(), 2u);
}

TEST_F(Faults, AListenerThatComesAndGoesNeverBreaksACommand) {
  const std::uint16_t port = receiver_.Port();
  BoxAnswerer answerer;
  {
    const LoopbackReceiver gone;  // a port where nothing listens
    form_->IdUDPClient1->SetPort(gone.Port());
  }
  QTest::mouseClick(button_, Qt::LeftButton);
  QTest::mouseClick(button_, Qt::LeftButton);
  form_->IdUDPClient1->SetPort(port);
  QTest::mouseClick(button_, Qt::LeftButton);
  const auto datagram = Received();
  ASSERT_TRUE(datagram);
  EXPECT_EQ(datagram->payload, "Edit1");
  EXPECT_TRUE(answerer.boxes.empty());
}

struct BadText {
  const char* name;
  QString text;
  std::string sent;
};

void PrintTo(const BadText& bad, std::ostream* out) {
  *out << bad.name;
}

class BadBytes : public Form1Test, public testing::WithParamInterface<BadText> {};

// Whatever is typed or pasted, one datagram carries the trimmed bytes of the locale's encoding
// (UTF-8 here).
TEST_P(BadBytes, AreSentAsTheEncodingGivesThem) {
  edit_->setText(GetParam().text);
  QTest::mouseClick(button_, Qt::LeftButton);
  const auto datagram = Received();
  ASSERT_TRUE(datagram);
  EXPECT_EQ(datagram->payload, GetParam().sent);
  EXPECT_TRUE(NothingReceived());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BadBytes,
    testing::Values(BadText{"Controls",
                            QString::fromUtf8("\x01"
                                              "a\x1b"
                                              "b\x7f\x1f"),
                            "a\x1b"
                            "b\x7f"},
                    BadText{"Nul", QString(QChar(0)) + "x" + QChar(0) + "y" + QChar(0),
                            std::string("x\0y", 3)},
                    BadText{"InvalidUtf8Pasted",
                            QString::fromUtf8("a\xff\xfe"
                                              "b"),
                            "a\xEF\xBF\xBD\xEF\xBF\xBD"
                            "b"},
                    BadText{"LoneSurrogate", QString("a") + QChar(0xD800), "a?"},
                    BadText{"Emoji", QString::fromUtf8("\xF0\x9F\x98\x80"), "\xF0\x9F\x98\x80"},
                    BadText{"NonBreakingSpaceKept", QString::fromUtf8("x\xC2\xA0"), "x\xC2\xA0"}),
    [](const auto& info) { return info.param.name; });

// A window class whose stored description is broken.
class TBrokenForm : public TForm {
 public:
  DECLARE_CLASS_NAME(TBrokenForm)
  explicit TBrokenForm(TComponent* owner) : TForm(owner) { ReadDescription(); }
};

TEST(BrokenDescription, StopsTheWindowWithAnErrorNamingTheLine) {
  try {
    TBrokenForm form(nullptr);
    FAIL() << "a broken description was read";
  } catch (const EReadError& error) {
    EXPECT_EQ(error.Message(), "Form description, line 4: TBrokenForm has no property Colour");
  }
}

}  // namespace
