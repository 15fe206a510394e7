/*
 * Reduces a histogram of 4096 colours, four bits a primary, to 16 palette entries, and converts
 * palettes to and from their file form. PaletteChoose drops the rare colours, ranks the rest and
 * keeps those far enough apart by ColourDistance, so the histogram must be complete before it
 * runs. It fills Decoder::palette, which NearestColourTableBuild reads; that table has to be
 * rebuilt after a palette change. The file name helpers rest on ExtensionDot, which walks
 * Shift-JIS text character by character.
 */
#include "viewers/kivelo/palette.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "base/sjis.h"
#include "viewers/kivelo/stream.h"

namespace kivelo {

namespace {

struct Level {
  int r = 0, g = 0, b = 0;
};

// The levels are packed r, g, b from the top: code 0xF80 gives (15, 8, 0).
Level LevelOfCode(int code) { return Level{code >> 8, (code >> 4) & 15, code & 15}; }

struct Candidate {
  int code = 0;
  int64_t weight = 0;
};

int64_t Distance(const Level& a, const Level& b, int64_t w) { return ColourDistance(a.r, b.r, a.g, b.g, a.b, b.b, w); }

}  // namespace

// The factors of p and of q each sum to zero, so two greys differ in l alone, and w sets how much
// hue counts against brightness. Each of the six levels above 10 adds a quarter: greys 0 and 1 are
// 100 apart, greys 14 and 15 are 100 + 6 x 25 = 250.
int64_t ColourDistance(int r1, int r2, int g1, int g2, int b1, int b2, int64_t w) {
  int64_t dr = r1 - r2, dg = g1 - g2, db = b1 - b2;
  int64_t p = -2 * dr - 3 * dg + 5 * db, q = 5 * dr - 4 * dg - db, l = 3 * dr + 6 * dg + db;
  int64_t dist = (p * p + q * q) * w + l * l;
  int64_t quarter = dist / 4;
  for (int v : {r1, r2, g1, g2, b1, b2})
    if (v > 10) dist += quarter;
  return dist;
}

void PaletteChoose(Decoder& d) {
  const Options& o = d.opt;
  const int64_t w = o.weight;
  int64_t blocks = int64_t((d.frame.y + 7) / 8) * int64_t((d.frame.x + 7) / 8);
  // For 640 x 400 there are 4000 blocks: cutoff 2000 gives target 2, region 700 gives main 5, and
  // frequent is 250. A cutoff under 16 counts as 1000 here, which also keeps zero out of the
  // division.
  int64_t target = o.cutoff >= 16 ? blocks / o.cutoff : blocks / 1000;
  int region = o.cutoff < o.region ? o.cutoff : o.region;
  int64_t main = blocks / std::max(region, 1);
  int64_t frequent = blocks / 16;

  int used = 0, targets = 0, frequents = 0, mains = 0;
  for (uint32_t count : d.histogram) {
    int64_t c = count;
    used += c > 0;
    targets += c > target;
    frequents += c > frequent;
    mains += c > main;
  }
  if (d.opt.info >= 4) {
    Printf(d, "4096色中%d色使用。うち対象%d色、", used, targets);
    Printf(d, "多頻度%d色、主構成%d色。\n", frequents, mains);
  }
  if (targets >= 1024) {
    Printf(d, "このデータはパスなの。\n");
    throw JpegExit{kExitOk};
  }

  // Methods 2, 5 and 6 give frequent colours fixed places. Less common colours are ranked by key 3
  // in methods 3 and 5, by key 4 in 4 and 6, and by plain count in 1 and 2.
  int method = o.palette;
  bool fixFrequent = method == 2 || method == 5 || method == 6;
  int otherKey = method == 3 || method == 5 ? 3 : method == 4 || method == 6 ? 4 : 0;
  std::vector<Level> entries;
  std::vector<Candidate> listA, listB;
  for (int code = 0; code < 4096; ++code) {
    int64_t c = d.histogram[code];
    if (c <= target) continue;
    Level l = LevelOfCode(code);
    if (c > frequent && fixFrequent && entries.size() < 16) {
      entries.push_back(l);
    } else if (c > frequent || c > main || otherKey == 0) {
      listA.push_back({code, c});
    } else if (otherKey == 3) {
      // For a grey u and v are zero, so only the brightness term, divided by w, is left; w must
      // not be zero.
      int64_t y = 6 * l.g + 3 * l.r + l.b - 8, u = 5 * l.b - 2 * l.r - 3 * l.g, v = 5 * l.r - 4 * l.g - l.b;
      listB.push_back({code, y * y / w + u * u + v * v});
    } else {
      int64_t gb = l.g - l.b, rg = l.r - l.g, br = l.b - l.r;
      // Greys weigh 0 and strong colours most: (15, 0, 0) gives 0 + 225 + 225 = 450.
      listB.push_back({code, gb * gb + rg * rg + br * br});
    }
  }
  auto byWeight = [](const Candidate& a, const Candidate& b) { return a.weight > b.weight; };
  // The lists are sorted apart because their weights have different units; all of listA then goes
  // ahead of listB. Equal weights stay in code order.
  std::stable_sort(listA.begin(), listA.end(), byWeight);
  std::stable_sort(listB.begin(), listB.end(), byWeight);
  std::vector<Level> candidates;
  for (const Candidate& c : listA) candidates.push_back(LevelOfCode(c.code));
  for (const Candidate& c : listB) candidates.push_back(LevelOfCode(c.code));

  size_t start = 0;
  // With no fixed entry the top candidate becomes one, so the passes below have something to
  // measure from.
  if (entries.empty() && !candidates.empty()) {
    entries.push_back(candidates[0]);
    start = 1;
  }
  const size_t fixed = entries.size();
  bool complete = fixed >= 16;
  // Each pass starts again from the fixed entries and takes candidates more than limit away from
  // all chosen. If 16 fit, their smallest distance becomes the next limit, so it rises each time:
  // a closest pair at 300 makes the next pass ask for more than 300. Pairs of two fixed entries
  // are left out, as no pass can change them. A pass that finds fewer than 16 ends the search and
  // leaves its short list to the filling loop.
  for (int64_t limit = 1; limit < 25600 && !complete;) {
    std::vector<Level> chosen(entries.begin(), entries.begin() + long(fixed));
    for (size_t i = start; i < candidates.size() && chosen.size() < 16; ++i) {
      bool far = true;
      for (const Level& e : chosen)
        if (Distance(candidates[i], e, w) <= limit) {
          far = false;
          break;
        }
      if (far) chosen.push_back(candidates[i]);
    }
    entries = chosen;
    if (entries.size() < 16) break;
    int64_t smallest = 102400;
    for (size_t k = fixed; k < 16; ++k)
      for (size_t i = 0; i < k; ++i) smallest = std::min(smallest, Distance(entries[i], entries[k], w));
    limit = smallest;
    if (limit >= 25600) complete = true;
  }
  // Too few candidates far enough apart: each missing entry is the candidate
  // farthest from those already chosen.
  while (entries.size() < 16) {
    if (candidates.empty()) {
      entries.push_back(entries.empty() ? Level{} : entries.back());
      continue;
    }
    size_t best = 0;
    // Starting at -1 lets a candidate at distance 0 win, so a picture with fewer than 16 colours
    // gets repeated entries and the loop still ends.
    int64_t bestDistance = -1;
    for (size_t i = 0; i < candidates.size(); ++i) {
      int64_t nearestDistance = INT64_MAX;
      for (const Level& e : entries) nearestDistance = std::min(nearestDistance, Distance(candidates[i], e, w));
      if (nearestDistance > bestDistance) {
        bestDistance = nearestDistance;
        best = i;
      }
    }
    entries.push_back(candidates[best]);
  }
  // Entries run from dark to bright, green weighing most: full blue scores 225, full red 675, full
  // green 1350.
  std::stable_sort(entries.begin(), entries.end(), [](const Level& a, const Level& b) {
    return 3 * a.r * a.r + 6 * a.g * a.g + a.b * a.b < 3 * b.r * b.r + 6 * b.g * b.g + b.b * b.b;
  });
  for (int i = 0; i < 16; ++i) {
    // Times 17 spreads 0-15 over 0-255, and a shift right by 4 gives the level back: 8 becomes
    // 136, and 136 >> 4 is 8.
    d.palette[i] = Rgb8{uint8_t(entries[i].r * 17), uint8_t(entries[i].g * 17), uint8_t(entries[i].b * 17)};
    if (d.opt.info >= 3) Printf(d, "Palette %2d = (%3d,%3d,%3d)\n", i, d.palette[i].r, d.palette[i].g, d.palette[i].b);
  }
}

void NearestColourTableBuild(Decoder& d) {
  for (int r = 0; r < 16; ++r)
    for (int g = 0; g < 16; ++g)
      for (int b = 0; b < 16; ++b) {
        int best = 0;
        int bestDistance = INT32_MAX;
        // Only a strictly smaller distance replaces the best, so among equal entries the lowest
        // index is used.
        for (int i = 0; i < 16; ++i) {
          int dr = d.palette[i].r - 17 * r, dg = d.palette[i].g - 17 * g, db = d.palette[i].b - 17 * b;
          int dist = 3 * dr * dr + 6 * dg * dg + db * db;
          if (dist < bestDistance) {
            bestDistance = dist;
            best = i;
          }
        }
        d.nearest[r * 256 + g * 16 + b] = uint16_t(best);
      }
}

size_t ExtensionDot(const std::string& name) {
  size_t dot = std::string::npos;
  for (size_t i = 0; i < name.size(); i += base::SjisCharLength(name, i)) {
    if (base::SjisCharLength(name, i) == 2) continue;
    // A separator cancels a dot seen before it: "..\PIC" has no extension, while "A.B\PIC.JPG"
    // yields the last dot.
    if (name[i] == ':' || name[i] == '\\') dot = std::string::npos;
    else if (name[i] == '.') dot = i;
  }
  return dot;
}

std::string RgbPaletteFileName(const std::string& name) {
  size_t dot = ExtensionDot(name);
  return (dot == std::string::npos ? name : name.substr(0, dot)) + ".rgb";
}

std::string RgbPaletteBytes(const Palette& palette) {
  std::string out;
  for (const Rgb8& e : palette) {
    out += char(e.r >> 4);
    out += char(e.g >> 4);
    out += char(e.b >> 4);
  }
  return out;
}

// The caller must supply 48 bytes, as RgbPaletteRead does. A byte above 15 wraps: 16 x 17 = 272 is
// stored as 16.
Palette RgbPaletteFromBytes(const uint8_t* bytes) {
  Palette p;
  for (int i = 0; i < 16; ++i)
    p[i] = Rgb8{uint8_t(bytes[3 * i] * 17), uint8_t(bytes[3 * i + 1] * 17), uint8_t(bytes[3 * i + 2] * 17)};
  return p;
}

}  // namespace kivelo
