#include "core/Exception.h"
#include "net/IdException.h"
#include "tests/app/qt/Form1Fixture.h"
#include "tests/net/posix/DescriptorsExhausted.h"
#include "ui/qt/BackendState.h"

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

// How many descriptors were free at each paint of the window itself.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(QWidget* window) : window_(window) { window_->installEventFilter(this); }
  std::vector<int> freeAtPaints;

  // Lets the event loop run until the window has painted.
  bool WaitForPaint() {
    for (int waited = 0; freeAtPaints.empty() && waited < 2000; waited += 10)
      QTest::qWait(10);
    return !freeAtPaints.empty();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Paint)
      freeAtPaints.push_back(DescriptorsFree());
    return false;
  }

 private:
  QWidget* window_;
};

struct PaintCause {
  const char* name;
  void (*cause)(QWidget* window);
};

constexpr PaintCause kPaintCauses[] = {
    {"UpdateRequested", [](QWidget* window) { window->update(); }},
    {"Exposed",
     [](QWidget* window) {
       window->hide();
       window->show();
     }},
};

void PrintTo(const PaintCause& paint, std::ostream* out) {
  *out << paint.name;
}

class PaintShortOfDescriptors
    : public Form1Test,
      public testing::WithParamInterface<std::tuple<PaintCause, std::size_t>> {};

// A paint may need a new buffer, which takes descriptors (on Wayland a memfd and its copy in the
// connection): with none to be had the window would be left without one and taken off the
// screen. A paint of the window's own request, and one of its exposure as it is shown, each
// find at least the reserve's size in descriptors free, with none or a few left besides, and
// the reserve is taken back once it is done.
TEST_P(PaintShortOfDescriptors, FindsTheReserveFreeAndTakesItBackAfter) {
  const auto [paint, left] = GetParam();
  const auto reserveSize = static_cast<int>(ui::qt::Backend()->reserve.Held());
  ASSERT_GT(reserveSize, 0);
  paint.cause(window_);  // the same paint once with descriptors free (see DescriptorsExhausted)
  ASSERT_TRUE(PaintWatch(window_).WaitForPaint());
  PaintWatch watch(window_);
  int freeAfter = -1;
  {
    DescriptorsExhausted exhausted;
    exhausted.Leave(left);
    paint.cause(window_);
    watch.WaitForPaint();
    freeAfter = DescriptorsFree();
  }
  ASSERT_FALSE(watch.freeAtPaints.empty()) << "the window did not paint";
  EXPECT_GE(watch.freeAtPaints.front(), reserveSize) << "descriptors free while the window paints";
  EXPECT_EQ(freeAfter, static_cast<int>(left)) << "the reserve is held again after the paint";
}

INSTANTIATE_TEST_SUITE_P(Paints, PaintShortOfDescriptors,
                         testing::Combine(testing::ValuesIn(kPaintCauses),
                                          testing::Values(std::size_t{0}, std::size_t{2})),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "With" +
                                  std::to_string(std::get<1>(info.param)) + "Left";
                         });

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
