/*
 * Checks the bytes the chart printer routines produce, from padded text and JIS output to port
 * writes and command strings. Tests that print run a function through Printed, which isolates its
 * output in one job file and reads that back. The readiness tests steer the private machine's
 * printerNotReady flag and the answer set for the printer's IOCTL call, both of which stay in
 * force until changed, so the order of steps within a test matters. The pure string functions are
 * tested without the fixture.
 */
#include "chart/printer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/machine.h"
#include "platform/printer.h"
#include "platform/session.h"
#include "platform/sjis.h"
#include "testing/temp_dir.h"

namespace fs = std::filesystem;
using platform::Sj;

namespace chart {
namespace {

class ChartPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = temp_.path();
    platform::MachineCreatePrivate();
    platform::SessionReset();
    platform::PrinterReset();
    PrinterRoutinesReset();
    // The path goes into the machine made above, so this must follow MachineCreatePrivate. Jobs
    // then land under the test's own temporary directory.
    std::strcpy(platform::M().dos.printDir, (base_ / "print").c_str());
  }
  void TearDown() override {
    platform::PrinterReset();
    platform::SessionReset();
  }
  // The bytes that reach the printer while f runs.
  static std::string Printed(const std::function<void()>& f) {
    // A job still open from earlier calls is ended first, or its bytes would be counted as f's.
    platform::PrinterJobEnd();
    f();
    // No open job after f means that nothing was sent, which is how the tests for "" pass.
    if (!platform::PrinterJobOpen()) return {};
    // The job is ended before its file is read, so that the file is complete.
    platform::PrinterJobEnd();
    std::ifstream in(platform::PrinterJobPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  qevtest::TempDir temp_{"chartprinter-"};
  fs::path base_;
};

// Widths count bytes, two for a kanji. In the mode 1 case of width 4, "A" and the first kanji take
// 3 bytes and the second would make 5, so it is left out whole and no blank fills the gap. Blank
// or empty text gives one blank, and a width of 0 or less gives nothing.
TEST(TextPad, Table) {
  struct Case {
    std::string text;
    int mode, width;
    std::string result;
  };
  const std::string kanji = Sj(u8"建物");  // 4 bytes
  const Case cases[] = {
      {"   ", 0, 5, " "},
      {"", 1, 5, " "},
      {"ABC  ", 1, 10, "ABC "},
      {"ABC  ", 0, 10, "ABC"},
      {"ABCDEF", 0, 4, "ABCD"},
      {"ABCDEF", 1, 4, "ABCD"},
      {"ABC  ", 0, 5, "ABC  "},  // as long as the width (blanks counted): cut, not trimmed
      {"ABC  ", 0, 4, "ABC "},
      {"ABC  ", 1, 4, "ABC "},   // short without its blanks: one blank added
      {"ABC", 1, 3, "ABC"},
      {"  AB ", 1, 9, "  AB "},  // leading blanks stay
      {"A" + kanji, 0, 2, "A"},  // the cut stops before a kanji it would split
      {"A" + kanji, 1, 4, "A" + Sj(u8"建")},
      {kanji + "  ", 0, 4, kanji},
      {"ABC", 0, 0, ""},
      {"ABC", 0, -3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\" mode " + std::to_string(c.mode) + " width " + std::to_string(c.width));
    EXPECT_EQ(TextPad(c.text, c.mode, c.width), c.result);
  }
}

TEST_F(ChartPrinterTest, TextAndKanjiLinesInJis) {
  // 建 is JIS 377Ah, so j holds 37h and then 7Ah, high byte first.
  uint16_t jis = platform::SjisToJis(0x8C9A);  // 建
  std::string j{char(jis >> 8), char(jis & 0xFF)};
  EXPECT_EQ(Printed([] { PrinterTextSend("A" + Sj(u8"建") + "B"); }), "A\x1BK" + j + "\x1BH" "B");
  // A kanji line stays in kanji mode throughout, so a single-byte character goes out as 00h and
  // its own byte. The length 8 is given because the string holds a zero byte, and the literal is
  // split because \x00A would be read as one hex escape.
  EXPECT_EQ(Printed([] { PrinterKanjiLine("A"); }), std::string("\x1BK\x00" "A\x1BH\r\n", 8));
  EXPECT_EQ(Printed([] { PrinterKanjiLine(Sj(u8"建") + "1"); }), "\x1BK" + j + std::string("\x00" "1", 2) + "\x1BH\r\n");
  EXPECT_EQ(Printed([] { PrinterTextSend(""); }), "");
  // NEC's ruled-line pieces go by the same arithmetic (row 2Ch).
  EXPECT_EQ(Printed([] { PrinterTextSend(std::string("\x86\xA2", 2)); }), "\x1BK\x2C\x24\x1BH");
  // A code without a JIS code prints as the geta mark.
  EXPECT_EQ(Printed([] { PrinterTextSend(std::string("\xF0\x40", 2)); }), "\x1BK\x22\x2E\x1BH");
  // Values outside a byte, 256 and -1, send nothing, while 0 is a real byte and is sent.
  EXPECT_EQ(Printed([] {
              PrinterByteSend(0x41);
              PrinterByteSend(256);
              PrinterByteSend(-1);
              PrinterByteSend(0);
            }),
            std::string("A\0", 2));
}

TEST_F(ChartPrinterTest, ReadyOnlyForAx01FF) {
  EXPECT_EQ(PrinterReady(), 1);
  // The first two values differ from 01FFh in AH, the next two in AL and the last in both, so a
  // test of one half alone would not pass.
  for (int ax : {0x44FF, 0x00FF, 0x0100, 0x01FE, 0}) {
    platform::PrinterIoctlAnswerSet(ax);
    EXPECT_EQ(PrinterReady(), 0) << std::hex << ax;
  }
  platform::PrinterIoctlAnswerSet(0x01FF);
  EXPECT_EQ(PrinterReady(), 1);
  // After -1 the result follows printerNotReady again.
  platform::PrinterIoctlAnswerSet(-1);
  platform::M().dos.printerNotReady = 1;
  EXPECT_EQ(PrinterReady(), 0);
  EXPECT_EQ(Printed([] { PrinterTextSend("lost"); }), "");  // the printer is off: nothing printed
  platform::M().dos.printerNotReady = 0;
  EXPECT_EQ(PrinterReady(), 1);
}

TEST_F(ChartPrinterTest, PortWriteWaitsThenGivesUpUntilReady) {
  EXPECT_EQ(Printed([] {
              PrinterByteSend('a');
              // Port bytes join the same job as the bytes sent one by one, in call order.
              PrinterPortWrite("\x1BS0002\x01\x80");
              PrinterByteSend('b');
            }),
            "a\x1BS0002\x01\x80" "b");

  // The exact comparison of ClockMs below needs a clock that stands still unless something waits,
  // so the front end is set first.
  platform::M().session.frontEnd = platform::FrontEndKind::Headless;
  platform::M().dos.printerNotReady = 1;
  uint64_t start = platform::ClockMs();
  PrinterPortWrite("xy");
  EXPECT_GE(platform::ClockMs() - start, kPortWaitMs);      // waited once
  EXPECT_LT(platform::ClockMs() - start, kPortWaitMs + 100);  // not once a byte
  start = platform::ClockMs();
  PrinterPortWrite("z");
  EXPECT_EQ(platform::ClockMs(), start);  // given up: no more waiting
  // Two bytes of "xy" and one of "z".
  EXPECT_EQ(PrinterPortDroppedBytes(), 3u);
  platform::M().dos.printerNotReady = 0;
  EXPECT_EQ(Printed([] { PrinterPortWrite("ok"); }), "ok");
  EXPECT_EQ(PrinterPortDroppedBytes(), 3u);  // what went through is not counted
}

TEST(PrinterCommands, StringsAndLayout) {
  EXPECT_EQ(TabStopList({3, 47, 91}), "003,047,091.");
  EXPECT_EQ(TabStopList({231}), "231.");
  // Stops that do not fit three digits are left out, and the period still closes the list.
  EXPECT_EQ(TabStopList({5, 1000, -1}), "005.");
  EXPECT_EQ(pr201::LeftMargin(0), "\x1BL000");
  EXPECT_EQ(pr201::LeftMargin(77), "\x1BL077");
  // A number too large for the command's fixed digits gives an empty string, not a longer command:
  // three digits here, two for the line feed pitch, four for the bit image's count.
  EXPECT_EQ(pr201::LeftMargin(1000), "");
  EXPECT_EQ(pr201::LineFeedPitch(9), "\x1BT09");
  EXPECT_EQ(pr201::LineFeedPitch(100), "");
  EXPECT_EQ(pr201::Magnification(1, 2), "\x1B" "e12");
  EXPECT_EQ(pr201::Magnification(0, 2), "");
  EXPECT_EQ(pr201::CharScaling("1/1,1/2."), "\x1Cm1/1,1/2.");
  EXPECT_EQ(pr201::BitImage(std::string(400, '\0')), "\x1BS0400" + std::string(400, '\0'));
  EXPECT_EQ(pr201::BitImage(std::string(10000, '\0')), "");

  // Fields left unset add no bytes. The set ones come out in a fixed order, whatever order they
  // were assigned in: lead, margin, ESC /, line feed pitch, page format.
  PrintLayout ledger;
  ledger.lead = pr201::kSi;
  ledger.leftMargin = 0;
  ledger.escSlash = 0;
  ledger.lineFeedPitch = 9;
  ledger.pageFormat = "66,06,59.";
  EXPECT_EQ(PrintLayoutSetup(ledger), "\x0F\x1BL000\x1B/000\x1BT09\x1Bv66,06,59.");
  PrintLayout cover;
  cover.leftMargin = 0;
  cover.pitch = pr201::kEscA;
  cover.tabStops = TabStopList({3, 47, 91});
  EXPECT_EQ(PrintLayoutSetup(cover), "\x1BL000\x1B" "A\x1B(003,047,091.");
}

}  // namespace
}  // namespace chart
