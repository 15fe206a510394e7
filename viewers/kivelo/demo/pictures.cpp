// Writes the demo pictures for KIVELO into a directory: FARM.JPG, a farm
// under a summer sky (640 x 400), and TALL.JPG, the same farm's fields seen
// from its hill (640 x 800), to scroll back over. Drawn here, so the demo
// carries no picture of anyone else's.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// libjpeg's header needs size_t and FILE first.
#include <jpeglib.h>

namespace {

struct Picture {
  int width, height;
  std::vector<uint8_t> rgb;
  Picture(int w, int h) : width(w), height(h), rgb(size_t(w) * size_t(h) * 3) {}
  void Set(int x, int y, double r, double g, double b) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
    auto c = [](double v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
    p[0] = c(r), p[1] = c(g), p[2] = c(b);
  }
};

double Noise(int x, int y) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return double(h >> 24) / 255.0 - 0.5;
}

// Sky, sun, hills, fields with furrows, a red barn with a white roof edge.
void Farm(Picture& p, int horizon) {
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      double hill = horizon - 40 * std::sin(x / 110.0) - 25 * std::cos(x / 47.0);
      if (y < hill) {
        double t = double(y) / hill;
        double dx = x - 520, dy = y - 70, sun = std::sqrt(dx * dx + dy * dy);
        if (sun < 34) p.Set(x, y, 255, 240, 170);
        else p.Set(x, y, 90 + 80 * t, 150 + 70 * t, 235 - 20 * t);
      } else {
        double depth = (y - hill) / double(p.height - horizon + 60);
        bool furrow = (int(x + (y - hill) * (x - 320) / 200.0) / 12) % 2 == 0;
        double n = 18 * Noise(x, y);
        if ((x / 160 + int(depth * 6)) % 3 == 0)
          p.Set(x, y, 200 + n, 170 + n, 60 + n);  // wheat
        else if (furrow)
          p.Set(x, y, 60 + 40 * depth + n, 130 + 40 * depth + n, 40 + n);
        else
          p.Set(x, y, 110 + n, 80 + n, 50 + n);  // soil
      }
    }
  // The barn.
  int bx = 120, by = horizon - 10;
  for (int y = by - 70; y < by + 30; ++y)
    for (int x = bx; x < bx + 120; ++x) {
      if (y < by - 30) {
        int roof = (by - 30) - y;  // the roof narrows upward
        if (x - bx < roof || bx + 120 - x < roof) continue;
        p.Set(x, y, 150, 40, 30);
      } else {
        bool door = x > bx + 45 && x < bx + 75 && y > by - 10;
        bool cross = door && (std::abs((x - bx - 45) - (y - by + 10)) < 2 || std::abs((x - bx - 45) + (y - by + 10) - 40) < 2);
        if (cross) p.Set(x, y, 240, 240, 230);
        else if (door) p.Set(x, y, 110, 30, 20);
        else p.Set(x, y, 180, 50, 40);
      }
    }
}

bool Write(const Picture& p, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  jpeg_compress_struct ci{};
  jpeg_error_mgr err{};
  ci.err = jpeg_std_error(&err);
  jpeg_create_compress(&ci);
  jpeg_stdio_dest(&ci, f);
  ci.image_width = JDIMENSION(p.width);
  ci.image_height = JDIMENSION(p.height);
  ci.input_components = 3;
  ci.in_color_space = JCS_RGB;
  jpeg_set_defaults(&ci);
  jpeg_set_quality(&ci, 85, TRUE);
  jpeg_start_compress(&ci, TRUE);
  static const char kComment[] = "QEV demo picture";
  jpeg_write_marker(&ci, JPEG_COM, reinterpret_cast<const JOCTET*>(kComment), sizeof kComment - 1);
  while (ci.next_scanline < ci.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(&p.rgb[size_t(ci.next_scanline) * size_t(p.width) * 3]);
    jpeg_write_scanlines(&ci, &row, 1);
  }
  jpeg_finish_compress(&ci);
  jpeg_destroy_compress(&ci);
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kivelo_demo_pictures DIR\n");
    return 2;
  }
  std::string dir = argv[1];
  Picture farm(640, 400), tall(640, 800);
  Farm(farm, 230);
  Farm(tall, 260);
  if (!Write(farm, dir + "/FARM.JPG") || !Write(tall, dir + "/TALL.JPG")) {
    std::perror(dir.c_str());
    return 1;
  }
  return 0;
}
