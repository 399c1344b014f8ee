// Starting other programs as a script would: one process each, its input given in full.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Starts the command (looked up in PATH) with the text as its whole standard input and its
// output discarded; throws when it cannot be started.
pid_t Spawn(const std::vector<std::string>& command, const std::string& input = "");

// A started process and the writing end of the pipe that is its standard input.
struct Fed {
  pid_t pid;
  int input;
};
// Starts the command with a pipe for its standard input, kept open for the caller to write to,
// and its output discarded; throws when it cannot be started.
Fed SpawnFed(const std::vector<std::string>& command);

// Waits for the process to end; throws when it failed.
void WaitForExit(pid_t pid);
