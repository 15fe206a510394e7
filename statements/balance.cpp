// Page 3, the blue-return balance sheet ("貸借対照表"), and its two remark
// windows.
#include <algorithm>
#include <initializer_list>

#include "base/text.h"
#include "db/engine.h"
#include "db/tables.h"
#include "platform/draw.h"
#include "statements/statements.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/shell.h"
#include "ui/window.h"

namespace statements {

namespace {

namespace nv = db::novartaisyaku;
namespace ky = db::kyunentoroku;

constexpr int kVisibleRows = 17;
constexpr int kTopLimit = 33;
// The four rows named here are filled by code of their own in the passes and in Compute, not
// through the SideRow tables.
constexpr int kDrawingsRow = 26;           // asset side 事業主貸
constexpr int kContributionsRow = 24;      // liability side 事業主借
constexpr int kCapitalRow = 25;            // liability side 元入金
constexpr int kIncomeRow = 26;             // liability side, the income before the deduction
// Rows the templates leave without a label, kept for accounts that have no row of their own: three
// for assets, four for liabilities.
constexpr int kAssetExtras[] = {23, 24, 25};
constexpr int kLiabilityExtras[] = {12, 13, 14, 15};

struct TemplatePair {
  int row;
  const char* label;
  const char* remark;
};

// The remarks are text for the remark window. Which codes are posted to a row is decided by
// kAssetRows and the tests in the two passes, so a change to one needs the same change in the
// other.
constexpr TemplatePair kAssetTemplate[] = {
    {1, "現　　　金", "000"},
    {2, "普　通　貯　金", "010+011+013+014"},
    {3, "定　期　貯　金", "012"},
    {4, "そ の 他 貯 金", " "},
    {5, "売　掛　金", "この欄は使用しない"},
    {6, "未　収　金", "110"},
    {7, "有　価　証　券", "020"},
    {8, "農　産　物　等", "131"},
    {9, "未収獲農産物等", "134+135"},
    {10, "未成熟果樹家畜", "151+152"},
    {11, "肥料その他の貯蔵品", "132+133"},
    {12, "前　払　金", "180"},
    {13, "貸　付　金", "この欄は使用しない"},
    {14, "建物・構築物", "141+142"},
    {15, "農 機 具 等", "143+144"},
    {16, "果樹・牛馬等", "145+146+147"},
    {17, "土　　地 ", "140"},
    {18, "土地改良事業負担金", "140永久資産取得部分"},
    {19, "仮　払　金", "120"},
    {20, "建 設 借 勘 定", "150"},
    {21, "無形固定資産", "160"},
    {22, "外　部　出　資", "170"},
    {26, "事　業　主　貸", "920+970+980～"},
};

constexpr TemplatePair kLiabilityTemplate[] = {
    {1, "買　掛　金", "この欄は使用しない"},
    {2, "借　入　金", "230+300"},
    {3, "未　払　金", "210"},
    {4, "前受け金", "この欄は使用しない"},
    {5, "預　り　金", " "},
    {6, "支　払　手　形", "200"},
    {7, "借　受　金", "220"},
    {8, "債権償却特別勘定", " "},
    {9, "貸倒引当金", " "},
    {10, "減価償却累計額", "310"},
    {24, "事　業　主　借", "900+901+910+960"},
    {25, "元　入　金", "資本金"},
    {26, "青申特別控除前所得額", "損益計算書の46"},
};

// An account's row on one side: added to, or set by the last row.
struct SideRow {
  std::initializer_list<const char*> codes;
  int row;
  bool adds;
};

// Rows fed by several codes add; rows with one code are set. Row 2, the ordinary savings, is
// missing because the passes test SavingsCode before they look here.
const SideRow kAssetRows[] = {
    {{"000"}, 1, false},       {{"012"}, 3, false},        {{"110"}, 6, false},
    {{"020"}, 7, false},       {{"131"}, 8, false},        {{"134", "135"}, 9, true},
    {{"151", "152"}, 10, true}, {{"132", "133"}, 11, true}, {{"180"}, 12, false},
    {{"141", "142"}, 14, true}, {{"143", "144"}, 15, true}, {{"145", "146", "147"}, 16, true},
    {{"140"}, 17, false},      {{"120"}, 19, false},       {{"150"}, 20, false},
    {{"160"}, 21, false},      {{"170"}, 22, false},
};
const SideRow kLiabilityRows[] = {
    {{"230", "300"}, 2, true}, {{"210"}, 3, false}, {{"200"}, 6, false},
    {{"220"}, 7, false},       {{"310"}, 10, false},
};

// The code must match exactly. Null means the side has no row for it, and the passes then try the
// next kind of account.
const SideRow* Find(const SideRow* first, const SideRow* last, const std::string& code) {
  for (const SideRow* r = first; r != last; ++r)
    for (const char* c : r->codes)
      if (code == c) return r;
  return nullptr;
}

// The comparison is of strings, both ends included. It agrees with the order of the numbers as
// long as codes have three digits.
bool Between(const std::string& code, const char* from, const char* to) { return code >= from && code <= to; }

// Of the three-digit codes from 900 up, this leaves out 930, 940 and 950, which the passes then
// post nowhere.
bool OwnersCode(const std::string& code) {
  return Between(code, "900", "929") || Between(code, "931", "939") || Between(code, "941", "949") || code >= "951";
}

// The ordinary savings, every "010" to "019" but the fixed-term "012".
bool SavingsCode(const std::string& code) { return Between(code, "010", "019") && code != "012"; }

void TooManyAccounts() {
  ui::MessageBox(1, "指定以外の勘定科目の数が多すぎて記載できません | |この表は正確ではありません", 10, 10, 15, 60, "",
                 "", "");
  ui::TextColorSet(7, 0);
}

// The extra row an account takes in a pass: of the side's rows not yet
// taken, the one holding its code, else its name, else the first empty one;
// 0 when none is left.
int ExtraRowFor(bool asset, const std::string& code, const std::string& name, std::vector<int>& taken) {
  StatementData& d = Statements();
  std::vector<int> rows;
  if (asset)
    rows.assign(std::begin(kAssetExtras), std::end(kAssetExtras));
  else
    rows.assign(std::begin(kLiabilityExtras), std::end(kLiabilityExtras));
  // A row given out in this pass is off limits, so two accounts with the same name get separate
  // rows.
  std::erase_if(rows, [&taken](int r) { return std::find(taken.begin(), taken.end(), r) != taken.end(); });
  const auto label = [&](int r) -> const std::string& {
    return asset ? d.balance[size_t(r)].assetLabel : d.balance[size_t(r)].liabilityLabel;
  };
  const auto remark = [&](int r) -> const std::string& {
    return asset ? d.balance[size_t(r)].assetRemark : d.balance[size_t(r)].liabilityRemark;
  };
  const std::string wanted = base::Trim(name);
  // The order of the three searches ties closing to opening. If the opening pass put code 185 in
  // row 23, its remark there is "185", and the closing pass, whose list of taken rows starts
  // empty, finds row 23 again. A new account goes on to an empty row.
  for (int r : rows)
    if (!label(r).empty() && base::Trim(remark(r)) == code) return taken.push_back(r), r;
  // Reached when no free row holds the code; an account with the same name under another code
  // still keeps its row.
  for (int r : rows)
    if (!label(r).empty() && base::Trim(label(r)) == wanted) return taken.push_back(r), r;
  for (int r : rows)
    if (label(r).empty()) return taken.push_back(r), r;
  return 0;
}

// Opening or closing amount of an extra account, with its label and remark
// when the row was empty.
void ExtraSet(bool asset, bool opening, int row, const std::string& code, const std::string& name, Money amount) {
  BalanceRow& b = Statements().balance[size_t(row)];
  std::string& label = asset ? b.assetLabel : b.liabilityLabel;
  std::string& remark = asset ? b.assetRemark : b.liabilityRemark;
  // A row that already has a label keeps its label and remark, so those of the opening pass stand
  // when the closing amount joins them.
  if (label.empty()) {
    label = name;
    remark = code;
  }
  Money& target = asset ? (opening ? b.assetOpening : b.assetClosing) : (opening ? b.liabilityOpening : b.liabilityClosing);
  // The amount is set, not added, as a row serves one account in a pass.
  target = amount;
}

void Extra(bool opening, const std::string& code, const std::string& name, Money net, std::vector<int>& takenA,
           std::vector<int>& takenL) {
  // An account with nothing on it must not use up one of the few extra rows.
  if (net == Money{}) return;
  // The sign picks the side: 5000 goes to an asset row, -5000 to a liability row as 5000. An
  // account whose sign turns during the year therefore has a row on both sides.
  const bool asset = net > Money{};
  const int row = ExtraRowFor(asset, code, name, asset ? takenA : takenL);
  // The amount is left off the sheet after the message, and the pass goes on with the next
  // account.
  if (row == 0) {
    TooManyAccounts();
    return;
  }
  ExtraSet(asset, opening, row, code, name, asset ? net : -net);
}

void TemplateRead() {
  StatementData& d = Statements();
  // Clears the amounts and the extra rows' labels too. It has to come before the passes, which add
  // to what is there and look for empty labels.
  d.balance = {};
  for (const TemplatePair& t : kAssetTemplate) {
    d.balance[size_t(t.row)].assetLabel = t.label;
    d.balance[size_t(t.row)].assetRemark = t.remark;
  }
  for (const TemplatePair& t : kLiabilityTemplate) {
    d.balance[size_t(t.row)].liabilityLabel = t.label;
    d.balance[size_t(t.row)].liabilityRemark = t.remark;
  }
}

// Fills the opening columns from the accounts' balances. The tests run from the special to the
// general: the range 000 to 399 comes last, as it would otherwise swallow the codes that have rows
// of their own.
void OpeningPass() {
  StatementData& d = Statements();
  std::vector<int> takenA, takenL;
  db::MoveFirst(kFileNovar);
  while (!db::TableEof(kFileNovar)) {
    const db::Record r = db::RecordRetrieve(kFileNovar);
    // Moving on straight after the read lets every branch below end without advancing the table
    // itself.
    db::MoveNext(kFileNovar);
    const std::string code = base::ZeroBytesAsBlanks(r.Str(nv::KOD));
    // KAR less KAS: a positive net belongs to the assets, a negative one to the liabilities.
    const Money a = r.Amount(nv::KAR) - r.Amount(nv::KAS);
    if (SavingsCode(code)) {
      d.balance[2].assetOpening += a;
    } else if (const SideRow* s = Find(std::begin(kAssetRows), std::end(kAssetRows), code)) {
      Money& m = d.balance[size_t(s->row)].assetOpening;
      // With 300 on code 134 and 200 on 135, row 9 comes to 500.
      m = s->adds ? m + a : a;
    } else if (const SideRow* l = Find(std::begin(kLiabilityRows), std::end(kLiabilityRows), code)) {
      Money& m = d.balance[size_t(l->row)].liabilityOpening;
      // Liabilities come with a negative net and are shown positive: -500 on code 230 and -200 on
      // 300 give 0 + 500 + 200 = 700.
      m = l->adds ? m - a : -a;
    } else if (code == "400") {
      // Capital stands at its opening figure in both columns. The year's result is shown in the
      // rows beside it, and the closing pass does not post code 400 to the sheet.
      d.balance[kCapitalRow].liabilityOpening = -a;
      d.balance[kCapitalRow].liabilityClosing = -a;
    } else if (Between(code, "000", "399")) {
      Extra(true, code, base::ZeroBytesAsBlanks(r.Str(nv::KAM)), a, takenA, takenL);
    }
  }
}

// Fills the closing columns from the section 1 rows of the fiscal year, and picks up the surplus
// that Compute checks against. It must follow the opening pass to find the extra rows that one
// labelled.
void ClosingPass() {
  StatementData& d = Statements();
  std::vector<int> takenA, takenL;
  const int year = ui::FiscalYear();
  db::IndexSet(kFileKyunen, "KYUIDX");
  // Starts at the first row with KYUNO 1; the loop stops at the first row with another KYUNO, so
  // the index must keep those rows together.
  db::SeekGreaterOrEqual(kFileKyunen, {int16_t(1)});
  while (!db::TableEof(kFileKyunen)) {
    const db::Record r = db::RecordRetrieve(kFileKyunen);
    if (r.I16(ky::KYUNO) != 1) break;
    db::MoveNext(kFileKyunen);
    const std::string code = base::ZeroBytesAsBlanks(r.Str(ky::KOD));
    const Money kin = r.Amount(ky::KIN);
    const bool thisYear = r.I16(ky::NEN) == year;
    // Comes before the year test because an owner's row of any year sets the opening amount to
    // zero, while the closing amount takes just this year's.
    if (OwnersCode(code)) {
      // Each row goes to a side by its own sign, with no netting: 3000 and -2000 give drawings of
      // 3000 and contributions of 2000.
      if (kin > Money{}) {
        if (thisYear) d.balance[kDrawingsRow].assetClosing += kin;
        d.balance[kDrawingsRow].assetOpening = Money{};
      } else if (kin < Money{}) {
        if (thisYear) d.balance[kContributionsRow].liabilityClosing += -kin;
        d.balance[kContributionsRow].liabilityOpening = Money{};
      }
      continue;
    }
    if (!thisYear) continue;
    if (SavingsCode(code)) {
      d.balance[2].assetClosing += kin;
    } else if (const SideRow* s = Find(std::begin(kAssetRows), std::end(kAssetRows), code)) {
      Money& m = d.balance[size_t(s->row)].assetClosing;
      m = s->adds ? m + kin : kin;
    } else if (const SideRow* l = Find(std::begin(kLiabilityRows), std::end(kLiabilityRows), code)) {
      Money& m = d.balance[size_t(l->row)].liabilityClosing;
      m = l->adds ? m - kin : -kin;
    } else if (code == "400") {
      // Several rows can carry code 400; the name tells the surplus from the capital, which is
      // passed over.
      if (base::TrimField(r.Str(ky::KAM)) == "当期経済余剰") d.economicSurplus = kin;
    } else if (Between(code, "000", "399")) {
      Extra(false, code, base::ZeroBytesAsBlanks(r.Str(ky::KAM)), kin, takenA, takenL);
    }
  }
}

// Works out the whole sheet: template, opening, closing, income, then the two checks. A failed
// check warns and the figures are still kept and shown.
void Compute() {
  StatementData& d = Statements();
  ProgressWindowShow();
  TemplateRead();
  // Reset here because the closing pass sets it only if it meets the surplus row; an old figure
  // would otherwise stay.
  d.economicSurplus = Money{};
  OpeningPass();
  ClosingPass();
  d.balance[kIncomeRow].liabilityClosing = IncomeBeforeDeduction();
  const BalanceRow &contributions = d.balance[kContributionsRow], &drawings = d.balance[kDrawingsRow];
  // The owner's accounts and the income must explain the surplus: contributions 200, drawings 500
  // and income 1000 call for a surplus of 700.
  if (contributions.liabilityClosing - drawings.assetClosing + d.balance[kIncomeRow].liabilityClosing !=
      d.economicSurplus) {
    ui::MessageBox(1, "青申の貸借対照表と精算書の貸借対照表が合いません | |この表は正確ではありません", 10, 10, 15, 60,
                   "", "", "");
    ui::TextColorSet(7, 0);
  }
  d.assetOpeningTotal = d.assetClosingTotal = d.liabilityOpeningTotal = d.liabilityClosingTotal = Money{};
  // Rows count from 1, as in the templates; row 0 is not used.
  for (int i = 1; i <= kBalanceRowsUsed; ++i) {
    const BalanceRow& b = d.balance[size_t(i)];
    d.assetOpeningTotal += b.assetOpening;
    d.assetClosingTotal += b.assetClosing;
    d.liabilityOpeningTotal += b.liabilityOpening;
    d.liabilityClosingTotal += b.liabilityClosing;
  }
  // Opening and closing must each balance by themselves; one message serves for either.
  if (d.assetOpeningTotal != d.liabilityOpeningTotal || d.assetClosingTotal != d.liabilityClosingTotal) {
    ui::MessageBox(1,
                   "期首または期末の資産と負債・資本の合計が違います | |この表は正確ではありません科目のチェックをして下さい",
                   10, 10, 15, 65, "", "", "");
    ui::TextColorSet(7, 0);
  }
}

// A text row is 16 dots high and a column 8 wide. The two heading rows fill 48 to 79, the 17 list
// rows 80 to 351, and the totals start at 352. Moving a text row or changing kVisibleRows means
// moving these lines too.
void Frame() {
  platform::LineBox(7, 47, 633, 369, 6);
  platform::LineBox(8, 48, 632, 368, 8);
  platform::LineBoxFill(9, 49, 631, 79, 9);
  platform::LineBoxFill(9, 353, 631, 367, 9);
  platform::Line(8, 64, 632, 64, 7);
  platform::Line(8, 80, 632, 80, 7);
  // These solid lines stand where the amounts begin: column 23 starts at dot 176, and nine places
  // of 8 dots reach 248.
  for (int x : {176, 248, 488, 560}) platform::Line(x, 64, x, 368, 8);
  // The dashed lines part the digits in threes, 24 dots apart: 200 and 224 within the amount from
  // 176 to 248.
  for (int x : {200, 224, 272, 296, 512, 536, 584, 608}) platform::Line(x, 80, x, 368, 13, kDashed);
  platform::Line(320, 48, 320, 368, 7);
}

// Gives exactly 38 columns, 20 for the label and 9 for each amount, so that the figures fall
// between the frame's lines. A blank label still takes its 20.
std::string SideText(const std::string& label, Money opening, Money closing) {
  constexpr const char* kAmount = "#########";
  return (base::IsBlank(label) ? std::string(20, ' ') : base::FitField(label, 20)) + AmountPicture(kAmount, opening) +
         AmountPicture(kAmount, closing);
}

// A remark window over the page: its rows' remarks, one button.
void RemarksWindow(int col1, int col2, int textCol, int buttonCol, bool asset) {
  const StatementData& d = Statements();
  ui::WindowOpen(1, 5, col1, 23, col2, 0, 7, 0, 7, 6, 0, 0, 0, 0, 1, "備考");
  for (int r = 1; r <= kVisibleRows; ++r) {
    const size_t i = size_t(r + d.top - 1);
    if (i > size_t(kBalanceRows)) break;
    const BalanceRow& b = d.balance[i];
    // Blanks at the end are cut before aligning, or they would count as text and keep the remark
    // off the right edge.
    const std::string text = asset ? b.assetRemark : base::AlignRight(base::TrimRight(b.liabilityRemark), 22);
    if (!text.empty()) ui::WindowPrintAt(r + 1, textCol, text);
  }
  ui::ButtonOpen(1, 1, "確認", 19, buttonCol, 0, 0, ui::kButtonPush);
  for (;;) {
    ui::DialogRun(1, 0);
    const int ev = ui::DialogQuery(0);
    // A menu choice waits for the key loop; the window gives way to it.
    if (ev == ui::event::Enter || ev == ui::event::Esc || ev == ui::event::Button || ev == ui::event::Menu) break;
  }
  ui::WindowClose(1);
  ui::TextColorSet(7, 0);
}

}  // namespace

void BalancePageShow() {
  const StatementData& d = Statements();
  // The sheet needs the income figure, so the income statement is computed first when its item 7
  // is absent or zero. The size test must stay in front, as it guards the index.
  if (d.income.size() <= 7 || d.income[7].amount == Money{}) IncomeStatementCompute();
  BalanceSheetCompute();
}

void BalanceSheetCompute() {
  StatementData& d = Statements();
  PageClear();
  d.page = 3;
  ui::TextColorSet(0, 3);
  At(2, 5, ui::EraName() + YearText() + "年 自 １月１日　至 １２月３１日    " + ui::ManagerName());
  At(3, 20, "（青申）　貸　借　対　照　表");
  ui::TextColorSet(7, 0);
  Frame();
  At(4, 12, "資　　産　　の　　部              負　　債　・ 資　本　の　部 ");
  At(5, 7, "科　   　目       1月1日  12月31日   　科  　　目        1月1日  12月31日");
  At(23, 8, "合 　　計");
  for (int y = 64; y <= 352; y += 16) platform::Line(8, y, 632, y, 8);
  ui::TextColorSet(0, 3);
  At(25, 1, "<ﾒﾆｭｳ=GRPH><収入金の内訳=f.1><損益計算=f.2><貸借=f.3><事業主借貸=f.4>           ");
  ui::TextColorSet(0, 6);
  At(25, 72, "備考 →←");
  ui::TextColorSet(7, 0);
  // Computed once and then kept; showing the page again just redraws it while balanceComputed
  // stays set.
  if (!d.balanceComputed) Compute();
  At(23, 23, AmountPicture("#########", d.assetOpeningTotal, true) + AmountPicture("#########", d.assetClosingTotal, true));
  // This total has 11 places, so it starts two columns early, at 60 and not 62, and still ends
  // under its column.
  At(23, 60,
     AmountPicture("###########", d.liabilityOpeningTotal, true) +
         AmountPicture("#########", d.liabilityClosingTotal, true));
  platform::LineBoxFill(8, 370, 632, 384, 1);
  // Taken from the closing columns, so it has to follow Compute: contributions 200, capital 5000,
  // drawings 500 and income 1000 give 5700.
  d.nextYearCapital = d.balance[kContributionsRow].liabilityClosing + d.balance[kCapitalRow].liabilityClosing -
                      d.balance[kDrawingsRow].assetClosing + d.balance[kIncomeRow].liabilityClosing;
  At(24, 3, "次年度の元入金（事業主借＋元入金＋青申特別控除前所得－事業主貸）＝" +
                StatementAmountText(d.nextYearCapital, 11));
  ui::TextColorSet(7, 0);
  ui::WindowClose(1);
  // Set before the rows are drawn, since BalanceRowsDraw reads both.
  d.cursor = 1;
  d.top = 1;
  d.balanceComputed = true;
  BalanceRowsDraw();
}

void BalanceRowsDraw() {
  const StatementData& d = Statements();
  for (int r = 1; r <= kVisibleRows; ++r) {
    const size_t i = size_t(r + d.top - 1);
    // The cursor is a line on the screen, 1 to 17, not a row of the list; its line is shown in
    // reversed colours.
    ui::TextColorSet(r == d.cursor ? 0 : 7, r == d.cursor ? 7 : 0);
    // Past the end of the list an empty row is drawn, so that text left from before the scroll is
    // overwritten.
    const BalanceRow b = i <= size_t(kBalanceRows) ? d.balance[i] : BalanceRow{};
    At(r + 5, 2,
       " " + SideText(b.assetLabel, b.assetOpening, b.assetClosing) + " " +
           SideText(b.liabilityLabel, b.liabilityOpening, b.liabilityClosing));
  }
  ui::TextColorSet(7, 0);
}

void BalanceScroll(Scroll how) {
  ListScroll(how, kVisibleRows, kTopLimit);
  BalanceRowsDraw();
}

// Each window opens over the other half of the page, so the accounts it remarks on stay in view
// beside it.
void AssetRemarksShow() { RemarksWindow(43, 66, 2, 9, true); }
void LiabilityRemarksShow() { RemarksWindow(10, 37, 6, 11, false); }

}  // namespace statements
