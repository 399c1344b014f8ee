#include "programs.h"

#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "child_process.h"
#include "support.h"

using namespace std::chrono_literals;

std::string Options::Key(const std::string& name, const std::string& fallback) const {
  const auto found = keys.find(name);
  return found == keys.end() ? fallback : found->second;
}

int Options::Number(const std::string& name, int fallback) const {
  return std::stoi(Key(name, std::to_string(fallback)));
}

double Options::Decimal(const std::string& name, double fallback) const {
  const auto found = keys.find(name);
  return found == keys.end() ? fallback : std::stod(found->second);
}

Options ParseOptions(int argc, char** argv, bool withReference) {
  Options options;
  if (argc < 2)
    throw std::runtime_error("usage: MODE [key=value...] -- OURS -- REFERENCE");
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
  if (options.ours.empty() || (withReference && options.bare.empty()))
    throw std::runtime_error(withReference ? "both programs must be given" : "no program given");
  return options;
}

namespace {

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

void ThrowIfEnded(pid_t pid, const Command& command) {
  int status = 0;
  if (waitpid(pid, &status, WNOHANG) == pid)
    throw std::runtime_error(command[0] + " ended during start-up");
}

double MillisecondsSince(Clock::time_point start) {
  return MicrosecondsSince(start) / 1000;
}

void WaitUntilReady(Desktop& desktop, const Command& command, bool socket,
                    std::chrono::seconds timeout, const Clock::time_point start, Started& started) {
  bool opened = !socket;
  WindowWatch watch(started.pid);
  while (!watch.Painted() || !opened) {
    if (Clock::now() - start > timeout)
      throw std::runtime_error(command.back() + " " + watch.Missing(opened) + " within " +
                               std::to_string(timeout.count()) + " s");
    if (!watch.Painted()) {
      desktop.Watch(watch, 200us);
      if (watch.Mapped() && started.mappedMs == 0)
        started.mappedMs = MillisecondsSince(start);
      if (watch.Painted())
        started.paintedMs = MillisecondsSince(start);
    } else {
      std::this_thread::sleep_for(200us);
    }
    if (!opened && HasUdpSocket(started.pid)) {
      started.socketMs = MillisecondsSince(start);
      opened = true;
    }
    ThrowIfEnded(started.pid, command);
  }
  started.window = watch.Window();
}

}  // namespace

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

void Stop(pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// Each thread's schedstat begins with the nanoseconds it has run.
std::chrono::nanoseconds CpuTime(pid_t pid) {
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  long long total = 0;
  for (const auto& task : std::filesystem::directory_iterator(tasks)) {
    std::ifstream schedstat(task.path() / "schedstat");
    long long ran = 0;
    if (schedstat >> ran)
      total += ran;
  }
  return std::chrono::nanoseconds(total);
}

long PeakResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:"))
      return std::stol(line.substr(6));
  }
  throw std::runtime_error("no VmHWM for process " + std::to_string(pid));
}
