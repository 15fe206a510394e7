// Readable data sets: a text file (UTF-8) that builds tables, and the dump
// of any table in the same form, so that test data and demo data are plain
// files. The form, one statement a line:
//
//   # a comment
//   table TOU.DAT GENKIN              a table of the catalogue by layout name
//                                     (GENKA, GENKA27, ...); rows are added
//   table SUI.DAT FOO columns NO:i16 NAME:s10 KIN:money[8] TOT:i32
//                                     a table outside the catalogue
//   index NOIDX NO                    the indexes to create (when missing),
//   index KUBIDX unique NEN KUB NO    in place of the catalogue's; "index none"
//                                     creates none
//   row NO=6 TEK="減価償却費" SYU=1001.5 KIN=0,100,200
//                                     one record; a column not named is zero
//                                     bytes (a cleared record)
//
// Values: integers; amounts with up to four decimals; strings in double
// quotes, converted to Shift-JIS and padded with blanks, with the escapes
// \" \\ and \xNN for bytes of their own (a character with no Shift-JIS
// form is refused with its line); arrays as values separated by commas,
// missing values 0. A dump names only columns that are not all zero
// bytes, trims the blanks at the end of strings and the zeros at the end of
// arrays.
#pragma once

#include <stdexcept>
#include <string>

namespace db {

class FixtureError : public std::runtime_error {
 public:
  FixtureError(int line, const std::string& what)
      : std::runtime_error("line " + std::to_string(line) + ": " + what), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// Builds the tables of a fixture text in a data directory (a DOS path
// ending in "\", as DataPath).
void FixtureBuild(const std::string& text, const std::string& dataDir);

// One table in the fixture form: its table line, its indexes and its rows,
// in the order of the index ("" = the table's own order). The layout is the
// stored one unless a catalogue layout name is given.
std::string FixtureDump(const std::string& dbPath, const std::string& table, const std::string& index = {},
                        const std::string& layoutName = {});

// A Shift-JIS string as a quoted fixture value, and back (for tools).
std::string FixtureQuote(const std::string& sjis);
// A stored name of a table, column or index as a dump writes it: as it is
// when it is printable ASCII that a fixture can name, else quoted, so that
// no byte of it reaches a terminal raw.
std::string FixtureName(const std::string& name);

}  // namespace db
