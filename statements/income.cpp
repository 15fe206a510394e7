// Page 2, the blue-return income statement ("損益計算書"), and the special
// deduction with its file TOKU.DET.
#include <algorithm>

#include "base/number.h"
#include "base/text.h"
#include "db/engine.h"
#include "db/tables.h"
#include "platform/dos.h"
#include "platform/draw.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "statements/statements.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/dialog_parts.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/shell.h"
#include "ui/window.h"

namespace statements {

namespace {

namespace ky = db::kyunentoroku;

constexpr int kVisibleRows = 19;
// Row n takes its texts from element n - 1. Rows after 29 move down by the number of extra
// accounts, so 48 is the last row only when there are none.
constexpr int kTemplateRows = 48;
constexpr float kDefaultDeduction = 550000;

struct TemplateRow {
  const char* label;
  const char* number;
  const char* remark;
};

// The 48 rows of the statement, texts as printed.
constexpr TemplateRow kTemplate[kTemplateRows] = {
    {"販売金額", " 1", "収入金額の内訳より"},
    {"家事事業消費金額", " 2", "  同上"},
    {"雑 収 入", " 3", "580 940簿記の科目"},
    {"　小 　計", " 4", " "},
    {"農産物の棚卸期首", " 5", "収入金額の内訳より"},
    {"農産物の棚卸期末", " 6", "　同上"},
    {"　　計", " 7", " "},
    {"租 税 公 課", " 8", "810"},
    {"種  苗  費", " 9", "600+610"},
    {"素  畜  費", "10", "620～629"},
    {"肥  料  費", "11", "630～639"},
    {"飼  料  費", "12", "660～669"},
    {"農  具  費", "13", "710"},
    {"農 薬 衛 生 費", "14", "640～659"},
    {"諸 材 料 費", "15", "670"},
    {"修  繕  費", "16", "740"},
    {"動 力 光 熱 費", "17", "700"},
    {"作業用衣料費", "18", "750"},
    {"農業共済掛金", "19", "720"},
    {"減価償却費", "20", "790"},
    {"荷造運賃手数料", "21", "770+780"},
    {"雇　人　費", "22", "760"},
    {"利 子 割 引 料", "23", "930"},
    {"地代.賃借料", "24", "830"},
    {"土 地 改 良 費", "25", "811"},
    {"賃 料 料 金 ", "26", "730"},
    {"事務研修費", "27", "800"},
    {"支払保険料", "28", "820"},
    {" ", "29", " "},
    {" 雑    費", "30", "850"},
    {" 小　　計", "31", " "},
    {"農産物以外棚卸期首", "32", "整理記入済のため記載"},
    {"農産物以外棚卸期末", "33", "をしない "},
    {"経費から差引く育成費用", "34", "    同上"},
    {"  計", "35", " "},
    {"差 引 金 額", "36", " "},
    {"貸倒引当金", "37", " "},
    {" ", "38", " "},
    {" ", "39", " "},
    {"  計", "40", " "},
    {"専従者給与", "41", "840"},
    {"貸倒れ引当金", "42", " "},
    {" ", "43", " "},
    {" ", "44", " "},
    {"  計", "45", " "},
    {"青色特別控除前の所得", "46", " "},
    {"青色申告特別控除額", "47", " "},
    {"所 得 金 額", "48", " "},
};

// A fixed row by the codes that feed it: adds, or replaces with the last row.
struct FixedRow {
  int from, to;
  int row;
  bool replaces;
};
// No two ranges overlap, so their order does not matter. A code from 600 to 899 that is in none of
// them, such as 731 or 791, gets an extra row in Compute, apart from 840 and 850.
constexpr FixedRow kFixedRows[] = {
    {810, 810, 8, true},    {600, 619, 9, false},   {620, 629, 10, false}, {630, 639, 11, false},
    {660, 669, 12, false},  {710, 719, 13, false},  {640, 659, 14, false}, {670, 679, 15, false},
    {740, 749, 16, false},  {700, 709, 17, false},  {750, 759, 18, false}, {720, 729, 19, false},
    {790, 790, 20, false},  {770, 789, 21, false},  {760, 769, 22, false}, {930, 930, 23, true},
    {830, 830, 24, true},   {811, 811, 25, true},   {730, 730, 26, true},  {800, 800, 27, true},
    {820, 820, 28, true},
};

// A store into a whole number of yen, halves to even.
int64_t WholeYen(Money m) {
  // Division truncates toward zero and the remainder takes the sign of the amount, so each
  // direction has its own test: 2.5 stays 2, 3.5 becomes 4 and -3.5 becomes -4.
  int64_t q = m.raw / Money::kScale;
  const int64_t r = m.raw % Money::kScale;
  const int64_t half = Money::kScale / 2;
  if (r > half || (r == half && q % 2 != 0)) ++q;
  if (r < -half || (r == -half && q % 2 != 0)) --q;
  return q;
}

void RowText(IncomeRow& row, const TemplateRow& t) {
  row.label = t.label;
  row.number = t.number;
  row.remark = t.remark;
}

// The first number of TOKU.DET in the current directory; the default
// without the file, 0 when it holds no number.
float DeductionLoad() {
  if (!platform::FileExists("TOKU.DET")) return kDefaultDeduction;
  const int f = platform::FreeFile();
  platform::Open("TOKU.DET", platform::OpenMode::Input, f);
  float value = 0;
  try {
    value = float(platform::InputNumber(f));
  } catch (const platform::BasicError& e) {
    // The file is closed on both ways out, also before a rethrow; only reading past the end counts
    // as a file without a number.
    platform::Close(f);
    if (e.number() != platform::kErrInputPastEnd) throw;
    return 0;
  }
  platform::Close(f);
  return value;
}

// Puts the shared totals in the top rows, fills the cost rows and the control sum in one walk over
// the year's accounts, then places the rows from 30 on and works out the subtotals.
// StatementsCompute must have run first, since rows 1, 2, 5 and 6 are its totals.
void Compute() {
  StatementData& d = Statements();
  ProgressWindowShow();
  d.income.assign(size_t(kIncomeRowsMin + 1), IncomeRow{});
  for (int i = 1; i <= 29; ++i) RowText(d.income[size_t(i)], kTemplate[i - 1]);
  // Grows the list when needed, which can move it; a reference taken earlier must not be used
  // after a call with a higher row.
  auto amount = [&d](int row) -> Money& {
    if (size_t(row) >= d.income.size()) d.income.resize(size_t(row) + 1);
    return d.income[size_t(row)].amount;
  };
  amount(1) = d.salesTotal;
  amount(2) = d.consumptionTotal;
  amount(5) = d.openingTotal;
  amount(6) = d.closingTotal;

  int64_t control = 0;
  int e = 29, k = 0;
  Money a840, a850;
  YearRowsWalk([&](const db::Record& r) {
    const std::string code = base::ZeroBytesAsBlanks(r.Str(ky::KOD));
    const int v = int(base::Val(code));
    const Money kin = r.Amount(ky::KIN);
    // Comes before the sorting into rows, so codes that feed no row count as well. Amounts are
    // subtracted and each step is rounded to whole yen: from 0, -1000 gives 1000, and 300 then
    // leaves 700.
    if ((v >= 500 && v <= 899) || v == 930 || v == 940 || v == 950) control = WholeYen(Money::Yen(control) - kin);
    if (v >= 0 && v <= 499) return;
    if (v == 580 || v == 940) {
      amount(3) += Abs(kin);
      return;
    }
    const FixedRow* fixed =
        std::find_if(std::begin(kFixedRows), std::end(kFixedRows), [v](const FixedRow& f) { return v >= f.from && v <= f.to; });
    if (fixed != std::end(kFixedRows)) {
      if (fixed->replaces)
        amount(fixed->row) = kin;
      else
        amount(fixed->row) += kin;
    } else if (v == 840) {
      // 840 and 850 wait in variables, because the rows they belong to move down with each extra
      // account and are known only after the walk.
      a840 = kin;
    } else if (v == 850) {
      a850 = kin;
    } else if (v == 950) {
      amount(29) = kin;
      d.income[29].label = base::ZeroBytesAsBlanks(r.Str(ky::KAM));
      d.income[29].remark = code;
    } else if (v >= 600 && v <= 899) {
      // The first extra account takes row 30 and number 291, the second row 31 and number 292.
      ++e;
      ++k;
      amount(e) = kin;
      // Taken after amount(e), which may have moved the list.
      IncomeRow& row = d.income[size_t(e)];
      row.label = base::ZeroBytesAsBlanks(r.Str(ky::KAM));
      row.number = std::to_string(290 + k);
      row.remark = code;
    }
  });
  const int s = e - 29;
  d.extras = s;
  d.controlSum = control;
  amount(48 + s);  // the statement's last row
  // With two extras in rows 30 and 31, template row 30 lands in 32 and row 48 in 50. The extras
  // end at 29 + s, so none is overwritten. The call for the last row above has already made the
  // list long enough for direct indexing.
  for (int i = 30; i <= 48; ++i) RowText(d.income[size_t(i + s)], kTemplate[i - 1]);
  amount(30 + s) = a850;
  amount(41 + s) = a840;
  amount(4) = amount(1) + amount(2) + amount(3);
  amount(7) = amount(4) - amount(5) + amount(6);
  Money costs;
  for (int i = 8; i <= 30 + s; ++i) costs += amount(i);
  amount(31 + s) = costs;
  // Rows 32 to 34 and 42 to 44, shifted by s, get no amounts, so the totals in rows 35 and 45 each
  // repeat a single row.
  amount(35 + s) = amount(31 + s);
  amount(36 + s) = amount(7) - amount(35 + s);
  amount(45 + s) = amount(41 + s);
  amount(46 + s) = amount(36 + s) - amount(45 + s);
  const Money before = amount(46 + s);
  const Money deduction = std::max(Money::FromDouble(double(d.deduction)), Money{});
  // With 300,000 before the deduction and 550,000 allowed, 300,000 is deducted and the income is
  // 0; with 800,000 it is 250,000. A loss gets no deduction and stays as it is.
  amount(47 + s) = before <= Money{} ? Money{} : std::min(deduction, before);
  amount(48 + s) = before - amount(47 + s);
  d.incomeComputed = true;
  ui::WindowClose(1);
}

// The top row that puts the last row on the bottom line: when 50 is the larger count, 50 - 19 + 1
// = 32 shows rows 32 to 50.
int TopLimit() { return std::max(1, std::max(kIncomeRowsMin, IncomeRowCount()) - kVisibleRows + 1); }

}  // namespace

int IncomeRowCount() { return Statements().income.empty() ? 0 : kTemplateRows + Statements().extras; }

// Zero while the statement is not computed, since the list is then empty. Row 46 moves down with
// the extras.
Money IncomeBeforeDeduction() {
  const StatementData& d = Statements();
  const size_t row = size_t(46 + d.extras);
  return row < d.income.size() ? d.income[row].amount : Money{};
}

void IncomeStatementCompute() {
  StatementData& d = Statements();
  if (d.deduction == 0) d.deduction = DeductionLoad();
  d.page = 2;
  PageClear();
  IncomePageFrame();
  if (!d.incomeComputed) Compute();
  d.cursor = 1;
  d.top = 1;
  // Both figures come from the same accounts in different ways. A nonzero amount under a code from
  // 581 to 599 enters the control sum but no row, so it can set them apart and bring up the
  // warning.
  if (Money::Yen(d.controlSum) != IncomeBeforeDeduction())
    ui::MessageBox(1, "この表は正確ではない場合もあります", 10, 20, 13, 60, "", "", "");
  IncomeRowsDraw();
}

void IncomePageFrame() {
  ui::TextColorSet(0, 3);
  At(2, 5, ui::EraName() + YearText() + "年 自 １月１日　至 １２月３１日    " + ui::ManagerName());
  At(3, 22, "（青申）　損　益　計　算　書");
  ui::TextColorSet(7, 0);
  platform::LineBox(71, 47, 561, 369, 6);
  platform::LineBox(72, 48, 560, 368, 8);
  platform::Line(72, 64, 560, 64, 7);
  platform::LineBoxFill(73, 49, 559, 63, 9);
  platform::Line(256, 64, 256, 368, 8);
  platform::Line(288, 48, 288, 368, 8);
  platform::Line(384, 48, 384, 368, 8);
  for (int x : {336, 360}) platform::Line(x, 64, x, 368, 10, kDashed);
  for (int y = 64; y <= 352; y += 16) platform::Line(72, y, 560, y, 8);
  At(4, 16, "科         目          決 算 額       備　    　考");
  FooterShow("  <ﾒﾆｭｳ=GRPH><収入金の内訳=f.1><損益計算=f.2><貸借対称表=f.3><事業主借貸=f.4>   ");
}

void IncomeRowsDraw() {
  const StatementData& d = Statements();
  for (int r = 1; r <= kVisibleRows; ++r) {
    const size_t i = size_t(r + d.top - 1);
    ui::TextColorSet(r == d.cursor ? 0 : 7, r == d.cursor ? 7 : 0);
    // A line past the end is drawn from an empty row at full width, which wipes what stood there
    // before scrolling.
    const IncomeRow row = i < d.income.size() ? d.income[i] : IncomeRow{};
    std::string line = " ";
    line += base::IsBlank(row.label) ? std::string(23, ' ') : base::FitField(row.label, 23);
    line += base::IsBlank(row.number) ? std::string(3, ' ') : base::FitField(row.number, 3);
    line += AmountPicture("############", row.amount);
    line += base::IsBlank(row.remark) ? std::string(22, ' ') : " " + base::FitField(row.remark, 21);
    At(r + 4, 10, line);
  }
  ui::TextColorSet(7, 0);
}

void IncomeScroll(Scroll how) {
  ListScroll(how, kVisibleRows, TopLimit());
  IncomeRowsDraw();
}

// Runs its own key loop. Enter in the field only moves on to the button; Enter on the button takes
// the value, and a negative one beeps and keeps the dialog open. Esc or a menu choice closes the
// window and keeps the old deduction.
void DeductionDialog() {
  StatementData& d = Statements();
  ui::WindowOpen(1, 10, 10, 16, 40, 0, 7, 7, 7, 0, 0, 0, 0, 0, 1, "特別控除");
  ui::WindowPrintAt(2, 5, "青申特別控除額の変更");
  ui::WindowPrintAt(4, 5, "金額");
  ui::EditFieldOpen(1, base::Str(d.deduction), 4, 12, 0, 6, 8, 8);
  ui::ButtonOpen(1, 1, "確認", 6, 11, 0, 0, ui::kButtonPush);
  ui::FieldFocus focus;
  const auto toField = [&focus] {
    int button = focus.button;
    ui::ButtonFocusMove(button, 0);
    focus.inField = true;
  };
  bool confirmed = false, done = false;
  while (!done) {
    const int ev = ui::FieldDialogStep(focus);
    switch (ev) {
      case ui::event::Button: ui::FieldLeave(focus); break;
      case ui::event::Enter:
        if (focus.inField) {
          ui::FieldLeave(focus);
        } else {
          const double typed = base::Val(ui::EditFieldText(1));
          if (typed < 0) {
            platform::Beep();
          } else {
            d.deduction = float(typed);
            confirmed = done = true;
          }
        }
        break;
      case ui::event::Tab:
        if (focus.inField)
          ui::FieldLeave(focus);
        else
          toField();
        break;
      case ui::event::Up:
        if (!focus.inField) toField();
        break;
      // A menu choice waits for the key loop; the dialog gives way to it.
      case ui::event::Esc:
      case ui::event::Menu: done = true; break;
      default: break;
    }
  }
  ui::WindowClose(1);
  ui::TextColorSet(7, 0);
  if (!confirmed) return;
  // Rows 47 and 48 depend on the deduction, so the statement must be computed again.
  d.incomeComputed = false;
  // The page never shows a deduction other than the one in force.
  if (d.page == 2) IncomeStatementCompute();
}

}  // namespace statements
