// MELKA, the cover page tool: the operator picks the year's zodiac sign, marks
// the ledgers, tables and graphs that were made, may change the era and year,
// and prints a cover sheet with the sign's picture and the marked list.
//
// What a reader may rely on:
// - The tool opens no table and never writes the hand-over block: the era and
//   year it prints are copies (CoverState::eraText, yearText) taken at start.
// - Nothing is kept on disk; marks, the chosen sign and the texts live until
//   the hand-over.
// - The list holds kCoverEntries entries; the first kCoverNamedEntries have
//   names, the others are blank but can be marked. Twenty rows show at a
//   time, entries offset + 1 to offset + 20.
// - A mark is two bytes: kMarked ("☆") means marked and anything else does
//   not. Marks start as two zero bytes (shown blank); a mark toggled off is
//   kUnmarked (a double-byte blank), and so is every unmarked mark once a
//   cover has been printed.
// - Printing needs a chosen sign whose picture file was found in the current
//   directory (a directory of that name is no picture); the picture is read
//   again when the cover prints, and printed without when it has gone.
#pragma once

#include <array>
#include <string>

namespace cover {

constexpr int kZodiacSigns = 12;
constexpr int kCoverEntries = 80;
constexpr int kCoverNamedEntries = 68;
constexpr int kCoverRows = 20;  // rows of the list on the screen
constexpr int kCoverOffsetMax = kCoverEntries - kCoverRows;
constexpr int kCoverNameWidth = 42;

inline const std::string kMarked = "☆";
inline const std::string kUnmarked = "　";

// The built-in lists, entries 1 to n (index 0 unused, "").
const std::array<std::string, kZodiacSigns + 1>& ZodiacNames();
const std::array<std::string, kZodiacSigns + 1>& ZodiacPictureFiles();
// Entries 1 to 80; 69 to 80 are "".
const std::array<std::string, kCoverEntries + 1>& CoverLedgerList();

struct CoverState {
  std::array<std::string, kCoverEntries + 1> marks;  // 1 to 80, two bytes each
  int rowCursor = 1;   // 1 to 20: the cursor's row of the list
  int listOffset = 0;  // 0 to 60: entries above the first row
  std::string pictureFile;
  bool pictureChosen = false;
  std::string eraText;
  std::string yearText;
};
CoverState& Cover();

// The program: start-up, opening screen, list screen and key loop; never
// returns (it leaves by the hand-over to QEV.EXE).
void CoverToolStart();

// A key of the list (up, down, page keys, CR); any other key is ignored.
void CoverListKey(const std::string& key);
// The twenty rows of the list from the offset.
void CoverListPageDraw();

// "A:１２子": the sign's list; a sign whose picture file is missing is told
// and leaves printing impossible.
void ZodiacChoose();
// "D: 会計年度": the era and year printed on the cover.
void CoverYearDialog();

}  // namespace cover
