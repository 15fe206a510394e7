/*
 * Loads the department table from the figures file, tolerating a missing, short or damaged one.
 * Items are stored as they are read, so an error part way leaves the earlier ones in place.
 */
#include "analysis/breakeven/figures.h"

#include <algorithm>

#include "base/number.h"
#include "base/text.h"
#include "platform/dos.h"
#include "platform/errors.h"

namespace breakeven {

namespace {

constexpr int kFileNo = 1;

// Clamped before the conversion: 5e14 becomes 4e14, and B - F of two clamped amounts stays within
// 8e14.
Money Amount(const std::string& item) {
  return Money::FromDouble(std::clamp(base::Val(item), -kFigureBound, kFigureBound));
}

}  // namespace

bool BreakEvenFiguresRead(BreakEvenFigures& figures) {
  figures = BreakEvenFigures{};
  try {
    platform::Open(kFiguresFile, platform::OpenMode::Input, kFileNo);
  } catch (const platform::BasicError&) {
    return false;
  }
  try {
    // The end is tested between records only; a record cut short throws and ends the loop through
    // the catch.
    for (int k = 1; k <= kRecords && !platform::Eof(kFileNo); ++k) {
      Department& d = figures[size_t(k)];
      d.name = base::FitField(platform::InputField(kFileNo), kNameBytes);
      d.S = Amount(platform::InputField(kFileNo));
      d.F = Amount(platform::InputField(kFileNo));
      d.B = Amount(platform::InputField(kFileNo));
    }
  } catch (const platform::BasicError&) {
    // Input past the end, or a disk error: what was read stays.
  }
  try {
    platform::Close(kFileNo);
  } catch (const platform::BasicError&) {
  }
  return true;
}

}  // namespace breakeven
