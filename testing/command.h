// A host program run from a test: an argument vector, never a shell line,
// standard input empty, standard output and error kept.
#pragma once

#include <string>
#include <vector>

namespace qevtest {

struct CommandRun {
  int status = -1;  // the exit status, 128 + the signal, or -1 when it could not start
  std::string out, err;
};

// argv[0] without a "/" is looked for on PATH.
CommandRun RunCommand(const std::vector<std::string>& argv);

}  // namespace qevtest
