/*
 * Runs the keyboard editing of the livestock page: each round takes input on one field of one
 * animal, then acts on the key that ended it. The shared EditState holds the cursor, the entry
 * direction and the last input, and RowSlot turns its screen line into a slot of the loaded page.
 * On Enter a changed field goes through Commit into the record, the table and the totals before
 * the cursor moves; other keys drop the typed text and redraw the stored values. Menu actions run
 * between two inputs, and a description they leave behind is applied straight afterwards. The kind
 * dialogs set the kind that the rows are loaded for.
 */
#include "livestock/editing.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/number.h"
#include "base/sjis.h"
#include "base/text.h"
#include "db/tables.h"
#include "livestock/livestock.h"
#include "livestock/rows.h"
#include "livestock/screen.h"
#include "livestock/services.h"
#include "platform/reset.h"
#include "platform/text.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/lineinput.h"
#include "ui/menu.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace livestock {

namespace {

namespace col = db::dornui;

// Text goes through the text input, the other three through the number input. Year and Month also
// set the range Commit accepts.
enum class Kind { Text, Year, Month, Amount };

// Only the column that fits the kind is filled: number for Year and Month, amount for Amount. The
// text fields carry neither, so Commit handles fields 1 and 4 by their index.
struct Field {
  int second;  // 1 on the animal's second line
  int col;     // the first column of a text, the last of a number
  int width;
  Kind kind;
  db::I16Column number{};    // of a year or a month
  db::MoneyColumn amount{};  // of an amount
};

// Fields 1-12 in the cursor's order; fields 1 and 4 are NAM and KNYU.
const Field kFields[] = {
    {},
    {0, 4, 24, Kind::Text},
    {0, 18, 2, Kind::Year, col::KNEN},
    {0, 24, 2, Kind::Month, col::KTUK},
    {1, 16, 12, Kind::Text},
    {0, 29, 2, Kind::Year, col::SNEN},
    {0, 31, 2, Kind::Month, col::STUK},
    {1, 29, 2, Kind::Year, col::ONEN},
    {1, 31, 2, Kind::Month, col::OTUK},
    {0, 38, 7, Kind::Amount, {}, col::KSIR},
    {1, 38, 7, Kind::Amount, {}, col::KMOT},
    {0, 52, 7, Kind::Amount, {}, col::MOT},
    {0, 59, 7, Kind::Amount, {}, col::SIR},
};
constexpr int kFieldCount = 12;
// An animal takes two screen lines, so the cursor line runs 6, 8, ... 22, which makes nine animals
// on a page.
constexpr int kFirstLine = 6;
constexpr int kLastLine = 22;

EditState gEdit;

[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("livestock.editing", platform::ResetLayer::Program, EditingReset);

const std::string kEnter(1, ui::key::Enter);

// The value of a typed number: an optional "-" in front, digits with at
// most one point; empty is 0.
std::optional<double> TypedValue(const std::string& text) {
  // "-12.5" passes; "-" and "." fail for want of a digit, "1.2.3" for its second point, and "1 2"
  // because a blank is no digit.
  size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
  int digits = 0, points = 0;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9')
      ++digits;
    else if (text[i] == '.')
      ++points;
    else
      return std::nullopt;
  }
  if (text.empty()) return 0.0;
  if (digits == 0 || points > 1) return std::nullopt;
  return base::Val(text);
}

std::string SourceTyped(const std::string& text) {
  const double v = base::Val(text);
  const int n = base::RoundHalfEven(v);
  // Both tests are needed: 0.4 is above 0 but rounds to 0, which is no description, so the typed
  // text is kept. 12 takes slot 12 of the loaded table, cut to the width of the source field.
  if (v > 0 && v <= kDescriptions && n >= 1) return base::SjisCut(DescriptionTable()[n].text, kSourceBytes);
  return text;
}

// Stores a changed field into its slot and saves the row; false when the
// typed number cannot be stored.
bool Commit(int slot, int field, const std::string& text) {
  db::Record& r = Livestock().page[slot].record;
  const Field& f = kFields[field];
  if (field == 1) {
    r.SetStr(col::NAM, text);
  } else if (field == 4) {
    r.SetStr(col::KNYU, SourceTyped(text));
  } else {
    const std::optional<double> v = TypedValue(text);
    const int16_t whole = v ? base::RoundToInt16(*v) : 0;
    // Years and months are tested after rounding, so a month typed as 12.4 is stored as 12, while
    // 13 and -1 are refused. Amounts have no range here and may be negative.
    const bool fits = v && (f.kind == Kind::Amount || (whole >= 0 && whole <= (f.kind == Kind::Year ? 99 : 12)));
    if (!fits) {
      platform::Beep();
      FieldDraw(slot, field);
      return false;
    }
    if (f.kind == Kind::Amount)
      r.SetAmount(f.amount, Money::FromDouble(*v));
    else
      r.SetI16(f.number, whole);
  }
  RowSave(slot);
  // Fields 7 to 12, the ONEN and OTUK dates and the four amounts, also refresh the row and the
  // totals. The record must already hold the new value, because the totals are taken from the
  // page.
  if (field >= 7) {
    RowShow(slot);
    TotalsFromPage();
    TotalsShow();
  }
  FieldDraw(slot, field);
  return true;
}

void EnterMove() {
  EditState& e = gEdit;
  if (e.direction == 2) {
    if (e.line < kLastLine) {
      e.line += 2;
    } else if (e.field < kFieldCount) {
      ++e.field;
    } else {
      PageScrollDown();
      e.field = 1;
    }
  } else if (e.field < kFieldCount) {
    ++e.field;
  } else {
    e.field = 1;
    if (e.line < kLastLine)
      e.line += 2;
    else
      PageScrollDown();
  }
}

// A description picked through the menu goes into the purchase source when
// the cursor is on it; the pick is used once either way.
void PickApply() {
  EditState& e = gEdit;
  std::string& picked = PickedDescription();
  if (e.field == 4 && !base::IsBlank(picked)) {
    // The slot is taken before the vertical step below changes the line; the record, the save and
    // the print must all concern the same animal.
    const int slot = RowSlot(e.line);
    db::Record& r = Livestock().page[slot].record;
    r.SetStr(col::KNYU, base::SjisCut(picked, kSourceBytes));
    RowSave(slot);
    ui::TextColorSet(7, 0);
    ui::PrintAt(e.line + 1, 16, base::FitField(base::ZeroBytesAsBlanks(r.Str(col::KNYU)), kSourceBytes + 1));
    if (e.direction == 2) e.line = e.line == kLastLine ? kFirstLine : e.line + 2;
  }
  // Without this, a pick made on another field would be written later, when some other menu choice
  // ends on the source field.
  picked.clear();
}

}  // namespace

EditState& Editing() { return gEdit; }

bool OnSourceField() { return gEdit.field == 4; }

void EditRound() {
  EditState& e = gEdit;
  const Field& f = kFields[e.field];
  // Fixed for the whole round, because EnterMove changes the line and can scroll the page.
  const int slot = RowSlot(e.line);
  std::string saved;
  if (f.kind == Kind::Text) {
    ui::BoxSave(e.line, 16, e.line + 1, 27, saved);
    ui::TextInput(e.key, e.line + f.second, f.col, f.width, e.changed, e.text);
  } else {
    ui::NumberInput(e.key, e.line + f.second, f.col, f.width, e.changed, e.text);
  }
  ui::TextColorSet(7, 0);
  if (e.key == kEnter) {
    // An unchanged field counts as stored without calling Commit, so Enter alone moves on and
    // writes nothing. A refused number makes this false and keeps the cursor where it is.
    const bool stored = !e.changed || Commit(slot, e.field, e.text);
    if (e.field == 1) {
      FieldDraw(slot, 1);
      ui::BoxRestore(e.line, 16, saved);
    }
    if (stored) EnterMove();
    return;
  }
  // What was typed without Enter is not kept; the row shows what is.
  if (e.changed) SlotDraw(slot);
  if (e.key == "menu") {
    ui::MenuChoiceRun(LivestockMenu());
    ui::TextColorSet(7, 0);
    PickApply();
  } else if (e.key == ui::ExtendedKey(ui::key::Right)) {
    // Left and Right stop at fields 1 and 12 and do not go on to the neighbouring animal.
    e.field = std::min(e.field + 1, kFieldCount);
  } else if (e.key == ui::ExtendedKey(ui::key::Left)) {
    e.field = std::max(e.field - 1, 1);
  } else if (e.key == ui::ExtendedKey(ui::key::Down)) {
    if (e.line < kLastLine)
      e.line += 2;
    else
      PageScrollDown();
  } else if (e.key == ui::ExtendedKey(ui::key::Up)) {
    if (e.line > kFirstLine)
      e.line -= 2;
    else
      PageScrollUp();
  }
}

void EditLoop() {
  EditState& e = gEdit;
  ui::TextColorSet(7, 0);
  platform::ViewPrintReset();
  e.direction = 1;
  LivestockMenuDefine();
  e.line = kFirstLine;
  e.field = 1;
  for (;;) EditRound();
}

void InputDirectionDialog() {
  ui::TextColorSet(0, 6);
  ui::PrintAt(24, 27, "入力方向を選択してください");
  const int n = ui::ListPick({"", "横方向書きとする", "縦方向書きとする"}, 2, "入力方向");
  // Any result other than 2 sets horizontal entry, also when vertical entry was set before.
  gEdit.direction = n == 2 ? 2 : 1;
  ui::TextColorSet(7, 0);
  // The prompt is 13 double-width characters, so 26 blanks cover it exactly.
  ui::PrintAt(24, 27, std::string(26, ' '));
  TotalsShow();
}

bool KindDialog() {
  ui::WindowOpen(1, 6, 8, 15, 40, 0, 7, 0, 7, 5, 0, 0, 0, 0, 1, "育成家畜");
  ui::WindowPrintAt(2, 10, "家畜の種類を選択");
  for (int k = 1; k <= 4; ++k) {
    ui::WindowPrintAt(k + 2, 12, LivestockKinds()[k].gam);
    ui::ButtonOpen(k, 1, "★", k + 2, 5, 0, 0, ui::kButtonPush);
  }
  int focus = 1, chosen = 0;
  ui::ButtonFocusMove(focus, 1);
  for (bool done = false; !done;) {
    ui::DialogRun(focus, 0);
    switch (ui::DialogQuery(0)) {
      case ui::event::Button: {
        const int b = ui::DialogQuery(ui::query::Button);
        if (b >= 1 && b <= 4) chosen = b, done = true;
        break;
      }
      case ui::event::Enter: chosen = focus, done = true; break;
      // Both directions wrap round the four buttons: Down takes 3 to 4 and 4 to 1, Up takes 1 to
      // 4.
      case ui::event::Down: ui::ButtonFocusMove(focus, focus % 4 + 1); break;
      case ui::event::Up: ui::ButtonFocusMove(focus, focus == 1 ? 4 : focus - 1); break;
      case ui::event::Esc:
      case ui::event::Menu: done = true; break;
      default: break;
    }
  }
  ui::WindowClose(1);
  ui::TextColorSet(7, 0);
  // With nothing chosen the current kind is left alone. KindField gives the name the form in which
  // it is compared with the records' GAM.
  if (chosen) Livestock().kind = KindField(LivestockKinds()[chosen].gam);
  return chosen != 0;
}

// A menu choice also ends the dialog without a kind; it is read off here and dropped, and the
// question is asked again.
void KindDialogAtStart() {
  // Rows typed under no kind could never be reached again.
  while (!KindDialog())
    if (ui::MenuQuery(2) != 0) ui::MenuQuery(0);
}

void KindChange() {
  const std::string before = Livestock().kind;
  KindDialog();
  // Covers both a cancelled dialog and the same kind chosen again; the page on the screen is still
  // right and nothing is reloaded.
  if (Livestock().kind == before) return;
  LinesClear(5, 24);
  RowsLoad();
  PageDraw();
  NumberWrapTell();
}

void EditingReset() { gEdit = EditState(); }

}  // namespace livestock
