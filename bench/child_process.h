// Starting other programs as a script would: one process each, its input given in full.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Starts the command (looked up in PATH) with the text as its whole standard input and its
// output discarded; throws when it cannot be started.
pid_t Spawn(const std::vector<std::string>& command, const std::string& input = "");

// Waits for the process to end; throws when it failed.
void WaitForExit(pid_t pid);
