// The palette steps of a picture: its colours into the analog palette (and,
// for 256 colours, into the colour table, with the reduction to 16 for the
// normal way). Each reads the colour table at byte 54 through the picture's
// open reader and returns 1, or 0 when the data end within what it reads.
// v is the brightness, 0 to 100: a level is v x u / 1600 of an 8-bit value u.
#pragma once

#include "viewers/daxim/header.h"

namespace daxim {

// Ports A8h = index, AAh = green, ACh = red, AEh = blue.
void PaletteEntryWrite(int index, int red, int green, int blue);

int Palette2Set(DibHeader& picture, int v);
int Palette16Set(DibHeader& picture, int v);
int Palette256FastSet(DibHeader& picture, int v);
// Counts the colours of every pixel, showing the percentage done at the
// cursor's row, and chooses up to 16 of them into the palette and the
// reduced table.
int Palette256ReduceSet(DibHeader& picture, int v);
int Palette256TwoScreenSet(DibHeader& picture, int v);

}  // namespace daxim
