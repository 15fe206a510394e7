// The options of a run, read from every argument before the first picture.
#pragma once

#include <cstdint>

#include "viewers/daxim/draw.h"

namespace daxim {

struct BmpOptions {
  int16_t v = 100;  // brightness, 0-100
  int16_t x = 0;    // left edge in dots, -1000 to 639
  int16_t y = 0;    // top line, -1000 to 399
  bool k = false;   // a key after each picture
  bool t = false;   // no text
  bool c = false;   // clear before and after each picture
  bool i = false;   // the header dump instead of the picture
  bool f = false;   // tile over the screen
  Mode256 mode = Mode256::Normal;
};

constexpr int kOptionsRun = 0, kOptionsUsage = 1, kOptionsHelp = 2;

// An option's letter in either case after "/" or "-": 0, 1, 2 the 256-colour
// mode; c, f, i, k, t switches, off when "-" follows the letter; v, x, y a
// signed decimal number after the letter, kept to 16 bits; ? the help at
// once; any other letter, or none, the usage at once. The usage too when v,
// x or y ends up out of its range.
int BmpOptionsParse(int count, char** arguments, BmpOptions& options);

}  // namespace daxim
