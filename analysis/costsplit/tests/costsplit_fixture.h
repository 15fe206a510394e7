// TENSALO on the run harness: drive C: on a fresh directory holding books
// built from a fixture text under C:\DATA\, the hand-over block as the main
// menu fills it, the program run on a headless script.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "analysis/costsplit/costsplit.h"
#include "analysis/costsplit/editing.h"
#include "analysis/costsplit/start.h"
#include "db/engine.h"
#include "db/tables.h"
#include "platform/session.h"
#include "platform/sjis.h"
#include "testing/books.h"
#include "testing/program_test.h"
#include "testing/screen.h"
#include "ui/shell.h"
#include "ui/window.h"

namespace costsplittest {

inline const char* const kDataPath = "C:\\DATA\\";
// The golden files beside the tests.
inline const std::filesystem::path kGolden = std::filesystem::path(__FILE__).parent_path() / "golden";

// Menu keys: the title's access letter, then the item's.
inline const char* const kQuitKeys = "grph\nkey m\nkey q\n";
inline const char* const kClearCurrentKeys = "grph\nkey m\nkey s\n";
inline const char* const kSwitchKeys = "grph\nkey s\nkey a\n";
inline const char* const kClearSimulationKeys = "grph\nkey s\nkey s\n";
inline const char* const kPrintKeys = "grph\nkey p\nkey p\n";

// Six departments.
inline const char8_t* const kDepartments = u8"table SUI.DAT BUMON\n"
                                           u8"row BUMONO=\" 1\" BUMONN=\"水稲\" NO=\" 1\"\n"
                                           u8"row BUMONO=\" 2\" BUMONN=\"野菜\" NO=\" 2\"\n"
                                           u8"row BUMONO=\" 3\" BUMONN=\"肉用牛\" NO=\" 3\"\n"
                                           u8"row BUMONO=\" 4\" BUMONN=\"果樹\" NO=\" 4\"\n"
                                           u8"row BUMONO=\" 5\" BUMONN=\"花き\" NO=\" 5\"\n"
                                           u8"row BUMONO=\" 6\" BUMONN=\"酪農\" NO=\" 6\"\n";

// A number as UTF-8 text.
inline std::u8string N(long long n) {
  const std::string s = std::to_string(n);
  return std::u8string(s.begin(), s.end());
}

// A summary row: the whole farm and departments 1-6 (the first amount, which
// nothing reads, 0).
inline std::u8string SummaryRow(int no, const std::u8string& name, std::initializer_list<long long> columns) {
  std::u8string kin = u8"0";
  for (long long c : columns) kin += u8"," + N(c);
  return u8"row KAMOKU=\"" + name + u8"\" NO=" + N(no) + u8" KIN=" + kin + u8"\n";
}

// Three accounts, a subtotal that is skipped, the total, and a row after it.
inline std::u8string SmallSummary() {
  return u8"table TOU.DAT BUNSEKISOUKATU\n" + SummaryRow(1, u8"肥料費", {70000, 40000, 20000, 0, 10000, 0, 0}) +
         SummaryRow(2, u8"        計", {70000, 40000, 20000, 0, 10000, 0, 0}) +
         SummaryRow(3, u8"農薬費", {25345, 12345, 8000, 5000, 0, 0, 0}) +
         SummaryRow(4, u8"雇人費", {50000, 0, 30000, 0, 0, 15000, 5000}) +
         SummaryRow(5, u8"    総生産費用", {145345, 52345, 58000, 5000, 10000, 15000, 5000}) +
         SummaryRow(60, u8"主産物収入", {900000, 300000, 200000, 100000, 100000, 100000, 100000});
}

// A summary of n accounts named 科目1, 科目2, ... with cost 1000 x i in
// department 1 (and the whole farm), then its total.
inline std::u8string ManyAccounts(int n) {
  std::u8string s = u8"table TOU.DAT BUNSEKISOUKATU\n";
  long long total = 0;
  for (int i = 1; i <= n; ++i) {
    s += SummaryRow(i, u8"科目" + N(i), {1000LL * i, 1000LL * i, 0, 0, 0, 0, 0});
    total += 1000LL * i;
  }
  return s + SummaryRow(n + 1, u8"    総生産費用", {total, total, 0, 0, 0, 0, 0});
}

// Ratio rows NO = position.
inline std::u8string Ratios(std::initializer_list<std::pair<int, int>> rows) {
  std::u8string s = u8"table SUI.DAT VariableRatio\n";
  for (auto [no, ratio] : rows) s += u8"row NO=" + N(no) + u8" RATIO=" + N(ratio) + u8"\n";
  return s;
}

// The small summary's ratios. n = 3: 肥料費 (i 1), 農薬費 (i 2), 雇人費 (i 3);
// positions (d - 1) x 3 + i.
// 農薬費 30 % in department 1 (12 345 -> 3 703.5) and -10 % in department 2
// (8 000 -> -800); 肥料費 50 % in department 2 (20 000 -> 10 000); 雇人費
// 40 % in department 2 (30 000 -> 12 000) and 20 % in department 5
// (15 000 -> 3 000).
inline std::u8string SmallSummaryRatios() {
  return Ratios({{1, 0},
                 {2, 30},
                 {3, 0},
                 {4, 50},
                 {5, -10},
                 {6, 40},
                 {7, 0},
                 {8, 0},
                 {9, 0},
                 {10, 0},
                 {11, 0},
                 {12, 0},
                 {13, 0},
                 {14, 0},
                 {15, 20}});
}

class CostSplitTest : public qevtest::BooksTest {
 protected:
  // Starts TENSALO and feeds it the script (UTF-8) until one of the ends.
  Outcome Run(const std::string& script) {
    return ProgramTest::Run([] { costsplit::CostSplitMain(); }, script);
  }
  // Goes on with the key loop where the last run left it.
  Outcome Continue(const std::string& script) {
    return ProgramTest::Continue([] { costsplit::CostSplitLoop(); }, script);
  }

  // Continue with a look at every poll: whether the text was on the screen.
  bool ContinueSeeing(const std::string& script, const std::u8string& text) {
    bool seen = false;
    const int hook = platform::IdleHookAdd([&] { seen = seen || qevtest::ScreenShows(text); });
    const Outcome o = Continue(script);
    platform::IdleHookRemove(hook);
    EXPECT_EQ(o.end, End::ScriptUsedUp);
    return seen;
  }

  static std::string Row(int row) { return qevtest::Row(row); }
  static std::string Cells(int row, int col, int count) { return qevtest::Cells(row, col, count); }
  static std::string U(const char8_t* s) { return reinterpret_cast<const char*>(s); }

  // The committed rows of a table, one line each.
  std::vector<std::string> SummaryRows() {
    return ProgramTest::Rows(std::string(kDataPath) + db::kTouDat, "BUNSEKISOUKATU", "NOIDX");
  }
  std::vector<std::string> RatioRows() {
    return ProgramTest::Rows(std::string(kDataPath) + db::kSuiDat, "VariableRatio", "NOIDX");
  }
  // The summary row of a number, "" when there is none.
  std::string SummaryRowOf(int no) {
    const std::string key = " NO=" + std::to_string(no);
    for (const std::string& r : SummaryRows()) {
      const size_t at = r.find(key);
      if (at != std::string::npos && (at + key.size() == r.size() || r[at + key.size()] == ' ')) return r;
    }
    return "";
  }

  static costsplit::CostSplitState& G() { return costsplit::State(); }
};

}  // namespace costsplittest
