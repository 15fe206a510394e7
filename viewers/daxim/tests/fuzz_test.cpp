// Mutated and truncated pictures through the whole run: the run ends with
// code 0 and writes nothing but the messages a picture can give. The count
// of runs comes from QEV_DAXIM_FUZZ_RUNS (a few hundred by default; the
// test labelled "large" runs 20 000, under the sanitizers too).
#include <cstdlib>
#include <random>
#include <regex>

#include "picture_fixture.h"

namespace daxim::testing {
namespace {

int Runs() {
  const char* n = std::getenv("QEV_DAXIM_FUZZ_RUNS");
  return n && *n ? std::atoi(n) : 300;
}

class Fuzz : public PictureTest {
 protected:
  static std::vector<std::string> Corpus() {
    std::vector<std::string> c;
    auto dot = [](int x, int y) { return (x * 7 + y * 13) & 0xFF; };
    for (int bits : {1, 4, 8})
      for (auto [w, h] : {std::pair{1, 1}, std::pair{7, 3}, std::pair{13, 9}, std::pair{33, 17}})
        c.push_back(bmpdemo::BmpBuild(BmpPicture{w, h, bits, std::vector<Rgb>(size_t(1) << bits), dot}));
    return c;
  }

  static std::string Mutate(std::string f, std::mt19937& rng) {
    auto pick = [&](int n) { return int(rng() % uint32_t(n)); };
    static const int kFields32[] = {2, 10, 14, 18, 22, 30, 34, 46};
    static const int kFields16[] = {0, 26, 28};
    static const uint32_t kValues[] = {0,     1,     2,          4,          8,          15,         16,  24,
                                       40,    54,    62,         118,        1078,       255,        256, 65535,
                                       65536, 32767, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFE, 640, 401};
    for (int changes = 1 + pick(3); changes > 0; --changes) {
      switch (pick(5)) {
        case 0: {
          uint32_t v = pick(3) ? kValues[pick(int(std::size(kValues)))] : uint32_t(rng());
          bmpdemo::PutLe32(f, size_t(kFields32[pick(int(std::size(kFields32)))]), v);
          break;
        }
        case 1:
          bmpdemo::PutLe16(f, size_t(kFields16[pick(int(std::size(kFields16)))]),
                           uint16_t(kValues[pick(int(std::size(kValues)))]));
          break;
        case 2:
          if (!f.empty()) f[size_t(pick(int(f.size())))] = char(rng());
          break;
        case 3: f.resize(size_t(pick(int(f.size()) + 1))); break;
        default: f += std::string(size_t(pick(64)), char(rng())); break;
      }
    }
    return f;
  }

  static std::vector<std::string> Options(std::mt19937& rng) {
    static const char* const kOptions[] = {"/0",      "/1",    "/2",     "/f",    "/i",  "/c",  "/t",
                                           "/x-1000", "/x636", "/y-100", "/y399", "/v50", "/v0", "/x-8"};
    std::vector<std::string> o;
    for (int n = int(rng() % 4); n > 0; --n) o.push_back(kOptions[rng() % std::size(kOptions)]);
    return o;
  }
};

TEST_F(Fuzz, MutatedPicturesGiveOnlyTheirMessages) {
  std::mt19937 rng(19);
  const std::vector<std::string> corpus = Corpus();
  // A line of the screen: blank, a caption, a dump line or a message, with a
  // percentage left before "Failed!" when the counting had begun.
  const std::regex allowed(
      std::string("( *)|(c:\\\\pic\\.bmp \\(-?[0-9]+\\*-?[0-9]+/[0-9]+\\))|( *[0-9]+% )?Failed!|"
                  "(c:\\\\pic\\.bmp - (not DIB file|cannot display))|([- |+A-Za-z0-9'/]*)|(") +
      reinterpret_cast<const char*>(u8"256 色画像表示 2 画面切替版は未実装です") + "\\.)");
  const int runs = Runs();
  for (int run = 0; run < runs; ++run) {
    PutFile("PIC.BMP", Mutate(corpus[rng() % corpus.size()], rng));
    std::vector<std::string> args = {"C:\\PIC.BMP"};
    for (const std::string& o : Options(rng)) args.push_back(o);
    ProgramRestart();
    ASSERT_EQ(RunDaxim(args), 0) << "run " << run;
    for (int row = 1; row <= 25; ++row) {
      std::string line = qevtest::Row(row);
      line = line.substr(0, line.find_last_not_of(' ') + 1);
      ASSERT_TRUE(std::regex_match(line, allowed)) << "run " << run << " row " << row << ": " << line;
    }
  }
}

}  // namespace
}  // namespace daxim::testing
