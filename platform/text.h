// The text screen: VRAM access and the BASIC-style text output the programs use.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Raw text VRAM (segment A000h). Offsets as the hardware: character word of
// 0-based (row, col) at row * 160 + col * 2, attribute byte at that + 2000h.
uint8_t TextVramPeek(uint32_t offset);
void TextVramPoke(uint32_t offset, uint8_t value);
uint16_t TextCharWord(int row, int col);  // 1-based cell
uint8_t TextAttr(int row, int col);
void TextCellSet(int row, int col, uint16_t word, uint8_t attr);

// The character word of a double-width character as text VRAM holds it in its
// left cell (JIS first byte - 20h in the low byte, JIS second byte in the high
// byte); the right cell holds the same word with 80h added to the low byte.
uint16_t VramWordFromSjis(uint8_t lead, uint8_t trail);
// Back to Shift-JIS (lead << 8 | trail); 0 for a word that is not a kanji.
uint16_t SjisFromVramWord(uint16_t word);

// BASIC-style output. Rows and columns are 1-based.
void Locate(int row, int col);
int CursorRow();  // CSRLIN
int CursorCol();  // POS
// Whether the last character printed filled column 80, so that the next one
// starts the next line (Locate clears it).
bool CursorWrapPending();
void CursorShow(bool visible);
void CursorShape(int topLine, int bottomLine);
// COLOR with a (foreground, background) pair: background 0 draws characters in
// the foreground colour; foreground 0 with background b draws reversed cells
// in colour b; both non-zero draws in the foreground colour (the text screen
// has no background colour). Colours 0..7: black, blue, red, magenta, green,
// cyan, yellow, white; only the low three bits count.
void Color(int fg, int bg);
int ColorFg();
int ColorBg();
uint8_t CurrentAttr();
// PRINT without a line end: Shift-JIS aware (a lead byte and its trail byte are
// one character of two cells; one that would start in column 80 goes to the
// next line first), wrapping at column 80 (deferred: writing the last cell
// does not move on until the next character) and scrolling the text window
// when printing passes its last row. CR, LF and CR LF end the line; every
// other byte, control codes included, is stored as a single-byte code.
// Overwriting either half of a double-width character blanks its other half.
// A double-byte code outside the JIS rows shows as the geta mark (81ACh).
void Print(const std::string& text);
// PRINT with a line end.
void PrintLine(const std::string& text);
// Writes the bytes as single-byte codes (frame pieces 80h-9Fh, E0h-FFh), each
// one cell, in the current colour; the cursor moves on.
void PutRawBytes(const std::string& bytes);
// CLS: blanks the text window's rows with the current colour's attribute and
// homes the cursor.
void Cls();
// VIEW PRINT: printing and scrolling are limited to rows top..bottom; the
// cursor goes to the window's first row. Raises 5 for rows out of order or
// outside 1..25 (Locate does too for a cell off the screen).
void ViewPrint(int top, int bottom);
void ViewPrintReset();
// The cell writer of a device that keeps its own colours and scroll rows
// (the DOS console): one character word of `cells` cells (1 or 2) at the
// cursor in attribute attr, with Print's wrapping, release of overwritten
// double-width halves and deferred line end; a line that runs on past
// scrollBottom scrolls rows scrollTop..scrollBottom (rows out of order or off
// the screen: 1-25).
void TextPutChar(uint16_t word, int cells, uint8_t attr, int scrollTop, int scrollBottom);
// Rows top+1..bottom move up one row; row bottom becomes blanks in fillAttr.
// Rows out of order or off the screen do nothing.
void TextScrollUp(int top, int bottom, uint8_t fillAttr);
void Beep();
uint32_t BeepCount();

}  // namespace platform
