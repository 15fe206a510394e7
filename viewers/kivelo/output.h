// The picture on the PC-9801's 640 x 400 graphics screen: set-up, the rows
// reduced to 16 colours (or grey) with error diffusion into the four planes,
// the GDC scroll and page copy of pictures taller than the screen, the wait
// at the end and the screen given back.
//
// Page 0 holds the newest 400 lines of a tall picture, page 1 the 400 before
// them; at the end the operator scrolls back over those 800 lines.
#pragma once

#include "viewers/kivelo/decoder.h"

namespace kivelo {

void JpegScreenSetup(Decoder& d);
// One MCU row whose first picture line is y, from the line buffers.
void ColourRowOutput(Decoder& d, int y);
void GreyRowOutput(Decoder& d, int y);
void HalfRowOutput(Decoder& d, int y);
void HalfGreyRowOutput(Decoder& d, int y);
void EighthRowOutput(Decoder& d, int y);

// The screen shows VRAM lines (line + 1) mod 400 onward at its top.
void GdcScrollSet(int line);
// Exchanges VRAM line (line mod 400) between page 0 and page 1.
void PageLineSwap(int line);
void JpegPaletteEntrySet(int index, int r, int g, int b);
void PlanesClear();

// The end: key wait (and scroll-back over a tall picture), then the graphics
// display off unless Esc kept the picture.
void PictureEndWait(Decoder& d);
// Pages 0 and the text display on.
void ScreenRestore();
// Installs the break handler and switches the text display off.
void BreakHandlerSet(Decoder& d);
// Ctrl-C while drawing: pages 0, text display on, exit code 0.
[[noreturn]] void BreakHandler(Decoder& d);

}  // namespace kivelo
