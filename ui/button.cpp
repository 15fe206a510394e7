// Buttons and edit fields: records in the shared tables, kept packed, drawn at
// once in their window's colours.
#include "ui/button.h"

#include <algorithm>

#include "base/text.h"
#include "platform/text.h"
#include "ui/screen.h"
#include "ui/shell.h"
#include "ui/window.h"

namespace ui {

namespace {

// Keeps the buttons and edit fields of the windows in two packed tables whose places count from 1,
// and draws or blanks them on the screen as they change. Callers name a control by its handle,
// which is looked up among those of the current window. Opening closes an old control of the same
// handle, appends a record and draws it; closing blanks its cells and moves the later records
// down. An index is therefore good only until the next close. Positions in the records are
// relative to the window and become screen cells at drawing time.
const char* const kButtonCannotOpen = "エラー：ボタンをオープンすることができません。";
const char* const kButtonBadType = "エラー：ボタンタイプが異常です．";
const char* const kFieldCannotOpen = "エラー：編集領域をオープンできません．";

// Does not return, which the callers rely on: ButtonOpen and EditFieldOpen go straight on to write
// a record after their checks.
[[noreturn]] void InterfaceFatal(const char* message) {
  platform::PrintLine(message);
  ProgramEnd(kFatalInterfaceStatus);
}

// The stored text is padded to a fixed width, so the blanks at its end have to go before the label
// is measured. The length is in bytes.
int LabelLength(const ButtonRecord& b) { return static_cast<int>(base::TrimRight(b.text).size()); }

void Draw(const ButtonRecord& b) {
  const WindowRecord& w = WindowTable()[b.window];
  // Both positions count from 1, hence the minus 1: row 1 of a button in a window whose first row
  // is 5 is screen row 5.
  int row = w.row1 + b.row1 - 1;
  int col = w.col1 + b.col1 - 1;
  std::string label = base::TrimRight(b.text);
  PointerHidden hidden;
  switch (b.type) {
    case kButtonPush:
      // State 2 draws the brackets in the highlight colour, so the button is printed in three
      // pieces. With label OK at column 10, the left bracket is at 10, the blank-padded label at
      // 11 to 14 and the right bracket at 10 + 3 + 2 = 15.
      if (b.state == 2) {
        TextColorSet(w.highlight, w.textBg);
        PrintAt(row, col, "<");
        TextColorSet(w.textFg, w.textBg);
        PrintAt(row, col + 1, " " + label + " ");
        TextColorSet(w.highlight, w.textBg);
        PrintAt(row, col + 3 + static_cast<int>(label.size()), ">");
      } else {
        // State 3 is the pressed look, with text and background exchanged. The remainder by 8
        // brings both colours into 0 to 7.
        if (b.state == 3)
          TextColorSet(w.textBg % 8, w.textFg % 8);
        else
          TextColorSet(w.textFg, w.textBg);
        PrintAt(row, col, "< " + label + " >");
      }
      break;
    case kButtonTick:
      TextColorSet(w.textFg, w.textBg);
      PrintAt(row, col, (b.state == 2 ? "[X] " : "[ ] ") + label);
      break;
    case kButtonRadio:
      TextColorSet(w.textFg, w.textBg);
      PrintAt(row, col, (b.state == 2 ? "(*) " : "( ) ") + label);
      break;
    case kButtonAreaPress:
    // Mouse areas have no look of their own; the dialog engine uses just their rectangle.
    case kButtonAreaRelease:
      break;
    case kButtonScrollVertical: {
      TextColorSet(w.frameBg % 8, w.frameFg % 8);
      RawAt(row, col, BoxChar(17));
      // The cells between the two end arrows: rows 1 to 10 leave 8. The state is the place of the
      // thumb among them, counted from 1.
      int length = b.row2 - b.row1 - 1;
      for (int k = 1; k <= length; ++k) RawAt(row + k, col, BoxChar(k == b.state ? 16 : 4));
      RawAt(w.row1 + b.row2 - 1, col, BoxChar(18));
      break;
    }
    case kButtonScrollHorizontal: {
      TextColorSet(w.frameBg % 8, w.frameFg % 8);
      int length = b.col2 - b.col1 - 1;
      std::string bar = BoxChar(20);
      for (int k = 0; k < length; ++k) bar += BoxChar(2);
      bar += BoxChar(19);
      RawAt(row, col, bar);
      // The thumb goes over the finished bar, so it has to be drawn last.
      RawAt(row, col + b.state, BoxChar(16));
      break;
    }
    default:
      // ButtonOpen admits types 1 to 7, all of them handled above, so a record from there does not
      // end here.
      InterfaceFatal(kButtonBadType);
  }
}

// Removes record i of a packed table, moving the later records down whole.
template <typename Table, typename Record>
void RemoveAt(Table& table, int& count, int i, const Record& cleared) {
  // With count 4 and i 2, records 3 and 4 move to places 2 and 3, place 4 is cleared and count
  // becomes 3. The indexes above i shift by one.
  for (int j = i; j < count; ++j) table[j] = table[j + 1];
  table[count] = cleared;
  --count;
}

// An unused field record holds a full width of blanks, not an empty string.
EditFieldRecord ClearedField() {
  EditFieldRecord f;
  f.text = std::string(kEditFieldBytes, ' ');
  return f;
}

}  // namespace

// Gives the place in the table, or 0 for none. Handles are told apart per window, so the same
// number may be in use in another window and is passed over here.
int ButtonFind(int handle) {
  int w = WindowCurrent();
  if (w <= 0) return 0;
  for (int i = 1; i <= ButtonCount(); ++i)
    if (ButtonTable()[i].handle == handle && ButtonTable()[i].window == w) return i;
  return 0;
}

void ButtonShow(int handle) {
  int i = ButtonFind(handle);
  if (i == 0) return;
  Draw(ButtonTable()[i]);
}

void ButtonOpen(int handle, int state, const std::string& text, int row1, int col1, int row2,
                int col2, int type) {
  WindowRecord* w = WindowCurrentRecord();
  if (!w) return;
  // A resizable window takes scroll bars alone; a request for another type is dropped without a
  // message.
  if (WindowIsResizable(*w) && type != kButtonScrollVertical && type != kButtonScrollHorizontal)
    return;
  // Brings the thumb onto the bar: rows 3 to 10 allow 1 to 6, so a state of 9 becomes 6. A bar
  // with no room between its arrows gets 1.
  if (type == kButtonScrollVertical) state = std::max(1, std::min(state, row2 - row1 - 1));
  if (type == kButtonScrollHorizontal) state = std::max(1, std::min(state, col2 - col1 - 1));
  // The scroll bars were clamped above and areas may carry any state, so those types are accepted
  // without looking at it.
  bool accepted = (type == kButtonPush && state >= 1 && state <= 3) ||
                  ((type == kButtonTick || type == kButtonRadio) && (state == 1 || state == 2)) ||
                  (type >= kButtonAreaPress && type <= kButtonScrollHorizontal);
  if (!accepted) InterfaceFatal(kButtonCannotOpen);
  // Closing comes before the count test, so a button opened again under its own handle frees its
  // place first and fits even in a full table.
  ButtonClose(handle);
  // The table has 50 places for all windows together; one more cannot open.
  if (ButtonCount() >= kButtonSlots) InterfaceFatal(kButtonCannotOpen);
  // The count goes up before the place is taken, which makes 1 the first place used.
  ButtonRecord& b = ButtonTable()[++ButtonCount()];
  b.handle = handle;
  b.window = WindowCurrent();
  b.text = base::FitField(text, kButtonTextBytes);
  b.state = state;
  b.row1 = row1;
  b.col1 = col1;
  b.row2 = row2;
  b.col2 = col2;
  b.type = type;
  Draw(b);
}

namespace {

void ButtonCloseAt(const WindowRecord& w, int i) {
  const ButtonRecord& b = ButtonTable()[i];
  {
    PointerHidden hidden;
    // The cells are blanked in the frame colours of the window, not in the text colours the label
    // was drawn with.
    TextColorSet(w.frameFg, w.frameBg);
    int row = w.row1 + b.row1 - 1;
    int col = w.col1 + b.col1 - 1;
    switch (b.type) {
      case kButtonPush:
      case kButtonTick:
      case kButtonRadio:
        // The label plus 4 covers both shapes: two brackets and two blanks of a push button, or
        // the three-character mark and one blank of a tick box or radio button.
        PrintAt(row, col, std::string(LabelLength(b) + 4, ' '));
        break;
      case kButtonScrollVertical:
        for (int r = b.row1; r <= b.row2; ++r) PrintAt(w.row1 + r - 1, col, " ");
        break;
      case kButtonScrollHorizontal:
        // The floor of 0 matters because a negative count would turn into a huge string length.
        PrintAt(row, col, std::string(std::max(0, b.col2 - b.col1 + 1), ' '));
        break;
      default:
        break;
    }
  }
  // Comes last, since b refers to the place that the next record now moves into.
  RemoveAt(ButtonTable(), ButtonCount(), i, ButtonRecord{});
}

void EditFieldCloseAt(const WindowRecord& w, int i) {
  const EditFieldRecord& f = EditFieldTable()[i];
  {
    PointerHidden hidden;
    TextColorSet(w.frameFg, w.frameBg);
    PrintAt(w.row1 + f.row - 1, w.col1 + f.col - 1, std::string(std::max(0, f.visibleLength), ' '));
  }
  RemoveAt(EditFieldTable(), EditFieldCount(), i, ClearedField());
}

}  // namespace

void ButtonClose(int handle) {
  WindowRecord* w = WindowCurrentRecord();
  if (!w) return;
  if (handle == 0) {
    // Runs downwards because each removal shifts the later records. Going up, the record after a
    // closed one would slip into its place and be skipped.
    for (int i = ButtonCount(); i >= 1; --i)
      if (ButtonTable()[i].window == WindowCurrent()) ButtonCloseAt(*w, i);
    return;
  }
  int i = ButtonFind(handle);
  if (i != 0) ButtonCloseAt(*w, i);
}

// 0 means that the current window has no such button.
int ButtonState(int handle) {
  int i = ButtonFind(handle);
  return i ? ButtonTable()[i].state : 0;
}

void ButtonStateSet(int handle, int state) {
  int i = ButtonFind(handle);
  if (i == 0) return;
  ButtonRecord& b = ButtonTable()[i];
  switch (b.type) {
    case kButtonPush:
      // A state outside the range is ignored and the button is drawn again as it was.
      if (state >= 1 && state <= 3) b.state = state;
      break;
    case kButtonTick:
    case kButtonRadio:
      if (state == 1 || state == 2) b.state = state;
      break;
    case kButtonScrollVertical:
    case kButtonScrollHorizontal:
      // Stored as given, without the clamp of ButtonOpen, so the value has to lie within 1 to
      // ScrollBarLength for the thumb to land between the arrows.
      b.state = state;
      break;
    default:
      break;
  }
  Draw(b);
}

void ButtonToggle(int handle) {
  int i = ButtonFind(handle);
  if (i == 0) return;
  ButtonRecord& b = ButtonTable()[i];
  // State 3 is neither case and stays.
  if (b.state == 1)
    b.state = 2;
  else if (b.state == 2)
    b.state = 1;
  Draw(b);
}

void ButtonFocusMove(int& focus, int to) {
  const auto push = [](int handle) {
    const int i = ButtonFind(handle);
    return i != 0 && ButtonTable()[i].type == kButtonPush;
  };
  // When focus and to are the same button, it is not set to 1 first, which would draw it twice.
  if (focus != to && push(focus)) ButtonStateSet(focus, 1);
  if (push(to)) ButtonStateSet(to, 2);
  focus = to;
}

// The same length that ButtonOpen clamps to; 0 for a missing handle or a button that is no scroll
// bar.
int ScrollBarLength(int handle) {
  int i = ButtonFind(handle);
  if (i == 0) return 0;
  const ButtonRecord& b = ButtonTable()[i];
  if (b.type == kButtonScrollVertical) return b.row2 - b.row1 - 1;
  if (b.type == kButtonScrollHorizontal) return b.col2 - b.col1 - 1;
  return 0;
}

int EditFieldFind(int handle) {
  int w = WindowCurrent();
  if (w <= 0) return 0;
  for (int i = 1; i <= EditFieldCount(); ++i)
    if (EditFieldTable()[i].handle == handle && EditFieldTable()[i].window == w) return i;
  return 0;
}

void EditFieldOpen(int handle, const std::string& text, int row, int col, int foreground,
                   int background, int visibleLength, int maxLength) {
  WindowRecord* w = WindowCurrentRecord();
  if (!w) return;
  // Unlike a button, which is quietly left out, a field in a resizable window ends the program.
  if (WindowIsResizable(*w)) InterfaceFatal(kFieldCannotOpen);
  EditFieldClose(handle);
  if (EditFieldCount() >= kEditFieldSlots) InterfaceFatal(kFieldCannotOpen);
  // Two zeros ask for the frame colours of the window. A single zero is taken as a real colour.
  if (foreground == 0 && background == 0) {
    foreground = w->frameFg;
    background = w->frameBg;
  }
  EditFieldRecord& f = EditFieldTable()[++EditFieldCount()];
  f.handle = handle;
  f.window = WindowCurrent();
  f.row = row;
  f.col = col;
  f.fg = foreground;
  f.bg = background;
  f.visibleLength = visibleLength;
  f.maxLength = maxLength;
  const std::string t = base::TrimRight(base::BeforeZeroByte(text));
  // The record gets the text itself, while the screen below shows no more than the visible length
  // of it.
  f.text = EditFieldStored(t);

  int shown = std::max(0, visibleLength);
  PointerHidden hidden;
  TextColorSet(foreground, background);
  PrintAt(w->row1 + row - 1, w->col1 + col - 1, base::FitField(t, shown));
}

void EditFieldClose(int handle) {
  WindowRecord* w = WindowCurrentRecord();
  if (!w) return;
  if (handle == 0) {
    for (int i = EditFieldCount(); i >= 1; --i)
      if (EditFieldTable()[i].window == WindowCurrent()) EditFieldCloseAt(*w, i);
    return;
  }
  int i = EditFieldFind(handle);
  if (i != 0) EditFieldCloseAt(*w, i);
}

// Reads the record. While a field is being edited the dialog engine works on its own copy, so
// changes appear here after that run has ended.
std::string EditFieldText(int handle) {
  int i = EditFieldFind(handle);
  if (i == 0) return std::string();
  const std::string& t = EditFieldTable()[i].text;
  return base::BeforeZeroByte(t);
}

}  // namespace ui
