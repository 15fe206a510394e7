// bmpdemo DIR: writes the demo pictures of the BMP viewer into DIR (our own
// drawings: a 2-colour, a 16-colour and a 256-colour farm scene, one picture
// 800 lines tall and one 1000 dots wide).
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
  BmpPicture two{320, 200, 1, {{255, 255, 255}, {0, 64, 0}}, [](int x, int y) {
                   return Scene16(x, y, 320, 200) == 4 || ((x + y) % 4 == 0 && y > 125) ? 1 : 0;
                 }};
  BmpPicture sixteen{640, 400, 4, k16, [](int x, int y) { return Scene16(x, y, 640, 400); }};
  std::vector<Rgb> ramp;
  for (int i = 0; i < 256; ++i) ramp.push_back(Rgb{uint8_t(i), uint8_t(255 - i), uint8_t((i * 3) % 256)});
  BmpPicture many{640, 400, 8, ramp, [](int x, int y) {
                    double v = 128 + 60 * std::sin(x / 37.0) + 60 * std::cos(y / 23.0);
                    return int(v) & 0xFF;
                  }};
  BmpPicture tall{200, 800, 4, k16, [](int x, int y) { return Scene16(x, y % 400, 200, 400); }};
  BmpPicture wide{1000, 300, 8, ramp, [](int x, int y) { return (x / 4 + y / 3) & 0xFF; }};
  bool ok = Write(dir, "FARM2.BMP", two) && Write(dir, "FARM16.BMP", sixteen) && Write(dir, "FARM256.BMP", many) &&
            Write(dir, "TALL.BMP", tall) && Write(dir, "WIDE.BMP", wide);
  return ok ? 0 : 1;
}
