// The viewer's own inverse DCT: 16-bit fixed point, rows then columns, each
// 8-point pass carrying the factor 1/2 so that the two give T.81's 2-D
// inverse in the decoder's scale (16 x (sample - 128)). Every product is the
// high word of a 16 x 16-bit product, every sum 16 bits.
#pragma once

#include <cstdint>

namespace kivelo {

void IdctRows(int16_t* block);
void IdctColumns(int16_t* block);
// In place: IdctRows, then IdctColumns.
void IdctBlock(int16_t* block);

}  // namespace kivelo
