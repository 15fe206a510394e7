// Reads a print job as a PC-PR201-series printer would and lays it out on
// pages: as text (for tests and a quick look) and as a picture per page.
//
// The model, an approximation of the printer's paper (the exact faces,
// spacing and page handling are the printer's):
//   - Paper dots of 1/160 inch both ways. A page is the ESC "v" page length
//     (its first number, lines of 1/6 inch; 66 by default: 11 inches) tall;
//     FF or a line feed past the page's end starts the next page. Pictures are
//     at least B4 landscape (14.33 inches) wide.
//   - Single-byte characters are 24 dots tall and as wide as the pitch:
//     ESC "N" and ESC "P" 10 a inch (the default), ESC "E" 12, ESC "Q" 17.
//     Kanji are 24 dots tall and 24 wide after FS "A" (the default), 20
//     wide after FS "D" or FS "F". ESC "e" vh magnifies both (v vertically, h
//     horizontally, digits 1-9); SO doubles single-byte widths until SI; FS
//     "m" "a/b,c/d." scales kanji (a/b vertically, c/d horizontally) until SI.
//   - ESC "K" and ESC "H": two-byte JIS kanji (00h + a byte: a single-byte
//     character) and back. ESC "L" nnn: left margin of nnn characters of the
//     pitch then in force. ESC "(" list: tab stops of that pitch from the
//     margin. ESC "T" nn: line feed of nn/120 inch; ESC "A" 1/6, ESC "B" 1/8.
//   - ESC "S" nnnn: an 8-dot bit image of nnnn columns, bit 0 the top dot,
//     dots 1/80 inch tall; each column 1/80 inch wide after ESC "D" and
//     1/160 inch after ESC "M" (the default).
//   - ESC "/" nnn and ESC "O" x are read and have no effect here.
// Characters of one line stand on a common bottom: one magnified vertically
// grows down from the line and the others on it move down to its foot.
// The text form puts each character on a grid of 1/17-inch cells: a
// single-byte character takes one cell, a kanji two (times the ESC "e"
// horizontal factor), a TAB moves to the cell of its stop (never left), CR
// back to the margin's cell; later characters overprint earlier ones, blanks
// do not erase. A bit-image band shows as one line of ' ', '.', '+', '#' by
// how much of each cell it inks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

constexpr double kPrinterDotsPerInch = 160.0;

struct PrintMark {
  enum class Kind : uint8_t { Ank, Kanji, Image };
  Kind kind = Kind::Ank;
  uint16_t code = 0;      // single-byte code, or JIS code of a kanji
  double x = 0, y = 0;    // top left, dots from the page's top left
  double width = 0, height = 0;
  int line = 0;           // text line of the page, from 0
  int cell = 0, cells = 1;
  // Bit images: one byte a column; dot sizes in dots.
  std::vector<uint8_t> columns;
  double dotWidth = 1, dotHeight = 2;
};

struct PrintedPage {
  std::vector<PrintMark> marks;
  double length = 0;  // page length in dots
};

struct DecodedJob {
  std::vector<PrintedPage> pages;
  // Bytes the model does not know, parameters that are not what the command
  // takes, a job that ends inside a command; at most kDecodeNotesMax.
  std::vector<std::string> notes;
};
constexpr size_t kDecodeNotesMax = 100;

DecodedJob PrinterDecode(const std::string& job);

// UTF-8 text of one page: its lines with trailing blanks removed, trailing
// empty lines dropped, each ended by "\n".
std::string PrintedPageText(const PrintedPage& page);
// Every page, a form feed line ("\f\n") between two pages.
std::string DecodedJobText(const DecodedJob& job);

// The character a kanji-mode code prints (U+FFFD for none); row 11's narrow
// ruled-line pieces as row 12's.
char32_t PrintedKanjiUnicode(uint16_t jis);

// A two-colour PNG of the page at the printer's 160 dots an inch (divided by
// scale, 1-8, when smaller pictures are wanted: a dot of the small picture is
// inked when any dot it stands for is). Characters are drawn from an outline
// font (print_font.h) filling their box exactly, whatever its magnification
// or scaling; ruled-line pieces are drawn as lines meeting at the middle of
// their box; bit-image dots as whole dots. Pictures are bounded to 4000 x
// 4000 dots; what lies beyond is cut.
std::string PrintedPagePng(const PrintedPage& page, int scale = 1);

}  // namespace platform
