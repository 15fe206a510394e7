#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/fontrom.h"
#include "platform/machine.h"
#include "platform/sjis.h"
#include "testing/temp_dir.h"

namespace platform {
namespace {

std::vector<uint8_t> Hex(const std::string& h) {
  std::vector<uint8_t> v;
  for (size_t i = 0; i + 1 < h.size(); i += 2) v.push_back(uint8_t(std::stoi(h.substr(i, 2), nullptr, 16)));
  return v;
}

template <size_t N>
std::vector<uint8_t> Vec(const uint8_t (&a)[N]) {
  return std::vector<uint8_t>(a, a + N);
}

class FontRom : public ::testing::Test {
 protected:
  void SetUp() override { MachineCreatePrivate(); }
  void TearDown() override { FontRomPathSet(""); }
  std::string Temp(const std::string& name) const { return temp_.Host(name); }

 private:
  qevtest::TempDir temp_{"fontrom"};
};

// The installed Japanese Unifont, as the machine uses it by default.
TEST_F(FontRom, KanjiAndHalfWidthPatternsOfTheInstalledFont) {
  FontRomPathSet("");
  if (!FontRomAvailable()) GTEST_SKIP() << "unifont_jp.hex is not installed";
  uint8_t k[32], a[16];
  // 亜: JIS 3021h, Shift-JIS 889Fh, U+4E9C.
  ASSERT_EQ(SjisToJis(0x889F), 0x3021);
  EXPECT_TRUE(KanjiPattern(0x3021, k));
  EXPECT_EQ(Vec(k), Hex("00003FFE0220022002201FFC12241224122412241FFC0220022002207FFF0000"));
  EXPECT_TRUE(AnkPattern('A', a));
  EXPECT_EQ(Vec(a), Hex("0000000018242442427E424242420000"));
  // Ａ (JIS 2341h) is drawn 16 wide as it is.
  EXPECT_TRUE(KanjiPattern(0x2341, k));
  EXPECT_EQ(Vec(k), Hex("0000008001400140022002200410041007F00808080808081004100400000000"));
  // Α (JIS 2621h, U+0391) is 8 wide in Unifont: every column doubled.
  EXPECT_TRUE(KanjiPattern(0x2621, k));
  EXPECT_EQ(k[2 * 4], 0x03);  // source row 4: 18h
  EXPECT_EQ(k[2 * 4 + 1], 0xC0);
  EXPECT_EQ(k[2 * 9], 0x3F);  // source row 9: 7Eh
  EXPECT_EQ(k[2 * 9 + 1], 0xFC);
  // The PC-9801's single-byte arrow 1Ch is the right arrow.
  EXPECT_TRUE(AnkPattern(0x1C, a));
  EXPECT_EQ(Vec(a), Hex("000000000000000804FE040800000000"));
  // No glyph: JIS row 15 is empty; a code that is not JIS at all.
  EXPECT_FALSE(KanjiPattern(0x2F21, k));
  EXPECT_EQ(Vec(k), std::vector<uint8_t>(32, 0));
  EXPECT_FALSE(KanjiPattern(0x0101, k));
  EXPECT_FALSE(AnkPattern(0x7F, a));
  EXPECT_EQ(Vec(a), std::vector<uint8_t>(16, 0));
}

TEST_F(FontRom, BiosReadGivesThePatternSizeByCode) {
  const std::string path = Temp("fontrom_bios.hex");
  std::ofstream(path) << "0041:00FF00FF00FF00FF00FF00FF00FF00FF\n"
                         "4E9C:" + std::string(60, '0') + "8001\n";
  FontRomPathSet(path);
  uint8_t out[32];
  EXPECT_EQ(FontRomRead(0x8041, out), 16);
  EXPECT_EQ(out[0], 0x00);
  EXPECT_EQ(out[1], 0xFF);
  EXPECT_EQ(FontRomRead(0x0041, out), 8);  // pairs of rows merged
  EXPECT_EQ(std::vector<uint8_t>(out, out + 8), std::vector<uint8_t>(8, 0xFF));
  EXPECT_EQ(FontRomRead(0x3021, out), 32);
  EXPECT_EQ(out[30], 0x80);
  EXPECT_EQ(out[31], 0x01);
}

TEST_F(FontRom, CompressedFileNarrowingAndMissingFile) {
  // Only name.gz exists: it is read in place of name.
  const std::string path = Temp("fontrom_gz.hex");
  std::remove(path.c_str());
  gzFile f = gzopen((path + ".gz").c_str(), "wb");
  ASSERT_TRUE(f);
  // A single-byte code whose glyph is 16 wide: pairs of columns merge.
  std::string text = "0041:" + std::string(56, '0') + "C0030000\r\nbroken line\n0042:123\n";
  gzwrite(f, text.data(), unsigned(text.size()));
  gzclose(f);
  FontRomPathSet(path);
  EXPECT_TRUE(FontRomAvailable());
  uint8_t a[16];
  EXPECT_TRUE(AnkPattern('A', a));
  EXPECT_EQ(a[14], 0x81);
  EXPECT_FALSE(AnkPattern('B', a));  // its line was malformed

  const uint32_t gen = FontRomGeneration();
  FontRomPathSet(Temp("no_such_font.hex"));
  EXPECT_NE(FontRomGeneration(), gen);
  EXPECT_FALSE(FontRomAvailable());
  EXPECT_FALSE(AnkPattern('A', a));
  EXPECT_EQ(Vec(a), std::vector<uint8_t>(16, 0));
}

// The font path reads at most a sane size, and only from a regular file:
// a device, a directory or a file that unpacks past that is no font.
TEST_F(FontRom, OnlyARegularFileOfASaneSizeIsRead) {
  const std::string big = Temp("big.hex");
  gzFile f = gzopen((big + ".gz").c_str(), "wb9");
  ASSERT_TRUE(f);
  std::string line = "0041:00FF00FF00FF00FF00FF00FF00FF00FF\n";
  std::string blanks(1 << 20, '\n');
  gzwrite(f, line.data(), unsigned(line.size()));
  for (int i = 0; i < 33; ++i) gzwrite(f, blanks.data(), unsigned(blanks.size()));
  gzclose(f);
  const std::string small = Temp("small.hex");
  std::ofstream(small) << line;
  struct Case {
    const char* name;
    std::string path;
    bool available;
  } const cases[] = {
      {"endless device", "/dev/zero", false},
      {"directory", Temp(""), false},
      {"unpacks past 32 MiB", big, false},
      {"a small font", small, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FontRomPathSet(c.path);
    EXPECT_EQ(FontRomAvailable(), c.available);
    uint8_t a[16];
    EXPECT_EQ(AnkPattern('A', a), c.available);
  }
}

}  // namespace
}  // namespace platform
