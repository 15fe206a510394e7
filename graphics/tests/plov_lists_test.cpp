// The registers' file form: what a file gives, what is written back.
#include <gtest/gtest.h>

#include "graphics/plov/lists.h"
#include "plov_fixture.h"
#include "testing/fault_sweep.h"

namespace plov::testing {
namespace {

// Pins down the text form of the changer's registers, from bytes to slots and back. Parsing gives
// thirty slots numbered from 1, writing puts all thirty out as lines, and FreeSlot names the first
// empty one, or 0 when none is left. The first test works on strings in memory; the others use
// files on the fixture's drive.
TEST(Register, FilesGiveSlots) {
  std::string forty;
  for (int i = 1; i <= 40; ++i) forty += "\"P" + std::to_string(i) + ".BMP\",\"A" + std::to_string(i) + "\"\r\n";
  // The lengths are given because a plain literal would end at the first zero byte. Its three
  // lines fill three slots, so even the line of zero bytes counts as a name.
  std::string binary = std::string("\x01\x02,\xff\xfe\r\n", 7) + std::string("\0\0\0", 3) + "\r\n\"OK.BMP\"";
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::pair<std::string, std::string>> want;  // slots 1.. until the first left out
    int used;
  } const cases[] = {
      {"quoted", "\"SUN.BMP\",\"山田\"\r\n\"CAT.MAG\",\"\"\r\n", {{"SUN.BMP", "山田"}, {"CAT.MAG", ""}}, 2},
      {"bare fields, blanks around", " SUN.BMP , Taro \r\nCAT.MAG\r\n", {{"SUN.BMP", "Taro"}, {"CAT.MAG", ""}}, 2},
      {"a line end without CR", "\"A.BMP\",\"x\"\n\"B.BMP\",\"y\"", {{"A.BMP", "x"}, {"B.BMP", "y"}}, 2},
      {"Ctrl-Z ends it", "\"A.BMP\",\"x\"\r\n\x1a\"B.BMP\",\"y\"\r\n", {{"A.BMP", "x"}}, 1},
      {"forty lines", forty, {{"P1.BMP", "A1"}}, 30},
      {"empty", "", {}, 0},
      {"binary bytes", binary, {{std::string("\x01\x02"), std::string("\xff\xfe")}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Register r = RegisterParse(c.bytes);
    for (size_t i = 0; i < c.want.size(); ++i) {
      EXPECT_EQ(r.slot[i + 1].name, c.want[i].first);
      EXPECT_EQ(r.slot[i + 1].author, c.want[i].second);
    }
    int used = 0;
    for (int n = 1; n <= kSlots; ++n) used += r.slot[size_t(n)].name.empty() ? 0 : 1;
    EXPECT_EQ(used, c.used);
    // These files fill the slots without gaps, so two used give 3 and none gives 1.
    EXPECT_EQ(FreeSlot(r), c.used == 30 ? 0 : c.used + 1);
  }
  Register forty30 = RegisterParse(forty);
  EXPECT_EQ(forty30.slot[30].name, "P30.BMP");
}

class RegisterFile : public PlovTest {};

TEST_F(RegisterFile, WrittenWholeThirtyLinesOrNotAtAll) {
  Register r;
  // Slot 1 stays empty on purpose: its blank line must be written, or SUN.BMP would come back in
  // slot 1.
  r.slot[2] = Slot{"SUN.BMP", "Taro"};
  RegisterWrite("C:\\QEV\\GR\\GRF.DAT", r);
  std::string want = "\"\",\"\"\r\n\"SUN.BMP\",\"Taro\"\r\n";
  for (int i = 3; i <= 30; ++i) want += "\"\",\"\"\r\n";
  EXPECT_EQ(Get("QEV/GR/GRF.DAT"), want);
  Register back = RegisterRead("C:\\QEV\\GR\\GRF.DAT");
  EXPECT_EQ(back.slot[2].author, "Taro");
  EXPECT_EQ(FreeSlot(back), 1);

  // Under every failing call the register is the old one or the new one.
  Register next = back;
  next.slot[1] = Slot{"CAT.MAG", ""};
  const std::string before = Get("QEV/GR/GRF.DAT"), after = RegisterText(next);
  qevtest::FaultSweepCase sweep;
  // Puts the old register back, since an earlier run may have written the new one.
  sweep.start = [&] {
    Put("QEV/GR/GRF.DAT", before);
    Restart();
  };
  sweep.action = [&] { RegisterWrite("C:\\QEV\\GR\\GRF.DAT", next); };
  sweep.check = [&](const std::string& op, int k) {
    std::string now = Get("QEV/GR/GRF.DAT");
    EXPECT_TRUE(now == before || now == after) << op << " " << k;
  };
  qevtest::FaultSweepReport report;
  qevtest::FaultSweep(sweep, report);
  EXPECT_GT(report.runs, 0);
}

TEST_F(RegisterFile, ANewPictureRegisterTakesThirtyPictures) {
  // Forty pictures, even numbers BMP and odd ones MAG. They are taken in name order across both
  // extensions, so slot 30 is P39 and the last ten are left out.
  for (int i = 10; i < 50; ++i) Put("QEV/GR/P" + std::to_string(i) + (i % 2 ? ".MAG" : ".BMP"));
  Put("QEV/GR/NOTE.TXT");
  Register r = PictureRegisterOf("C:\\QEV\\GR");
  EXPECT_EQ(r.slot[1].name, "P10.BMP");
  EXPECT_EQ(r.slot[2].name, "P11.MAG");
  EXPECT_EQ(r.slot[30].name, "P39.MAG");
  EXPECT_EQ(FreeSlot(r), 0);
}

}  // namespace
}  // namespace plov::testing
