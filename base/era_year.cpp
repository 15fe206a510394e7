/*
 * Turns the 5-byte year field into an era and a number, and builds such fields again. Reading and
 * typing both take the era bytes through EraOf. Nothing is kept between calls.
 */
#include "base/era_year.h"

#include "base/number.h"
#include "base/text.h"

namespace base {

EraYear EraYearRead(std::string_view field) {
  EraYear e;
  const std::string era = EraOf(field);
  if (era == kEraHeisei) e.era = Era::Heisei;
  if (era == kEraShowa) e.era = Era::Showa;
  // substr throws when its start lies past the end, so a field under 2 bytes starts at its own
  // size and Val reads an empty text as 0.
  e.year = RoundHalfEven(Val(field.substr(field.size() < 2 ? field.size() : 2, 2)));
  return e;
}

int HeiseiYear(const EraYear& e) { return e.era == Era::Showa ? e.year - kShowaOffset : e.year; }

std::string EraOf(std::string_view field) { return AlignLeft(field.substr(0, 2), 2); }

std::string EraYearTyped(std::string_view field, std::string_view typed) {
  const std::string era = EraOf(field);
  if (typed.size() == 2) return FitField(era + std::string(typed) + ".", kEraYearBytes);
  if (typed.size() == 1) return FitField(era + " " + std::string(typed) + ".", kEraYearBytes);
  return FitField(era, kEraYearBytes);
}

std::string EraYearWithEra(std::string_view field, std::string_view era) {
  return FitField(AlignLeft(era.substr(0, 2), 2) + std::string(field.substr(field.size() < 2 ? field.size() : 2)),
                  kEraYearBytes);
}

std::string EraYearText(const EraYear& e) {
  if (e.era == Era::None) return std::string(size_t(kEraYearBytes), ' ');
  // The number part is two characters: 5 becomes " 5", 12 stays "12", 100 or -1 becomes "**".
  const std::string year = e.year < 0 || e.year > 99 ? "**" : (e.year < 10 ? " " : "") + std::to_string(e.year);
  return (e.era == Era::Heisei ? kEraHeisei : kEraShowa) + year + ".";
}

}  // namespace base
