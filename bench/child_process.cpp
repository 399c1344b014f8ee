#include "child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

[[noreturn]] void Fail(const std::string& what, int error) {
  throw std::runtime_error(what + ": " + std::strerror(error));
}

// A pipe already holding the text, its writing end closed.
int InputPipe(const std::string& input) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0)
    Fail("pipe", errno);
  const ssize_t written = write(ends[1], input.data(), input.size());
  close(ends[1]);
  if (written != static_cast<ssize_t>(input.size()))
    Fail("writing the input", errno);
  return ends[0];
}

pid_t SpawnReading(const std::vector<std::string>& command, int inputFd) {
  std::vector<char*> arguments;
  arguments.reserve(command.size() + 1);
  for (const std::string& argument : command)
    arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, inputFd, STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, arguments[0], &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(inputFd);
  if (error != 0)
    Fail("cannot start " + command[0], error);
  return pid;
}

}  // namespace

pid_t Spawn(const std::vector<std::string>& command, const std::string& input) {
  return SpawnReading(command, InputPipe(input));
}

Fed SpawnFed(const std::vector<std::string>& command) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0)
    Fail("pipe", errno);
  try {
    return {SpawnReading(command, ends[0]), ends[1]};
  } catch (...) {
    close(ends[1]);
    throw;
  }
}

void WaitForExit(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid)
    Fail("waitpid", errno);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("a started program failed");
}
