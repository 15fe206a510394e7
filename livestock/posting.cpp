// The adjusting entry of the current kind: its raising costs into the
// journal under the kind's heading.
#include <vector>

#include "base/text.h"
#include "db/adjusting.h"
#include "db/engine.h"
#include "db/tables.h"
#include "livestock/livestock.h"
#include "livestock/rows.h"
#include "livestock/services.h"
#include "livestock/yearend.h"
#include "ui/button.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/shell.h"
#include "ui/window.h"

namespace livestock {

namespace {

namespace col = db::dornui;
namespace line = db::genkin;

// The stock cost of the kind's animals bred at home and born this year.
Money HomeBredStockCost(const std::string& kind) {
  Money h;
  // The scan relies on GAMIDX keeping a kind's rows together: it starts at the first row of the
  // kind and stops at the first other one. The kind must come in KindField form to match the
  // stored GAM.
  DornuiIndexEnsure("GAMIDX");
  db::Record r(db::kDornuiLayout);
  for (db::SeekGreaterOrEqual(kFileDornui, {kind}); !db::TableEof(kFileDornui); db::MoveNext(kFileDornui)) {
    db::RecordRetrieve(kFileDornui, r);
    if (r.Str(col::GAM) != kind) break;
    // The prefix is two double-byte characters, hence 4 bytes, so a longer source such as "自家産"
    // counts too. The birth year must equal the fiscal year.
    if (r.Str(col::KNYU).compare(0, 4, "自家") == 0 && r.I16(col::SNEN) == ui::FiscalYear()) h += r.Amount(col::MOT);
  }
  return h;
}

// Shows the entry as debit on the left and credit on the right. A debit amount of width 9 at
// column 22 and two blanks put its code at column 33, where the credit codes start as well. H
// appears on both sides, S2 faces S3 and S4, and S5 moves from 151 to 145.
void WindowDraw(const EntryAmounts& a, const LivestockKind& k) {
  ui::WindowOpen(1, 6, 10, 21, 73, 0, 7, 0, 7, 2, 0, 0, 0, 0, 1, "整理記入書込み");
  ui::ButtonOpen(1, 1, "書込", 12, 55, 0, 0, ui::kButtonPush);
  ui::ButtonOpen(2, 1, "中止", 14, 55, 0, 0, ui::kButtonPush);
  ui::WindowBox(11, 54, 15, 63);
  ui::WindowPrintAt(1, 3, "現在表示されている下段の合計が整理記入へ書込れます");
  ui::WindowPrintAt(3, 3, std::string("整理記入の見出しは") + k.heading + "です");
  ui::WindowPrintAt(5, 3, "摘　要　　　　　　　借方　　コード　　貸方");
  ui::WindowPrintAt(7, 1, "自家産を素畜費へ");
  ui::WindowPrintAt(8, 1, "自家産を収入へ");
  ui::WindowPrintAt(10, 1, "育成の費用計");
  ui::WindowPrintAt(11, 1, "素畜費");
  ui::WindowPrintAt(12, 1, "育成飼料");
  ui::WindowPrintAt(14, 1, "成熟により大動物へ");
  ui::WindowPrintAt(15, 1, "育成よりあがる");
  ui::WindowPrintAt(7, 22, LivestockAmountText(a.H, 9) + "  620");
  ui::WindowPrintAt(10, 22, LivestockAmountText(a.S2, 9) + "  151");
  ui::WindowPrintAt(15, 22, LivestockAmountText(a.S5, 9) + "  145");
  ui::WindowPrintAt(8, 33, std::string(k.incomeCode) + "  " + LivestockAmountText(a.H, 9));
  ui::WindowPrintAt(11, 33, "620  " + LivestockAmountText(a.S3, 9));
  ui::WindowPrintAt(12, 33, "660  " + LivestockAmountText(a.S4, 9));
  ui::WindowPrintAt(14, 33, "151  " + LivestockAmountText(a.S5, 9));
}

bool OverwriteConfirmed() {
  // Only 0 refuses, which is what the text offers as the Esc answer.
  return ui::MessageBox(1,
                        "すでに登録されています　上書きしてもよろしいですか ||"
                        "ＯＫ ー 確認ボタン　　　ＮＯ ー ＥＳＣボタン",
                        6, 5, 11, 65, "", "", "") != 0;
}

}  // namespace

EntryAmounts EntryAmountsOf(Money homeBred, Money stockCost, Money feedCost, Money matured) {
  EntryAmounts a;
  a.H = homeBred.RoundedToYen();
  a.S3 = stockCost.RoundedToYen();
  a.S4 = feedCost.RoundedToYen();
  a.S5 = matured.RoundedToYen();
  // Adds the rounded parts instead of rounding the sum, so that debit and credit agree. Costs of
  // 100.4 and 200.4 become 100 and 200 with a total of 300; rounding 300.8 would give 301 and
  // leave the entry one yen out.
  a.S2 = a.S3 + a.S4;
  return a;
}

// Builds the journal lines in balanced groups: H against H, S2 against S3 and S4, S5 against S5.
// Amounts of zero give no line. The lines on 151 and 145 carry department 0, the cost and income
// lines the kind's department.
std::vector<db::Record> EntryLines(const EntryAmounts& a, int kindIndex, int16_t department) {
  std::vector<db::Record> lines;
  // A negative amount goes to the other side with its absolute value.
  const auto add = [&](const char* tek, const char* kam, const char* kan, Money debit, int16_t bum) {
    db::Record r(db::kGenkinLayout);
    r.SetStr(line::TEK, tek);
    r.SetStr(line::KAM, kam);
    r.SetStr(line::KAN, kan);
    r.SetStr(line::BIK, "");
    r.SetI16(line::BUM, bum);
    // A positive debit goes to SYU, anything else to NYU with its sign turned. With H at 50000,
    // code 620 gets 50000 in SYU and the income code 50000 in NYU; with H at -50000 the two change
    // places.
    r.SetAmount(debit > Money{} ? line::SYU : line::NYU, debit > Money{} ? debit : -debit);
    lines.push_back(r);
  };
  const char* income = LivestockKinds()[kindIndex].incomeCode;
  if (a.H != Money{}) {
    add("自家産を素畜費へ", "620", "素畜費", a.H, department);
    add("自家産を収入へ", income, "", -a.H, department);
  }
  // Tested apart from S3 and S4, because costs of 100 and -100 add up to 0 while both still need
  // their own lines.
  if (a.S2 != Money{}) add("育成の費用計", "151", "育成家畜", a.S2, 0);
  if (a.S3 != Money{}) add("育成の素畜費", "620", "素畜費", -a.S3, department);
  if (a.S4 != Money{}) add("育成飼料", "660", "飼料費", -a.S4, department);
  if (a.S5 != Money{}) {
    add("成熟により大動物へ", "151", "育成家畜", -a.S5, 0);
    add("育成より上がる", "145", "大動物", a.S5, 0);
  }
  return lines;
}

void LivestockEntryPost() {
  LivestockState& g = Livestock();
  const std::string kind = KindField(g.kind);
  const int kindIndex = LivestockKindIndex(kind);
  // An unknown kind leaves before any table is opened, so there is nothing to close.
  if (kindIndex == 0) return;
  const LivestockKind& k = LivestockKinds()[kindIndex];
  const int16_t department = KindDepartment(kindIndex);
  db::TableOpen(TouDat(), "TROFE", kFileTrofe, db::kTrofeLayout);
  db::TableOpen(TouDat(), "GENKIN", kFileGenkin, db::kGenkinLayout);
  db::IndexSet(kFileTrofe, "NOIDX");
  db::IndexSet(kFileGenkin, "NOIDX");
  // Worked out once and used for both the window and the journal lines, so what is confirmed is
  // what is written. Apart from the home-bred cost, which is read from the table, the figures are
  // the ledger's running totals.
  const EntryAmounts a =
      EntryAmountsOf(HomeBredStockCost(kind), g.S[kStockCost], g.S[kFeedCost], g.S[kMaturedValue]);
  WindowDraw(a, k);
  if (WriteAnswered(true)) {
    db::AdjustingEntryPlan plan;
    plan.heading = k.heading;
    plan.firstNumberWhenEmpty = 5;
    plan.keepEntryNumber = true;
    plan.confirmOverwrite = OverwriteConfirmed;
    // Captures by reference, which holds because the plan is used up by AdjustingEntry inside this
    // block.
    plan.lines = [&](const db::Record&) { return EntryLines(a, kindIndex, department); };
    db::AdjustingEntry(kFileGenkin, kFileTrofe, plan);
  }
  ui::WindowClose(1);
  ui::TextColorSet(7, 0);
  // Reached after 中止 as well: the two tables are open only while this action runs.
  db::FileClose({kFileGenkin, kFileTrofe});
}

}  // namespace livestock
