#include "tests/app/qt/Form1Fixture.h"
#include "tests/app/qt/ProcessUsage.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryIsMeasurable = false;  // freed memory waits in the sanitizer's quarantine
#else
constexpr bool kMemoryIsMeasurable = true;
#endif

using Soak = Form1Test;

// Every press sends exactly its text, in order, and the program's use of descriptors and memory
// stays level however many presses it takes.
TEST_F(Soak, HundredThousandCommandsLoseNothing) {
  constexpr int kCommands = 100'000;
  constexpr int kSettled = 1'000;
  FocusButton();
  std::size_t descriptorsSettled = 0;
  std::size_t residentSettled = 0;
  for (int i = 1; i <= kCommands; ++i) {
    const std::string text = "message " + std::to_string(i);
    edit_->setText(QString::fromStdString(" " + text + "\t"));
    Key(Qt::Key_Space);
    const auto datagram = Received();
    ASSERT_TRUE(datagram) << "command " << i << " sent nothing";
    ASSERT_EQ(datagram->payload, text);
    if (i == kSettled) {
      descriptorsSettled = OpenDescriptors();
      residentSettled = ResidentBytes();
    }
  }
  EXPECT_TRUE(NothingReceived());
  EXPECT_EQ(form_->IdUDPClient1->Binding(), nullptr);
  EXPECT_EQ(OpenDescriptors(), descriptorsSettled);
  if (kMemoryIsMeasurable) {
    EXPECT_LE(ResidentBytes(), residentSettled + std::size_t{1024} * 1024)
        << "resident memory grew";
  }
}

}  // namespace
