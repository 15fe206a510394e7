// The saver's graphics module: the 640x400 16-colour screen switched on and
// off, the analog palette, the two pages, clears and filled boxes through
// the graphic charger, and graphics page 1 saved into expanded or DOS memory
// and put back. Everything goes through the PC-9801's ports and BIOS calls.
//
// What a caller may rely on:
//   - The draw bank (port A6h) and the display bank (A4h) are the values last
//     written through DrawBankSet and DisplayBankSet; GraphicsEnd leaves both
//     at 0.
//   - The palette shadow holds every entry as last set here.
//   - BoxFill fills its box whatever order the corners come in, clipped to
//     the screen; a box wholly off the screen draws nothing. Fills and clears
//     leave the charger off.
//   - GraphicsPageSave saves the planes of page 1 (three without the
//     16-colour board), one memory block each; it returns 200h and keeps
//     nothing when memory runs out (or, with flag 0, when expanded memory
//     lacks 8 free pages), and 0 otherwise (also when a page is saved
//     already). GraphicsPageRestore puts back what was saved, frees it and
//     leaves nothing saved; a plane whose block cannot be mapped again is
//     skipped.
#pragma once

#include <cstdint>

namespace saver {

constexpr int kPageSaveFailed = 0x200;

void GraphicsStart();
void GraphicsEnd();

void DrawBankSet(int bank);
void DisplayBankSet(int bank);
int DrawBank();
int DisplayBank();

void PaletteEntrySet(int i, int red, int green, int blue);
// 16 entries of red, green, blue.
void PaletteTableSet(const uint8_t table[48]);
// Entry i as last set: red, green, blue.
void PaletteShadow(int i, int& red, int& green, int& blue);

// Clears the planes of the draw bank.
void DrawPageClear();
void GrcgColorSet(int colour);
void BoxFill(int x1, int y1, int x2, int y2, int colour);

int GraphicsPageSave(int flag);
void GraphicsPageRestore();
// Planes held by the saved page (0 when nothing is saved).
int GraphicsPageSavedPlanes();

}  // namespace saver
