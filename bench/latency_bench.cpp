// Key-to-wire: from Space delivered to the focused button to the datagram read by a listener in
// this process, for the program's window and for a bare Qt window side by side. The key is the
// toolkit's own event, and the repaints run outside the timed span: this is the framework's path
// from the key to the send, not what a press costs (press_bench measures that).
#include <QCoreApplication>
#include <QTest>
#include <string>
#include <vector>

#include "bare_window.h"
#include "in_process.h"
#include "support.h"

namespace {

constexpr int kWarmUpPresses = 100;
constexpr int kPresses = 1000;
// A p99 of one round is its tenth slowest press, which one stall of the machine's decides; the
// median of several rounds' p99 is the tail the program itself has.
constexpr int kRounds = 5;

struct Sample {
  std::vector<double> ours;
  std::vector<double> bare;
};

double PressToWire(QPushButton& button, UdpReceiver& listener) {
  const Clock::time_point start = Clock::now();
  QTest::keyClick(&button, Qt::Key_Space);
  listener.Receive();
  const double microseconds = MicrosecondsSince(start);
  // Repaints and other posted work run between presses, outside the measured span.
  QCoreApplication::processEvents();
  return microseconds;
}

Sample Round(QPushButton& ours, QPushButton& bare, UdpReceiver& listener) {
  Sample sample;
  for (int press = 0; press < kPresses; ++press) {
    sample.ours.push_back(PressToWire(ours, listener));
    sample.bare.push_back(PressToWire(bare, listener));
  }
  return sample;
}

void PrintFigure(const std::string& what, double ours, double bare) {
  const double ratio = ours / bare;
  PrintRow(what, Fixed(ours, 1) + " µs", Fixed(bare, 1) + " µs (bare Qt window)", RatioCell(ratio),
           TargetCell(ratio));
}

void Run() {
  const InProcessProgram program;
  UdpReceiver listener;
  TForm1& form = program.Form();
  form.IdUDPClient1->SetPort(listener.Port());
  form.Edit1->SetText("hello");
  QPushButton& ours = program.ButtonWidget();
  ours.setFocus();

  BareWindow bareWindow(listener.Port());
  bareWindow.Edit().setText(QStringLiteral("hello"));
  bareWindow.show();
  QPushButton& bare = bareWindow.Button();
  bare.setFocus();
  QCoreApplication::processEvents();

  for (int press = 0; press < kWarmUpPresses; ++press) {
    PressToWire(ours, listener);
    PressToWire(bare, listener);
  }
  Sample all;
  Sample tails;
  for (int round = 0; round < kRounds; ++round) {
    const Sample sample = Round(ours, bare, listener);
    all.ours.insert(all.ours.end(), sample.ours.begin(), sample.ours.end());
    all.bare.insert(all.bare.end(), sample.bare.begin(), sample.bare.end());
    tails.ours.push_back(Percentile(sample.ours, 0.99));
    tails.bare.push_back(Percentile(sample.bare, 0.99));
  }
  const std::string inProcess = " (in-process, offscreen, repaints untimed)";
  PrintFigure("2. key-to-wire, median of " + Count(static_cast<long>(all.ours.size())) +
                  " presses" + inProcess,
              Median(all.ours), Median(all.bare));
  PrintFigure("2. key-to-wire, p99 of " + Count(kPresses) + " presses, median of " +
                  std::to_string(kRounds) + " rounds" + inProcess,
              Median(tails.ours), Median(tails.bare));
}

}  // namespace

int main() {
  return RunReporting(Run);
}
