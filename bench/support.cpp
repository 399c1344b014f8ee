/*
 * Gives the benchmarks loopback UDP sockets to send to and turns their timings into the rows of a
 * Markdown table. Errors travel as std::runtime_error up to RunReporting, which writes them to
 * stderr and leaves stdout to the table. A DrainingReceiver shares its socket with a thread of its
 * own, and the two sides meet only in the atomics stop_ and count_.
 */
#include "support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

double MicrosecondsSince(Clock::time_point start) {
  // The double representation keeps the fractions of a microsecond that an integer duration would
  // cut off.
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

int RunReporting(const std::function<void()>& body) {
  try {
    body();
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench: %s\n", error.what());
    return 1;
  }
}

int CheckBare(int result, const char* what) {
  // The error number comes from the result itself, not from errno; zero and above pass through, so
  // a descriptor can be checked and used in one expression.
  if (result < 0)
    throw std::runtime_error(std::string(what) + ": " + std::strerror(-result));
  return result;
}

namespace {

[[noreturn]] void ThrowErrno(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Asks the kernel for the port, because a socket bound to port 0 learns its number only from bind.
std::uint16_t BoundPort(int fd) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    ThrowErrno("getsockname");
  return ntohs(address.sin_port);
}

}  // namespace

UdpReceiver::UdpReceiver(std::uint16_t port) : fd_(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
  if (fd_ < 0)
    ThrowErrno("socket");
  const int size = 4 << 20;
  setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    // A constructor that throws gets no destructor call, so the descriptor is closed here; close
    // may change errno, so bind's value is kept for the message.
    const int error = errno;
    close(fd_);
    errno = error;
    ThrowErrno("cannot listen on 127.0.0.1 port " + std::to_string(port));
  }
  port_ = BoundPort(fd_);
}

UdpReceiver::~UdpReceiver() {
  close(fd_);
}

std::size_t UdpReceiver::Receive(std::chrono::milliseconds wait) {
  pollfd ready{fd_, POLLIN, 0};
  const int result = poll(&ready, 1, static_cast<int>(wait.count()));
  if (result < 0)
    ThrowErrno("poll");
  if (result == 0)
    throw std::runtime_error("no datagram arrived on port " + std::to_string(port_));
  // Larger than any UDP payload over IPv4, so the size returned is never that of a truncated
  // datagram.
  char buffer[65536];
  const ssize_t size = recv(fd_, buffer, sizeof buffer, 0);
  if (size < 0)
    ThrowErrno("recv");
  return static_cast<std::size_t>(size);
}

void UdpReceiver::Discard() {
  char buffer[65536];
  // An empty datagram returns 0 and keeps the loop going; an empty queue returns -1 and ends it.
  while (recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT) >= 0) {
  }
}

// The thread never sleeps on the socket: a sleeping reader would make each send pay for
// waking it, at a cost that depends on how long the sender took since the last one.
DrainingReceiver::DrainingReceiver()
    : thread_([this] {
        // thread_ is declared after the socket and both atomics, so they are initialised before
        // this loop first reads them.
        char buffer[65536];
        while (!stop_) {
          if (recv(receiver_.Fd(), buffer, sizeof buffer, MSG_DONTWAIT) >= 0)
            ++count_;
        }
      }) {}

DrainingReceiver::~DrainingReceiver() {
  // The flag must be set before the join, or the loop would never end; the join must finish before
  // receiver_ closes the socket the thread reads.
  stop_ = true;
  thread_.join();
}

double Median(std::vector<double> values) {
  return Percentile(std::move(values), 0.5);
}

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty())
    throw std::runtime_error("no values to summarise");
  std::sort(values.begin(), values.end());
  // For 25 values and 0.5, ceil(12.5) gives rank 13, which is index 12; for 4 values it gives rank
  // 2, the lower of the middle two.
  const auto rank =
      static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
  // A fraction of 0 gives rank 0, which the clamp raises to 1 so that the index stays in range.
  return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string Count(long count) {
  const std::string digits = std::to_string(count);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left form whole groups of three: 1234567 gets one at i = 1
    // (6 left) and i = 4 (3 left), giving 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0)
      grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

std::string RatioCell(double ratio) {
  if (ratio >= 0.1)
    return Fixed(ratio, 2);
  // Two decimals would show 0.01234 as 0.01; this prints 0.0123.
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", ratio);
  return text;
}

std::string TargetCell(double ratio, double limit) {
  // The unrounded ratio is compared, so 1.104 against 1.10 is over although RatioCell shows it as
  // 1.10.
  return "≤ " + Fixed(limit, 2) + (ratio <= limit ? ": met" : ": **over**");
}

void PrintRow(const std::string& what, const std::string& ours, const std::string& reference,
              const std::string& ratio, const std::string& target) {
  std::printf("| %s | %s | %s | %s | %s |\n", what.c_str(), ours.c_str(), reference.c_str(),
              ratio.c_str(), target.c_str());
  // Flushed so that a finished row gets out even if a later benchmark fails or stdout is a pipe.
  std::fflush(stdout);
}
