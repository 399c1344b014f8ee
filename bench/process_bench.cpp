// Whole programs on the desktop, each against a bare program of its toolkit run side by side:
//   process_bench startup|memory [key=value...] -- OURS... -- BARE...
// OURS is "-" when our program is not built. Keys: section, label, reference, runs, presses,
// socket (1: also time the start-up socket), timeout (seconds per start).
#include <X11/keysym.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "child_process.h"
#include "desktop.h"
#include "support.h"

namespace {

using namespace std::chrono_literals;
using Command = std::vector<std::string>;

struct Options {
  std::string mode;
  std::map<std::string, std::string> keys;
  Command ours;
  Command bare;

  std::string Key(const std::string& name, const std::string& fallback) const {
    const auto found = keys.find(name);
    return found == keys.end() ? fallback : found->second;
  }
  int Number(const std::string& name, int fallback) const {
    return std::stoi(Key(name, std::to_string(fallback)));
  }
  bool OursBuilt() const { return ours != Command{"-"}; }
};

Options Parse(int argc, char** argv) {
  Options options;
  if (argc < 2)
    throw std::runtime_error("usage: process_bench startup|memory [key=value...] -- OURS -- BARE");
  options.mode = argv[1];
  int group = 0;
  for (int i = 2; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--") {
      ++group;
    } else if (group == 0) {
      const auto equals = argument.find('=');
      if (equals == std::string::npos)
        throw std::runtime_error("key=value expected: " + argument);
      options.keys[argument.substr(0, equals)] = argument.substr(equals + 1);
    } else {
      (group == 1 ? options.ours : options.bare).push_back(argument);
    }
  }
  if (options.ours.empty() || options.bare.empty())
    throw std::runtime_error("both programs must be given");
  return options;
}

// An unbound UDP socket is in no table under /proc/net, so each socket descriptor is asked
// for its protocol's name instead.
bool HasUdpSocket(pid_t pid) {
  std::error_code error;
  const std::filesystem::path folder = "/proc/" + std::to_string(pid) + "/fd";
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    char protocol[32] = {};
    const ssize_t length =
        getxattr(entry.path().c_str(), "system.sockprotoname", protocol, sizeof protocol - 1);
    if (length > 0 && std::string_view(protocol).starts_with("UDP"))
      return true;
  }
  return false;
}

// The peak resident set so far, in KiB.
long PeakResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:"))
      return std::stol(line.substr(6));
  }
  throw std::runtime_error("no VmHWM for process " + std::to_string(pid));
}

void Stop(pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

void ThrowIfEnded(pid_t pid, const Command& command) {
  int status = 0;
  if (waitpid(pid, &status, WNOHANG) == pid)
    throw std::runtime_error(command[0] + " ended during start-up");
}

struct Started {
  pid_t pid = 0;
  Window window = None;
  double mappedMs = 0;
  double socketMs = 0;
};

// Waits for the program's main window to be mapped and, when asked, for a UDP socket of its
// own; times both from the start.
void WaitUntilReady(Desktop& desktop, const Command& command, bool socket,
                    std::chrono::seconds timeout, const Clock::time_point start, Started& started) {
  bool mapped = false;
  bool opened = !socket;
  while (!mapped || !opened) {
    if (Clock::now() - start > timeout)
      throw std::runtime_error(command.back() +
                               (mapped ? " opened no UDP socket" : " mapped no window") +
                               " within " + std::to_string(timeout.count()) + " s");
    if (!mapped) {
      if (auto window = desktop.MappedWindowOf(started.pid, 200us)) {
        started.window = *window;
        started.mappedMs = MicrosecondsSince(start) / 1000;
        mapped = true;
      }
    } else {
      std::this_thread::sleep_for(200us);
    }
    if (!opened && HasUdpSocket(started.pid)) {
      started.socketMs = MicrosecondsSince(start) / 1000;
      opened = true;
    }
    ThrowIfEnded(started.pid, command);
  }
}

Started Launch(Desktop& desktop, const Command& command, bool socket, int timeoutSeconds) {
  desktop.Forget();
  Started started;
  const Clock::time_point start = Clock::now();
  started.pid = Spawn(command);
  try {
    WaitUntilReady(desktop, command, socket, std::chrono::seconds(timeoutSeconds), start, started);
  } catch (...) {
    Stop(started.pid);
    throw;
  }
  return started;
}

std::string Milliseconds(double value) {
  return Fixed(value, 1) + " ms";
}

std::string Mebibytes(double kib) {
  return Fixed(kib / 1024, 1) + " MiB";
}

void PrintComparison(const Options& options, const std::string& what, const std::string& ours,
                     const std::string& bare, double ratio) {
  const std::string reference = bare + " (" + options.Key("reference", "bare program") + ")";
  if (!options.OursBuilt()) {
    PrintRow(what, "not built", reference, "—", "≤ 1.10");
    return;
  }
  PrintRow(what, ours, reference, RatioCell(ratio), TargetCell(ratio));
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
    const Options options = Parse(argc, argv);
    if (options.mode == "startup") {
      RunStartup(options);
    } else if (options.mode == "memory") {
      RunMemory(options);
    } else {
      throw std::runtime_error("unknown mode " + options.mode);
    }
  });
}
