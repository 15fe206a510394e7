// Windows: a stack of up to ten framed windows, each saving the screen under
// it. Restacking peels the windows above the wanted one off the screen and
// puts them back as whole images, so nothing is ever redrawn from a model.
#include "ui/window.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "base/number.h"
#include "base/sjis.h"
#include "base/text.h"
#include "platform/reset.h"
#include "platform/text.h"
#include "ui/button.h"
#include "ui/screen.h"

namespace ui {

namespace {

// One past the last window handle, so the save table needs kWindowSlots + 2 rows: 1 to 10 for
// windows, 11 for the shadow.
constexpr int kShadowSlot = 11;

struct State {
  std::array<WindowRecord, kWindowSlots + 1> windows;
  std::array<int, kWindowSlots + 1> stack;
  int count = 0;
  // In a window's row, entry 1 is the screen under it and entry 2 its own image, held only while
  // restacking. In the shadow's row they are the right and the bottom strip.
  std::array<std::array<std::string, 3>, kWindowSlots + 2> save;
  std::array<ButtonRecord, kButtonSlots + 1> buttons;
  int buttonCount = 0;
  std::array<EditFieldRecord, kEditFieldSlots + 1> fields;
  int fieldCount = 0;
  // Starts at -1 and becomes 0 once the last window closes. Both fail ValidHandle, so
  // WindowCurrentRecord gives nullptr for either.
  int current = -1;
  // Slot 11 only holds what lies under a shadow while one is on the screen;
  // removing a shadow that is not there would paste stale cells.
  int shadowOwner = 0;
  int hideDepth = 0;
};

// Built on first use, so it is ready even for a caller that runs during static initialisation.
State& S() {
  static State s;
  return s;
}

bool ValidHandle(int h) { return h >= 1 && h <= kWindowSlots; }

bool IsOpen(int h) { return ValidHandle(h) && S().windows[h].handle != -1; }

void EnsureBoxChars() {
  if (Screen().boxChars.size() < 32) ScreenConstantsInit();
}

bool OnScreen(int row, int col) { return row >= 1 && row <= 25 && col >= 1 && col <= 80; }

int Width(const WindowRecord& w) { return w.col2 - w.col1 + 1; }
int Height(const WindowRecord& w) { return w.row2 - w.row1 + 1; }

// Leaves hideDepth alone: a PointerHidden still alive across WindowInit must find its own count
// when it ends.
void ResetTables() {
  State& s = S();
  s.windows.fill(WindowRecord{});
  s.stack.fill(-1);
  s.count = 0;
  for (auto& row : s.save) row.fill(std::string());
  s.buttons.fill(ButtonRecord{});
  s.buttonCount = 0;
  EditFieldRecord cleared;
  cleared.text = std::string(kEditFieldBytes, ' ');
  s.fields.fill(cleared);
  s.fieldCount = 0;
  s.current = -1;
  s.shadowOwner = 0;
}

}  // namespace

// Only the step from 0 to 1 hides and only the step back to 0 shows, so WindowOpen can call
// WindowTitleDraw and WindowShadowDraw, which hide again, without the pointer coming back in
// between.
PointerHidden::PointerHidden() {
  if (S().hideDepth++ == 0) MouseHide();
}

PointerHidden::~PointerHidden() {
  if (--S().hideDepth == 0) MouseShow();
}

std::array<WindowRecord, kWindowSlots + 1>& WindowTable() { return S().windows; }
std::array<int, kWindowSlots + 1>& WindowStack() { return S().stack; }
int WindowCount() { return S().count; }
std::array<std::array<std::string, 3>, kWindowSlots + 2>& WindowSaveTable() { return S().save; }
std::array<ButtonRecord, kButtonSlots + 1>& ButtonTable() { return S().buttons; }
int& ButtonCount() { return S().buttonCount; }
std::array<EditFieldRecord, kEditFieldSlots + 1>& EditFieldTable() { return S().fields; }
int& EditFieldCount() { return S().fieldCount; }

// "abc" gives 4 bytes with the zero. A text of 255 bytes or more that cuts evenly gives 255 and no
// zero, so readers must also stop at the length.
std::string EditFieldStored(const std::string& text) {
  const std::string kept = base::SjisCut(text, kEditFieldBytes);
  return kept.size() < size_t(kEditFieldBytes) ? kept + std::string(1, '\0') : kept;
}

void WindowTablesAllocate() {
  ResetTables();
  S().hideDepth = 0;
}

namespace {
[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("ui.window", platform::ResetLayer::Library, WindowTablesAllocate);
}  // namespace

// Open windows are forgotten, not closed: the cells they cover stay as they are on the screen.
void WindowInit() {
  EnsureBoxChars();
  ResetTables();
}

void PrintAt(int row, int col, const std::string& text) {
  if (!OnScreen(row, col) || text.empty()) return;
  platform::Locate(row, col);
  platform::Print(text);
}

void PrintInRow(int row, int col, const std::string& text) {
  if (!OnScreen(row, col)) return;
  platform::Locate(row, col);
  // 81 - col is the number of cells left in the row: at column 78 three bytes fit, in 78, 79 and
  // 80.
  platform::Print(base::SjisCut(base::ZeroBytesAsBlanks(text), 81 - col));
}

void RawAt(int row, int col, const std::string& codes) {
  if (!OnScreen(row, col) || codes.empty()) return;
  platform::Locate(row, col);
  RawTextPut(codes);
}

WindowRecord* WindowCurrentRecord() {
  int h = S().current;
  return IsOpen(h) ? &S().windows[h] : nullptr;
}

// The result has 14 characters: 12 frame codes, then "ST". A modal type is negative, hence the
// absolute value. Type -11 is 8 + 2 + 1: codes from BoxChar(1) on, with the close mark put at
// index 0 and the move mark at index 1.
std::string WindowBorderString(int type) {
  EnsureBoxChars();
  int magnitude = std::abs(type);
  std::string border;
  if (magnitude / 8 == 0) {
    border = std::string(12, ' ');
  } else {
    int base = (magnitude & kWindowFramePc98) ? 1 : 21;
    for (int n = 0; n < 12; ++n) border += BoxChar(base + n);
  }
  border += "ST";
  if (magnitude & kWindowMovable) border[1] = BoxChar(16)[0];
  if (magnitude & kWindowCloseBox) border[0] = BoxChar(13)[0];
  if (magnitude & kWindowResizable) border[8] = BoxChar(14)[0];
  return border;
}

// Looks at the place in the border where the mark would stand, so the answer follows what is
// drawn.
bool WindowIsMovable(const WindowRecord& w) {
  return WindowBorderString(w.type)[1] == BoxChar(16)[0];
}
bool WindowHasCloseBox(const WindowRecord& w) {
  return WindowBorderString(w.type)[0] == BoxChar(13)[0];
}
bool WindowIsResizable(const WindowRecord& w) {
  return WindowBorderString(w.type)[8] == BoxChar(14)[0];
}

// Covers the frame too, one cell beyond the interior: rows 3 to 10 and columns 5 to 20 save rows 2
// to 11 and columns 4 to 21. Must run before the window is painted, or the window would be saved
// as its own background.
void WindowUnderSave(int handle) {
  if (!IsOpen(handle)) return;
  const WindowRecord& w = S().windows[handle];
  PointerHidden hidden;
  BoxSave(w.row1 - 1, w.col1 - 1, w.row2 + 1, w.col2 + 1, S().save[handle][1]);
}

void WindowUnderRestore(int handle) {
  if (!IsOpen(handle) || S().save[handle][1].empty()) return;
  const WindowRecord& w = S().windows[handle];
  PointerHidden hidden;
  BoxRestore(w.row1 - 1, w.col1 - 1, S().save[handle][1]);
}

// The window has to be uncovered and without a shadow at this moment, since whatever lies on it
// becomes part of the image.
void WindowImageSave(int handle) {
  if (!IsOpen(handle)) return;
  const WindowRecord& w = S().windows[handle];
  PointerHidden hidden;
  BoxSave(w.row1 - 1, w.col1 - 1, w.row2 + 1, w.col2 + 1, S().save[handle][2]);
}

void WindowImageRestore(int handle) {
  if (!IsOpen(handle) || S().save[handle][2].empty()) return;
  const WindowRecord& w = S().windows[handle];
  PointerHidden hidden;
  BoxRestore(w.row1 - 1, w.col1 - 1, S().save[handle][2]);
}

// The shadow is an L of two strips, right of the frame and below it, for the current window only.
// One shadow exists at a time because there is one slot to save under it.
void WindowShadowDraw() {
  WindowRecord* w = WindowCurrentRecord();
  if (!w || Screen().shadowColor == -1) return;
  // Drawing again would save the shadow's own cells as the background and lose the real ones.
  if (S().shadowOwner == S().current) return;
  if (S().shadowOwner != 0) WindowShadowRemove();
  PointerHidden hidden;
  // Keeps the shadow within column 80. With col2 at 77 the right strip is columns 79 to 80, at 78
  // it is column 80 alone. At 79 there is none, and -1 makes the bottom strip end at 80.
  int extra = w->col2 < 78 ? 1 : (w->col2 == 78 ? 0 : -1);
  int colour = Screen().shadowColor;
  if (w->col2 <= 78) {
    BoxSave(w->row1, w->col2 + 2, w->row2 + 1, w->col2 + 2 + extra, S().save[kShadowSlot][1]);
    BoxBlank(w->row1, w->col2 + 2, w->row2 + 1, w->col2 + 2 + extra);
    VramRectColor(w->row1, w->col2 + 2, w->row2 + 1, w->col2 + 2 + extra, colour);
  }
  // The strip lies on row2 + 2, which is row 25 at most here. A window ending on row 24 has its
  // frame on row 25 and gets no bottom strip.
  if (w->row2 <= 23) {
    BoxSave(w->row2 + 2, w->col1 + 1, w->row2 + 2, w->col2 + 2 + extra, S().save[kShadowSlot][2]);
    BoxBlank(w->row2 + 2, w->col1 + 1, w->row2 + 2, w->col2 + 2 + extra);
    VramRectColor(w->row2 + 2, w->col1 + 1, w->row2 + 2, w->col2 + 2 + extra, colour);
  }
  S().shadowOwner = S().current;
}

// Takes the position from the owner's record, so it has to run before that record is wiped.
void WindowShadowRemove() {
  if (Screen().shadowColor == -1) return;
  int owner = S().shadowOwner;
  if (!IsOpen(owner)) {
    S().shadowOwner = 0;
    return;
  }
  const WindowRecord& w = S().windows[owner];
  PointerHidden hidden;
  // The slot is not emptied after use, so the column test matters: for an owner with col2 at 79
  // the entry may still hold an earlier window's strip.
  if (w.col2 <= 78 && !S().save[kShadowSlot][1].empty())
    BoxRestore(w.row1, w.col2 + 2, S().save[kShadowSlot][1]);
  if (w.row2 <= 23 && !S().save[kShadowSlot][2].empty())
    BoxRestore(w.row2 + 2, w.col1 + 1, S().save[kShadowSlot][2]);
  S().shadowOwner = 0;
}

void WindowTitleDraw() {
  WindowRecord* w = WindowCurrentRecord();
  if (!w) return;
  std::string border = WindowBorderString(w->type);
  if (border.find('T') == std::string::npos) return;
  std::string title = base::TrimRight(w->title);
  if (title.empty()) return;
  PointerHidden hidden;
  TextColorSet(w->frameFg, w->frameBg);
  int width = Width(*w);
  int n = static_cast<int>(title.size());
  if (n + 2 < width) {
    // Centres the title with a blank on each side. With col1 10, width 20 and 6 bytes the column
    // is 9 + 7 = 16, leaving six frame cells on either side.
    PrintAt(w->row1 - 1, w->col1 - 1 + (width - n) / 2, " " + title + " ");
  } else {
    // Here n + 2 is at least the width, so the cut text has exactly width bytes and index width -
    // 1 exists.
    std::string shown = (" " + title + " ").substr(0, width);
    uint8_t last = static_cast<uint8_t>(shown[width - 1]);
    if (last >= 0x80 && last <= 0x9F) shown = shown.substr(0, width - 1) + " ";
    PrintAt(w->row1 - 1, w->col1, shown);
  }
}

// The order is fixed: take off the old shadow, fill the record, save the screen under the window,
// draw the frame, push the handle, then draw title and shadow.
void WindowOpen(int handle, int row1, int col1, int row2, int col2, int textFg, int textBg,
                int frameFg, int frameBg, int highlight, int movable, int closeBox, int resizable,
                int modal, int borderType, const std::string& title) {
  if (!ValidHandle(handle)) return;
  if (row1 > row2) std::swap(row1, row2);
  if (col1 > col2) std::swap(col1, col2);
  // Leaves room for the frame inside columns 1 to 80 and rows 2 to 25, so no frame reaches row 1.
  // A refused call changes nothing, not even a window already open under this handle.
  if (col1 < 2 || row1 < 3 || col2 > 79 || row2 > 24) return;
  EnsureBoxChars();
  PointerHidden hidden;
  // Closing first lets the shadow of whatever ends up on top come off too.
  if (IsOpen(handle)) WindowClose(handle);
  // Otherwise the new window would save the old shadow as part of its background and paste it back
  // when it closes.
  if (S().count > 0) WindowShadowRemove();

  int type = (movable ? kWindowMovable : 0) + (closeBox ? kWindowCloseBox : 0) +
             (resizable ? kWindowResizable : 0) + (borderType == 1 ? kWindowFramePc98 : 0) +
             (borderType == 2 ? kWindowFrameAscii : 0);
  if (modal) type = -type;

  WindowRecord& w = S().windows[handle];
  w.handle = handle;
  w.row1 = row1;
  w.col1 = col1;
  w.row2 = row2;
  w.col2 = col2;
  w.cursorRow = 1;
  w.cursorCol = 1;
  w.frameFg = frameFg;
  w.frameBg = frameBg;
  w.textFg = textFg;
  w.textBg = textBg;
  w.highlight = highlight;
  w.type = type;
  w.title = base::FitField(title, kTitleBytes);

  // Reads the corners from the record and needs its handle set, so it comes after the record is
  // filled and before BoxDraw.
  WindowUnderSave(handle);
  BoxDraw(row1 - 1, col1 - 1, row2 + 1, col2 + 1, frameFg, frameBg, WindowBorderString(type), 1);
  // Position 0 stays unused. A handle open before was closed above, so none is on the stack twice
  // and ten is the most it holds.
  S().stack[++S().count] = handle;
  // WindowTitleDraw and WindowShadowDraw work on the current window, so this must be set before
  // them.
  S().current = handle;
  WindowTitleDraw();
  WindowShadowDraw();
}

void WindowClose(int handle) {
  State& s = S();
  // Handle 0 closes all windows from the top down, so none has to be restacked on the way.
  if (handle == 0) {
    while (s.count > 0) {
      int before = s.count;
      WindowClose(s.stack[s.count]);
      if (s.count == before) break;  // a damaged stack never loops forever
    }
    return;
  }
  if (!IsOpen(handle)) return;
  PointerHidden hidden;
  WindowShadowRemove();
  // Only the top window can be lifted off by pasting back what was under it; from further down,
  // the paste would overwrite the windows above.
  WindowActivate(handle);
  // Activating draws the shadow of the window that is about to go.
  WindowShadowRemove();
  EditFieldClose(0);
  ButtonClose(0);
  // Needs the corners in the record, so the record is wiped only afterwards.
  WindowUnderRestore(handle);
  s.save[handle][1].clear();
  s.save[handle][2].clear();
  s.windows[handle] = WindowRecord{};
  // After the activation the handle is at stack[count], so dropping the top entry drops this
  // window.
  s.stack[s.count] = -1;
  --s.count;
  if (s.count > 0) {
    s.current = s.stack[s.count];
    WindowShadowDraw();
  } else {
    s.current = 0;
  }
}

// With stack 1 2 3 4 and handle 2 wanted, k is 2: windows 4, 3 and 2 are lifted off, then 3, 4 and
// 2 are put back, giving 1 3 4 2. Windows below k are not touched.
void WindowActivate(int handle) {
  State& s = S();
  if (!IsOpen(handle) || handle == s.current) return;
  int k = 0;
  for (int i = 1; i <= s.count; ++i)
    if (s.stack[i] == handle) k = i;
  if (k == 0) return;
  PointerHidden hidden;
  // A shadow left on would be caught in the images and backgrounds saved below.
  WindowShadowRemove();
  // Goes from the top down, since each window is whole only once those above it are gone. The
  // image is saved before the paste that wipes it.
  for (int i = s.count; i > k; --i) {
    WindowImageSave(s.stack[i]);
    WindowUnderRestore(s.stack[i]);
  }
  WindowImageSave(handle);
  WindowUnderRestore(handle);
  for (int i = k + 1; i <= s.count; ++i) {
    int h = s.stack[i];
    // The background is saved anew because the wanted window no longer lies beneath this one.
    WindowUnderSave(h);
    WindowImageRestore(h);
    s.save[h][2].clear();
    s.stack[i - 1] = h;
  }
  WindowUnderSave(handle);
  WindowImageRestore(handle);
  s.save[handle][2].clear();
  s.stack[s.count] = handle;
  s.current = handle;
  WindowShadowDraw();
}

int WindowCurrent() { return S().current; }

// Gives 0 when all slots are taken. WindowOpen ignores that value, but WindowClose would take it
// as an order to close every window.
int WindowFreeHandle() {
  for (int h = 1; h <= kWindowSlots; ++h)
    if (S().windows[h].handle == -1) return h;
  return 0;
}

// Searches from the top of the stack, so where windows overlap the visible one wins. The frame
// counts as part of the window, the shadow does not.
int WindowAt(int row, int col) {
  for (int i = S().count; i >= 1; --i) {
    int h = S().stack[i];
    if (!IsOpen(h)) continue;
    const WindowRecord& w = S().windows[h];
    if (w.row1 - 1 <= row && row <= w.row2 + 1 && w.col1 - 1 <= col && col <= w.col2 + 1) return h;
  }
  return 0;
}

int WindowWidth(int handle) { return ValidHandle(handle) ? Width(S().windows[handle]) : 0; }
int WindowHeight(int handle) { return ValidHandle(handle) ? Height(S().windows[handle]) : 0; }

void WindowLocate(int row, int col) {
  WindowRecord* w = WindowCurrentRecord();
  if (!w) return;
  w->cursorRow = row;
  w->cursorCol = col;
}

void WindowColorSet(int fore, int back) {
  WindowRecord* w = WindowCurrentRecord();
  if (!w) return;
  w->textFg = fore;
  w->textBg = back;
}

// A count of 0 clears the interior, which WindowClear relies on. The cursor stays where it was.
void WindowScroll(int lines) {
  WindowRecord* w = WindowCurrentRecord();
  if (!w) return;
  // Scrolling by the whole height or more empties the window.
  if (std::abs(lines) >= Height(*w)) lines = 0;
  PointerHidden hidden;
  BoxScroll(w->row1, w->col1, w->row2, w->col2, lines, w->frameBg);
}

void WindowClear() { WindowScroll(0); }

void WindowPrintAt(int row, int col, const std::string& text) {
  WindowLocate(row, col);
  WindowPrint(1, text);
}

// Modes: 1 cuts at the right edge, 2 wraps at any character, 3 wraps at blanks, 4 centres. A
// negative mode leaves the cursor behind the text instead of on the next line. Other values, -4
// among them, do nothing.
void WindowPrint(int mode, const std::string& text) {
  WindowRecord* w = WindowCurrentRecord();
  if (!w) return;
  if (mode != 1 && mode != -1 && mode != 2 && mode != -2 && mode != 3 && mode != -3 && mode != 4)
    return;
  PointerHidden hidden;
  const int width = Width(*w);
  const int height = Height(*w);
  // Cells from the cursor to the right edge: width 20 and column 18 give 3. After a full line the
  // cursor is at width + 1 and the room is 0.
  auto room = [&] { return width - w->cursorCol + 1; };
  auto put = [&](const std::string& piece, int col) {
    if (piece.empty()) return;
    TextColorSet(w->textFg, w->textBg);
    PrintAt(w->row1 + w->cursorRow - 1, w->col1 + col - 1, piece);
  };
  auto nextLine = [&] {
    ++w->cursorRow;
    if (w->cursorRow > height) {
      WindowScroll(1);
      w->cursorRow = height;
    }
  };
  // startCol is where the last piece began: column 1 after a wrap, but the original column when
  // the text fitted at once, so successive short texts line up.
  auto finishWrapped = [&](const std::string& last, int startCol) {
    if (mode < 0) {
      w->cursorCol = std::min(w->cursorCol + static_cast<int>(last.size()), width + 1);
    } else {
      nextLine();
      w->cursorCol = startCol;
    }
  };
  // A character wider than a whole line can never be placed: it is dropped so
  // that wrapping always ends.
  auto dropUnplaceable = [&](std::string& rest, const std::string& piece) {
    // In a later column an empty piece only means that the rest must go to the next line, so
    // nothing is dropped there.
    if (piece.empty() && !rest.empty() && w->cursorCol == 1) {
      rest.erase(0, base::SjisCharLength(rest, 0));
      return true;
    }
    return false;
  };

  switch (mode) {
    case 1:
      put(base::SjisCut(text, room()), w->cursorCol);
      nextLine();
      w->cursorCol = 1;
      break;
    case -1:
      put(base::SjisCut(text, room()), w->cursorCol);
      // Counts the whole text, not the part shown, so after an overlong text the cursor is at
      // width + 1 and later text in this mode finds no room.
      w->cursorCol = std::min(w->cursorCol + static_cast<int>(text.size()), width + 1);
      break;
    case 2:
    case -2: {
      std::string rest = text;
      // Width 10, cursor at column 8 and 15 single-byte characters give pieces of 3, 10 and 2.
      for (;;) {
        std::string piece = base::SjisCut(rest, room());
        if (dropUnplaceable(rest, piece)) continue;
        int start = w->cursorCol;
        put(piece, start);
        if (rest.size() > piece.size()) {
          rest.erase(0, piece.size());
          nextLine();
          w->cursorCol = 1;
          continue;
        }
        finishWrapped(piece, start);
        break;
      }
      break;
    }
    case 3:
    case -3: {
      std::string rest = text;
      for (;;) {
        int r = room();
        if (static_cast<int>(rest.size()) > r) {
          std::string piece;
          // Looks back from the edge for the last blank that fits and keeps it on this line. "ONE
          // TWO THREE" with room for 9 breaks at k = 8 into "ONE TWO " and "THREE".
          for (int k = std::min(r, static_cast<int>(rest.size())); k >= 1; --k) {
            if (rest[k - 1] == ' ' && SjisByteClass(rest, k) == -1) {
              piece = rest.substr(0, k);
              break;
            }
          }
          // No blank within reach, as with a word longer than the line: cut between characters
          // instead.
          if (piece.empty()) piece = base::SjisCut(rest, r);
          if (dropUnplaceable(rest, piece)) continue;
          put(piece, w->cursorCol);
          rest.erase(0, piece.size());
          rest = base::TrimLeft(rest);
          nextLine();
          w->cursorCol = 1;
          continue;
        }
        int start = w->cursorCol;
        put(rest, start);
        finishWrapped(rest, start);
        break;
      }
      break;
    }
    case 4: {
      int n = static_cast<int>(text.size());
      if (n >= width) {
        put(base::SjisCut(text, width), 1);
      } else {
        float half = std::floor(static_cast<float>(width) / 2.0f + 0.9f);
        // This is a screen column, so PrintAt is called directly; put would add the window's
        // offset again. With col1 10, width 20 and 6 bytes it is 9 + 10 - 3 = 16.
        int col = base::RoundHalfEven((w->col1 - 1) + static_cast<double>(half) - n / 2.0);
        TextColorSet(w->textFg, w->textBg);
        PrintAt(w->row1 + w->cursorRow - 1, col, text);
      }
      nextLine();
      w->cursorCol = 1;
      break;
    }
  }
}

void WindowSeparator(int row) {
  WindowRecord* w = WindowCurrentRecord();
  if (!w || row < 1 || row > Height(*w)) return;
  PointerHidden hidden;
  std::string border = WindowBorderString(w->type);
  const int width = Width(*w);
  std::string line;
  // A window with a blank frame has no joints, so the line is one code repeated over width + 2
  // cells. Otherwise codes 9 and 11 join the sides and code 10 fills between.
  if (border[10] == ' ') {
    for (int i = 0; i < width + 2; ++i) line += BoxChar(11);
  } else {
    line += border[9];
    line += std::string(width, border[10]);
    line += border[11];
  }
  TextColorSet(w->frameFg, w->frameBg);
  RawAt(w->row1 + row - 1, w->col1 - 1, line);
}

// Corners are window-relative, 1 being the first interior cell. The frame is built from codes 1 to
// 9 whatever frame the window itself has.
void WindowBox(int row1, int col1, int row2, int col2) {
  WindowRecord* w = WindowCurrentRecord();
  if (!w) return;
  PointerHidden hidden;
  std::string frame;
  for (int n = 1; n <= 9; ++n) frame += BoxChar(n);
  BoxDraw(w->row1 + row1 - 1, w->col1 + col1 - 1, w->row1 + row2 - 1, w->col1 + col2 - 1, w->frameFg,
          w->frameBg, frame, 0);
}

}  // namespace ui
