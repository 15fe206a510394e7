// The graph hard copy's bytes. The expected jobs are put together here from
// the band layout (set-up, 80 bands of ESC "S0400" and 400 dot lines from
// text column 79 down, the closing bytes), with the patterns of a font ROM
// the test writes, so no installed font decides a dot.
#include "chart/hardcopy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/fontrom.h"
#include "platform/graphics.h"
#include "platform/printer.h"
#include "platform/text.h"
#include "testing/program_test.h"

namespace chart {
namespace {

const std::string kEsc = "\x1B";

// "A": rows 10h to 1Fh; JIS 3021h: row i is A0h + i on the left, 50h + i on
// the right. Every other code has no pattern.
void TestFontRom(const std::string& path) {
  std::ofstream out(path);
  out << "0041:101112131415161718191A1B1C1D1E1F\n4E9C:";
  char hex[5];
  for (int i = 0; i < 16; ++i) {
    std::snprintf(hex, sizeof hex, "%02X%02X", 0xA0 + i, 0x50 + i);
    out << hex;
  }
  out << "\n";
}

std::string Band(const std::string& dots, bool half) {
  return "\r\n" + kEsc + "H" + (half ? kEsc + "T06" + kEsc + "M" : kEsc + "T12" + kEsc + "D") + kEsc + "S0400" + dots;
}

// The whole job for bands given by text column (missing ones blank).
std::string Job(const std::string& margin, const std::map<int, std::string>& bands, bool half = false) {
  std::string job = kEsc + "H\x0F" + margin;
  for (int c = 79; c >= 0; --c) job += Band(bands.count(c) ? bands.at(c) : std::string(400, '\0'), half);
  return job + "\r\n" + kEsc + "L000" + kEsc + "H\x0F\x0C";
}

class HardCopyTest : public qevtest::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    PrinterToPrintDir();
    TestFontRom(Host("rom.hex"));
    platform::FontRomPathSet(Host("rom.hex"));
  }
  void TearDown() override {
    platform::FontRomPathSet("");
    ProgramTest::TearDown();
  }
  std::string Copy(int planes, int mode, const std::string& keys) {
    Run([&] { ScreenHardCopy(planes, mode); }, keys);
    EXPECT_FALSE(platform::PrinterJobOpen());  // the job ends after the form feed
    auto jobs = PrintJobs();
    EXPECT_EQ(jobs.size(), 1u);
    return jobs.empty() ? "" : jobs.back();
  }
};

TEST_F(HardCopyTest, BlankScreenAndThePositionButtons) {
  struct Case {
    const char* keys;
    std::string margin;
  };
  const Case cases[] = {
      {"enter", kEsc + "L010"},        // "左側"
      {"right enter", kEsc + "L077"},  // "右側"
      {"esc", ""},                     // no button: the printer's own margin
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    std::filesystem::remove_all(PrintDir());
    EXPECT_EQ(Copy(7, 0, c.keys), Job(c.margin, {}));
  }
}

TEST_F(HardCopyTest, CellsPlanesAndHalfBands) {
  const uint8_t normal = 0xE1, reversed = 0xE5;
  platform::TextCellSet(1, 1, 'A', reversed);                       // row 1, column 0
  platform::TextCellSet(2, 2, 'A', normal);                         // row 2, column 1
  const uint16_t left = platform::VramWordFromSjis(0x88, 0x9F);   // 亜 (JIS 3021h)
  platform::TextCellSet(3, 3, left, normal);
  platform::TextCellSet(3, 4, uint16_t(left | 0x80), normal);
  platform::TextCellSet(4, 5, 'B', reversed);  // no pattern: a dark block
  uint8_t* blue = platform::GraphicsPlane(0, 0);
  uint8_t* green = platform::GraphicsPlane(0, 2);
  uint8_t* intensity = platform::GraphicsPlane(0, 3);
  blue[40 * 80 + 10] = 0x81;
  green[41 * 80 + 10] = 0x18;
  intensity[42 * 80 + 10] = 0xFF;  // the fourth plane is never printed
  green[16 * 80 + 1] = 0x01;       // laid over a character

  std::map<int, std::string> bands;
  auto band = [&](int c) -> std::string& {
    if (!bands.count(c)) bands[c] = std::string(400, '\0');
    return bands[c];
  };
  for (int i = 0; i < 16; ++i) {
    band(0)[size_t(i)] = char(~(0x10 + i));  // reversed "A"
    band(1)[size_t(16 + i)] = char(0x10 + i);
    band(2)[size_t(32 + i)] = char(0xA0 + i);  // the left half's left bytes
    band(3)[size_t(32 + i)] = char(0x50 + i);  // the right half's right bytes
    band(4)[size_t(48 + i)] = char(0xFF);
  }
  band(1)[16] = char(0x10 | 0x01);
  band(10)[40] = char(0x81);
  band(10)[41] = char(0x18);
  EXPECT_EQ(Copy(7, 0, "enter"), Job(kEsc + "L010", bands));

  // Only the blue plane: the green dots stay off the paper.
  std::filesystem::remove_all(PrintDir());
  band(10)[41] = 0;
  band(1)[16] = char(0x10);
  EXPECT_EQ(Copy(1, 0, "enter"), Job(kEsc + "L010", bands));

  // Half bands: each pair of dots, from the top one down, in bits 3 to 0.
  std::filesystem::remove_all(PrintDir());
  std::map<int, std::string> halves;
  for (auto& [c, dots] : bands) {
    std::string h = dots;
    for (char& b : h) {
      const uint8_t v = uint8_t(b);
      b = char((v & 0xC0 ? 8 : 0) | (v & 0x30 ? 4 : 0) | (v & 0x0C ? 2 : 0) | (v & 0x03 ? 1 : 0));
    }
    halves[c] = h;
  }
  halves[10][40] = char(0x09);  // 81h: the top pair and the bottom pair
  halves[10][41] = char(0x06);  // 18h: the two middle pairs
  blue[40 * 80 + 10] = 0x81;
  green[41 * 80 + 10] = 0x18;
  green[16 * 80 + 1] = 0x00;
  EXPECT_EQ(Copy(7, 1, "enter"), Job(kEsc + "L010", halves, true));
  // The screen is as it was: the position box put back what it covered.
  EXPECT_EQ(platform::TextAttr(4, 5), reversed);
  EXPECT_EQ(platform::TextCharWord(3, 3), left);
}

}  // namespace
}  // namespace chart
