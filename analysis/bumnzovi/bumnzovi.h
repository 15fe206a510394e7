// The program BUMNZOVI, the department comparison graphs: the analysis
// summary of the data set per department, as tables of amounts and
// percentages of the farm total and as charts.
//
// What every module of the program may rely on:
// - The work rows are read once at start (rows.h) and never changed after;
//   nothing reads the database again until a hand-over. The chart screens
//   close every file before they draw.
// - The comparison (its table, titles, heads and chart data) and the item
//   selection are cleared each time the main screen is drawn, so nothing of
//   one comparison reaches the next. The graph type and colours last for
//   the whole run.
// - Amounts in the tables are exact amounts; the charts get 32-bit float
//   copies of them.
// - The program sets no error handler: an engine error ends it through the
//   program shell with its number.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/money.h"

namespace bumnzovi {

using base::Money;

// File numbers, as the program opens its tables.
constexpr int kFileSummary = 3;  // BUNSEKISOUKATU of TOU.DAT
constexpr int kFileBumon = 6;    // BUMON of SUI.DAT
constexpr int kFileRoudou = 24;  // ROUDOU of SUI.DAT

constexpr int kNameBytes = 20;     // KAMOKU
constexpr int kColumns = 7;        // KIN(1) the farm total, KIN(2..7) departments 1 to 6
constexpr int kDepartmentsMax = 6;

// A summary record as the program keeps it: its name (20 bytes, blank
// padded; 20 zero bytes while never filled), NO and KIN(0..7).
struct WorkRow {
  std::string name = std::string(kNameBytes, '\0');
  int16_t no = 0;
  std::array<Money, 8> kin{};
};
bool NeverFilled(const WorkRow& row);
// Never filled, or a name of blanks: where a list of items stops.
bool NameBlank(const WorkRow& row);

struct WorkRows {
  std::array<WorkRow, 31> rows;       // 1 to 29 the items; 0 and 30 never filled
  std::array<std::string, 9> names;   // 1 "総 合", 2 to 8 the first seven BUMON names
  int departmentCount = 0;            // consecutive non-blank names from slot 2, 0 to 6
  std::array<WorkRow, 3> units;       // 1 the quantity (row 50), 2 the unit (row 51)
};
WorkRows& Work();
// Department k (1 to the count) as the tables head it and the charts label it.
std::string DepartmentName(int k);

// The comparison on the screen: items 1 to 15 (up to 22 kept) by columns 1
// to 7, their titles, the column heads, and what the chart is given.
struct Comparison {
  std::array<std::array<Money, 8>, 23> table{};
  std::array<std::string, 23> titles;
  std::array<std::string, 8> heads;
  std::vector<std::string> labels;           // departments 1 to n
  std::vector<std::string> legends;          // series 1 to m, or departments
  std::vector<std::vector<float>> series;    // series s, department k at [s - 1][k - 1]
  std::vector<float> pie;                    // department k at [k - 1]
  std::vector<std::vector<float>> x, y;      // a scatter: department k's point at [k - 1][0]
};
Comparison& Shown();

// The selection list: list rows 1 to count, each a selection number (0 not
// chosen), a title of 19 bytes and the work row it stands for; slots 1 to 15
// hold the chosen list rows in the order they were chosen (0 free).
struct ItemList {
  std::array<int, 31> numbers{};
  std::array<std::string, 31> titles;
  std::array<int, 31> map{};
  int count = 0;
  std::array<int, 16> slots{};
};
ItemList& Items();

// The chart options of menu 4.
struct GraphOptions {
  std::array<int, 5> colours{};  // COL(1) to COL(4); only 1 and 2 are used
  int typeFlag = 0;              // 0 line charts, -1 bar charts
};
GraphOptions& Graph();

// The comparison and the selection cleared (the main screen does it).
void ComparisonClear();

// "Clear the screen": the text and the graphics page.
void ScreenClear();

// The program's entry; never returns (it leaves only by a hand-over).
[[noreturn]] void DepartmentComparisonMain();

}  // namespace bumnzovi
