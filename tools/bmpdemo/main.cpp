// bmpdemo DIR: writes the demo pictures of the BMP viewer into DIR (our own
// drawings: a 2-colour, a 16-colour and a 256-colour farm scene, one picture
// 800 lines tall and one 1000 dots wide).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/bmpdemo/bmp_build.h"

namespace {

using bmpdemo::BmpPicture;
using bmpdemo::Rgb;

bool Write(const std::string& dir, const char* name, const BmpPicture& p) {
  std::string path = dir + "/" + name;
  std::ofstream out(path, std::ios::binary);
  out << bmpdemo::BmpBuild(p);
  if (!out) {
    std::fprintf(stderr, "bmpdemo: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

// A field under a sky with a sun and a barn; colour numbers of the 16-colour table.
int Scene16(int x, int y, int w, int h) {
  double sx = x * 640.0 / w, sy = y * 400.0 / h;
  if (std::hypot(sx - 520, sy - 80) < 40) return 14;                       // sun
  if (sx > 120 && sx < 260 && sy > 170 && sy < 300) {                       // barn
    if (sx > 170 && sx < 210 && sy > 230) return 6;                         // door
    return 4;
  }
  if (sy > 110 + 0.25 * (sx - 120) && sy > 110 - 0.25 * (sx - 260) && sy < 170 && sx > 100 && sx < 280) return 12;
  if (sy < 250 - 20 * std::sin(sx / 50)) return sy < 120 ? 11 : 9;          // sky, hills
  return (int(sy) / 12 + int(sx) / 40) % 2 ? 2 : 10;                        // furrows
}

// The scene in 256 colours: shades of sky (0-63), hills (64-127), field
// (128-191), sun (192-223) and barn (224-255).
int Scene256(int x, int y, int w, int h) {
  double sx = x * 640.0 / w, sy = y * 400.0 / h;
  double sun = std::hypot(sx - 520, sy - 80);
  switch (Scene16(x, y, w, h)) {
    case 14: return 192 + int(31 * sun / 40);
    case 4: return 224 + int(15 * sy / 300);
    case 6: return 240 + int(7 * sy / 300);
    case 12: return 248 + int(7 * (sx - 100) / 180);
    case 11:
    case 9: return std::min(63, int(sy * 63 / 250) + (sun < 90 ? int((90 - sun) / 6) : 0));
    default: return sy < 250 ? 64 + int((sy - 110) * 63 / 140) : 128 + int((sy - 250) * 31 / 150) + (int(sy) / 12 % 2) * 32;
  }
}

std::vector<Rgb> Colours256() {
  std::vector<Rgb> c(256);
  for (int i = 0; i < 64; ++i) c[i] = Rgb{uint8_t(90 + i), uint8_t(150 + i), 255};                        // sky
  for (int i = 0; i < 64; ++i) c[64 + i] = Rgb{uint8_t(40 + i), uint8_t(170 - i), uint8_t(40 + i / 2)};  // hills
  for (int i = 0; i < 64; ++i) c[128 + i] = Rgb{uint8_t(20 + i), uint8_t(120 + i * 2), 20};            // field
  for (int i = 0; i < 32; ++i) c[192 + i] = Rgb{255, uint8_t(250 - i * 3), uint8_t(120 - i * 3)};      // sun
  for (int i = 0; i < 32; ++i) c[224 + i] = Rgb{uint8_t(120 + i * 3), uint8_t(50 + i), uint8_t(20 + i)};  // barn
  return c;
}

// The scene as line art: dots where two parts of it meet.
int Outline(int x, int y, int w, int h) {
  int here = Scene16(x, y, w, h);
  return here != Scene16(x + 1, y, w, h) || here != Scene16(x, y + 1, w, h) ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bmpdemo DIR\n");
    return 2;
  }
  std::string dir = argv[1];
  const std::vector<Rgb> k16 = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                {128, 64, 0},    {0, 0, 128},   {96, 48, 16},  {192, 192, 192},
                                {128, 128, 128}, {80, 160, 80}, {40, 200, 40}, {150, 200, 255},
                                {200, 40, 40},   {255, 0, 255}, {255, 220, 0}, {255, 255, 255}};
  BmpPicture two{640, 400, 1, {{255, 255, 255}, {0, 64, 0}}, [](int x, int y) { return Outline(x, y, 640, 400); }};
  BmpPicture sixteen{640, 400, 4, k16, [](int x, int y) { return Scene16(x, y, 640, 400); }};
  BmpPicture many{640, 400, 8, Colours256(), [](int x, int y) { return Scene256(x, y, 640, 400); }};
  BmpPicture tall{200, 800, 4, k16, [](int x, int y) { return Scene16(x, y % 400, 200, 400); }};
  BmpPicture wide{1000, 300, 8, Colours256(), [](int x, int y) { return Scene256(x, y, 1000, 300); }};
  bool ok = Write(dir, "FARM2.BMP", two) && Write(dir, "FARM16.BMP", sixteen) && Write(dir, "FARM256.BMP", many) &&
            Write(dir, "TALL.BMP", tall) && Write(dir, "WIDE.BMP", wide);
  return ok ? 0 : 1;
}
