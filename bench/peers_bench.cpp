// One "hello" to 127.0.0.1:6001 at a time, 200 times: the send command in a warm window, and
// the command-line tools a user would script, each started as a process for the message.
#include <array>
#include <string>
#include <vector>

#include "child_process.h"
#include "exit_watcher.h"
#include "in_process.h"
#include "support.h"

namespace {

constexpr int kMessages = 200;
const std::string kText = "hello";

struct Peer {
  const char* name;
  std::vector<std::string> command;
  std::vector<double> toWire{};
  std::vector<pid_t> pids{};
  std::vector<Clock::time_point> starts{};
};

void ReceiveHello(UdpReceiver& listener) {
  if (listener.Receive() != kText.size())
    throw std::runtime_error("a datagram of the wrong size arrived");
}

// Starts the peer for one message and waits for the message only: the process may linger.
void SendThroughPeer(Peer& peer, ExitWatcher& watcher, UdpReceiver& listener) {
  const Clock::time_point start = Clock::now();
  peer.pids.push_back(watcher.Watch([&] { return Spawn(peer.command, kText); }));
  ReceiveHello(listener);
  peer.toWire.push_back(MicrosecondsSince(start));
  peer.starts.push_back(start);
}

std::vector<double> ProcessLifetimes(const Peer& peer, ExitWatcher& watcher) {
  std::vector<double> lifetimes;
  for (std::size_t i = 0; i < peer.pids.size(); ++i) {
    const auto life = watcher.EndOf(peer.pids[i]) - peer.starts[i];
    lifetimes.push_back(std::chrono::duration<double, std::micro>(life).count());
  }
  return lifetimes;
}

void Run() {
  UdpReceiver listener(6001);
  const InProcessProgram program;
  TForm1& form = program.Form();
  form.Edit1->SetText(kText);
  ExitWatcher watcher;
  std::array<Peer, 2> peers{Peer{"nc -u -w0", {"nc", "-u", "-w0", "127.0.0.1", "6001"}},
                            Peer{"socat", {"socat", "-", "UDP:127.0.0.1:6001"}}};

  std::vector<double> ours;
  for (int message = 0; message < kMessages; ++message) {
    const Clock::time_point start = Clock::now();
    form.Button1Click(form.Button1);
    ReceiveHello(listener);
    ours.push_back(MicrosecondsSince(start));
    for (Peer& peer : peers)
      SendThroughPeer(peer, watcher, listener);
  }

  const double oursMedian = Median(ours);
  for (const Peer& peer : peers) {
    const double wire = Median(peer.toWire);
    PrintRow(std::string("5. \"hello\" to the wire, vs ") + peer.name, Fixed(oursMedian, 1) + " µs",
             Fixed(wire, 1) + " µs (" + peer.name + " process)", RatioCell(oursMedian / wire),
             TargetCell(oursMedian / wire));
  }
  for (const Peer& peer : peers) {
    const double life = Median(ProcessLifetimes(peer, watcher));
    PrintRow(std::string("5. \"hello\" until the sender is done, vs ") + peer.name,
             Fixed(oursMedian, 1) + " µs", Fixed(life, 1) + " µs (" + peer.name + " exits)",
             RatioCell(oursMedian / life), TargetCell(oursMedian / life));
  }
}

}  // namespace

int main() {
  return RunReporting(Run);
}
