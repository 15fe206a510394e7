// The trend charts on the run harness: drive C: on a fresh directory with the
// books built from a fixture under C:\DATA\, the committed RIZID.FON and a
// character-generator subset in the program directory C:\, the chart menu's
// marker ZOVI.EXE, and the hand-over block as the chart menu leaves it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "db/tables.h"
#include "platform/dos.h"
#include "platform/draw.h"
#include "platform/fontrom.h"
#include "platform/host/compose.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/printer.h"
#include "platform/sjis.h"
#include "testing/books.h"
#include "testing/golden.h"
#include "testing/program_test.h"
#include "trends.h"
#include "ui/shell.h"
#include "ui/window.h"

namespace trendstest {

inline const char* const kDataPath = "C:\\DATA\\";

inline std::filesystem::path SourceDir() { return std::filesystem::path(__FILE__).parent_path(); }
inline std::filesystem::path GoldenDir() { return SourceDir() / "golden"; }

inline std::string U(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// Fixture lines (UTF-8). A registration row of KYUNENTOROKU:
inline std::string YearRow(int section, int no, int year, const std::string& kod, const std::string& kin,
                           const std::string& kam = U(u8"科目")) {
  return "row KYUNO=" + std::to_string(section) + " NO=" + std::to_string(no) + " NEN=" + std::to_string(year) +
         " KOD=\"" + kod + "\" KAM=\"" + kam + "\" KIN=" + kin + "\n";
}
// A cash-flow line of sikinguri (months as the fixture's array, "1000" is
// month 1 alone).
inline std::string CashRow(int section, int jno, const std::string& kod, const std::string& kam,
                           const std::string& months) {
  return "row NENNO=" + std::to_string(section) + " JNO=" + std::to_string(jno) + " KOD=\"" + kod + "\" KAM=\"" + kam +
         "\" KIN=" + months + "\n";
}
inline const char* const kRegistrations = "table SUI.DAT KYUNENTOROKU\n";
inline const char* const kCashFlow = "table SUI.DAT sikinguri\n";

// Three years of registrations, worked by hand:
//   year 8: left 200 000 / 6 500 000 / 500 000 / 3 000 000 (total 10 200 000),
//           right capital 5 700 000 / 1 800 000 / 2 000 000 / 700 000;
//   year 7: left 0 / 4 200 000 / 400 000 / 2 000 000 (6 600 000), right
//           4 300 000 / 1 500 000 / 2 200 000 / 600 000 (8 600 000, 130 %);
//   year 6: cash -50 000 and 4 400 000 fixed (4 350 000), a negative capital
//           -600 000 / 1 200 000 / 3 000 000 / 750 000.
// The profit and loss of the same rows: year 8 income 30 000 / 0 / 120 000
// / 3 500 000 (3 650 000), costs: surplus 900 000, household 450 000,
// running costs 2 400 000; year 7 income 2 600 000, the surplus 300 000,
// household 700 000, a period item of -40 000, other costs 60 000, running
// costs 1 500 000; year 6 income 1 800 000, a loss of 100 000 (the surplus
// -100 000), household 350 000, a loss on assets 250 000, running costs
// 1 400 000.
inline std::string ThreeYears() {
  const struct {
    int section, year;
    const char* kod;
    const char* kin;
  } rows[] = {
      {1, 8, "000", "300000"},   {1, 8, "010", "2700000"},  {1, 8, "131", "500000"},   {1, 8, "141", "4000000"},
      {1, 8, "144", "2500000"},  {1, 8, "180", "200000"},   {1, 8, "200", "-700000"},  {1, 8, "300", "-2000000"},
      {1, 8, "310", "-1800000"}, {1, 8, "400", "-4800000"}, {1, 8, "400", "900000"},   {1, 8, "500", "-3000000"},
      {1, 8, "551", "-500000"},  {1, 8, "630", "1600000"},  {1, 8, "790", "800000"},   {1, 8, "910", "-120000"},
      {1, 8, "980", "450000"},   {1, 8, "960", "-30000"},   {2, 7, "000", "150000"},   {2, 7, "010", "1850000"},
      {2, 7, "131", "400000"},   {2, 7, "141", "4200000"},  {2, 7, "200", "-600000"},  {2, 7, "300", "-2200000"},
      {2, 7, "310", "-1500000"}, {2, 7, "400", "-4000000"}, {2, 7, "400", "300000"},   {2, 7, "500", "-2600000"},
      {2, 7, "630", "1500000"},  {2, 7, "920", "60000"},    {2, 7, "950", "40000"},    {2, 7, "980", "700000"},
      {3, 6, "000", "-50000"},   {3, 6, "141", "4400000"},  {3, 6, "200", "-750000"},  {3, 6, "300", "-3000000"},
      {3, 6, "310", "-1200000"}, {3, 6, "400", "500000"},   {3, 6, "400", "-100000"},  {3, 6, "500", "-1800000"},
      {3, 6, "630", "1400000"},  {3, 6, "970", "250000"},   {3, 6, "980", "350000"},
  };
  std::string s = kRegistrations;
  int no = 0;
  for (const auto& r : rows) s += YearRow(r.section, ++no, r.year, r.kod, r.kin);
  return s;
}

// A year of actual cash flow (section 2) and a plan (section 1). Month 4
// buys a machine on a loan and ends below zero; the adjusting column holds
// the year's depreciation.
inline std::string CashYear() {
  std::string s = kCashFlow;
  const std::string m = "150000,150000,150000,150000,150000,150000,150000,150000,150000,150000,150000,150000,0";
  s += CashRow(2, 1, "000", U(u8"現金 預金"), "500000,420000,380000,330000,300000,260000,240000,210000,200000,900000,1400000,1250000,0");
  s += CashRow(2, 2, "500", U(u8"米"), "0,0,0,0,0,0,0,0,600000,1200000,700000,0,0");
  s += CashRow(2, 3, "510", U(u8"野菜"), "0,0,0,0,80000,120000,150000,150000,90000,0,0,0,0");
  s += CashRow(2, 4, "230", U(u8"借入金"), "0,0,0,1000000,0,0,0,0,0,0,0,0,0");
  s += CashRow(2, 5, "310", U(u8"減価償却費"), "0,0,0,0,0,0,0,0,0,0,0,0,800000");
  s += CashRow(2, 6, "910", U(u8"受取利子"), "0,0,0,0,0,1200,0,0,0,0,0,1800,0");
  s += CashRow(2, 50, "   ", U(u8"運用の部"), "0");
  s += CashRow(2, 51, "630", U(u8"肥料費"), "0,0,120000,160000,60000,0,0,40000,0,0,0,0,0");
  s += CashRow(2, 52, "700", U(u8"動力光熱費"), "20000,20000,20000,20000,20000,20000,20000,20000,20000,20000,20000,20000,0");
  s += CashRow(2, 53, "980", U(u8"家計費"), m);
  s += CashRow(2, 54, "144", U(u8"機械"), "0,0,0,1800000,0,0,0,0,0,0,0,0,0");
  s += CashRow(2, 55, "230", U(u8"返済"), "0,0,0,0,0,0,0,0,0,0,0,250000,0");
  s += CashRow(1, 1, "000", U(u8"現金 預金"), "400000,400000,400000,400000,400000,400000,400000,400000,400000,400000,400000,400000,0");
  s += CashRow(1, 2, "500", U(u8"米"), "0,0,0,0,0,0,0,0,700000,1300000,800000,0,0");
  s += CashRow(1, 50, "   ", U(u8"運用の部"), "0");
  s += CashRow(1, 51, "630", U(u8"肥料費"), "0,0,150000,150000,50000,0,0,50000,0,0,0,0,0");
  s += CashRow(1, 52, "980", U(u8"家計費"), m);
  return s;
}

class TrendsTest : public qevtest::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (HasFatalFailure()) return;
    qevtest::BooksSessionSet(kDataPath);
    ui::ChartSelectionSet(1);
    ProgramFile("ZOVI.EXE");
    std::filesystem::copy_file(SourceDir().parent_path().parent_path().parent_path() / "chart" / "fonts" / "RIZID.FON", dir_ / "RIZID.FON");
    platform::FontRomPathSet((SourceDir() / "golden" / "kanji.hex").string());
  }
  void TearDown() override {
    platform::FontRomPathSet("");
    ProgramTest::TearDown();
  }

  void Build(const std::string& fixture) { ProgramTest::Build(std::u8string(fixture.begin(), fixture.end()), kDataPath); }
  // A fresh drive and machine, for one case of a table.
  void Fresh() {
    TearDown();
    SetUp();
  }

  // The program started with a chart code and fed the script (UTF-8).
  Outcome RunChart(int code, const std::string& script) {
    ui::ChartSelectionSet(code);
    return Run([] { trends::StatementChartMain(); }, script);
  }

  static std::string Cells(int row, int col, int count) { return qevtest::Cells(row, col, count); }
  static std::string Row(int row) { return qevtest::Row(row); }
  static std::string Screen() {
    std::string all;
    for (int r = 1; r <= 25; ++r) all += Row(r) + "\n";
    return all;
  }
  std::vector<std::string> Tables() const { return db::StoredTables(std::string(kDataPath) + db::kSuiDat); }
};

}  // namespace trendstest
