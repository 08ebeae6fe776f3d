// A small file system for a test's own: a tmpfs mounted over a folder in a mount namespace of
// the command's own (unshare -m), so that writing to it fills it up. The mount, and what was
// written to it, end with the command.
#pragma once

#include <string>
#include <vector>

// Whether this machine lets a test make a mount namespace (root, or user namespaces).
bool smallDisksAvailable();

// Runs command (a program and its arguments) with a tmpfs of that many KiB mounted over
// folder (which must exist), in the environment given (null: this process's own), then prints
// "left:" and, one a line, what is left in folder, each PNG as "NAME whole" or "NAME partial"
// (whether its last chunk, IEND, is there). Returns the command's exit code (99 when the
// mount failed) with everything printed in output.
int runOnSmallDisk(const std::string& folder, int kibibytes,
                   const std::vector<std::string>& command, char** environment,
                   std::string& output);

// The names printed after "left:" by such a run's output.
std::vector<std::string> leftOnSmallDisk(const std::string& output);
