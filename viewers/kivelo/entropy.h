// Entropy decoding of a sequential Huffman scan (T.81 Annex F), one MCU at a
// time, into Decoder::blocks.
//
// Broken data stays inside blocks and tables: a code that matches no length
// up to 16 bits is symbol 0, a DC category above 11 reads no bits (a
// difference of 0), a run of zeros past position 63 ends the block.
// Bytes are taken from the byte reader only as bits are needed, so a marker
// after the last code the picture needs is never read as data.
#pragma once

#include <cstdint>

#include "viewers/kivelo/decoder.h"

namespace kivelo {

// The zig-zag order: natural (row by row) position of the k-th coefficient.
extern const uint8_t kZigZag[64];

void BitReaderReset(Decoder& d);
// Gives whole bytes read ahead back to the byte reader (end of a scan).
void BitReaderRelease(Decoder& d);
// The next n bits (0-16), most significant first.
uint32_t BitsRead(Decoder& d, int n);
int HuffmanCodeDecode(Decoder& d, const HuffmanTable& table);

// Counts the restart interval down before an MCU; reads the restart marker
// when it is due.
void RestartStep(Decoder& d);
void RestartMarkerRead(Decoder& d);

// One block of scan component c: its coefficients after dequantisation in
// natural order. Returns false for a block that ended before any AC
// coefficient (all but coefficient 0 are zero).
bool BlockDecode(Decoder& d, int c, int16_t* coefficients);

// The three MCU decoders.
void McuDecode(Decoder& d);
void LumaMcuDecode(Decoder& d);  // first scan component only; the others are stepped over
void DcMcuDecode(Decoder& d);    // coefficient 0 of each block, (predictor x q0) / 8

}  // namespace kivelo
