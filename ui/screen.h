// Text screen, frame characters, colours, boxes, saved rectangles, the mouse
// layer and the input front end: the lowest routines of the screen library.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/sjis.h"

namespace ui {

struct ScreenConstants {
  int colorFlags = 1;
  int cellHeight = 16;
  int cellWidth = 8;
  uint16_t mouseScreenMask = 0xA0FF;
  uint16_t mouseCursorMask = 0xC500;
  int shadowColor = 16;  // -1 switches shadows off
  std::string boxChars;  // BoxCharTable, 32 single-byte codes
};
ScreenConstants& Screen();

void ScreenConstantsInit();
std::string BoxChar(int n);
void TextColorSet(int foreground, int background);
void RawTextPut(const std::string& text);
void BoxDraw(int row1, int col1, int row2, int col2, int foreground, int background,
             const std::string& border, int fill);
void BoxBlank(int row1, int col1, int row2, int col2);
void BoxSave(int row1, int col1, int row2, int col2, std::string& buffer);
void BoxRestore(int row, int col, const std::string& buffer);
void BoxScroll(int row1, int col1, int row2, int col2, int lines, int colour);
int ShiftKeyTest(int n);
int KeyLetterRead();
// The key reader (platform::Inkey) until a key comes; poll points meanwhile.
std::string KeyWait();
std::string AltLetter();
// The byte classes of base/sjis.h, under the library's name.
using base::SjisByteClass;
int DeviceExists(const std::string& name);

// Low-level rectangle routines (0-based offsets as the hardware).
void VramSegmentSelect();
int VramOffset(int row0, int col0);
void VramRectColor(int row1, int col1, int row2, int col2, int colour);

// Mouse layer.
void MouseDriverCall(int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx);
int MousePresent();
void MouseReset();
void MouseShow();
void MouseHide();
void MouseRead(int& row, int& column, int& left, int& right);
void MouseMove(int row, int column);
void MousePressInfo(int& button, int& row, int& column, int& left, int& right);
void MouseReleaseInfo(int& button, int& row, int& column, int& left, int& right);
void MouseRangeSet(int row1, int col1, int row2, int col2);
void MouseModeSet(int textFlag);
int MouseShown();

// Input front end: "ON", "OFF", "SAVE", "LOAD", "SAVE2", "LOAD2".
void FepControl(const std::string& command);
// What the first FepControl call found ("MS$KANJI", "ATOK6" or "") and the
// save slots 1 and 2 (0 before the first call, -1 off or unknown, 1 on).
std::string FepType();
int FepSlot(int n);
// A stand-in ATOK resident (the platform has none): its INT 6Fh takes AX and
// returns AX, and while installed the front end counts as present.
void FepAtokInterruptSet(std::function<uint16_t(uint16_t)> handler);

// Back to the state of a program that has not started (tests).
void ScreenModuleReset();

}  // namespace ui
