// The send command and the steady send, each against the same system calls made bare.
#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <string>

#include "bare_command.h"
#include "in_process.h"
#include "support.h"

namespace {

const AnsiString kText = "hello";

// Keeps the median of each benchmark's repetitions, in microseconds per iteration.
class MedianCollector : public benchmark::ConsoleReporter {
 public:
  MedianCollector() : ConsoleReporter(OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        medians[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
  }

  double At(const std::string& name) const {
    const auto found = medians.find(name);
    if (found == medians.end())
      throw std::runtime_error("benchmark " + name + " did not run");
    return found->second;
  }

  std::map<std::string, double> medians;
};

void PrintComparison(const std::string& what, double ours, double floor,
                     const std::string& floorName) {
  const double ratio = ours / floor;
  PrintRow(what, Fixed(ours, 2) + " µs", Fixed(floor, 2) + " µs (" + floorName + ")",
           RatioCell(ratio), TargetCell(ratio));
}

// Google Benchmark's own options come first, so that any given on the command line win.
void Run(int argc, char** argv) {
  std::vector<char*> arguments{argv[0]};
  std::string defaults[] = {"--benchmark_repetitions=25", "--benchmark_min_time=0.05",
                            "--benchmark_enable_random_interleaving=true",
                            "--benchmark_report_aggregates_only=true"};
  for (std::string& option : defaults)
    arguments.push_back(option.data());
  arguments.insert(arguments.end(), argv + 1, argv + argc);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());

  const InProcessProgram program;
  const DrainingReceiver receiver;
  TForm1& form = program.Form();
  form.IdUDPClient1->SetPort(receiver.Port());
  form.Edit1->SetText(kText);

  // The first press closes the socket opened at start-up; from then on each press opens one.
  // (cppcheck takes the state for unchanged: the loop over it counts the iterations.)
  // cppcheck-suppress constParameter
  benchmark::RegisterBenchmark("SendCommand", [&form](benchmark::State& state) {
    for (auto _ : state)
      form.Button1Click(form.Button1);
  })->Unit(benchmark::kMicrosecond);
  // cppcheck-suppress constParameter
  benchmark::RegisterBenchmark("BareCommand", [&receiver](benchmark::State& state) {
    for (auto _ : state)
      CheckBare(bare_send_command(kText.data(), kText.size(), receiver.Port()), "send command");
  })->Unit(benchmark::kMicrosecond);
  // cppcheck-suppress constParameter
  benchmark::RegisterBenchmark("SteadySend", [&receiver](benchmark::State& state) {
    TIdUDPClient client(nullptr);
    client.SetHost("localhost");
    client.SetPort(receiver.Port());
    client.SetActive(true);
    for (auto _ : state)
      client.Send(kText);
  })->Unit(benchmark::kMicrosecond);
  // cppcheck-suppress constParameter
  benchmark::RegisterBenchmark("BareSteadySend", [&receiver](benchmark::State& state) {
    const int fd = CheckBare(bare_open_socket(), "socket");
    for (auto _ : state)
      CheckBare(bare_send_to(fd, kText.data(), kText.size(), receiver.Port()), "sendto");
    bare_close_socket(fd);
  })->Unit(benchmark::kMicrosecond);

  MedianCollector collector;
  collector.SetOutputStream(&std::cerr);
  collector.SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&collector);

  PrintComparison("1. send command (Button1Click), per press", collector.At("SendCommand"),
                  collector.At("BareCommand"), "bare socket…close in C");
  PrintComparison("1. steady send (TIdUDPClient::Send), per send", collector.At("SteadySend"),
                  collector.At("BareSteadySend"), "bare sendto loop");
}

}  // namespace

int main(int argc, char** argv) {
  return RunReporting([&] { Run(argc, argv); });
}
