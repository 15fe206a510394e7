// Era years, the 5-byte year fields of the ledgers (SYUTN, HAIN of GENKA).
//
// The field: bytes 1-2 the era kanji ("平" Heisei or "昭" Showa), bytes 3-4
// the year in two characters (a one-digit year with a leading blank or a
// leading zero), byte 5 spare (the asset ledger writes "." there).
//
// Reading, the one way every program reads it:
// - The era is bytes 1-2 as they stand. "平" and "昭" are the two eras; any
//   other bytes (two blanks, zero bytes of a never-written field) mean that
//   no date is set.
// - The year is the numeric value (Val) of bytes 3-4, stored as an integer
//   (halves to even); 0 when nothing numeric is written there. A double-byte
//   character ends the number as any other non-digit does, so this is also
//   the value of the two characters after the era. The spare byte is never
//   part of the year.
// - A Showa year is the Heisei year plus 63; `FiscalYear` of the hand-over
//   block is a Heisei year number.
//
// Writing: a typed year goes in two characters followed by "." after the era
// position's bytes as they stand; a new era replaces bytes 1-2 only; a year a
// program computed is written whole from its era and number.
//
// Everything here is a pure function of its arguments.
#pragma once

#include <string>
#include <string_view>

namespace base {

inline constexpr char kEraHeisei[] = "平";
inline constexpr char kEraShowa[] = "昭";
constexpr int kShowaOffset = 63;
constexpr int kEraYearBytes = 5;

enum class Era { None, Heisei, Showa };

struct EraYear {
  Era era = Era::None;
  int year = 0;  // as written after the era
};

EraYear EraYearRead(std::string_view field);
// The Heisei year number: a Showa year less 63; a field without an era keeps
// the number written in it.
int HeiseiYear(const EraYear& e);

// Bytes 1-2, the era position as it stands.
std::string EraOf(std::string_view field);

// The field after a year was typed into it: two characters stand as typed,
// one gets a blank in front, and "." follows; any other length leaves the era
// alone. The era position keeps its bytes.
std::string EraYearTyped(std::string_view field, std::string_view typed);
// The field with another era in front; the year and the spare byte stay.
std::string EraYearWithEra(std::string_view field, std::string_view era);
// The field of a dated year that a program computed: the era kanji, the year
// in two characters (a leading blank below 10), "."; five blanks for no era.
// A year outside 0-99 has no two-character form and is written as "**".
std::string EraYearText(const EraYear& e);

}  // namespace base
