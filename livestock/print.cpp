/*
 * Prints the ledger of the ticked kinds on a PC-PR201 type printer, with ruled lines and totals
 * per kind and overall. The dialog collects the kinds and passes them to LedgerPrinter, which
 * walks the animals in GAMIDX order so that each kind comes as one block. A printed line is built
 * in passes: the vertical strokes, a carriage return without line feed, then the text over them,
 * with tab stops switched in between. Amounts are rounded per animal and added up only after that,
 * so the columns agree with their totals. Esc stops the walk before the next record and leaves out
 * the grand total.
 */
#include "livestock/print.h"

#include <array>

#include "base/number.h"
#include "base/text.h"
#include "chart/printer.h"
#include "chart/ruled.h"
#include "db/engine.h"
#include "db/tables.h"
#include "livestock/livestock.h"
#include "livestock/rows.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/shell.h"
#include "ui/window.h"

namespace livestock {

namespace {

namespace col = db::dornui;
namespace pr201 = chart::pr201;
using chart::BoxPiece;
using chart::BoxPieces;

// Compared with lines_ only after a whole round, which can add a heading, an animal and a kind
// total; starting from 44, a page can therefore reach 47.
constexpr int kLinesPerPage = 45;
constexpr int kRuleLength = 88;
constexpr int kAmountWidth = 10;

const std::string& kTab = pr201::kTab;
const std::string& kCr = pr201::kCr;
const std::string& kCrLf = pr201::kCrLf;
const std::string& kQ = pr201::kEscQ;
const std::string& kKanjiOut = pr201::kKanjiOut;

// Three sets of tab stops share the paper: kT has 18 for the text fields, kG 13 for the vertical
// strokes and kR a single one for the right edge. A tab means something different under each, so
// whoever switches must switch back before printing fields.
const std::string kT = kQ + pr201::TabStops("003,008,036,041,046,062,068,074,079,086,098,110,122,134,146,158,170,182.");
const std::string kG = kQ + pr201::TabStops("006,034,060,072,084,096,108,120,132,144,156,168,180.");
const std::string kR = kQ + pr201::TabStops("204.");

// TAB and a text, n times.
std::string Tabbed(const std::string& text, int n = 1) {
  std::string out;
  for (int i = 0; i < n; ++i) out += kTab + text;
  return out;
}

// One stroke at each of the 13 stops of kG, then a return to the line start without a feed, so
// that the text that follows lands on the same line. It leaves kG active, which is why kT usually
// follows it.
const std::string kV = kG + Tabbed(BoxPiece(0x86A4), 13) + kCr;
// The right corner is placed by the tab stop of kR and not by the length of the rule, so it lines
// up with the edges of the other lines.
const std::string kTopRule =
    BoxPiece(0x86B1) + BoxPieces(0x86A3, kRuleLength) + kCr + kR + kTab + BoxPiece(0x86B5) + kQ + kCrLf;
const std::string kBottomRule =
    BoxPiece(0x86B9) + BoxPieces(0x86A3, kRuleLength) + kCr + kR + kTab + BoxPiece(0x86BD) + kCrLf;
// Ends by drawing the strokes of the following line and setting kT again, so the next row can
// start directly with its first tab.
const std::string kRowRule = kKanjiOut + BoxPiece(0x86C2) + BoxPieces(0x86AA, kRuleLength) + kCr + kR + kTab +
                             BoxPiece(0x86CA) + kCrLf + kV + kT;
const std::string kEdgeLine = BoxPiece(0x86A5) + kR + kTab + BoxPiece(0x86A5) + kCrLf;
// Unlike kRowRule it does not prepare the next line; Walk sends kV and kT itself after a kind
// total.
const std::string kKindRule =
    kKanjiOut + BoxPiece(0x86C2) + BoxPieces(0x86A2, kRuleLength) + kCr + kR + kTab + BoxPiece(0x86CA) + kCrLf;

// KMOT, KSIR, A, MOT, SIR, B, matured, carried forward.
enum Column { kKmot, kKsir, kA, kMot, kSir, kB, kMatured, kForward, kColumns };
using Amounts = std::array<Money, kColumns>;

// The printed figures of an animal, each amount in whole yen first.
Amounts PrintedAmounts(const db::Record& r) {
  // Must start at zero, because only one of the matured and carried-forward columns is set below.
  Amounts a{};
  a[kKmot] = r.Amount(col::KMOT).RoundedToYen();
  a[kKsir] = r.Amount(col::KSIR).RoundedToYen();
  a[kMot] = r.Amount(col::MOT).RoundedToYen();
  a[kSir] = r.Amount(col::SIR).RoundedToYen();
  // A and B are sums of figures already rounded, so the row adds up as printed: 100.4 and 100.4
  // give 100 + 100 = 200, not 201.
  a[kA] = a[kKmot] + a[kKsir];
  a[kB] = a[kMot] + a[kSir];
  // The whole of A + B goes to one column: matured for a matured animal, carried forward for the
  // rest. In each total, therefore, these two columns together equal A + B.
  a[Matured(r) ? kMatured : kForward] = a[kA] + a[kB];
  return a;
}

std::string AmountText(Money m) { return LivestockAmountText(m, kAmountWidth); }

// Good for one run: the totals, the page number and the kind being printed start at their initial
// values and the grand total is never cleared. It keeps a reference to the list of kinds, which
// must outlive it.
class LedgerPrinter {
 public:
  explicit LedgerPrinter(const std::vector<std::string>& kinds) : kinds_(kinds) {}

  void Run() {
    if (!PrinterWaited()) return;
    ui::WindowOpen(2, 12, 45, 18, 70, 1, 6, 1, 6, 4, 0, 0, 0, 0, 1, "プリント");
    ui::WindowPrintAt(3, 2, "プリント中");
    ui::WindowPrintAt(5, 2, "中止　ＥＳＣキーを押す");
    Send(pr201::kSi + pr201::LeftMargin(0) + pr201::LineFeedPitch(9) + pr201::PageFormat("66,06,00.") + pr201::kFsD);
    // Walk detects the end of a kind by comparing neighbouring records, so the rows must come
    // grouped by kind.
    db::IndexSet(kFileDornui, "GAMIDX");
    db::MoveFirst(kFileDornui);
    // Walk reads a record before testing for the end, so an empty table has to leave here; no page
    // is printed.
    if (db::TableEof(kFileDornui)) return;
    if (Walk()) GrandTotalLine();
  }

 private:
  static void Send(const std::string& s) { chart::PrinterTextSend(s); }

  // The paper message until the printer is ready; false when given up.
  static bool PrinterWaited() {
    // Any key but Esc closes the message and tests the printer again, so this can go round as
    // often as needed.
    while (!chart::PrinterReady()) {
      ui::WindowOpen(3, 12, 5, 18, 45, 1, 6, 1, 6, 4, 0, 0, 0, 0, 1, "プリント");
      ui::WindowPrintAt(3, 2, "プリント設定エラー");
      ui::WindowPrintAt(5, 2, "プリンターに用紙を入れ設定してください");
      ui::WindowPrintAt(7, 2, "なにかキーを押してください");
      const std::string k = ui::KeyWait();
      ui::WindowClose(3);
      if (k == std::string(1, ui::key::Esc)) return false;
    }
    return true;
  }

  bool Selected(const std::string& gam) const {
    for (const std::string& k : kinds_)
      if (!base::IsBlank(k) && KindField(k) == gam) return true;
    return false;
  }

  // Polls the keyboard without waiting; Walk calls it once per record, skipped ones included.
  static bool EscPressed() { return platform::Inkey() == std::string(1, ui::key::Esc); }

  // The animals page by page; false when Esc stopped it.
  bool Walk() {
    db::Record r = db::RecordRetrieve(kFileDornui);
    PageHead();
    for (;;) {
      if (EscPressed()) return false;
      const std::string gam = r.Str(col::GAM);
      if (!Selected(gam)) {
        db::MoveNext(kFileDornui);
        // Ending here loses no total: the round that printed the last selected animal had already
        // looked ahead and closed its kind.
        if (db::TableEof(kFileDornui)) return true;
        db::RecordRetrieve(kFileDornui, r);
        continue;
      }
      // A new kind gets its full heading even at the top of a page, and clearing continued_ there
      // keeps the "continued" line from being printed as well.
      if (gam != printing_) {
        Send(kT + pr201::kEscO0 + kQ + kTab + " " + kTab + "＊＊" + base::TrimRight(gam) + "＊＊" + kCrLf + kRowRule);
        ++lines_;
        continued_ = false;
      } else if (continued_) {
        Send(kQ + kTab + " " + kTab + "＊前項より " + base::TrimRight(gam) + "＊" + kCrLf + kRowRule);
        ++lines_;
        continued_ = false;
      }
      AnimalLine(r);
      ++lines_;
      // Set before the next record is read into r, so that the test below compares the kind just
      // printed with the one coming.
      printing_ = gam;
      db::MoveNext(kFileDornui);
      const bool end = db::TableEof(kFileDornui);
      if (!end) db::RecordRetrieve(kFileDornui, r);
      // Looks one record ahead, since a total belongs after the last animal of its kind. A
      // following kind that was not ticked ends the block too.
      if (end || r.Str(col::GAM) != printing_) {
        KindTotalLine();
        Send(kV + kT);
      }
      if (lines_ >= kLinesPerPage) {
        Send(kTab + " " + kTab + " ＊ 事項へ ＊" + kCrLf + kBottomRule);
        continued_ = true;
        lines_ = 0;
        Send(pr201::kFf);
        // After the last animal no new page head is started.
        if (end) return true;
        PageHead();
      } else if (end) {
        return true;
      }
    }
  }

  void PageHead() {
    ++page_;
    Send(kCrLf + kT);
    Send(pr201::Magnification(1, 2) + " 育成家畜台帳 " + kCrLf + kCrLf + kCrLf + pr201::Magnification(1, 1));
    Send(base::FitField(base::ZeroBytesAsBlanks(ui::EraName()), 4) + base::Str(ui::FiscalYear()) + "年度" +
         base::FitField(base::ZeroBytesAsBlanks(ui::ManagerName()), 16) + std::string(18, ' ') + base::Str(page_) +
         kCrLf + kCrLf);
    Send(kKanjiOut + kTopRule);
    // The groups add up to the 13 stops of kG: 5 strokes, 2 blanks, 1 stroke, 2 blanks, 3 strokes.
    // The blanks leave out the strokes that would cut through the two headings spanning three
    // amount columns each.
    Send(kG + Tabbed(BoxPiece(0x86A4), 5) + Tabbed(" ", 2) + Tabbed(BoxPiece(0x86A4)) + Tabbed(" ", 2) +
         Tabbed(BoxPiece(0x86A4), 3) + kCr);
    Send(kT + Tabbed(" ", 2) + Tabbed("  購入自家産別") + Tabbed(" ", 2) + Tabbed("育成終了") +
         Tabbed("  前年度からの 繰越  ") + Tabbed("　 育 成 費 の 明 細") + Tabbed("年度内に") + Tabbed("次年度への") +
         kCrLf);
    // This pass and the next two end in a carriage return only, so they overlay one line; the
    // right edge sent after them brings the line feed.
    Send(kG + BoxPiece(0x86A5) + Tabbed(" ") + kTab + BoxPiece(0x86BE) + BoxPieces(0x86A2, 10) + BoxPiece(0x8643) +
         kCr);
    Send(kG + Tabbed(" ", 2) + Tabbed(BoxPiece(0x86C6)) + Tabbed(" ") + kTab + BoxPiece(0x86BE) +
         BoxPieces(0x86A2, 30) + BoxPiece(0x8643) + kCr);
    Send(kG + Tabbed(" ", 10) + Tabbed(BoxPiece(0x86C6)) + kCr);
    Send(kR + kTab + BoxPiece(0x86A5) + kCrLf);
    Send(kV + kT + Tabbed("No") + Tabbed("    名     称") + Tabbed(" ", 3) + Tabbed("生年月") + Tabbed(" ", 9) +
         "成熟した" + Tabbed("　繰越額") + Tabbed("   備   考") + kCrLf);
    Send(kEdgeLine + kV + kT + Tabbed(" ", 2) + Tabbed("購入年月") + Tabbed("購入先") + Tabbed(" ", 2) +
         Tabbed("年月") + Tabbed(" ") + Tabbed("素畜費") + Tabbed("飼料費") + Tabbed("計 A") + Tabbed(" 素畜費") +
         Tabbed("　飼料費") + " 　　計 B" + Tabbed("ものの価格") + kKanjiOut + kCrLf);
    Send(kEdgeLine + kV + kT + Tabbed(" ", 15) + Tabbed(" A+B") + Tabbed(" A+B") + kCrLf);
    Send(BoxPiece(0x86C2) + BoxPieces(0x86A2, kRuleLength) + kCr + kR + kTab + BoxPiece(0x86CA) + kCrLf + kV + kT);
    // Only headings, animals and kind totals count towards the page; the head does not.
    lines_ = 0;
  }

  void AnimalLine(const db::Record& r) {
    // Uses 17 of the 18 stops of kT, from the number at the first to the carried-forward amount;
    // the last one, under the remarks, stays empty. A field without a value must still send its
    // tab, or everything after it moves one column left.
    std::string s = kT + kTab + kQ + base::NumberText(r.I16(col::NO));
    s += kTab + base::TrimRight(base::ZeroBytesAsBlanks(r.Str(col::NAM))) + kTab;
    if (r.I16(col::KNEN) != 0)
      s += kQ + base::NumberText(r.I16(col::KNEN)) + "." + kQ + kTab + base::NumberText(r.I16(col::KTUK));
    else
      s += kQ + "  ." + kTab + " ";
    const std::string source = r.Str(col::KNYU);
    s += kTab + (base::AllZeroBytes(source) ? std::string(" ") : base::TrimRight(base::ZeroBytesAsBlanks(source)));
    s += kTab + kQ + base::NumberText(r.I16(col::SNEN)) + "." + kTab + kQ + base::NumberText(r.I16(col::STUK)) + kTab +
         base::NumberText(r.I16(col::ONEN)) + "." + kTab + kQ + base::NumberText(r.I16(col::OTUK));
    const Amounts a = PrintedAmounts(r);
    for (Column c : {kKmot, kKsir, kA, kMot, kSir, kB}) s += kTab + kQ + AmountText(a[c]);
    s += kQ + kTab + AmountText(a[kMatured]) + kQ + kTab + AmountText(a[kForward]) + kCrLf;
    Send(s + kRowRule);
    // Adds the rounded figures just printed, not the record's amounts, so the kind total is the
    // sum of the visible column.
    for (int c = 0; c < kColumns; ++c) kind_[c] += a[c];
  }

  void KindTotalLine() {
    const Amounts& k = kind_;
    // Two tabs before the name and eight after it reach the tenth stop, where the animal rows
    // start their amounts.
    Send(kTab + kTab + "＊＊" + base::TrimRight(printing_) + " 計　＊＊" + std::string(5, '\t') + std::string(3, '\t') +
         kQ + AmountText(k[kKmot]) + kTab + AmountText(k[kKsir]) + kTab + AmountText(k[kA]) + kTab +
         AmountText(k[kMot]) + kTab + AmountText(k[kSir]) + kTab + AmountText(k[kB]) + kTab +
         AmountText(k[kMatured]) + kTab + kQ + AmountText(k[kForward]) + kCrLf + kKindRule);
    // The kind is added to the grand total before it is cleared for the next one; the other order
    // would lose it.
    for (int c = 0; c < kColumns; ++c) grand_[c] += kind_[c];
    kind_ = {};
    ++lines_;
  }

  void GrandTotalLine() {
    const Amounts& g = grand_;
    // Two tabs, seven blank fields and one more tab lead to the tenth stop, under the same amount
    // columns as the kind totals.
    Send(kTab + " " + kTab + "＊＊総合計　＊＊" + Tabbed(" ", 7) + kTab + kQ + AmountText(g[kKmot]) + kTab +
         AmountText(g[kKsir]) + kTab + AmountText(g[kA]) + kTab + AmountText(g[kMot]) + kTab + AmountText(g[kSir]) +
         kTab + kQ + AmountText(g[kB]) + kTab + AmountText(g[kMatured]) + kTab + AmountText(g[kForward]) + kCrLf +
         kBottomRule);
    Send(pr201::kFf);
  }

  const std::vector<std::string>& kinds_;
  Amounts kind_{}, grand_{};
  // The kind of the last animal printed. It also names the total line, so it must not change
  // before KindTotalLine has run.
  std::string printing_;
  // Set when a page is broken off and used up by the next heading printed.
  bool continued_ = false;
  int page_ = 0;
  int lines_ = 0;
};

}  // namespace

void LivestockLedgerPrint(const std::vector<std::string>& kinds) {
  LedgerPrinter(kinds).Run();
  // Ends the printer job on every way out of Run: finished, stopped with Esc, empty table or
  // printer given up.
  platform::PrinterJobEnd();
}

void LivestockPrintDialog() {
  ui::WindowOpen(1, 7, 20, 20, 60, 1, 7, 1, 7, 6, 0, 0, 0, 0, 1, "プリント");
  ui::WindowPrintAt(2, 5, "プリントする項目を選択（複数ｏｋ）");
  for (int k = 1; k <= 4; ++k) ui::ButtonOpen(k, 1, LivestockKinds()[k].gam, k + 2, 10, 0, 0, ui::kButtonTick);
  ui::ButtonOpen(5, 1, "確認", 13, 10, 0, 0, ui::kButtonPush);
  ui::ButtonOpen(6, 1, "取消", 13, 25, 0, 0, ui::kButtonPush);
  ui::WindowPrintAt(9, 3, "プリント条件");
  ui::WindowPrintAt(10, 3, "　ＰＣーＰＲ２０１系");
  ui::WindowPrintAt(11, 3, "　Ｂ４　中央");
  int focus = 1;
  int chosen = 0;  // 5 print, 6 cancel
  // Shared by mouse and Enter: 1 to 4 toggle a tick and take the focus, while 5 and 6 set chosen
  // and so end the loop.
  const auto press = [&](int b) {
    if (b <= 4) {
      ui::ButtonToggle(b);
      ui::ButtonFocusMove(focus, b);
    } else {
      chosen = b;
    }
  };
  while (chosen == 0) {
    ui::DialogRun(focus, 0);
    switch (ui::DialogQuery(0)) {
      case ui::event::Button: {
        const int b = ui::DialogQuery(ui::query::Button);
        if (b >= 1 && b <= 6) press(b);
        break;
      }
      case ui::event::Enter: press(focus); break;
      // A menu choice cannot wait inside this window: it is taken up by the
      // edit loop once the window is gone.
      case ui::event::Esc:
      case ui::event::Menu: chosen = 6; break;
      case ui::event::Up:
        // Up and Down walk 1 to 5 without wrapping. Button 6 is reached with Right from 5; Left or
        // Up leads back to 5.
        if (focus >= 2) ui::ButtonFocusMove(focus, focus - 1);
        break;
      case ui::event::Down:
        if (focus <= 4) ui::ButtonFocusMove(focus, focus + 1);
        break;
      case ui::event::Left:
        if (focus == 6) ui::ButtonFocusMove(focus, 5);
        break;
      case ui::event::Right:
        if (focus == 5) ui::ButtonFocusMove(focus, 6);
        break;
      default: break;
    }
  }
  if (chosen == 6) {
    ui::WindowClose(1);
    ui::TextColorSet(7, 0);
    return;
  }
  std::vector<std::string> kinds;
  // Read while the window is still open, as the ticks belong to its buttons. A kind without a tick
  // adds an empty string, so the list always has four entries and Selected skips the empty ones.
  for (int k = 1; k <= 4; ++k) kinds.push_back(ui::ButtonState(k) == 2 ? KindField(LivestockKinds()[k].gam) : "");
  LivestockLedgerPrint(kinds);
  ui::WindowClose(0);
  ui::TextColorSet(7, 0);
}

}  // namespace livestock
