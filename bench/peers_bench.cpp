// The program against the command-line tools a user would script to send "hello" to
// 127.0.0.1:6001, like for like: each program's time from its start to its first datagram on
// the wire, and each one's cost per message once it runs.
//   peers_bench peers [key=value...] -- OURS...
// Ours is started on the X desktop and sends when its button is clicked, once its window has
// painted; each tool is started with the line on its input. Once running, ours is pressed
// with Space through the X server, and each tool is fed one line at a time on a pipe. Keys:
// starts (of each program), messages (once running), gap (microseconds between messages).
#include <X11/keysym.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "desktop.h"
#include "programs.h"
#include "support.h"

namespace {

using namespace std::chrono_literals;

const std::string kLine = "hello\n";

struct Tool {
  const char* name;
  Command once;     // sends its input and ends
  Command running;  // sends each line it reads
};

struct Figures {
  std::vector<double> toFirst;  // ms from the start to the first datagram
  double cpuPerMessage = 0;     // µs
  double wirePerMessage = 0;    // µs, median
};

void Receive(UdpReceiver& listener, std::size_t size) {
  if (listener.Receive(5s) != size)
    throw std::runtime_error("a datagram of the wrong size arrived");
}

// Started, its window painted, its button clicked; the time until the datagram arrives.
double OursToFirst(Desktop& desktop, const Command& ours, UdpReceiver& listener) {
  const Clock::time_point start = Clock::now();
  const Started started = Launch(desktop, ours, false, 30);
  try {
    desktop.Click(started.window, 77, 63);
    Receive(listener, kLine.size() - 1);
  } catch (...) {
    Stop(started.pid);
    throw;
  }
  const double ms = MicrosecondsSince(start) / 1000;
  Stop(started.pid);
  return ms;
}

double ToolToFirst(const Tool& tool, UdpReceiver& listener) {
  const Clock::time_point start = Clock::now();
  const pid_t pid = Spawn(tool.once, kLine);
  Receive(listener, kLine.size());
  const double ms = MicrosecondsSince(start) / 1000;
  WaitForExit(pid);
  return ms;
}

// Sends the messages through the function, each waited for on the wire; the process's
// processor time per message and the median time to the wire.
template <class Send>
void MeasureRunning(const Options& options, pid_t pid, Send send, Figures& figures) {
  const int messages = options.Number("messages", 1000);
  const auto gap = std::chrono::microseconds(options.Number("gap", 1000));
  for (int warmUp = 0; warmUp < 20; ++warmUp)
    send();
  std::vector<double> wire;
  const auto before = CpuTime(pid);
  for (int message = 0; message < messages; ++message) {
    const Clock::time_point start = Clock::now();
    send();
    wire.push_back(MicrosecondsSince(start));
    std::this_thread::sleep_for(gap);
  }
  const std::chrono::duration<double, std::micro> cpu = CpuTime(pid) - before;
  figures.cpuPerMessage = cpu.count() / messages;
  figures.wirePerMessage = Median(wire);
}

void OursRunning(const Options& options, Desktop& desktop, UdpReceiver& listener,
                 Figures& figures) {
  const Started started = Launch(desktop, options.ours, false, 30);
  try {
    listener.Discard();
    desktop.Click(started.window, 77, 63);
    Receive(listener, kLine.size() - 1);
    MeasureRunning(
        options, started.pid,
        [&] {
          desktop.Type(XK_space);
          Receive(listener, kLine.size() - 1);
        },
        figures);
  } catch (...) {
    Stop(started.pid);
    throw;
  }
  Stop(started.pid);
}

void ToolRunning(const Options& options, const Tool& tool, UdpReceiver& listener,
                 Figures& figures) {
  const Fed fed = SpawnFed(tool.running);
  try {
    MeasureRunning(
        options, fed.pid,
        [&] {
          if (write(fed.input, kLine.data(), kLine.size()) != static_cast<ssize_t>(kLine.size()))
            throw std::runtime_error(std::string("cannot feed ") + tool.name);
          Receive(listener, kLine.size());
        },
        figures);
  } catch (...) {
    close(fed.input);
    Stop(fed.pid);
    throw;
  }
  close(fed.input);
  Stop(fed.pid);
}

void PrintVersus(const std::string& what, const std::string& name, double ours, double tool,
                 const std::string& unit, int decimals) {
  const double ratio = ours / tool;
  PrintRow("5. " + what + ", vs " + name, Fixed(ours, decimals) + " " + unit,
           Fixed(tool, decimals) + " " + unit + " (" + name + ")", RatioCell(ratio),
           TargetCell(ratio));
}

void Run(const Options& options) {
  Desktop desktop;
  UdpReceiver listener(6001);
  const std::vector<Tool> tools{
      {"nc -u", {"nc", "-u", "-w0", "127.0.0.1", "6001"}, {"nc", "-u", "127.0.0.1", "6001"}},
      {"socat",
       {"socat", "-u", "-", "UDP:127.0.0.1:6001"},
       {"socat", "-u", "-", "UDP:127.0.0.1:6001"}}};
  Figures ours;
  std::vector<Figures> figures(tools.size());
  const int starts = options.Number("starts", 10);
  for (int start = 0; start < starts + 1; ++start) {  // the first of each is a warm-up
    const double oursMs = OursToFirst(desktop, options.ours, listener);
    if (start > 0)
      ours.toFirst.push_back(oursMs);
    for (std::size_t i = 0; i < tools.size(); ++i) {
      const double toolMs = ToolToFirst(tools[i], listener);
      if (start > 0)
        figures[i].toFirst.push_back(toolMs);
    }
  }
  OursRunning(options, desktop, listener, ours);
  for (std::size_t i = 0; i < tools.size(); ++i)
    ToolRunning(options, tools[i], listener, figures[i]);

  const std::string ofStarts = ", median of " + std::to_string(starts) + " starts";
  for (std::size_t i = 0; i < tools.size(); ++i) {
    PrintVersus("start to the first \"hello\" on the wire" + ofStarts, tools[i].name,
                Median(ours.toFirst), Median(figures[i].toFirst), "ms", 1);
  }
  const std::string ofMessages = ", " + Count(options.Number("messages", 1000)) + " messages";
  for (std::size_t i = 0; i < tools.size(); ++i) {
    PrintVersus("processor time per \"hello\" once running" + ofMessages, tools[i].name,
                ours.cpuPerMessage, figures[i].cpuPerMessage, "µs", 1);
  }
  for (std::size_t i = 0; i < tools.size(); ++i) {
    PrintVersus("\"hello\" to the wire once running, median" + ofMessages, tools[i].name,
                ours.wirePerMessage, figures[i].wirePerMessage, "µs", 1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  return RunReporting([&] { Run(ParseOptions(argc, argv, false)); });
}
