// The three loaders: the balance sheet and the profit and loss from the
// year-end registrations (one section a column), the cash flow from the
// management or plan lines of sikinguri (one month a column).
#include <string>

#include "base/number.h"
#include "base/text.h"
#include "db/engine.h"
#include "db/tables.h"
#include "platform/graphics.h"
#include "platform/text.h"
#include "trends.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace trends {

namespace {

namespace ky = db::kyunentoroku;
namespace sk = db::sikinguri;

constexpr int kSectionLast = kColumns;  // a section is a column

void TextAndGraphicsClear() {
  platform::Cls();
  platform::GraphicsClear();
}

// The loaders add into the cells, so amounts left from an earlier load would be counted again.
// Titles, chart kind and column count are not touched here; a load that succeeds sets them.
void SidesClear() {
  TrendData& t = Trend();
  for (auto& h : t.TrendColumnHeads) h.clear();
  t.TrendLeftRows = {};
  t.TrendRightRows = {};
}

// Whether the books hold the table with the index (its name without regard
// to case). Asking creates nothing, as opening a missing table would.
bool StoredWithIndex(const std::string& dbPath, const std::string& table, const std::string& index) {
  // Both names are raised to capitals, so an index stored as noIDX or NOIDX is found either way.
  const std::string wanted = base::AsciiUpper(index);
  for (const db::IndexDef& ix : db::StoredIndexes(dbPath, table))
    if (base::AsciiUpper(ix.name) == wanted) return true;
  return false;
}

// ---- Year-end registrations ----

void NoRegistrationMessage() {
  ui::MessageBox(1, "貸借対照表の登録がしてありません | |決算で旧年登録して下さい", 10, 15, 16, 53, "", "", "");
}

// Opens the registrations at their first row; false (the message told,
// nothing open) when there are none.
bool RegistrationsOpen() {
  if constexpr (!kSecondBuild) SidesClear();
  TextAndGraphicsClear();
  const std::string path = ui::DataPath() + db::kSuiDat;
  // This test has to come before TableOpen, which would create a missing table.
  if (!StoredWithIndex(path, "KYUNENTOROKU", "KYUIDX")) {
    NoRegistrationMessage();
    return false;
  }
  db::TableOpen(path, "KYUNENTOROKU", kFileNo, db::kKyunentorokuLayout);
  db::IndexSet(kFileNo, "KYUIDX");
  db::MoveFirst(kFileNo);
  // Still before the first row after MoveFirst means an empty table. It is closed here because the
  // callers return at once on false.
  if (db::TableBof(kFileNo) == -1) {
    NoRegistrationMessage();
    db::FileClose(kFileNo);
    return false;
  }
  return true;
}

// One head a year in index order, at most six.
void YearHeads() {
  // A head is added when the year differs from the current one. Rows with years 5, 5, 6 fill head
  // 1 with 5, pass over the second row and fill head 2 with 6.
  TrendData& t = Trend();
  int c = 1;
  bool first = true;
  for (db::MoveFirst(kFileNo); db::TableEof(kFileNo) != -1; db::MoveNext(kFileNo)) {
    const db::Record r = db::RecordRetrieve(kFileNo);
    const int section = r.I16(ky::KYUNO);
    // Rows from here on belong to sections without a column.
    if (section > kSectionLast) break;  // the index is in section order
    if (section < 1) continue;
    const int year = r.I16(ky::NEN);
    const std::string head = base::Str(year);
    if (head != t.TrendColumnHeads[size_t(c)] && year > 0) {
      // The first year found goes into head 1, so c moves on from the second one.
      if (!first) ++c;
      t.TrendColumnHeads[size_t(c)] = head;
      first = false;
    }
    if (c == 6) break;
  }
}

// Every row of sections 1-13 handed to classify(column, row, newSection) in
// index order; returns the last section seen.
template <typename Classify>
int SectionWalk(Classify classify) {
  // Each round seeks the first row of section k or later and walks on until the section changes.
  // With sections 1 and 3 in the books, the walk of 1 ends at the first row of 3, k becomes 3, the
  // seek returns to that same row and it is classified then. Without any rows to classify the
  // result is 1.
  int k = 1;
  bool newSection = true;
  db::MoveFirst(kFileNo);
  while (db::TableEof(kFileNo) != -1) {
    db::SeekGreaterOrEqual(kFileNo, {int16_t(k)});
    while (db::TableEof(kFileNo) != -1) {
      const db::Record r = db::RecordRetrieve(kFileNo);
      const int section = r.I16(ky::KYUNO);
      if (section != k) {
        // The row opens a later section; in books whose index is not in
        // section order it may be an earlier one, and the next is sought.
        const int next = section > k ? section : k + 1;
        // Sections index the column arrays directly, so one past the last must not reach classify.
        if (next > kSectionLast) return k;
        k = next;
        newSection = true;
        break;
      }
      classify(k, r, newSection);
      newSection = false;
      db::MoveNext(kFileNo);
    }
  }
  return k;
}

// The common end of both year-end loaders. The column count stored here limits the columns
// GraphLargestSum adds up, and the kind picks the legend.
void RegistrationsClose(int columns, int kind) {
  TrendData& t = Trend();
  ui::TextColorSet(7, 0);
  t.TrendColumnCount = columns;
  db::FileClose(kFileNo);
  TextAndGraphicsClear();
  t.TrendChartKind = kind;
  t.TrendAmountLabel = "金　額";
  t.TrendColumnLabel = "年　度";
}

// Titles count from 1, so the first text goes to entry 1. Entries past the given texts keep what
// they had.
template <size_t N>
void TitlesSet(Titles& titles, const char* const (&from)[N]) {
  for (size_t i = 0; i < N; ++i) titles[i + 1] = from[i];
}

}  // namespace

void BalanceTrendLoad() {
  if (!RegistrationsOpen()) return;
  TrendData& t = Trend();
  YearHeads();
  // One flag a column, as each section has its own first row of code 400.
  bool capitalSeen[kColumns + 1] = {};
  const int columns = SectionWalk([&](int k, const db::Record& r, bool) {
    const std::string kod = r.Str(ky::KOD);
    const Money kin = r.Amount(ky::KIN);
    auto& left = t.TrendLeftRows[size_t(k)];
    auto& right = t.TrendRightRows[size_t(k)];
    // Codes are compared as text, which follows the number order while they have three digits. A
    // code that fits no branch is left out of the chart.
    if (kod >= "000" && kod < "110") {
      left[4] = Plus(left[4], kin);
    } else if (kod >= "110" && kod <= "135") {
      left[3] = Plus(left[3], kin);
    } else if (kod > "135" && kod <= "170") {
      left[2] = Plus(left[2], kin);
    } else if (kod == "180") {
      left[1] = Plus(left[1], kin);
    } else if (kod >= "200" && kod <= "230") {
      // The magnitude is taken so that amounts stored as negative credits still stack upwards.
      right[4] = Plus(right[4], Magnitude(kin));
    } else if (kod == "300") {
      right[3] = Plus(right[3], Magnitude(kin));
    } else if (kod == "310") {
      right[2] = Plus(right[2], Magnitude(kin));
    } else if (kod == "400") {
      // The first holds the capital (a credit balance), a further one the
      // year's surplus.
      right[1] = capitalSeen[k] ? Plus(right[1], kin) : Minus(right[1], kin);
      capitalSeen[k] = true;
    }
  });
  RegistrationsClose(columns, kBalanceSheet);
  static const char* const kLeft[] = {"繰延勘定", "固定資産", "流動資産", "流通資産"};
  static const char* const kRight[] = {"資 本", "引当金", "固定負債", "流動負債"};
  TitlesSet(t.TrendLeftTitles, kLeft);
  TitlesSet(t.TrendRightTitles, kRight);
  t.TrendChartTitle = "貸借推移構成";
  // In the second build ChartLoad calls this after the loader instead, so it is run from one place
  // or the other.
  if constexpr (!kSecondBuild) StatementTableFrame();
}

void ProfitTrendLoad() {
  if (!RegistrationsOpen()) return;
  TrendData& t = Trend();
  YearHeads();
  bool capitalSeen = false;
  const int columns = SectionWalk([&](int k, const db::Record& r, bool newSection) {
    // One flag is enough here because the walk finishes a section before the next and announces
    // its first row.
    if (newSection) capitalSeen = false;
    const std::string kod = r.Str(ky::KOD);
    const Money kin = r.Amount(ky::KIN);
    auto& left = t.TrendLeftRows[size_t(k)];
    auto& right = t.TrendRightRows[size_t(k)];
    if (kod >= "500" && kod < "600") {
      left[4] = Plus(left[4], Magnitude(kin));
    } else if (kod >= "900" && kod < "920") {
      left[3] = Plus(left[3], Magnitude(kin));
    } else if (kod >= "960" && kin.raw < 0) {
      left[1] = Plus(left[1], Magnitude(kin));
    } else if ((kod >= "600" && kod < "840") || (kod > "840" && kod < "900") || kod == "930") {
      right[6] = Plus(right[6], Magnitude(kin));
    } else if (kod >= "920" && kod < "930") {
      right[5] = Plus(right[5], Magnitude(kin));
    } else if (kod == "950") {
      // Subtracted rather than taken by magnitude: -3,000 adds 3,000 to the item and 3,000 takes
      // as much off.
      right[4] = Minus(right[4], kin);
    } else if (kod == "970") {
      right[3] = Plus(right[3], Magnitude(kin));
    } else if (kod >= "980" || kod == "840") {
      right[2] = Plus(right[2], Magnitude(kin));
    } else if (kod == "400") {
      // The first of a section is the capital; a further one the surplus.
      if (capitalSeen) right[1] = Plus(right[1], kin);
      capitalSeen = true;
    }
  });
  RegistrationsClose(columns, kProfitAndLoss);
  // Zero selects the yearly layout in the graph, with wide bars and no balance line.
  t.TrendMonthlyFlag = 0;
  static const char* const kLeft[] = {"固定資産益", "期間外益", "事業外益", "粗生産額"};
  static const char* const kRight[] = {"当期経済余剰", "家計費", "固定資産損", "期間外損", "事業外損", "経営費"};
  TitlesSet(t.TrendLeftTitles, kLeft);
  TitlesSet(t.TrendRightTitles, kRight);
  t.TrendChartTitle = "損益推移構成";
  if constexpr (!kSecondBuild) StatementTableFrame();
}

namespace {

// ---- Cash-flow lines ----

void NoCashFlowMessage(int lastRow) { ui::MessageBox(1, "資金繰りの登録がしてありません | |", 10, 15, lastRow, 53, "", "", ""); }

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

using Months = std::array<Money, kColumns + 1>;

// Adds a line's thirteen amounts to one item, or with replace puts them in its place, so that of
// several such lines the last one counts.
void MonthsInto(SideRows& side, int item, const Months& months, bool replace) {
  for (int c = 1; c <= kColumns; ++c) {
    Money& cell = side[size_t(c)][size_t(item)];
    cell = replace ? months[size_t(c)] : Plus(cell, months[size_t(c)]);
  }
}

void SourceLine(const std::string& kod, const std::string& kam, const Months& months) {
  SideRows& left = Trend().TrendLeftRows;
  // This line is known by its name and not its code. The name may hold zero bytes or outer blanks,
  // which are removed before comparing.
  if (base::Trim(base::ZeroBytesAsBlanks(kam)) == "現金 預金") MonthsInto(left, 1, months, true);
  // A ditto line is not added to any source item.
  if (StartsWith(kam, "同上")) return;
  if (kod == "012" || (kod >= "020" && kod <= "220")) {
    MonthsInto(left, 6, months, false);
  } else if (kod >= "230" && kod <= "300") {
    MonthsInto(left, 2, months, false);
  } else if (kod == "310") {
    // Code 310 counts when the name begins with the depreciation word; other lines under it are
    // left out.
    if (StartsWith(kam, "減価")) MonthsInto(left, 5, months, true);
  } else if (kod >= "500" && kod <= "599") {
    MonthsInto(left, 3, months, false);
  } else if ((kod >= "900" && kod <= "919") || kod == "940" || kod == "960") {
    MonthsInto(left, 4, months, false);
  }
}

// Item 1 is not among the choices, because Balance fills it afterwards. Codes 230-300 go to item 4
// here and to item 2 in SourceLine, so the same loan codes count as money in or money out by the
// part they stand in.
void UseLine(const std::string& kod, const Months& months) {
  int item = 6;  // "その他", also for the line that opens the uses
  if ((kod >= "600" && kod <= "890") || kod == "930") {
    item = 2;
  } else if ((kod >= "920" && kod <= "929") || (kod >= "950" && kod <= "979")) {
    item = 6;
  } else if (kod >= "980") {
    item = 3;
  } else if (kod >= "134" && kod <= "152") {
    item = 5;
  } else if (kod >= "230" && kod <= "300") {
    item = 4;
  }
  MonthsInto(Trend().TrendRightRows, item, months, false);
}

// Both sides come to the same total: the balance makes up the difference.
void Balance() {
  TrendData& t = Trend();
  for (int c = 1; c <= kColumns; ++c) {
    Money sum;
    for (int i = 1; i <= 6; ++i)
      sum = Minus(Plus(sum, t.TrendLeftRows[size_t(c)][size_t(i)]), t.TrendRightRows[size_t(c)][size_t(i)]);
    t.TrendRightRows[size_t(c)][1] = sum;
  }
}

}  // namespace

void CashFlowTrendLoad(int planFlag) {
  TrendData& t = Trend();
  if constexpr (!kSecondBuild) SidesClear();
  for (int m = 1; m <= 12; ++m) t.TrendColumnHeads[size_t(m)] = base::Str(m);
  // The thirteenth column is no month but the adjusting entries.
  t.TrendColumnHeads[13] = "整理記入";
  const std::string path = ui::DataPath() + db::kSuiDat;
  if (!StoredWithIndex(path, "sikinguri", "noIDX")) {
    NoCashFlowMessage(16);
    platform::Cls();
    return;
  }
  db::TableOpen(path, "sikinguri", kFileNo, db::kSikinguriLayout);
  db::IndexSet(kFileNo, "noIDX");
  // Section 2 holds the management lines and section 1 the plan.
  const int section = planFlag == 0 ? 2 : 1;
  db::SeekGreaterOrEqual(kFileNo, {int16_t(section)});
  if (db::TableEof(kFileNo) == -1) {
    NoCashFlowMessage(16);
    platform::Cls();
    db::FileClose(kFileNo);
    return;
  }
  db::Record r = db::RecordRetrieve(kFileNo);
  // The seek accepts a later section too: a search for 1 in books that hold just section 2 stops
  // on a row of 2, which must not be shown as the plan.
  if (r.I16(sk::NENNO) != section) {
    NoCashFlowMessage(13);
    ui::TextColorSet(7, 0);
    platform::Cls();
    db::FileClose(kFileNo);
    return;
  }
  // Lines are sources until the heading of the uses turns this on, and it stays on to the end. The
  // heading line itself already goes to UseLine, so the order of the index matters.
  bool uses = false;
  while (db::TableEof(kFileNo) != -1 && db::TableBof(kFileNo) != -1) {
    r = db::RecordRetrieve(kFileNo);
    if (r.I16(sk::NENNO) != section) break;
    const std::string kod = r.Str(sk::KOD);
    const std::string kam = r.Str(sk::KAM);
    if (base::Trim(base::ZeroBytesAsBlanks(kam)) == "運用の部") uses = true;
    Months months;
    // The stored amounts count from 0 and the columns from 1.
    for (int c = 1; c <= kColumns; ++c) months[size_t(c)] = r.Amount(sk::KIN, c - 1);
    if (uses)
      UseLine(kod, months);
    else
      SourceLine(kod, kam, months);
    db::MoveNext(kFileNo);
  }
  Balance();
  ui::TextColorSet(7, 0);
  t.TrendColumnCount = kColumns;
  db::FileClose(kFileNo);
  TextAndGraphicsClear();
  // Any value but zero selects the thirteen narrow columns and the dotted balance line in the
  // graph.
  t.TrendMonthlyFlag = -1;
  t.TrendChartKind = kCashFlow;
  static const char* const kLeft[] = {"現金預金", "借入金", "事業収益", "事業外収益", "減価償却費", "その他"};
  static const char* const kRight[] = {"差引", "経営費", "家計費", "借入金", "施設機械", "その他"};
  TitlesSet(t.TrendLeftTitles, kLeft);
  TitlesSet(t.TrendRightTitles, kRight);
  t.TrendChartTitle = planFlag == 0 ? "月別資金繰管理推移構成" : "月別資金繰計画推移構成";
  t.TrendAmountLabel = "金　額";
  t.TrendColumnLabel = "月";
  if constexpr (!kSecondBuild) StatementTableFrame();
}

}  // namespace trends
