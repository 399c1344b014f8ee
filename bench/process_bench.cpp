// Whole programs on the desktop, each against a bare program of its toolkit run side by side:
//   process_bench startup|memory [key=value...] -- OURS... -- BARE...
// OURS is "-" when our program is not built. Keys: section, label, reference, runs, presses,
// socket (1: also time the start-up socket), timeout (seconds per start), target (the ratio
// at most, 1.10 unless given). A start is timed to its main window's mapping and to its first
// paint, the first drawing into the window that the X server's DAMAGE extension reports.
#include <X11/keysym.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "desktop.h"
#include "programs.h"
#include "support.h"

namespace {

using namespace std::chrono_literals;

std::string Milliseconds(double value) {
  return Fixed(value, 1) + " ms";
}

std::string Mebibytes(double kib) {
  return Fixed(kib / 1024, 1) + " MiB";
}

void PrintComparison(const Options& options, const std::string& what, const std::string& ours,
                     const std::string& bare, double ratio) {
  const std::string reference = bare + " (" + options.Key("reference", "bare program") + ")";
  const double target = options.Decimal("target", 1.10);
  if (!options.OursBuilt()) {
    PrintRow(what, "not built", reference, "—", "≤ " + Fixed(target, 2));
    return;
  }
  PrintRow(what, ours, reference, RatioCell(ratio), TargetCell(ratio, target));
}

std::string Title(const Options& options, const std::string& what) {
  return options.Key("section", "3") + ". " + what + " (" + options.Key("label", "Linux") + ")";
}

void RunStartup(const Options& options) {
  Desktop desktop;
  const bool socket = options.Number("socket", 0) == 1;
  const int timeout = options.Number("timeout", 30);
  std::vector<const Command*> programs{&options.bare};
  if (options.OursBuilt())
    programs.insert(programs.begin(), &options.ours);
  std::map<const Command*, std::vector<double>> mapped;
  std::map<const Command*, std::vector<double>> painted;
  std::map<const Command*, std::vector<double>> opened;
  const int warmUps = options.Number("warmups", 2);
  const int runs = options.Number("runs", 20);
  for (int run = 0; run < warmUps + runs; ++run) {
    for (const Command* program : programs) {
      const Started started = Launch(desktop, *program, socket, timeout);
      Stop(started.pid);
      if (run < warmUps)
        continue;
      mapped[program].push_back(started.mappedMs);
      painted[program].push_back(started.paintedMs);
      opened[program].push_back(started.socketMs);
    }
  }
  const std::string count = std::to_string(runs);
  auto compare = [&](const std::string& what, const auto& sample) {
    const double bare = Median(sample.at(&options.bare));
    const double ours = options.OursBuilt() ? Median(sample.at(&options.ours)) : 0;
    PrintComparison(options, Title(options, what + ", median of " + count), Milliseconds(ours),
                    Milliseconds(bare), ours / bare);
  };
  compare("start-up to window mapped", mapped);
  compare("start-up to first paint", painted);
  if (socket)
    compare("start-up to socket open", opened);
}

// Pages that a toolkit touches late make the bare program's peak grow a little too. Beyond that,
// 128 KiB over 10,000 presses is 13 bytes a press: less than any allocation that leaks.
constexpr double kGrowthNoiseKiB = 128;

void PrintGrowth(const Options& options, const std::string& what, double ours, double bare) {
  const std::string reference =
      Fixed(bare, 0) + " KiB (" + options.Key("reference", "bare program") + ")";
  const std::string target = "growth ≤ reference + " + Fixed(kGrowthNoiseKiB, 0) + " KiB";
  if (!options.OursBuilt()) {
    PrintRow(what, "not built", reference, "—", target);
    return;
  }
  const bool met = ours <= bare + kGrowthNoiseKiB;
  PrintRow(what, Fixed(ours, 0) + " KiB", reference, "—", target + (met ? ": met" : ": **over**"));
}

struct Memory {
  std::vector<double> afterStart;
  std::vector<double> afterPresses;
  std::vector<double> growth;
};

// A click on the button gives it the focus and sends once; then Space presses it, each press
// waited for on the wire so that no two presses run together. The button stands at the same
// place in every window compared.
void Press(Desktop& desktop, const Started& started, UdpReceiver& listener, int presses) {
  listener.Discard();
  desktop.Click(started.window, 77, 63);
  listener.Receive(5s);
  for (int press = 0; press < presses; ++press) {
    desktop.Type(XK_space);
    listener.Receive(5s);
  }
}

void MeasureMemory(const Options& options, Desktop& desktop, const Command& program,
                   UdpReceiver* listener, Memory& memory) {
  const int presses = options.Number("presses", 0);
  const Started started = Launch(desktop, program, false, options.Number("timeout", 30));
  try {
    // The first paint follows the mapping.
    std::this_thread::sleep_for(500ms);
    const long start = PeakResidentKiB(started.pid);
    memory.afterStart.push_back(static_cast<double>(start));
    if (listener != nullptr) {
      Press(desktop, started, *listener, presses);
      const long end = PeakResidentKiB(started.pid);
      memory.afterPresses.push_back(static_cast<double>(end));
      memory.growth.push_back(static_cast<double>(end - start));
    }
  } catch (...) {
    Stop(started.pid);
    throw;
  }
  Stop(started.pid);
}

void RunMemory(const Options& options) {
  Desktop desktop;
  const int presses = options.Number("presses", 0);
  std::optional<UdpReceiver> listener;
  if (presses > 0)
    listener.emplace(6001);
  Memory ours;
  Memory bare;
  const int runs = options.Number("runs", 3);
  MeasureMemory(options, desktop, options.bare, nullptr, bare);  // warm-up
  for (int run = 0; run < runs; ++run) {
    if (options.OursBuilt())
      MeasureMemory(options, desktop, options.ours, listener ? &*listener : nullptr, ours);
    MeasureMemory(options, desktop, options.bare, listener ? &*listener : nullptr, bare);
  }
  auto median = [](const std::vector<double>& sample) {
    return sample.empty() ? 0 : Median(sample);
  };
  const std::string count = " median of " + std::to_string(runs);
  PrintComparison(options, Title(options, "peak RSS after start-up," + count),
                  Mebibytes(median(ours.afterStart)), Mebibytes(median(bare.afterStart)),
                  median(ours.afterStart) / median(bare.afterStart));
  if (presses == 0)
    return;
  const std::string after = "peak RSS after " + Count(presses) + " Space presses,";
  PrintComparison(options, Title(options, after + count), Mebibytes(median(ours.afterPresses)),
                  Mebibytes(median(bare.afterPresses)),
                  median(ours.afterPresses) / median(bare.afterPresses));
  PrintGrowth(options, Title(options, "peak RSS growth over the presses," + count),
              median(ours.growth), median(bare.growth));
}

}  // namespace

int main(int argc, char** argv) {
  return RunReporting([&] {
    const Options options = ParseOptions(argc, argv);
    if (options.mode == "startup") {
      RunStartup(options);
    } else if (options.mode == "memory") {
      RunMemory(options);
    } else {
      throw std::runtime_error("unknown mode " + options.mode);
    }
  });
}
