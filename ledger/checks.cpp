#include "ledger/checks.h"

#include <vector>

#include "base/era_year.h"
#include "db/accounts.h"
#include "db/engine.h"
#include "db/tables.h"
#include "ledger/depreciation.h"
#include "ledger/disposal.h"
#include "ledger/ledger.h"
#include "ledger/screen.h"
#include "platform/errors.h"
#include "platform/reset.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace ledger {

namespace {

struct Group {
  const char* code;
  const char* name;
};
constexpr int kGroups = 8;
const Group kGroupTable[kGroups + 1] = {
    {"", ""},
    {"141", "  建物"},
    {"142", "  構築物"},
    {"143", "  車両運搬具"},
    {"144", "  機械機具"},
    {"145", "  大動物"},
    {"146", "  果樹"},
    {"310", "  減価償却累計"},
    {"790", "  減価償却費"},
};

bool gWarned = false;

// The acquisition year as a Heisei year number (the raw number without an era).
int AcquisitionYear(const std::string& syutn) { return base::HeiseiYear(base::EraYearRead(syutn)); }

void SumsAdd(CheckSums& sums, const AssetSlot& s, int Y) {
  const db::Record& r = s.record;
  const int g = CheckGroupOf(r.Str(db::genka::SYUR));
  int disposal = 0;
  const bool disposedAtAll = DisposalHeiseiYear(r.Str(db::genka::HAIN), disposal);
  const bool disposedThisYear = disposedAtAll && disposal == Y;
  const bool inUse = !disposedAtAll || disposedThisYear;
  const Money syut = r.Amount(db::genka::SYUT);
  if (inUse) sums.inUse[g] += syut;
  if (inUse && AcquisitionYear(r.Str(db::genka::SYUTN)) != Y) sums.atStart[g] += syut;
  if (disposedThisYear) {
    sums.disposed[g] += syut;
    sums.accDisposedPosted += DisposalFiguresOf(db::Record(db::kGenkinLayout), s).accumulated;
  }
  sums.accAll += s.row.AccumulatedToLastYear;
  sums.bizAll += s.row.BusinessPart;
  sums.closingAll += s.row.ClosingBalance;
  sums.depAll += s.row.YearDepreciation;
  sums.householdAll += s.row.YearDepreciation - s.row.BusinessPart;
  if (disposedAtAll && disposal < Y && !gWarned) {
    gWarned = true;
    ui::MessageBox(1, "前年度以前に廃用した物は削除してください", 10, 20, 13, 60, "", "", "");
    ui::TextColorSet(7, 0);
  }
}

void ResultWindow(const char* title, const char* heading, const std::vector<std::string>& lines) {
  ui::WindowOpen(4, 8, 15, 18, 70, 0, 7, 0, 7, 5, 0, 0, 0, 0, 1, title);
  ui::WindowPrintAt(1, 3, heading);
  for (size_t i = 0; i < lines.size(); ++i) ui::WindowPrintAt(static_cast<int>(i) + 2, 1, lines[i]);
  ui::ButtonOpen(1, 2, "確認", 11, 25, 0, 0, ui::kButtonPush);
  ui::DialogRun(1, 0);
  ui::DialogQuery(0);
  ui::WindowClose(4);
  ui::TextColorSet(7, 0);
}

// S of an account: the sum of SYU - NYU over its journal lines (CHKIDX set).
Money JournalMovement(const char* code) {
  Money s;
  db::SeekEqual(kFileGenkin, {std::string(code)});
  db::Record line(db::kGenkinLayout);
  while (!db::TableEof(kFileGenkin)) {
    db::RecordRetrieve(kFileGenkin, line);
    if (line.Str(db::genkin::KAM) != code) break;
    s += line.Amount(db::genkin::SYU) - line.Amount(db::genkin::NYU);
    db::MoveNext(kFileGenkin);
  }
  return s;
}

void JournalCheck(const CheckSums& sums, const std::array<Money, 8>& O) {
  db::TableOpen(TouDat(), "GENKIN", kFileGenkin, db::kGenkinLayout);
  // A check that was cut off may have left its index behind.
  try {
    db::IndexDrop(kFileGenkin, "CHKIDX");
  } catch (const platform::BasicError& e) {
    if (e.number() != platform::kErrIndexNotFound) throw;
  }
  db::IndexCreate(kFileGenkin, "CHKIDX", false, {std::string(db::genkin::KAM.name)});
  db::IndexSet(kFileGenkin, "CHKIDX");
  std::vector<std::string> lines;
  for (int g = 1; g <= kGroups; ++g) {
    const Group& grp = kGroupTable[g];
    const Money S = JournalMovement(grp.code);
    if (g <= 6) {
      const Money H = sums.inUse[g] - sums.disposed[g];
      // The line shows what it compares: the opening amount of the balance
      // sheet plus the year's movement.
      lines.push_back(CheckResultLine(O[g] + S, H, grp.name, O[g] + S == H));
    } else if (g == 7) {
      // The closing balance the postings leave, each amount rounded as it
      // was written: the opening amount (checked against yen(AccAll)), less
      // what the disposals took off, plus the year's depreciation.
      const Money X = O[7] - Yen(S);
      const Money Z = Yen(sums.accAll) - sums.accDisposedPosted + Yen(sums.depAll);
      lines.push_back(CheckResultLine(X, Z, grp.name, X == Z));
    } else {
      // What the depreciation posting wrote on 790: yen(T) - yen(H).
      const Money Z = Yen(sums.depAll) - Yen(sums.householdAll);
      lines.push_back(CheckResultLine(S, Z, grp.name, S == Z));
    }
  }
  db::IndexDrop(kFileGenkin, "CHKIDX");
  db::FileClose(kFileGenkin);
  ResultWindow("総仕訳チェック", "総仕訳　　資産台帳     チェック結果", lines);
}

}  // namespace

void ChecksReset() { gWarned = false; }

namespace {
[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("ledger.checks", platform::ResetLayer::Program, ChecksReset);
}  // namespace

int CheckGroupOf(const std::string& syur) {
  switch (AssetKindOf(syur)) {
    case 1: return 1;
    case 3: return 2;
    case 4: return 3;
    case 2: return 4;
    case 5: return 6;
    default: return 5;
  }
}

std::string CheckResultLine(Money x, Money z, const std::string& name, bool equal) {
  return AmountText(x, 11) + " " + AmountText(z, 11) + name + (equal ? "の金額は同一です" : "の金額は間違いです");
}

void LedgerCheckRun() {
  LedgerState& g = Ledger();
  const int Y = FiscalYear();
  db::TableOpen(TouDat(), "NOVARTAISYAKU", kFileNovar, db::kNovartaisyakuLayout);
  try {
    db::IndexSet(kFileNovar, "NOIDX");
  } catch (const platform::BasicError& e) {
    // A balance sheet without its index is read in its own order.
    if (e.number() != platform::kErrIndexNotFound) throw;
  }
  db::IndexSet(kFileGenka, "NOIDX");
  ui::WindowOpen(3, 4, 5, 7, 35, 0, 7, 0, 7, 5, 0, 0, 0, 0, 1, "チェック中");
  ui::WindowPrintAt(2, 3, "開始貸借対照表チェック中です");

  db::MoveFirst(kFileGenka);
  if (db::TableEof(kFileGenka)) {
    ui::WindowClose(3);
    db::FileClose(kFileNovar);
    ui::TextColorSet(7, 0);
    return;
  }

  CheckSums sums;
  AssetSlot& work = g.page[0];
  for (db::MoveFirst(kFileGenka); !db::TableEof(kFileGenka); db::MoveNext(kFileGenka)) {
    work = AssetSlot();
    db::RecordRetrieve(kFileGenka, work.record);
    if (work.record.Amount(db::genka::SYUT) <= Money{}) continue;
    AssetElapsedYears(0);
    AssetRateLookup(0);
    AssetDepreciationCompute(0);
    SumsAdd(sums, work, Y);
  }

  std::array<Money, 8> O{};
  std::vector<std::string> opening(7);
  bool any = false;
  db::Record row(db::kNovartaisyakuLayout);
  for (db::MoveFirst(kFileNovar); !db::TableEof(kFileNovar); db::MoveNext(kFileNovar)) {
    any = true;
    db::RecordRetrieve(kFileNovar, row);
    const std::string kod = row.Str(db::novartaisyaku::KOD);
    for (int grp = 1; grp <= 6; ++grp) {
      if (kod != kGroupTable[grp].code) continue;
      const Money kar = row.Amount(db::novartaisyaku::KAR);
      opening[grp - 1] = CheckResultLine(kar, sums.atStart[grp], kGroupTable[grp].name, kar == sums.atStart[grp]);
      O[grp] = kar;
    }
    if (kod == kGroupTable[7].code) {
      const Money kas = row.Amount(db::novartaisyaku::KAS);
      opening[6] = CheckResultLine(kas, sums.accAll, kGroupTable[7].name, kas == Yen(sums.accAll));
      O[7] = kas;
    }
  }

  if (!any) {
    ui::MessageBox(1, "開始貸借対照表のデータがありません", 10, 10, 13, 50, "", "", "");
  } else {
    db::FileClose(kFileNovar);
    ResultWindow("開始貸借ﾁｪｯｸ", "開始貸借　　資産台帳     チェック結果", opening);
    ui::WindowActivate(3);
    ui::WindowClear();
    ui::WindowPrintAt(2, 3, "総仕訳チェック中です");
    JournalCheck(sums, O);
  }
  if (db::TableIsOpen(kFileNovar)) db::FileClose(kFileNovar);
  ui::WindowClose(3);
  ui::TextColorSet(7, 0);
}

}  // namespace ledger
