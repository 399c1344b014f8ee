// What every benchmark shares: a loopback receiver, the figures of a sample and the table rows.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using Clock = std::chrono::steady_clock;

double MicrosecondsSince(Clock::time_point start);

// Runs a benchmark's body; a failure is printed and makes the exit code 1.
int RunReporting(const std::function<void()>& body);

// Throws when a bare call returned minus errno.
int CheckBare(int result, const char* what);

// A UDP socket bound to 127.0.0.1, on the port given or one of the system's choice.
class UdpReceiver {
 public:
  explicit UdpReceiver(std::uint16_t port = 0);
  ~UdpReceiver();
  UdpReceiver(const UdpReceiver&) = delete;
  UdpReceiver& operator=(const UdpReceiver&) = delete;

  std::uint16_t Port() const noexcept { return port_; }
  // The size of the next datagram; throws when none arrives within the wait.
  std::size_t Receive(std::chrono::milliseconds wait = std::chrono::seconds(2));
  // Drops whatever is queued.
  void Discard();
  int Fd() const noexcept { return fd_; }

 private:
  int fd_;
  std::uint16_t port_;
};

// A receiver whose own thread reads everything that arrives, so that its queue never fills and
// every sender pays the same delivery cost. The thread spins on its own core.
class DrainingReceiver {
 public:
  DrainingReceiver();
  ~DrainingReceiver();
  std::uint16_t Port() const noexcept { return receiver_.Port(); }
  std::uint64_t Count() const noexcept { return count_; }

 private:
  UdpReceiver receiver_;
  std::atomic<bool> stop_{false};
  std::atomic<std::uint64_t> count_{0};
  std::thread thread_;
};

double Median(std::vector<double> values);
// The value below which the fraction of the sample lies (nearest rank).
double Percentile(std::vector<double> values, double fraction);

std::string Fixed(double value, int decimals);
// The count with thousands separated by commas.
std::string Count(long count);
// The ratio with two decimals, or three significant digits when it is far below one.
std::string RatioCell(double ratio);
// Whether the ratio stays within the limit.
std::string TargetCell(double ratio, double limit = 1.10);

// One row of the results table: measurement | ours | reference | ratio | target.
void PrintRow(const std::string& what, const std::string& ours, const std::string& reference,
              const std::string& ratio, const std::string& target);
