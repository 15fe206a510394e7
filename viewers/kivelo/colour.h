// From decoded blocks to 8-bit R, G, B (or grey) in the line buffers of one
// MCU row, and the block colours that the palette pre-scan counts. Three
// components are Y, Cb, Cr in the scan's order; one component is grey.
// Samples are repeated, never interpolated: a component with factors Hc, Vc
// gives output column x the sample x * Hc / Hmax, line i the row i * Vc / Vmax.
#pragma once

#include <cstdint>

#include "viewers/kivelo/decoder.h"

namespace kivelo {

// One pixel from block samples (16 x (value - 128)), JFIF's equations in
// fixed point.
Rgb8 YccPixel(int16_t y, int16_t cb, int16_t cr);
// A grey value from a block sample.
uint8_t GreyOf(int16_t sample);

// The line buffers for the scan: components 1 or 3. Not enough memory prints
// "メモリーが足りません。" and ends with code 4.
void LineBuffersRequest(Decoder& d, int components);
void LineBuffersRelease(Decoder& d);
// MCUs across and down for the frame.
int McusAcross(const Frame& f);
int McusDown(const Frame& f);

// Converters of the MCU just decoded, at MCU column x in pixels.
using RowConverter = void (*)(Decoder& d, int x);
void YccRow11(Decoder& d, int x);
void YccRow21(Decoder& d, int x);
void YccRow22(Decoder& d, int x);
void YccRowConvert(Decoder& d, int x);
void GreyRowCopy(Decoder& d, int x);
void GreyRowConvert(Decoder& d, int x);
// The MCU's DC values, one grey pixel a block, at column x / 8.
void DcGreyConvert(Decoder& d, int x);
// The colour routine for the scan's sampling factors, and the grey one.
RowConverter YccConverterChoose(const Decoder& d);
RowConverter GreyConverterChoose(const Decoder& d);

// Counts the block colours of the MCU DcMcuDecode just decoded.
void HistogramAdd(Decoder& d);

}  // namespace kivelo
