#include "ledger/disposal.h"

#include "base/era_year.h"
#include "base/sjis.h"
#include "base/text.h"
#include "db/accounts.h"
#include "db/engine.h"
#include "db/tables.h"
#include "ledger/depreciation.h"
#include "ledger/dialog_parts.h"
#include "ledger/ledger.h"
#include "ledger/posting.h"
#include "ledger/screen.h"
#include "ledger/simulation.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/dialog_parts.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/shell.h"
#include "ui/window.h"

namespace ledger {

namespace {

const char* const kGainText = "固定資産処分益　　";
const char* const kLossText = "固定資産処分損　　";
const std::string k3(3, ' ');

std::string Account3(const std::string& code) { return base::FitField(base::ZeroBytesAsBlanks(code), 3); }

Money YenOf(int16_t v) { return Money::Yen(v); }

// Preview rows 10 to 12; the final texts drop the words of the reversal.
void AssetRowsPrint(const DisposalFigures& f, bool final) {
  ui::WindowPrintAt(10, 3,
           std::string(final ? "     取得価格　　　　　" : "     取得価格の減額  　") + k3 + k3 + k3 +
               std::string(9, ' ') + k3 + Account3(f.account) + k3 + AmountText(f.price, 9));
  ui::WindowPrintAt(11, 3,
           std::string(final ? "     前年末償却済額　　" : "     前年末償却済額減額") + k3 + k3 + k3 +
               AmountText(f.accumulated, 9) + k3 + "310");
  ui::WindowPrintAt(12, 3,
           "     " + f.resultText + k3 + k3 + k3 + AmountText(f.loss, 9) + k3 + f.resultAccount + k3 +
               AmountText(f.gain, 9));
}

bool DisposedThisYear(const db::Record& r) {
  const std::string hain = r.Str(db::genka::HAIN);
  const std::string era = ui::EraName();
  const std::string firstChar = era.substr(0, base::SjisCharLength(era, 0));
  return EraOf(hain) == firstChar && base::EraYearRead(hain).year == FiscalYear();
}

enum class Step { Next, End };

// The window of one asset and its events; slot 1 holds the asset.
Step AssetDisposal(const std::string& heading) {
  db::Record cash(db::kGenkinLayout);
  ui::WindowOpen(1, 10, 8, 24, 73, 0, 7, 0, 7, 5, 0, 0, 0, 0, 1, "廃用の転記");
  ui::WindowPrintAt(1, 5, "上部に対する廃用を処理した出納簿のパソコン管理Ｎｏの入力");
  ui::WindowPrintAt(3, 3, "整理記入の見出しは" + heading + "です");
  ui::WindowPrintAt(5, 3, " No     摘    要　　　　　部門  　 借方　　科目　　　貸方");
  ui::WindowSeparator(8);
  DisposalPreviewBuild(cash);
  ui::EditFieldOpen(1, SignedNumberText(0), 7, 1, 0, 5, 5, 6);
  static const char* const labels[] = {"実行", "次", "中止", "説明"};
  static const int columns[] = {10, 23, 36, 49};
  for (int b = 1; b <= 4; ++b) ui::ButtonOpen(b, 1, labels[b - 1], 14, columns[b - 1], 0, 0, ui::kButtonPush);

  ui::FieldFocus f;
  Step step = Step::Next;
  for (bool done = false; !done;) {
    int chosen = 0;
    switch (ui::FieldDialogStep(f)) {
      case ui::event::Button: chosen = ui::DialogQuery(ui::query::Button); break;
      case ui::event::Enter:
        if (!f.inField) {
          chosen = f.button;
          break;
        }
        {
          const std::string typed = ui::EditFieldText(1);
          db::SeekEqual(kFileGenkin, {TypedNumber(typed)});
          if (db::TableEof(kFileGenkin)) {
            ui::MessageBox(1, "No" + typed + "は登録してありません", 15, 20, 17, 50, "", "", "");
          } else {
            db::RecordRetrieve(kFileGenkin, cash);
            DisposalPreviewBuild(cash);
          }
        }
        break;
      case ui::event::Esc:
      case ui::event::Menu:
        step = Step::End;
        done = true;
        break;
      case ui::event::Up: f.inField = true; break;
      case ui::event::Left:
        if (!f.inField && f.button > 1) ui::ButtonFocusMove(f.button, f.button - 1);
        break;
      case ui::event::Right:
        if (!f.inField && f.button < 4) ui::ButtonFocusMove(f.button, f.button + 1);
        break;
      default: break;
    }
    switch (chosen) {
      case 1:
        DisposalEntryWrite(heading, cash);
        done = true;
        break;
      case 2: done = true; break;
      case 3:
        step = Step::End;
        done = true;
        break;
      case 4: DisposalHelpShow(); break;
      default: break;
    }
  }
  ui::WindowClose(1);
  ui::TextColorSet(7, 0);
  return step;
}

}  // namespace

DisposalFigures DisposalFiguresOf(const db::Record& cashLine, const AssetSlot& asset) {
  DisposalFigures f;
  const int k = AssetKindOf(asset.record.Str(db::genka::SYUR));
  if (k) {
    f.account = AssetKinds()[k].account;
    f.accountName = AssetKinds()[k].accountName;
  }
  const Money B = asset.row.OpeningBookValue;
  f.price = Yen(asset.record.Amount(db::genka::SYUT));
  f.accumulated = f.price - B;
  const Money R = cashLine.Amount(db::genkin::NYU);
  const Money P = cashLine.Amount(db::genkin::SYU);
  Money gain, loss;
  if (R > Money{}) {
    gain = R - P - B;
    if (gain <= Money{}) {
      loss = B - (R - P);
      gain = Money{};
    }
  } else if (P > Money{}) {
    loss = P + B;
  } else {
    loss = B;
  }
  const bool isGain = gain > Money{};
  f.resultText = isGain ? kGainText : kLossText;
  f.resultAccount = isGain ? db::account::kGainOnDisposal : db::account::kLossOnDisposal;
  f.gain = Yen(gain);
  f.loss = Yen(loss);
  return f;
}

std::vector<db::Record> DisposalEntryLines(const DisposalFigures& f, const db::Record& cashLine,
                                           const AssetSlot& asset, const db::Record& lastLine) {
  db::Record model(db::kGenkinLayout, lastLine.bytes());
  model.SetStr(db::genkin::BIK, base::SjisCut(asset.record.Str(db::genka::MEIS), 18));
  db::Record line1 = JournalLine(model, "固定資産処分振替", "", "", cashLine.Amount(db::genkin::NYU),
                                 cashLine.Amount(db::genkin::SYU));
  // The cash line's account and name go over byte for byte (zero bytes when none was named).
  line1.bytes().replace(db::kGenkinLayout.At(db::genkin::KAM).offset, 3, cashLine.Str(db::genkin::KAM));
  line1.bytes().replace(db::kGenkinLayout.At(db::genkin::KAN).offset, 12, cashLine.Str(db::genkin::KAN));
  return {
      line1,
      JournalLine(model, "取得価格の減額", f.account, f.accountName, Money{}, f.price),
      JournalLine(model, "前年末償却済額減額", db::account::kAccumulatedDepreciation,
                  db::account::kNameAccumulatedDepreciation, f.accumulated, Money{}),
      JournalLine(model, f.resultText, f.resultAccount, base::SjisCut(f.resultText, 12), f.loss, f.gain),
  };
}

std::string DisposalHeading(const std::string& syur, int n) {
  const std::string kind = base::Trim(base::ZeroBytesAsBlanks(syur));
  std::string mark;
  if (kind == AssetKinds()[8].name) {
    mark = "雄";
  } else if (kind == AssetKinds()[9].name) {
    mark = "雌";
  } else if (!kind.empty()) {
    mark = kind.substr(0, base::SjisCharLength(kind, 0));
  }
  const std::string number = std::to_string(n);
  std::string heading = "処" + mark + number;
  // A run too long for the kind's character keeps its number rather than
  // being cut into the heading of an earlier asset.
  if (heading.size() > 6) heading = base::SjisCut("処" + number, 6);
  return heading;
}

void DisposalPreviewBuild(const db::Record& cash) {
  const AssetSlot& asset = Ledger().page[1];
  const DisposalFigures f = DisposalFiguresOf(cash, asset);
  const std::string bum = AmountText(YenOf(cash.I16(db::genkin::BUM)), 3);
  const std::string kam = Account3(cash.Str(db::genkin::KAM));
  ui::WindowPrintAt(7, 3,
                    "     " + base::ZeroBytesAsBlanks(cash.Str(db::genkin::TEK)) + k3 + bum + k3 +
                        AmountText(cash.Amount(db::genkin::SYU), 9) + k3 + kam + k3 +
                        AmountText(cash.Amount(db::genkin::NYU), 9));
  ui::WindowPrintAt(9, 3,
           std::string("     固定資産処分振替　") + k3 + bum + k3 + AmountText(cash.Amount(db::genkin::NYU), 9) + k3 + kam + k3 +
               AmountText(cash.Amount(db::genkin::SYU), 9));
  AssetRowsPrint(f, false);
}

bool DisposalEntryWrite(const std::string& heading, const db::Record& cash) {
  const AssetSlot& asset = Ledger().page[1];
  const DisposalFigures f = DisposalFiguresOf(cash, asset);
  db::AdjustingEntryPlan plan;
  plan.heading = heading;
  plan.firstNumberWhenEmpty = 6;
  plan.keepEntryNumber = false;
  plan.confirmOverwrite = [&] {
    return ui::MessageBox(1,
                          "すでに" + heading + "は整理記入に登録されています　| |" +
                              "上書きー上書ボタン　　中止ー中止ボタン　| |" + "    移動　ＴＡＢキー　",
                          10, 10, 16, 56, "上書", "中止", "") == 1;
  };
  plan.lines = [&](const db::Record& last) { return DisposalEntryLines(f, cash, asset, last); };
  db::AdjustingEntryResult result;
  const bool written = AdjustingEntryPostWhole(plan, result) && result.written;
  if (written) AssetRowsPrint(f, true);
  ui::TextColorSet(7, 0);
  return written;
}

void DisposalHelpShow() {
  const int k = AssetKindOf(Ledger().page[1].record.Str(db::genka::SYUR));
  const std::string name = k ? AssetKinds()[k].accountName : "";
  ui::MessageBox(2,
                 std::string("  廃用を処理したときの科目をいったん元に戻し　固定資産処分益（損）の計算をします | |") +
                     "期首の帳簿上の価格を廃用しますのでこの分が損失となります　下取り等収益があったとき | |" +
                     "  固定資産処分益（損）＝収益ー期首帳簿価格 | |" + "処分に費用がかかったとき | | " +
                     "  固定資産処分損＝費用＋期首帳簿価格 | |" + "固定資産の科目 " + name + " より取得価格分を減額します | |" +
                     "減価償却の累計から昨年末の減価償却済額を減額します",
                 6, 5, 23, 70, "", "", "");
  ui::TextColorSet(7, 0);
}

void DisposalEntryDialog() {
  LedgerState& g = Ledger();
  const int answer = ui::MessageBox(3,
                                    std::string("始めに廃用した時点の入金または出金があればその時の ") +
                                        "出納簿のパソコン管理Ｎｏを調べて下さい | |" + "    　　            中止 - ESC",
                                    10, 12, 15, 65, "進行", "", "");
  ui::TextColorSet(7, 0);
  if (answer == 0) return;
  db::IndexSet(kFileGenka, "KESIDX");
  db::MoveFirst(kFileGenka);
  if (db::TableEof(kFileGenka)) {
    // The editing loop must not go on scrolling by kind.
    db::IndexSet(kFileGenka, "NOIDX");
    return;
  }
  if (JournalOpen()) {
    int n = 1;
    std::string previousKind;
    AmountsPageHeadings();
    db::Record r(db::kGenkaLayout);
    for (db::MoveFirst(kFileGenka); !db::TableEof(kFileGenka); db::MoveNext(kFileGenka)) {
      db::RecordRetrieve(kFileGenka, r);
      if (!DisposedThisYear(r)) continue;
      AssetSlot& s = g.page[1];
      s = AssetSlot();
      s.record = r;
      {
        const FiscalYearFigures books;
        AssetElapsedYears(1);
        if (r.Amount(db::genka::SYUT) > Money{}) {
          AssetRateLookup(1);
          AssetDepreciationCompute(1);
        }
      }
      AmountsRowDraw(" ", 1, RowScreenLine(1));
      RowTotalsSubtract(1);
      const std::string kind = KindText(r);
      n = kind == previousKind ? n + 1 : 1;
      previousKind = kind;
      if (AssetDisposal(DisposalHeading(r.Str(db::genka::SYUR), n)) == Step::End) break;
    }
  }
  ui::WindowClose(1);
  ui::TextColorSet(7, 0);
  JournalClose();
  LedgerAfterPosting();
}

}  // namespace ledger
