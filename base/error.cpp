/*
 * Builds the exception text, "error 6: amount out of range" with a detail or "error 6" without,
 * and throws it.
 */
#include "base/error.h"

namespace base {

BasicError::BasicError(int number, const std::string& detail)
    : std::runtime_error(detail.empty() ? "error " + std::to_string(number)
                                        : "error " + std::to_string(number) + ": " + detail),
      number_(number) {}

void Raise(int number, const std::string& detail) { throw BasicError(number, detail); }

}  // namespace base
