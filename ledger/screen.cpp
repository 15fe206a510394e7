#include "ledger/screen.h"

#include <optional>
#include <string_view>

#include "base/format.h"
#include "base/number.h"
#include "base/sjis.h"
#include "base/text.h"
#include "db/engine.h"
#include "db/tables.h"
#include "ledger/depreciation.h"
#include "platform/draw.h"
#include "platform/reset.h"
#include "platform/text.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/shell.h"
#include "ui/window.h"

namespace ledger {

namespace {

constexpr uint16_t kDotted8888 = 0x8888;
constexpr uint16_t kDotted7777 = 0x7777;

// Pictures keep to their field (UsingField): a value too wide fills it with
// "*" so that the neighbouring field stays as it is. An amount picture is
// blank when the amount is 0.
std::string AmountPicture(std::string_view picture, Money m) {
  return m == Money{} ? std::string(picture.size(), ' ') : base::UsingField(picture, m);
}

// A decimal picture is blank when the value is 0.
std::string DecimalPicture(std::string_view picture, double v) {
  return v == 0.0 ? std::string(picture.size(), ' ') : base::UsingField(picture, v);
}

std::string Blanks(int n) { return std::string(n, ' '); }

// A name or remark shown in two fields: the first cut to its width keeping
// a double-byte character whole, the second the rest.
void SplitText(const std::string& text, int firstWidth, int restWidth, std::string& first, std::string& rest) {
  const std::string cut = base::SjisCut(text, firstWidth);
  first = base::AlignLeft(cut, firstWidth);
  rest = base::AlignLeft(text.substr(cut.size()), restWidth);
}

void ClearBand() {
  ui::TextColorSet(7, 0);
  for (int row = 3; row <= 23; ++row) PutAt(row, 1, Blanks(80));
  platform::LineBoxFill(0, 32, 639, 368, 0);
}

void Bands() {
  platform::LineBoxFill(0, 32, 624, 80, 9);
  platform::LineBoxFill(0, 320, 624, 368, 9);
}

void AmountsGrid() {
  Bands();
  for (int x : {0, 24, 152, 224, 280, 328, 376, 456, 624}) platform::Line(x, 32, x, 368, 8);
  for (int x : {488, 552}) platform::Line(x, 48, x, 368, 8);
  for (int x : {176, 200, 408, 432, 504, 528, 576, 600}) platform::Line(x, 80, x, 368, 4, kDotted8888);
  for (int i = 1; i <= 8; ++i) {
    if (i < 8) {
      platform::Line(0, 48 * i, 624, 48 * i, 8, kDotted7777);
      platform::Line(152, 48 * i + 16, 624, 48 * i + 16, 8, kDotted7777);
    }
    if (i == 1) platform::Line(0, 64, 152, 64, 9);
    if (i == 7) {
      platform::Line(0, 336, 152, 336, 9);
      platform::Line(0, 352, 152, 352, 9);
    }
    platform::Line(0, 48 * i - 16, 624, 48 * i - 16, 8);
  }
}

void SharesGrid() {
  Bands();
  for (int x : {0, 24, 152, 416, 624}) platform::Line(x, 32, x, 368, 8);
  for (int x : {240, 328}) platform::Line(x, 48, x, 368, 8);
  for (int i = 1; i <= 8; ++i) {
    if (i < 7) {
      platform::Line(0, 48 * i, 416, 48 * i, 8, kDotted7777);
      platform::Line(152, 48 * i + 16, 416, 48 * i + 16, 8, kDotted7777);
    }
    if (i == 1) {
      platform::Line(0, 64, 152, 64, 9);
      platform::Line(416, 64, 624, 64, 9);
      platform::Line(416, 48, 624, 48, 9);
    }
    if (i == 7) {
      platform::Line(0, 336, 152, 336, 9);
      platform::Line(0, 352, 152, 352, 9);
    }
    platform::Line(0, 48 * i - 16, 624, 48 * i - 16, 8);
  }
}

// The number column: blanks for a slot without a number.
std::string NumberColumn(int16_t no) { return no <= 0 ? Blanks(3) : base::UsingField("###", no); }
std::string KnoColumn(int16_t kno) { return kno == 0 ? Blanks(3) : base::UsingField("###", kno); }

void AmountsRowPaint(int slot, int line) {
  const AssetSlot& s = Ledger().page[slot];
  const db::Record& r = s.record;
  const DepreciationRow& d = s.row;
  const int L = line;
  const Money syut = r.Amount(db::genka::SYUT);

  PutAt(L, 1, NumberColumn(r.I16(db::genka::NO)));
  PutAt(L, 4, base::FitField(r.Str(db::genka::SYUR), 6));
  PutAt(L, 20, syut > Money{} ? AmountPicture("#########", syut) : Blanks(9));
  PutAt(L, 29, r.Str(db::genka::SYUTN));
  PutAt(L, 34, r.I16(db::genka::SYUTT) ? base::UsingField("##", r.I16(db::genka::SYUTT)) : Blanks(2));
  PutAt(L, 36, DecimalPicture("##.###", d.ElapsedYears));
  if (d.Rate > Money{})
    PutAt(L, 43, DecimalPicture("#.###", ToFloat(d.Rate)));
  else
    PutAt(L, 42, Blanks(6));
  PutAt(L, 48, AmountPicture("##########", d.AnnualDepreciation));
  if (d.Months)
    PutAt(L, 59, base::UsingField("##", d.Months));
  else
    PutAt(L, 58, Blanks(3));
  PutAt(L, 62, AmountPicture("########", d.BusinessPart));
  PutAt(L, 70, AmountPicture("#########", d.ClosingBalance));

  std::string name1, name2;
  SplitText(r.Str(db::genka::MEIS), 16, 16, name1, name2);
  PutAt(L + 1, 1, KnoColumn(r.I16(db::genka::KNO)));
  PutAt(L + 1, 4, name1);
  PutAt(L + 1, 20, AmountPicture("#########", r.Amount(db::genka::SYOK)));
  PutAt(L + 1, 29, r.Str(db::genka::HAIN));
  PutAt(L + 1, 34, r.I16(db::genka::HAIT) ? base::UsingField("##", r.I16(db::genka::HAIT)) : Blanks(2));
  if (r.I16(db::genka::TAI))
    PutAt(L + 1, 38, base::UsingField("##", r.I16(db::genka::TAI)));
  else
    PutAt(L + 1, 36, Blanks(4));
  if (r.I16(db::genka::SENY))
    PutAt(L + 1, 44, base::UsingField("###", r.I16(db::genka::SENY)));
  else
    PutAt(L + 1, 42, Blanks(5));
  PutAt(L + 1, 48, AmountPicture("##########", d.AccumulatedToLastYear));
  PutAt(L + 1, 62,
        d.YearDepreciation == Money{} ? Blanks(8) : AmountPicture("########", d.YearDepreciation - d.BusinessPart));

  PutAt(L + 2, 4, name2);
  PutAt(L + 2, 20, AmountPicture("#########", d.DepreciableLimit));
  PutAt(L + 2, 48, AmountPicture("##########", d.ShownOpeningValue));
  PutAt(L + 2, 62, AmountPicture("########", d.YearDepreciation));
}

void SharesRowPaint(int slot) {
  const AssetSlot& s = Ledger().page[slot];
  const db::Record& r = s.record;
  const int L = RowScreenLine(slot);
  const bool nameless = AllZeroBytes(r.Str(db::genka::MEIS));
  auto share = [&](int n) { return nameless ? Blanks(3) : base::UsingField("###", r.I16(db::genka::BUM[n - 1])); };

  std::string name1, name2, remark1, remark2;
  SplitText(r.Str(db::genka::MEIS), 16, 16, name1, name2);
  SplitText(r.Str(db::genka::BIKOU), 27, 27, remark1, remark2);

  PutAt(L, 1, NumberColumn(r.I16(db::genka::NO)));
  PutAt(L, 4, base::FitField(r.Str(db::genka::SYUR), 6));
  PutAt(L, 24, share(1));
  PutAt(L, 35, share(3));
  PutAt(L, 46, share(5));
  PutAt(L, 53, remark1);
  PutAt(L + 1, 1, KnoColumn(r.I16(db::genka::KNO)));
  PutAt(L + 1, 4, name1);
  PutAt(L + 1, 24, share(2));
  PutAt(L + 1, 35, share(4));
  PutAt(L + 1, 46, share(6));
  PutAt(L + 1, 53, remark2);
  PutAt(L + 2, 4, name2);
}

std::string DepartmentLabel(size_t n) {
  const auto& deps = Ledger().departments;
  if (n < 1 || n > deps.size()) return "";
  const db::Record& d = deps[n - 1];
  return base::TrimLeft(d.Str(db::bumon::BUMONO)) + base::SjisCut(d.Str(db::bumon::BUMONN), 8);
}

// The row cursor's saved edges and where it stands.
struct CursorState {
  std::optional<platform::Image> top, left;
  int slot = 0;
};
CursorState& Cursor() {
  static CursorState c;
  return c;
}

void CursorXor(int slot) {
  CursorState& c = Cursor();
  if (!c.top || !c.left) return;
  const int y = 48 * slot + 33;
  platform::ImagePut(1, y, *c.top, platform::PutMode::Xor);
  platform::ImagePut(1, 48 * slot + 79, *c.top, platform::PutMode::Xor);
  platform::ImagePut(1, y, *c.left, platform::PutMode::Xor);
  platform::ImagePut(623, y, *c.left, platform::PutMode::Xor);
}

}  // namespace

void PutAt(int row, int col, const std::string& text) { ui::PrintInRow(row, col, text); }

int RowScreenLine(int slot) { return 3 * slot + 3; }

std::string SignedNumberText(long value) { return base::Str(int64_t(value)) + " "; }

void TitleDraw(int year) {
  ui::TextColorSet(0, 3);
  PutAt(2, 10, "償却資産台帳" + Blanks(5) + ui::EraName() + SignedNumberText(year) + "年度" + Blanks(4) +
                   ui::ManagerName());
  ui::TextColorSet(7, 0);
}

void AmountsPageHeadings() {
  ClearBand();
  Cursor().slot = 0;  // cleared with the band
  ui::TextColorSet(7, 0);
  struct Heading {
    int line, col;
    const char* text;
  };
  static const Heading headings[] = {
      {3, 1, "No"},         {3, 5, "種 類"},       {3, 20, "取得価格"},   {3, 29, "取年月"},
      {3, 36, "経年数"},    {3, 42, "償却率"},     {3, 48, "年間償却額"}, {4, 1, "個ｺ"},
      {4, 5, "名 称"},      {4, 20, "償却基礎"},   {4, 29, "廃年月"},     {4, 36, "耐年数"},
      {4, 42, "専用割"},    {4, 48, "前年末済高"}, {4, 58, "月数"},       {4, 62, "償却額"},
      {4, 70, "期末残高"},  {5, 1, "No"},          {5, 20, "償却可能"},   {5, 48, "期首帳簿額"},
      {5, 62, "事,家,計"},  {23, 6, "小　　計"},
  };
  for (const Heading& h : headings) PutAt(h.line, h.col, h.text);
  PutAt(3, 58, SignedNumberText(FiscalYear()) + " 年度償却額");
  AmountsGrid();
  // The departments are read once at start-up.
  if (db::TableIsOpen(kFileBumon)) db::FileClose(kFileBumon);
}

void AmountsPageDraw() {
  for (int slot = 1; slot <= kPageSlots; ++slot) {
    AssetSlot& s = Ledger().page[slot];
    const bool priced = s.record.Amount(db::genka::SYUT) > Money{};
    if (s.row.ElapsedYears == 0.0) AssetElapsedYears(slot);
    if (priced && s.row.Rate == Money{}) AssetRateLookup(slot);
    if (priced && s.row.YearDepreciation == Money{}) AssetDepreciationCompute(slot);
    AmountsRowPaint(slot, RowScreenLine(slot));
  }
  TotalsDraw();
}

void AmountsRowDraw(const std::string& key, int slot, int line) {
  AmountsRowPaint(slot, line);
  RowTotalsAdd(slot);
  if (key == "\r") TotalsDraw();
}

void TotalsDraw() {
  const LedgerTotals& t = Ledger().totals;
  PutAt(21, 20, AmountPicture("#########", t.SYUT));
  PutAt(21, 48, AmountPicture("##########", t.AnnualDepreciation));
  PutAt(21, 62, AmountPicture("########", t.BusinessPart));
  PutAt(21, 70, AmountPicture("#########", t.ClosingBalance));
  PutAt(22, 20, AmountPicture("#########", t.SYOK));
  PutAt(22, 48, AmountPicture("##########", t.AccumulatedToLastYear));
  PutAt(22, 62, AmountPicture("########", t.HouseholdPart));
  PutAt(23, 20, AmountPicture("#########", t.DepreciableLimit));
  PutAt(23, 48, AmountPicture("##########", t.ShownOpeningValue));
  PutAt(23, 62, AmountPicture("########", t.YearDepreciation));
}

void SharesPageHeadings() {
  ClearBand();
  Cursor().slot = 0;  // cleared with the band
  ui::TextColorSet(7, 0);
  PutAt(3, 1, "No");
  PutAt(3, 5, "種  類");
  PutAt(3, 22, "  部門別の振り分け （％）");
  PutAt(4, 1, "個ｺ");
  PutAt(4, 5, "名  称");
  PutAt(4, 20, DepartmentLabel(1));
  PutAt(4, 31, DepartmentLabel(3));
  PutAt(4, 42, DepartmentLabel(5));
  PutAt(4, 53, "     備        考");
  PutAt(5, 1, "No");
  PutAt(5, 20, DepartmentLabel(2));
  PutAt(5, 31, DepartmentLabel(4));
  PutAt(5, 42, DepartmentLabel(6));
  PutAt(5, 53, "   (半角２７文字まで)");
  SharesGrid();
}

void SharesPageDraw() {
  for (int slot = 1; slot <= kPageSlots; ++slot) SharesRowPaint(slot);
}

void SharesRowDraw(int slot) {
  RowTotalsAdd(slot);
  SharesRowPaint(slot);
}

void RowCursorInit() {
  CursorState& c = Cursor();
  platform::LineBox(1, 81, 623, 127, 3);
  c.top = platform::ImageGet(1, 81, 623, 81);
  c.left = platform::ImageGet(1, 81, 1, 127);
  c.slot = 1;
}

void RowCursorShow(int slot) {
  CursorState& c = Cursor();
  if (c.slot == slot) return;
  RowCursorHide();
  CursorXor(slot);
  c.slot = slot;
}

void RowCursorHide() {
  CursorState& c = Cursor();
  if (c.slot == 0) return;
  CursorXor(c.slot);
  c.slot = 0;
}

int RowCursorSlot() { return Cursor().slot; }

void ScreenReset() { Cursor() = CursorState(); }

namespace {
[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("ledger.screen", platform::ResetLayer::Program, ScreenReset);
}  // namespace

void FieldHighlight(HighlightField field, int line, bool on) {
  const int x1 = field == HighlightField::Kind ? 25 : 225;
  const int x2 = field == HighlightField::Kind ? 72 : 240;
  platform::LineBoxFill(x1, 16 * line - 14, x2, 16 * line - 2, on ? 5 : 0);
}

void LedgerHelpShow() {
  static const char* const pieces[] = {
      "入力について| |種類ー種類選択の１１種類から選択します。| |",
      "償却可能額ー自動計算ですのでＭＥＮＵ２→償却可能額の計算を呼び出し種類ごと     に設定します",
      "設定の％は最終的に償却可能な金額の％を入力します。入力のな     いときは償却の基礎の金額になります| |",
      "取得年月ー元号、年、月の順に入力します| |専用割合ー事業用の割合のことです| |",
      "期首帳簿価格ー自動計算で計算されます。また以前の計算で合わないときはキーで     入力できます。一度入力すると以後これを元にして計算されま",
      "変更したと     きキー入力の場合必ず金額を確認して下さい自動入力の場合は自動計算されま     す。またキー入力を自動計算に変更するとき",
      "期首帳簿価格の入力を０としま     す | |",
      "部門振り分けーこの入力は必ずしなくてはいけません。各部門の合計を１００％と     して下さい",
  };
  std::string text;
  for (const char* p : pieces) text += p;
  ui::MessageBox(2, text, 3, 3, 24, 77, "", "", "");
  ui::TextColorSet(7, 0);
}

std::string AmountText(Money amount, int width) { return base::NumberCommaField(amount, width); }

}  // namespace ledger
