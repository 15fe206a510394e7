// Indexed-colour PNG pictures (8 bits a dot) for dumps of the graphics screen.
#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics.h"

namespace platform {

// The PNG file of a width x height picture of palette indexes (one byte a
// dot, rows from the top) with paletteSize entries (1-256). Empty when the
// arguments do not describe a picture or an index is past the palette.
std::string PngEncodeIndexed(int width, int height, const uint8_t* indexes, const Rgb* palette,
                             int paletteSize);
// Writes bytes to a host file; false when it cannot.
bool PngWriteFile(const std::string& path, const std::string& bytes);

}  // namespace platform
