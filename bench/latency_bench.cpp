// Key-to-wire: from Space delivered to the focused button to the datagram read by a listener in
// this process, for the program's window and for a bare Qt window side by side.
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
  Sample sample;
  for (int press = 0; press < kPresses; ++press) {
    sample.ours.push_back(PressToWire(ours, listener));
    sample.bare.push_back(PressToWire(bare, listener));
  }
  const std::string presses = Count(kPresses) + " presses";
  PrintFigure("2. key-to-wire, median of " + presses, Median(sample.ours), Median(sample.bare));
  PrintFigure("2. key-to-wire, p99 of " + presses, Percentile(sample.ours, 0.99),
              Percentile(sample.bare, 0.99));
}

}  // namespace

int main() {
  return RunReporting(Run);
}
