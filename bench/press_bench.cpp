// Space presses on the real programs' buttons, through the X server's own input path (XTest),
// the program and a bare program of its toolkit started in turn:
//   press_bench [key=value...] -- OURS... -- BARE...
// OURS is "-" when our program is not built. Keys: section, label, reference, runs (starts of
// both programs), blocks (of presses on each, a run), presses (a block), warmups (presses
// before a block's own), gap (microseconds between presses), timeout (seconds per start).
// The processor time is that of all of the program's threads over a block's presses, the
// key-to-wire time from the key's press to the datagram read here. Each figure is the median
// of the blocks' (with the least and the greatest block), its ratio the median of the ratios
// of the blocks taken in turn.
#include <X11/keysym.h>

#include <algorithm>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "desktop.h"
#include "programs.h"
#include "support.h"

namespace {

using namespace std::chrono_literals;

constexpr double kTarget = 1.05;

struct Sample {
  std::vector<double> cpuPerPress;  // µs, one a block
  std::vector<double> wireMedians;  // µs, one a block
  std::vector<double> wireTails;    // µs, the p99 of each block
  std::vector<double> wire;         // µs, every press
};

// A click on the button gives it the focus and sends once; the button stands at the same place
// in both windows, which the window manager places side by side.
void FocusButton(Desktop& desktop, const Started& started, UdpReceiver& listener) {
  listener.Discard();
  desktop.Click(started.window, 77, 63);
  listener.Receive(5s);
}

double PressToWire(Desktop& desktop, UdpReceiver& listener) {
  const Clock::time_point start = Clock::now();
  desktop.Type(XK_space);
  listener.Receive(5s);
  return MicrosecondsSince(start);
}

// One block of presses on the program's button, after a few that are not counted.
void MeasureBlock(const Options& options, Desktop& desktop, const Started& started,
                  UdpReceiver& listener, Sample& sample) {
  const int presses = options.Number("presses", 250);
  const auto gap = std::chrono::microseconds(options.Number("gap", 1000));
  FocusButton(desktop, started, listener);
  for (int press = 0; press < options.Number("warmups", 20); ++press) {
    PressToWire(desktop, listener);
    std::this_thread::sleep_for(gap);
  }
  std::vector<double> wire;
  const auto before = CpuTime(started.pid);
  for (int press = 0; press < presses; ++press) {
    wire.push_back(PressToWire(desktop, listener));
    // The press's repaints end before the next one, as they do between a user's presses.
    std::this_thread::sleep_for(gap);
  }
  const std::chrono::duration<double, std::micro> cpu = CpuTime(started.pid) - before;
  sample.cpuPerPress.push_back(cpu.count() / presses);
  sample.wireMedians.push_back(Median(wire));
  sample.wireTails.push_back(Percentile(wire, 0.99));
  sample.wire.insert(sample.wire.end(), wire.begin(), wire.end());
}

// Both programs run at once; their blocks of presses take turns, so that a change in the
// machine's load between one block and the next weighs on both alike.
void MeasureRun(const Options& options, Desktop& desktop,
                const std::vector<const Command*>& programs, UdpReceiver& listener,
                std::map<const Command*, Sample>& samples) {
  std::vector<Started> started;
  try {
    for (const Command* program : programs)
      started.push_back(Launch(desktop, *program, false, options.Number("timeout", 30)));
    for (int block = 0; block < options.Number("blocks", 8); ++block) {
      for (std::size_t i = 0; i < programs.size(); ++i) {
        const std::size_t at = block % 2 == 0 ? i : programs.size() - 1 - i;
        MeasureBlock(options, desktop, started[at], listener, samples[programs[at]]);
      }
    }
  } catch (...) {
    for (const Started& program : started)
      Stop(program.pid);
    throw;
  }
  for (const Started& program : started)
    Stop(program.pid);
}

// The median, with the least and the greatest of the runs' own figures.
std::string WithSpread(double median, const std::vector<double>& runs) {
  const auto [least, greatest] = std::minmax_element(runs.begin(), runs.end());
  return Fixed(median, 1) + " µs (" + Fixed(*least, 0) + "–" + Fixed(*greatest, 0) + ")";
}

// The blocks' own ratios, each of ours against the reference's next to it in time.
double PairedRatio(const std::vector<double>& ours, const std::vector<double>& bare) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < ours.size() && i < bare.size(); ++i)
    ratios.push_back(ours[i] / bare[i]);
  return Median(ratios);
}

void PrintFigure(const Options& options, const std::string& what, double ours,
                 const std::vector<double>& oursBlocks, double bare,
                 const std::vector<double>& bareBlocks) {
  const std::string reference =
      WithSpread(bare, bareBlocks) + " (" + options.Key("reference", "bare program") + ")";
  const std::string title = options.Key("section", "2") + ". " + what;
  if (!options.OursBuilt()) {
    PrintRow(title, "not built", reference, "—", "≤ " + Fixed(kTarget, 2));
    return;
  }
  const double ratio = PairedRatio(oursBlocks, bareBlocks);
  PrintRow(title, WithSpread(ours, oursBlocks), reference, RatioCell(ratio),
           TargetCell(ratio, kTarget));
}

void Run(const Options& options) {
  Desktop desktop;
  UdpReceiver listener(6001);
  std::vector<const Command*> programs{&options.bare};
  if (options.OursBuilt())
    programs.insert(programs.begin(), &options.ours);
  std::map<const Command*, Sample> samples;
  const int runs = options.Number("runs", 3);
  for (int run = 0; run < runs; ++run)
    MeasureRun(options, desktop, programs, listener, samples);
  const Sample& bare = samples[&options.bare];
  const Sample& ours = options.OursBuilt() ? samples[&options.ours] : bare;
  const std::string label = " (" + options.Key("label", "X11") + ")";
  const std::string presses = Count(options.Number("presses", 250));
  const std::string blocks = std::to_string(bare.cpuPerPress.size());
  const std::string ofRuns = "median of " + blocks + " blocks of " + presses;
  PrintFigure(options, "processor time per Space press, " + ofRuns + label,
              Median(ours.cpuPerPress), ours.cpuPerPress, Median(bare.cpuPerPress),
              bare.cpuPerPress);
  PrintFigure(
      options,
      "key-to-wire, median of " + Count(static_cast<long>(bare.wire.size())) + " presses" + label,
      Median(ours.wire), ours.wireMedians, Median(bare.wire), bare.wireMedians);
  PrintFigure(
      options,
      "key-to-wire, p99 of " + presses + " presses, median of " + blocks + " blocks" + label,
      Median(ours.wireTails), ours.wireTails, Median(bare.wireTails), bare.wireTails);
}

}  // namespace

int main(int argc, char** argv) {
  return RunReporting([&] {
    // The mode is not used: the first word names what is measured, for the log.
    Run(ParseOptions(argc, argv));
  });
}
