// Overlapping framed windows on the text screen, and the library tables that
// windows, buttons and edit fields share.
#pragma once

#include <array>
#include <string>

namespace ui {

constexpr int kWindowSlots = 10;
constexpr int kButtonSlots = 50;
constexpr int kEditFieldSlots = 50;
constexpr int kTitleBytes = 15;
constexpr int kButtonTextBytes = 30;
constexpr int kEditFieldBytes = 255;

// Window type bits; the whole word is negated for a modal window.
constexpr int kWindowMovable = 1;
constexpr int kWindowCloseBox = 2;
constexpr int kWindowResizable = 4;
constexpr int kWindowFramePc98 = 8;
constexpr int kWindowFrameAscii = 16;

struct WindowRecord {
  int handle = -1;  // -1 when free
  int row1 = 0, col1 = 0, row2 = 0, col2 = 0;  // interior, screen cells
  int cursorRow = 0, cursorCol = 0;            // window-relative
  int highlight = 0;
  int textFg = 0, textBg = 0;
  int frameFg = 0, frameBg = 0;
  int type = 0;
  std::string title = std::string(kTitleBytes, ' ');
};

struct ButtonRecord {
  int handle = -1;
  int window = -1;
  std::string text = std::string(kButtonTextBytes, ' ');
  int state = 0;
  int row1 = 0, col1 = 0, row2 = 0, col2 = 0;  // window-relative
  int type = 0;
};

struct EditFieldRecord {
  int handle = 0;
  int window = 0;
  std::string text;  // up to 255 bytes, ended by a zero byte when shorter
  int fg = 0, bg = 0;
  int row = 0, col = 0;  // window-relative
  int visibleLength = 0;
  int maxLength = 0;
};
// What a field keeps of a text: at most 255 bytes, cut before a double-byte
// character that would not fit whole, followed by a zero byte when shorter.
std::string EditFieldStored(const std::string& text);

// The library tables (index 0 of each is never used). Programs go through the
// operations; the dialog engine and tests read them.
std::array<WindowRecord, kWindowSlots + 1>& WindowTable();
std::array<int, kWindowSlots + 1>& WindowStack();  // positions 1..count, bottom first
int WindowCount();
std::array<std::array<std::string, 3>, kWindowSlots + 2>& WindowSaveTable();
std::array<ButtonRecord, kButtonSlots + 1>& ButtonTable();
int& ButtonCount();
std::array<EditFieldRecord, kEditFieldSlots + 1>& EditFieldTable();
int& EditFieldCount();

// Fresh tables as a program allocates them at start (also resets tests).
void WindowTablesAllocate();

void WindowInit();
void WindowOpen(int handle, int row1, int col1, int row2, int col2, int textFg, int textBg,
                int frameFg, int frameBg, int highlight, int movable, int closeBox, int resizable,
                int modal, int borderType, const std::string& title);
void WindowClose(int handle);
void WindowActivate(int handle);
int WindowCurrent();
int WindowFreeHandle();
int WindowAt(int row, int col);
int WindowWidth(int handle);
int WindowHeight(int handle);
void WindowLocate(int row, int col);
void WindowColorSet(int fore, int back);
void WindowPrint(int mode, const std::string& text);
// Text at a cell of the current window (row, col window-relative), printed
// in mode 1 in the window's colours.
void WindowPrintAt(int row, int col, const std::string& text);
void WindowScroll(int lines);
void WindowClear();
void WindowSeparator(int row);
void WindowBox(int row1, int col1, int row2, int col2);
void WindowTitleDraw();
void WindowShadowDraw();
void WindowShadowRemove();
std::string WindowBorderString(int type);
void WindowUnderSave(int handle);
void WindowUnderRestore(int handle);
void WindowImageSave(int handle);
void WindowImageRestore(int handle);

// The record of the current window, or nullptr when none is current.
WindowRecord* WindowCurrentRecord();
// Marks the dialog engine reads from a window's border string.
bool WindowIsMovable(const WindowRecord& w);
bool WindowHasCloseBox(const WindowRecord& w);
bool WindowIsResizable(const WindowRecord& w);

// Keeps the mouse pointer hidden while the library writes to the screen and
// shows it again when the outermost writer is done.
class PointerHidden {
 public:
  PointerHidden();
  ~PointerHidden();
  PointerHidden(const PointerHidden&) = delete;
  PointerHidden& operator=(const PointerHidden&) = delete;
};

// Text straight on the screen from a cell of it, as the programs' forms put
// their fields: cut at column 80 (a double-byte character that would pass it
// is left out) so that the screen never scrolls, zero bytes shown as blanks.
// Nothing for a cell off the screen.
void PrintInRow(int row, int col, const std::string& text);

// Helpers shared by the window, control and dialog modules.
// Prints at a screen cell when it lies on the screen.
void PrintAt(int row, int col, const std::string& text);
void RawAt(int row, int col, const std::string& codes);

}  // namespace ui
