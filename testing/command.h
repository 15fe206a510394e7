// A tool run as a user runs it from a shell, without one: the argument vector
// as given, standard input empty, standard output and errors read back.
#pragma once

#include <string>
#include <vector>

namespace qevtest {

struct Ran {
  int status = -1;  // the exit status; 128 + N for signal N; -1 when it did not start
  std::string out, err;
};

Ran CommandRun(const std::string& program, const std::vector<std::string>& args);

}  // namespace qevtest
