// Mutated corpus files through the whole viewer: every run ends with exit
// code 0, 3 or 4 and the text display on (and, under the sanitizers, with no
// report). KIVELO_FUZZ_COUNT sets the number of inputs: a few hundred in the
// default suite, 20 000 in the run labelled "large".
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "viewers/kivelo/tests/viewer_fixture.h"

namespace kivelo::testing {
namespace {

int FuzzCount() {
  const char* n = std::getenv("KIVELO_FUZZ_COUNT");
  return n ? std::atoi(n) : 300;
}

std::vector<uint8_t> Mutate(std::vector<uint8_t> f, std::mt19937& rng) {
  auto pick = [&rng](size_t n) { return n == 0 ? 0 : size_t(rng() % n); };
  int edits = 1 + int(rng() % 6);
  for (int e = 0; e < edits && !f.empty(); ++e) {
    switch (rng() % 7) {
      case 0: f[pick(f.size())] = uint8_t(rng()); break;                   // a byte
      case 1: f[pick(f.size())] ^= uint8_t(1 << (rng() % 8)); break;       // a bit
      case 2: f.resize(pick(f.size()) + 1); break;                         // cut short
      case 3: f.insert(f.begin() + long(pick(f.size())), {0xFF, uint8_t(rng())}); break;  // a marker
      case 4: {                                                             // a length field
        size_t at = pick(f.size() - 1);
        f[at] = uint8_t(rng() % 3 == 0 ? 0xFF : rng() % 3 == 1 ? 0 : f[at] + 1);
        break;
      }
      case 5: f.erase(f.begin() + long(pick(f.size()))); break;           // a byte less
      default: {                                                            // a run copied elsewhere
        size_t from = pick(f.size()), len = std::min<size_t>(1 + rng() % 40, f.size() - from);
        std::vector<uint8_t> run(f.begin() + long(from), f.begin() + long(from + len));
        f.insert(f.begin() + long(pick(f.size())), run.begin(), run.end());
        break;
      }
    }
  }
  return f;
}

class Fuzz : public ViewerTest {};

TEST_F(Fuzz, MutatedCorpusEndsCleanly) {
  std::vector<std::vector<uint8_t>> seeds;
  for (const CorpusSpec& s : Corpus())
    if (s.width * s.height <= 200 * 150) seeds.push_back(MakeJpeg(s));
  seeds.push_back(GreyFlat(24, 16).Eoi().bytes);
  seeds.push_back(ColourFlat(16, 16).Eoi().bytes);
  seeds.push_back(GreyLevels(16, 440, [](int, int by) { return by % 16; }));  // tall
  const char* modes[] = {"-m0", "-m1", "-m2", "-m8", "-m0"};
  const char* palettes[] = {"-p1", "-p2", "-p3", "-p4", "-p5", "-p6"};
  std::mt19937 rng(20261226);
  const int count = FuzzCount();
  int codes[5] = {};
  for (int i = 0; i < count; ++i) {
    std::vector<uint8_t> file = Mutate(seeds[size_t(i) % seeds.size()], rng);
    std::vector<std::string> options{"-i0", modes[rng() % 5], palettes[rng() % 6]};
    if (rng() % 4 == 0) options.push_back("-o-1");
    ViewerResult r = RunFile(file, options);
    if (r.code != 0 && r.code != 3 && r.code != 4) {
      ADD_FAILURE() << "input " << i << ": exit " << r.code << "\n" << r.console;
      break;
    }
    ++codes[r.code];
    if (!platform::TextDisplayOn()) {
      ADD_FAILURE() << "input " << i << ": text display off";
      break;
    }
  }
  // The mutations reach both the good and the refused ends.
  EXPECT_GT(codes[0], count / 20);
  EXPECT_GT(codes[3], count / 20);
}

}  // namespace
}  // namespace kivelo::testing
