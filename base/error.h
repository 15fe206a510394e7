// Runtime errors with the BASIC error numbers the programs trap: the one
// exception type every layer raises (platform/errors.h names the numbers the
// machine and the engine raise). It stands here, under everything, so that
// the text-and-number module can raise too: an amount that would overflow
// raises 6 as BASIC does, instead of wrapping.
#pragma once

#include <stdexcept>
#include <string>

namespace base {

constexpr int kErrOverflow = 6;

// An error raised to the program's handler. Handlers catch it, look at the
// number and retry or give up, as ON ERROR handlers do.
class BasicError : public std::runtime_error {
 public:
  explicit BasicError(int number, const std::string& detail = {});
  int number() const { return number_; }

 private:
  int number_;
};

[[noreturn]] void Raise(int number, const std::string& detail = {});

}  // namespace base
