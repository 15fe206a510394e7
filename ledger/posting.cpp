#include "ledger/posting.h"

#include "db/accounts.h"
#include "db/engine.h"
#include "db/tables.h"
#include "ledger/depreciation.h"
#include "ledger/editing.h"
#include "ledger/ledger.h"
#include "ledger/screen.h"
#include "ledger/simulation.h"
#include "ledger/storage.h"
#include "platform/errors.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace ledger {

const char* const kDepreciationHeading = "減価償";

namespace {

const std::string kBlanks18(18, ' ');

// The preview and its two buttons; true for "実行".
bool PreviewAccepted(Money T, Money H) {
  ui::WindowOpen(1, 7, 10, 18, 70, 0, 7, 0, 7, 5, 0, 0, 0, 0, 1, "転 記");
  const std::string year = std::to_string(FiscalYear());
  ui::WindowPrintAt(2, 3, "整理記入に減価償却費を転記します");
  ui::WindowPrintAt(3, 3, "整理記入の見出しは 減価償 です");
  ui::WindowPrintAt(5, 3, "   摘    要　　　　　　　借方　　　科目　　　貸方");
  ui::WindowPrintAt(7, 3, year + "年分減価償却費");
  ui::WindowPrintAt(7, 25, AmountText(T, 9) + "     " + "790");
  ui::WindowPrintAt(8, 3, "減価償却累計へ合算" + kBlanks18 + "310" + "   " + AmountText(T, 9));
  ui::WindowPrintAt(9, 3, "減価償却の家計費分" + kBlanks18 + "790" + "   " + AmountText(H, 9));
  ui::WindowPrintAt(10, 3, "減価償却の家計費分" + std::string("    ") + AmountText(H, 9) + "     " + "980");
  ui::ButtonOpen(1, 2, "実行", 12, 16, 0, 0, ui::kButtonPush);
  ui::ButtonOpen(2, 1, "中止", 12, 40, 0, 0, ui::kButtonPush);
  int focus = 1;
  for (;;) {
    ui::DialogRun(focus, 0);
    switch (ui::DialogQuery(0)) {
      case ui::event::Button: {
        const int b = ui::DialogQuery(ui::query::Button);
        if (b == 1) return true;
        if (b == 2) return false;
        break;
      }
      case ui::event::Enter: return focus == 1;
      case ui::event::Esc:
      case ui::event::Menu: return false;
      case ui::event::Right:
        if (focus == 1) ui::ButtonFocusMove(focus, 2);
        break;
      case ui::event::Left:
        if (focus == 2) ui::ButtonFocusMove(focus, 1);
        break;
      default: break;
    }
  }
}

bool OverwriteConfirmed() {
  return ui::MessageBox(1,
                        std::string("すでに 減価償 は整理記入に登録されています　| |") +
                            "上書きー上書ボタン　　中止ー中止ボタン　| |" + "    移動　ＴＡＢキー　",
                        10, 10, 16, 56, "上書", "中止", "") == 1;
}

}  // namespace

db::Record JournalLine(const db::Record& base, const std::string& tek, const std::string& kam,
                       const std::string& kan, Money debit, Money credit) {
  db::Record line(db::kGenkinLayout, base.bytes());
  line.SetStr(db::genkin::TEK, tek);
  line.SetStr(db::genkin::KAM, kam);
  line.SetStr(db::genkin::KAN, kan);
  line.SetAmount(db::genkin::SYU, debit);
  line.SetAmount(db::genkin::NYU, credit);
  return line;
}

std::vector<db::Record> DepreciationEntryLines(Money T, Money H, int fiscalYear, const db::Record& lastLine) {
  namespace a = db::account;
  const Money t = Yen(T), h = Yen(H);
  return {
      JournalLine(lastLine, std::to_string(fiscalYear) + "年分減価償却費", a::kDepreciation, a::kNameDepreciation, t,
                  Money{}),
      JournalLine(lastLine, "減価償却累計へ合算", a::kAccumulatedDepreciation, a::kNameAccumulatedDepreciation,
                  Money{}, t),
      JournalLine(lastLine, "減価償却の家計費分", a::kDepreciation, a::kNameDepreciation, Money{}, h),
      JournalLine(lastLine, "減価償却の家計費分", a::kHousehold, a::kNameHousehold, h, Money{}),
  };
}

void PostingTotalsCompute() {
  LedgerState& g = Ledger();
  const FiscalYearFigures books;
  g.totals = LedgerTotals();
  AssetSlot& work = g.page[0];
  for (db::MoveFirst(kFileGenka); !db::TableEof(kFileGenka); db::MoveNext(kFileGenka)) {
    work = AssetSlot();
    db::RecordRetrieve(kFileGenka, work.record);
    AssetElapsedYears(0);
    if (work.record.Amount(db::genka::SYUT) > Money{}) {
      AssetRateLookup(0);
      AssetDepreciationCompute(0);
    }
    RowTotalsAdd(0);
  }
}

bool JournalOpen() {
  try {
    db::TableOpen(TouDat(), "GENKIN", kFileGenkin, db::kGenkinLayout);
    db::TableOpen(TouDat(), "TROFE", kFileTrofe, db::kTrofeLayout);
    db::IndexSet(kFileGenkin, "NOIDX");
    db::IndexSet(kFileTrofe, "NOIDX");
    return true;
  } catch (const platform::BasicError& e) {
    JournalClose();
    PostingErrorShow(e.number());
    return false;
  }
}

void JournalClose() {
  for (int f : {kFileGenkin, kFileTrofe}) {
    if (!db::TableIsOpen(f)) continue;
    try {
      db::FileClose(f);
    } catch (const platform::BasicError&) {
      // The entry was committed or rolled back already; nothing is lost here.
    }
  }
}

bool AdjustingEntryPostWhole(const db::AdjustingEntryPlan& plan, db::AdjustingEntryResult& result) {
  try {
    BooksChangeWhole(TouDat(), [&] { result = db::AdjustingEntry(kFileGenkin, kFileTrofe, plan); });
    return true;
  } catch (const platform::BasicError& e) {
    result = db::AdjustingEntryResult();
    // Cancelled while the journal was in use: the operator knows.
    if (e.number() != platform::kErrInUse) PostingErrorShow(e.number());
    return false;
  }
}

void PostingErrorShow(int errorNumber) {
  ui::MessageBox(1,
                 "転記できませんでした　エラー番号 " + std::to_string(errorNumber) + "| |" +
                     "整理記入は転記前のままです",
                 10, 15, 14, 65, "", "", "");
  ui::TextColorSet(7, 0);
}

void LedgerAfterPosting() {
  LedgerState& g = Ledger();
  db::IndexSet(kFileGenka, "NOIDX");
  g.SearchMode = false;
  g.KindTotalsMode = false;
  ui::TextColorSet(7, 0);
  PutAt(24, 5, std::string(70, ' '));
  LedgerTotalsCompute();
  CurrentPageShow();
}

void DepreciationEntryPost() {
  LedgerState& g = Ledger();
  db::IndexSet(kFileGenka, "NOIDX");
  db::MoveFirst(kFileGenka);
  if (db::TableEof(kFileGenka)) return;
  PostingTotalsCompute();
  const Money T = g.totals.YearDepreciation;
  const Money H = g.totals.HouseholdPart;

  if (PreviewAccepted(T, H) && JournalOpen()) {
    db::AdjustingEntryPlan plan;
    plan.heading = kDepreciationHeading;
    plan.firstNumberWhenEmpty = 6;
    plan.keepEntryNumber = false;
    plan.confirmOverwrite = OverwriteConfirmed;
    const int year = FiscalYear();
    plan.lines = [&](const db::Record& last) { return DepreciationEntryLines(T, H, year, last); };
    db::AdjustingEntryResult result;
    AdjustingEntryPostWhole(plan, result);
  }
  JournalClose();
  ui::WindowClose(1);
  ui::TextColorSet(7, 0);
  LedgerAfterPosting();
}

}  // namespace ledger
