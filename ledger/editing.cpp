#include "ledger/editing.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/era_year.h"
#include "base/sjis.h"
#include "base/text.h"
#include "db/engine.h"
#include "db/tables.h"
#include "ledger/depreciation.h"
#include "ledger/dialog_parts.h"
#include "ledger/ledger.h"
#include "ledger/menu.h"
#include "ledger/screen.h"
#include "ledger/search.h"
#include "ledger/simulation.h"
#include "ledger/storage.h"
#include "platform/reset.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/lineinput.h"
#include "ui/menu.h"
#include "ui/menutable.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/shell.h"
#include "ui/window.h"

namespace ledger {

namespace {

enum class Input { Number, Text, Kind, Era };

struct FieldInfo {
  int lineOffset;
  int column;
  Input input;
  int width;
};

using F = LedgerField;

const FieldInfo& Info(LedgerField f) {
  static const std::array<FieldInfo, 22> table = {{
      {1, 3, Input::Number, 3},    // KNO
      {0, 4, Input::Kind, 0},      // SYUR
      {1, 4, Input::Text, 26},     // MEIS
      {0, 28, Input::Number, 9},   // SYUT
      {1, 28, Input::Number, 9},   // SYOK
      {2, 28, Input::Number, 9},   // per-asset limit
      {0, 29, Input::Era, 0},      // era of SYUTN
      {0, 32, Input::Number, 2},   // year of SYUTN
      {0, 35, Input::Number, 2},   // SYUTT
      {1, 29, Input::Era, 0},      // era of HAIN
      {1, 32, Input::Number, 2},   // year of HAIN
      {1, 35, Input::Number, 2},   // HAIT
      {1, 39, Input::Number, 2},   // TAI
      {1, 46, Input::Number, 3},   // SENY
      {2, 57, Input::Number, 10},  // keyed opening book value
      {0, 26, Input::Number, 3},   // BUM1
      {1, 26, Input::Number, 3},   // BUM2
      {0, 37, Input::Number, 3},   // BUM3
      {1, 37, Input::Number, 3},   // BUM4
      {0, 48, Input::Number, 3},   // BUM5
      {1, 48, Input::Number, 3},   // BUM6
      {0, 53, Input::Text, 27},    // BIKOU
  }};
  const size_t i = static_cast<size_t>(f);
  return table[i < table.size() ? i : 0];
}

// The order of the Right arrow; Left goes back along it.
const std::vector<LedgerField>& RightOrder() {
  static const std::vector<LedgerField> order = {
      F::KNO,  F::SYUR, F::MEIS, F::SYUT, F::SYOK, F::SYUTNEra, F::SYUTNYear, F::SYUTT,
      F::HAINEra, F::HAINYear, F::HAIT, F::TAI, F::SENY, F::OpeningValue, F::BUM1, F::BUM2,
      F::BUM3, F::BUM4, F::BUM5, F::BUM6, F::BIKOU};
  return order;
}

const std::string kEnter = "\r";
const std::string kEsc = "\x1b";

AssetSlot& Current() { return Ledger().page[Ledger().currentSlot]; }

void ArrowMove(int direction) {
  EditState& e = Editing();
  if (e.field == F::Limit) {
    FieldGoTo(F::SYUT);
    return;
  }
  const auto& order = RightOrder();
  for (size_t i = 0; i < order.size(); ++i) {
    if (order[i] != e.field) continue;
    const long j = static_cast<long>(i) + direction;
    if (j >= 0 && j < static_cast<long>(order.size())) FieldGoTo(order[static_cast<size_t>(j)]);
    return;
  }
}

// Typed text cut to a column's width without a broken double-byte character
// (the input may end on the first byte of one).
std::string WholeCharacters(const std::string& text, int width) {
  return base::SjisWholeCharacters(base::SjisCut(text, width));
}

Money MoneyValue(const std::string& text) { return FromFloat(Val(text)); }

// The keyed opening book value becomes the adjustment SYOS that makes the
// next computation give it, as long as the limit is not reached.
void OpeningValueStore(AssetSlot& s, Money v) {
  if (v == Money{}) {
    s.record.SetAmount(db::genka::SYOS, Money{});
    return;
  }
  // Keyed during a simulation, the value is the fiscal year's opening value.
  const AssetSlot books = BooksFigures(s);
  const DepreciationRow& d = books.row;
  const Money syut = s.record.Amount(db::genka::SYUT);
  if (d.AutomaticOpeningValue == syut - d.DepreciableLimit) {
    const Money e = FromFloat((d.ElapsedYears - 1.0) * ToFloat(d.AnnualDepreciation));
    s.record.SetAmount(db::genka::SYOS, v + e - syut);
  } else {
    s.record.SetAmount(db::genka::SYOS, v - d.AutomaticOpeningValue);
  }
}

void FieldStore(LedgerField f) {
  EditState& e = Editing();
  AssetSlot& s = Current();
  db::Record& r = s.record;
  switch (f) {
    case F::KNO: r.SetI16(db::genka::KNO, TypedNumber(e.text)); break;
    case F::SYUTT: r.SetI16(db::genka::SYUTT, TypedNumber(e.text)); break;
    case F::HAIT: r.SetI16(db::genka::HAIT, TypedNumber(e.text)); break;
    case F::TAI: r.SetI16(db::genka::TAI, TypedNumber(e.text)); break;
    case F::SENY: r.SetI16(db::genka::SENY, TypedNumber(e.text)); break;
    case F::BUM1: r.SetI16(db::genka::BUM1, TypedNumber(e.text)); break;
    case F::BUM2: r.SetI16(db::genka::BUM2, TypedNumber(e.text)); break;
    case F::BUM3: r.SetI16(db::genka::BUM3, TypedNumber(e.text)); break;
    case F::BUM4: r.SetI16(db::genka::BUM4, TypedNumber(e.text)); break;
    case F::BUM5: r.SetI16(db::genka::BUM5, TypedNumber(e.text)); break;
    case F::BUM6: r.SetI16(db::genka::BUM6, TypedNumber(e.text)); break;
    case F::SYUT: r.SetAmount(db::genka::SYUT, MoneyValue(e.text)); break;
    case F::SYOK: r.SetAmount(db::genka::SYOK, MoneyValue(e.text)); break;
    case F::SYUR: r.SetStr(db::genka::SYUR, e.choice); break;
    case F::MEIS: r.SetStr(db::genka::MEIS, WholeCharacters(e.text, 25)); break;
    case F::BIKOU: r.SetStr(db::genka::BIKOU, WholeCharacters(e.text, 30)); break;
    case F::SYUTNEra: r.SetStr(db::genka::SYUTN, base::EraYearWithEra(r.Str(db::genka::SYUTN), e.choice)); break;
    case F::HAINEra: r.SetStr(db::genka::HAIN, base::EraYearWithEra(r.Str(db::genka::HAIN), e.choice)); break;
    case F::SYUTNYear: r.SetStr(db::genka::SYUTN, base::EraYearTyped(r.Str(db::genka::SYUTN), e.text)); break;
    case F::HAINYear:
      r.SetStr(db::genka::HAIN, base::EraYearTyped(r.Str(db::genka::HAIN), base::TrimLeft(e.text)));
      break;
    case F::Limit: s.row.DepreciableLimit = MoneyValue(e.text); break;
    case F::OpeningValue: OpeningValueStore(s, MoneyValue(e.text)); break;
  }
}

// Values no asset can have are refused where they are typed, so that they
// never reach a computation or the journal: the message, or "" when the
// typed text is taken.
std::string TypedValueRefusal(LedgerField f, const std::string& text) {
  const int v = TypedNumber(text);
  const bool share = v >= 0 && v <= 100;
  switch (f) {
    case F::SYUTT: return v >= 1 && v <= 12 ? "" : "月は１から１２までを入力して下さい";
    // A disposal month may be cleared with the field.
    case F::HAIT: return text.empty() || (v >= 1 && v <= 12) ? "" : "月は１から１２までを入力して下さい";
    case F::SENY:
    case F::BUM1:
    case F::BUM2:
    case F::BUM3:
    case F::BUM4:
    case F::BUM5:
    case F::BUM6: return share ? "" : "割合は０から１００までを入力して下さい";
    case F::SYUTNYear:
    case F::HAINYear: {
      // No text clears the year; else one or two digits of 1 to 99.
      const std::string t = base::TrimLeft(text);
      const bool digits = !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
      return t.empty() || (digits && v >= 1 && v <= 99) ? "" : "年は１から９９までを入力して下さい";
    }
    default: return "";
  }
}

LedgerField AfterEnter(LedgerField f) {
  switch (f) {
    case F::KNO: return F::SYUR;
    case F::SYUR: return F::MEIS;
    case F::MEIS: return F::SYUT;
    case F::SYUT: return F::SYOK;
    case F::SYOK: return F::SYUTNEra;
    case F::Limit: return F::SYUT;
    case F::SYUTNEra: return F::SYUTNYear;
    case F::SYUTNYear: return F::SYUTT;
    case F::SYUTT: return F::HAINEra;
    case F::HAINEra: return F::HAINYear;
    case F::HAINYear: return F::HAIT;
    case F::HAIT: return F::TAI;
    case F::TAI: return F::SENY;
    case F::SENY: return Current().row.ClosingBalance != Money{} ? F::OpeningValue : F::BUM1;
    case F::OpeningValue: return F::OpeningValue;
    case F::BUM1: return F::BUM2;
    case F::BUM2: return F::BUM3;
    case F::BUM3: return F::BUM4;
    case F::BUM4: return F::BUM5;
    case F::BUM5: return F::BUM6;
    case F::BUM6: return F::BIKOU;
    case F::BIKOU: return F::KNO;
  }
  return f;
}

void EnterKey() {
  EditState& e = Editing();
  LedgerState& g = Ledger();
  const int slot = g.currentSlot;
  const LedgerField f = e.field;
  const bool era = f == F::SYUTNEra || f == F::HAINEra;
  RowTotalsSubtract(slot);
  const bool stored = e.changed || era;
  if (stored) {
    const std::string refusal = TypedValueRefusal(f, e.text);
    if (!refusal.empty()) {
      ui::MessageBox(1, refusal, 10, 5, 12, 46, "", "", "");
      ui::TextColorSet(7, 0);
      RowRedraw(slot);
      return;
    }
  }
  // A change the books did not take leaves the row as the books hold it,
  // and the input on the field.
  const AssetSlot before = g.page[slot];
  bool saved = true;
  if (stored) {
    FieldStore(f);
    AssetSlot& s = g.page[slot];
    if (f == F::Limit) {
      // The computation reads the limit from its table.
      const int16_t no = s.record.I16(db::genka::NO);
      const Money limit = s.row.DepreciableLimit;
      saved = BooksChanged(SuiDat(), [&] { AssetLimitSave(limit, no); });
      if (saved) RowRecompute(slot);
    } else {
      if (!FieldOnSharesPage(f)) RowRecompute(slot);
      saved = BooksChanged(SuiDat(), [&] { AssetRowSave(slot); });
    }
    if (!saved) g.page[slot] = before;
  }
  RowRedraw(slot);
  if (saved) FieldGoTo(AfterEnter(f));
}

bool Nameless(const db::Record& r) { return r.IsBlank(db::genka::MEIS); }

// Under KESIDX the scroll keys stay within the kind of slot 1.
bool KindIndexInForce() { return db::NameEquals(db::IndexCurrent(kFileGenka), "KESIDX"); }

db::Keys ScrollKeys(const db::Record& r) {
  if (KindIndexInForce())
    return {r.Str(db::genka::SYUR), r.Str(db::genka::SYUTN), r.I16(db::genka::SYUTT), r.I16(db::genka::NO)};
  return {r.I16(db::genka::NO)};
}

void ScrollDown() {
  LedgerState& g = Ledger();
  const bool byKind = KindIndexInForce();
  db::SeekGreater(kFileGenka, ScrollKeys(g.page[kPageSlots].record));
  bool found = false;
  db::Record next(db::kGenkaLayout);
  while (!db::TableEof(kFileGenka)) {
    db::RecordRetrieve(kFileGenka, next);
    const std::string meis = next.Str(db::genka::MEIS);
    if (AllZeroBytes(meis) || (base::IsBlank(meis) && next.IsBlank(db::genka::SYUR))) {
      NamelessAssetDelete(next.I16(db::genka::NO));
      continue;
    }
    found = !byKind || KindText(next) == KindText(g.page[1].record);
    break;
  }
  if (found) {
    PageShiftUp();
    if (Nameless(g.page[4].record)) {
      SlotEmpty(kPageSlots, static_cast<int16_t>(g.page[4].record.I16(db::genka::NO) + 1));
    } else {
      g.page[kPageSlots].record = next;
      g.page[kPageSlots].row = DepreciationRow();
    }
    return;
  }
  const int16_t last = LastAssetNumber();
  PageShiftUp();
  const int16_t slot4 = g.page[4].record.I16(db::genka::NO);
  SlotEmpty(kPageSlots, last == 0 && slot4 <= 0 ? 5 : static_cast<int16_t>(std::max(slot4, last) + 1));
}

bool ScrollUp() {
  LedgerState& g = Ledger();
  const db::Record& first = g.page[1].record;
  db::SeekGreaterOrEqual(kFileGenka, ScrollKeys(first));
  if (db::TableEof(kFileGenka))
    db::MoveLast(kFileGenka);
  else
    db::MovePrevious(kFileGenka);
  if (db::TableBof(kFileGenka) || db::TableEof(kFileGenka)) return false;
  db::Record previous = db::RecordRetrieve(kFileGenka);
  if (KindIndexInForce() && KindText(previous) != KindText(first)) return false;
  PageShiftDown();
  g.page[1].record = previous;
  g.page[1].row = DepreciationRow();
  return true;
}

void PageRowsRedraw() {
  if (OnSharesPage())
    SharesPageDraw();
  else
    AmountsPageDraw();
}

// A limit keyed on a row that is left without a name goes with it: no
// later asset of that number inherits it.
void RowLeft(const db::Record& left) {
  if (!Nameless(left)) return;
  const int16_t no = left.I16(db::genka::NO);
  Money limit;
  if (!AssetLimitFind(no, limit) || !BooksChanged(SuiDat(), [no] { AssetLimitDelete(no); })) return;
  // The row, still on the page, shows its figures without the limit.
  for (int slot = 1; slot <= kPageSlots; ++slot) {
    AssetSlot& s = Ledger().page[slot];
    if (s.record.I16(db::genka::NO) != no) continue;
    RowTotalsSubtract(slot);
    s.row = DepreciationRow();
    RowRecompute(slot);
    RowRedraw(slot);
  }
}

void VerticalKey(bool down) {
  LedgerState& g = Ledger();
  const db::Record r = Current().record;
  if (r.Amount(db::genka::SYUT) > Money{} && r.I16(db::genka::TAI) == 0) {
    ui::MessageBox(1, "耐用年数を必ず入力してから移動して下さい", 10, 5, 12, 46, "", "", "");
    return;
  }
  int shares = 0;
  for (int n = 1; n <= 6; ++n) shares += r.I16(db::genka::BUM[n - 1]);
  if (!AllZeroBytes(r.Str(db::genka::MEIS)) && shares != 100) {
    ui::MessageBox(1, "部門振り分けの％を必ず１００％にして下さい", 10, 5, 12, 46, "", "", "");
    return;
  }
  if (down && g.currentSlot < kPageSlots) {
    ++g.currentSlot;
    RowCursorShow(g.currentSlot);
  } else if (!down && g.currentSlot > 1) {
    --g.currentSlot;
    RowCursorShow(g.currentSlot);
  } else if (down) {
    if (Nameless(g.page[2].record)) return;
    ScrollDown();
    PageRowsRedraw();
  } else {
    if (!ScrollUp()) return;
    PageRowsRedraw();
  }
  RowLeft(r);
}

}  // namespace

EditState& Editing() {
  static EditState e;
  return e;
}

void EditingReset() { Editing() = EditState(); }

void FieldGoTo(LedgerField to) {
  EditState& e = Editing();
  const bool fromShares = FieldOnSharesPage(e.field);
  const bool toShares = FieldOnSharesPage(to);
  e.field = to;
  if (toShares && !fromShares) SharesPageShow();
  if (!toShares && fromShares) AmountsPageShow();
}

namespace {
[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("ledger.editing", platform::ResetLayer::Program, EditingReset);
}  // namespace

void RowRecompute(int slot) {
  AssetSlot& s = Ledger().page[slot];
  AssetElapsedYears(slot);
  const db::Record& r = s.record;
  if (r.Amount(db::genka::SYUT) > Money{}) AssetRateLookup(slot);
  if (r.Amount(db::genka::SYUT) > Money{} && r.I16(db::genka::TAI) > 0 && r.I16(db::genka::SENY) > 0)
    AssetDepreciationCompute(slot);
}

bool FieldOnSharesPage(LedgerField f) {
  const int c = Info(f).column;
  return c == 26 || c == 37 || c == 48 || c == 53;
}

bool OnSharesPage() { return FieldOnSharesPage(Editing().field); }

void RowRedraw(int slot) {
  if (OnSharesPage())
    SharesRowDraw(slot);
  else
    AmountsRowDraw(kEnter, slot, RowScreenLine(slot));
}
int CurrentLine() { return RowScreenLine(Ledger().currentSlot) + Info(Editing().field).lineOffset; }
int CurrentColumn() { return Info(Editing().field).column; }

void AmountsPageShow() {
  AmountsPageHeadings();
  AmountsPageDraw();
  RowCursorShow(Ledger().currentSlot);
}

void SharesPageShow() {
  SharesPageHeadings();
  SharesPageDraw();
  RowCursorShow(Ledger().currentSlot);
}

void CurrentPageShow() {
  if (OnSharesPage())
    SharesPageShow();
  else
    AmountsPageShow();
}

void AmountsPageReturn() {
  if (OnSharesPage()) Editing().field = F::KNO;
  AmountsPageShow();
}

namespace {

struct ChoiceButton {
  const char* label;
  int row, col;
};

// Window 1 with a column of tick buttons: Up and Down move the focus (not
// past the ends), a pressed button or Enter on the focused one is chosen and
// makes the key Enter, Left and Right end the dialog with that key; any
// other event ends it with the key unchanged. The chosen button's number,
// 0 when none.
int VerticalChoiceDialog(int row1, int col1, int row2, int col2, const char* title,
                         const std::vector<ChoiceButton>& buttons, std::string& key) {
  const int count = static_cast<int>(buttons.size());
  ui::WindowOpen(1, row1, col1, row2, col2, 0, 7, 0, 7, 5, 0, 0, 0, -1, 1, title);
  for (int b = 1; b <= count; ++b) {
    const ChoiceButton& c = buttons[static_cast<size_t>(b - 1)];
    ui::ButtonOpen(b, 1, c.label, c.row, c.col, 0, 0, ui::kButtonTick);
  }
  int focus = 1;
  int chosen = 0;
  for (;;) {
    ui::DialogRun(focus, 0);
    const int ev = ui::DialogQuery(0);
    int pick = 0;
    if (ev == ui::event::Button) {
      pick = ui::DialogQuery(ui::query::Button);
    } else if (ev == ui::event::Enter) {
      pick = focus;
    } else if (ev == ui::event::Up) {
      if (focus > 1) --focus;
      continue;
    } else if (ev == ui::event::Down) {
      if (focus < count) ++focus;
      continue;
    } else if (ev == ui::event::Left || ev == ui::event::Right) {
      key = ui::ExtendedKey(ev == ui::event::Left ? ui::key::Left : ui::key::Right);
      break;
    } else {
      break;
    }
    if (pick < 1 || pick > count) continue;
    key = kEnter;
    chosen = pick;
    break;
  }
  ui::WindowClose(1);
  ui::TextColorSet(7, 0);
  return chosen;
}

}  // namespace

void KindChoiceDialog(std::string& key, std::string& kind) {
  static const std::vector<ChoiceButton> buttons = {
      {"＠確認", 2, 3}, {"建物", 3, 3},   {"機械", 4, 3},   {"構築物", 5, 3}, {"車両", 6, 3},   {"果樹", 7, 3},
      {"乳用牛", 8, 3}, {"肉用牛", 9, 3}, {"種雄豚", 10, 3}, {"種雌豚", 11, 3}, {"＠削除", 12, 3}};
  const int chosen = VerticalChoiceDialog(8, 20, 19, 35, "種類選択", buttons, key);
  if (chosen == static_cast<int>(buttons.size()))
    kind = "  ";
  else if (chosen > 1)
    kind = AssetKinds()[chosen - 1].name;
}

void EraChoiceDialog(std::string& key, std::string& era) {
  static const std::vector<ChoiceButton> buttons = {{"確認", 2, 2}, {"平成", 4, 2}, {"昭和", 6, 2}, {"削除", 8, 2}};
  static const char* const eras[] = {nullptr, kEraHeisei, kEraShowa, "  "};
  const int chosen = VerticalChoiceDialog(8, 35, 16, 45, "元号選択", buttons, key);
  if (chosen > 0 && eras[chosen - 1]) era = eras[chosen - 1];
}

void BaseChoiceDialog() {
  static const std::vector<std::string> items = {"",
                                                 "取得価格×９５％",
                                                 "取得価格×９０％",
                                                 "取得価格×８０％",
                                                 "取得価格×７０％",
                                                 "取得価格×５０％"};
  static const int percent[] = {0, 95, 90, 80, 70, 50};
  const int n = ui::ListPick(items, 5, "償却基礎計算");
  if (n >= 1 && n <= 5) {
    db::Record& r = Current().record;
    r.SetAmount(db::genka::SYOK, MoneyTimes(r.Amount(db::genka::SYUT), Money::Raw(percent[n] * Money::kScale / 100)));
  }
  ui::TextColorSet(7, 0);
}

void LedgerKey(const std::string& key) {
  LedgerState& g = Ledger();
  if (key == kEnter) {
    EnterKey();
  } else if (key == ui::ExtendedKey(ui::key::Right)) {
    ArrowMove(1);
  } else if (key == ui::ExtendedKey(ui::key::Left)) {
    ArrowMove(-1);
  } else if (key == ui::ExtendedKey(ui::key::Down)) {
    VerticalKey(true);
  } else if (key == ui::ExtendedKey(ui::key::Up)) {
    VerticalKey(false);
  } else if (key == ui::ExtendedKey(ui::key::PageDown)) {
    if (g.KindTotalsMode) KindTotalsShow(true, false);
  } else if (key == kEsc) {
    if (g.KindTotalsMode)
      KindTotalsShow(true, true);
    else if (g.SearchMode)
      AssetSearch(true);
  } else if (key == "menu") {
    ui::MenuChoiceRun(LedgerMenu());
  }
}

void LedgerRound() {
  EditState& e = Editing();
  AssetSlot& s = Current();
  const FieldInfo& f = Info(e.field);
  const int line = CurrentLine();
  switch (f.input) {
    case Input::Kind:
      FieldHighlight(HighlightField::Kind, line, true);
      e.choice = s.record.Str(db::genka::SYUR);
      KindChoiceDialog(e.key, e.choice);
      FieldHighlight(HighlightField::Kind, line, false);
      e.changed = 1;
      break;
    case Input::Era:
      e.choice = EraOf(s.record.Str(e.field == F::SYUTNEra ? db::genka::SYUTN : db::genka::HAIN));
      FieldHighlight(HighlightField::Era, line, true);
      EraChoiceDialog(e.key, e.choice);
      FieldHighlight(HighlightField::Era, line, false);
      break;
    case Input::Text:
      ui::TextInput(e.key, line, f.column, f.width, e.changed, e.text);
      break;
    case Input::Number:
      ui::FepControl("OFF");
      ui::NumberInput(e.key, line, f.column, f.width, e.changed, e.text);
      break;
  }
  ui::TextColorSet(7, 0);
  LedgerKey(e.key);
  ui::TextColorSet(7, 0);
}

void LedgerMainLoop() {
  Ledger().currentSlot = 1;
  Editing().field = F::KNO;
  RowCursorInit();
  for (;;) LedgerRound();
}

}  // namespace ledger
