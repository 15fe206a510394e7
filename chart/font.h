// The font module GLYFA: registers the bitmap fonts of font files (RIZID.FON)
// and font resources in memory, loads a chosen set of them, and writes text
// on the graphics screen in the current font, colour and direction at world
// coordinates; double-byte characters come from the character generator,
// scaled to the font's point size.
//
// Errors never stop the program: each operation clears FontError() at its
// start (FontLoad keeps an error of its own steps) and leaves a problem
// there, with the result named below:
//   0 none; 1 the font file cannot be opened; 2 a syntax error in a
//   font request (font 1 is used for it); 3 no registered font matches a
//   request (font 1 is used); 5 not a font file, or a font in it fails
//   a check (the file is read whole, at most 1 MiB, and every offset and size
//   is checked against the file and the resource; fonts before the failing
//   one stay registered); 6 a capacity below 1; 7 the registry or the
//   loaded-font table is full; 8 no font loaded (none registered, for
//   FontLoad); 10 a memory font of another type or version; 11 a registered
//   font number out of range; 12 no memory for the glyph data; any other
//   number: that disk error of the platform.
//
// The tables have room for 10 registered and 10 loaded fonts until
// FontCapacitySet. A memory font's bytes must stay where they are while it
// is registered or loaded. Drawing needs the graphics screen on (a display
// mode selected and the display on): without it nothing is drawn and the
// position is left alone. Text is Shift-JIS; a double-byte character counts
// as one.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace chart {

struct FontInfo {
  int number = 0;  // the loaded slot (FontInfoGet) or the registered number
  int ascent = 0, points = 0;
  int pixelWidth = 0;  // 0 for a proportional font
  int pixelHeight = 0, internalLeading = 0, averageWidth = 0, maximumWidth = 0;
  std::string fileName;  // as given to FontRegister; "" for a memory font
  std::string faceName;
};

int FontError();

// The number of fonts registered from the file (raster fonts of version 2.0;
// others are passed over).
int FontRegister(const std::string& fileName);
// 1 when the font resource at the start of bytes was registered, else 0.
int FontRegisterMemory(std::span<const uint8_t> bytes);

// Loads the fonts the "/"-separated font requests ask for (chart/fontrequest.h)
// into slots 1, 2, ... in place of the loaded set; a font asked for twice is
// read once. A font file that no longer holds the registered font ends
// loading there (error 5). Returns the loaded count; font 1 is current.
int FontLoad(const std::string& spec);

// n of 0 or less: font 1; else ((n - 1) mod loaded count) + 1. Error 8 when
// none is loaded.
void FontSelect(int n);
void FontColorSet(int colour);  // its absolute value; 15 until set
// 0 left to right, 1 upwards, 2 right to left (upside down), 3 downwards;
// other values act as 0.
void FontDirectionSet(int direction);
// The world window the program uses on the graphics screen (valid when
// x1 != x2 and y1 != y2); screenFlag non-zero: y runs downward.
void FontTextWindowSet(float x1, float y1, float x2, float y2, int screenFlag);
// Mode 2 turns the translation of codes 80h-FFh on for fonts whose
// character set has bit 7 clear; other values change nothing. Off at start.
void FontTranslateModeSet(int mode);

// Draw the text from (x, y): world coordinates when a window is set (mapped
// by the platform), else dots (rounded halves to even). The drawing switches
// the world mapping off and sets the text window again when it is valid;
// (x, y) move to the end of the text. Return the width drawn in dots.
int FontTextDraw(float& x, float& y, const std::string& text);
// Every character in its full-width form from the character generator at
// size x size dots; needs no loaded font. A negative size draws nothing.
int KanjiTextDraw(float& x, float& y, const std::string& text, int size);
// The same from a fixed point, for callers that place every text themselves.
inline int FontTextDrawAt(float x, float y, const std::string& text) { return FontTextDraw(x, y, text); }
inline int KanjiTextDrawAt(float x, float y, const std::string& text, int size) {
  return KanjiTextDraw(x, y, text, size);
}

// The width in dots in the current font (a double-byte character is the
// point size wide); -1 with error 8 when no font is loaded.
int FontTextWidth(const std::string& text);

void FontInfoGet(FontInfo& out);                 // the current font; error 8 when none
void RegisteredFontInfoGet(int n, FontInfo& out);  // error 11 unless 1 <= n <= registered
void FontCountGet(int& registered, int& loaded);
void FontCapacityGet(int& maxRegistered, int& maxLoaded);
// Empties and resizes both tables and frees the glyph data (error 6 unless
// both are positive).
void FontCapacitySet(int maxRegistered, int maxLoaded);
// Empties the registry, keeping its room; the loaded fonts stay.
void FontRegistryClear();

// Forgets everything: no fonts, default room, colour and direction unset,
// translation off, no text window (tests, program start).
void FontModuleReset();

}  // namespace chart
