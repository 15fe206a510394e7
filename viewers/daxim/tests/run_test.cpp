// DAXIM's run as a user starts it: arguments, the screen it leaves, the
// exit code, keys and Ctrl-C, DOS faults.
#include <regex>

#include "picture_fixture.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "testing/fault_sweep.h"

namespace daxim::testing {
namespace {

class Run : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    Put("A.BMP", BmpPicture{16, 4, 1, {{0, 0, 0}, {255, 255, 255}}, [](int, int) { return 1; }});
    Put("B.BMP", BmpPicture{8, 2, 4, std::vector<Rgb>(16), [](int x, int) { return x; }});
    Put("MANY.BMP", BmpPicture{8, 2, 8, CornerColours256(), [](int x, int) { return x; }});
    Put("TRUE.BMP", BmpPicture{4, 4, 24, {}, nullptr});
    PutFile("NOTE.TXT", "hello, not a picture");
  }
  static std::string Text(int row) {
    std::string s = qevtest::Row(row);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  // The rows from the first to the last that is not blank.
  static std::vector<std::string> Screen() {
    std::vector<std::string> rows;
    for (int r = 1; r <= 25; ++r) rows.push_back(Text(r));
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
  }
  static std::vector<std::string> U8(std::initializer_list<const char8_t*> lines) {
    std::vector<std::string> v;
    for (const char8_t* l : lines) v.push_back(reinterpret_cast<const char*>(l));
    return v;
  }
};

const std::vector<const char8_t*> kUsage = {u8"", u8"書式 : DAXIM [<ｵﾌﾟｼｮﾝ>...][<ﾌｧｲﾙﾈｰﾑ>...]",
                                            u8"       DAXIM /? で詳細なヘルプメッセージを表示します."};

TEST_F(Run, UsageAndHelpEndWithCode1AndDrawNothing) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool help;
  } const cases[] = {
      {"no argument", {}, false},
      {"a bad letter", {"A.BMP", "/z"}, false},
      {"/v101", {"/v101", "A.BMP"}, false},
      {"/x640", {"/x640"}, false},
      {"/y-1001", {"/y-1001"}, false},
      {"a bare /", {"/"}, false},
      {"/? alone", {"/?"}, true},
      {"a name, then /?", {"A.BMP", "/?"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRestart();
    EXPECT_EQ(RunDaxim(c.args), 1);
    std::vector<std::string> rows = Screen();
    if (c.help) {
      ASSERT_EQ(rows.size(), 17u);
      EXPECT_EQ(rows[0], "");
      EXPECT_EQ(rows[1], reinterpret_cast<const char*>(u8"名称  : DAXIM version 1.2"));
      EXPECT_EQ(rows[2], reinterpret_cast<const char*>(u8"機能  : DIB ファイル(拡張子.BMP)のグラフィックを表示します."));
      EXPECT_EQ(rows[6], reinterpret_cast<const char*>(u8"ｵﾌﾟｼｮﾝ: /v[n:0-100]      明るさを変更します."));
      EXPECT_EQ(rows[7], reinterpret_cast<const char*>(u8"        /x[n:-1000～639] 表示開始 X 座標を設定します(8単位)."));
      EXPECT_EQ(rows[16], reinterpret_cast<const char*>(u8"        /2    256 色画像表示・2 画面切替(未実装)"));
    } else {
      std::vector<std::string> usage;
      for (const char8_t* l : kUsage) usage.push_back(reinterpret_cast<const char*>(l));
      EXPECT_EQ(rows, usage);
    }
    Levels white{15, 15, 15};
    EXPECT_EQ(Entry(15), white);  // the screen was not set up: the power-on palette
  }
}

TEST_F(Run, EachItemGivesItsCaptionOrMessageAndTheRunGoesOn) {
  EXPECT_EQ(RunDaxim({"nothere", "NOTE.TXT", "TRUE", "a", "/x-1000", "nothere."}), 0);
  EXPECT_EQ(Screen(), U8({u8"nothere.bmp - not found", u8"note.txt - not DIB file", u8"true.bmp - cannot display",
                          u8"a.bmp (16*4/2)", u8"Failed!", u8"nothere. - not found"}));
  // The screen was set up: palette entries 2-15 black before the picture's own.
  EXPECT_EQ(Entry(15), (Levels{0, 0, 0}));
}

TEST_F(Run, APictureIsCaptionedAndDrawnAndTheTwoScreenModeOnlyWritesItsLine) {
  EXPECT_EQ(RunDaxim({"/2", "A.BMP", "MANY", "/y2"}), 0);
  EXPECT_EQ(Screen(), U8({u8"a.bmp (16*4/2)", u8"many.bmp (8*2/256)",
                          u8"256 色画像表示 2 画面切替版は未実装です."}));
  EXPECT_EQ(PlaneByte(0, 2, 0), 0xFF);  // a.bmp from line 2 (the option applies to every file)
  EXPECT_EQ(PlaneByte(0, 1, 0), 0x00);
  EXPECT_EQ(Entry(1), (Levels{15, 15, 15}));
}

TEST_F(Run, TheHeaderDumpInPlaceOfThePicture) {
  EXPECT_EQ(RunDaxim({"/i", "TRUE.BMP"}), 0);
  std::vector<std::string> rows = Screen();
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[0], "");
  EXPECT_EQ(rows[1], "true.bmp (4*4/16777216)");
  EXPECT_EQ(rows[9], " OffBits       54 | BitCount    24  ClrUsed           0");
  EXPECT_EQ(PlaneByte(0, 0, 0), 0);
}

TEST_F(Run, NoTextKeepsTheMessagesHidesTheCursorAndClearsTheConsoleAtTheEnd) {
  // Ended by the script at the key wait after the picture: the screen as the run left it.
  EXPECT_EQ(RunDaxim({"/t", "/k", "nothere", "A.BMP"}), -1);
  EXPECT_EQ(Screen(), U8({u8"nothere.bmp - not found"}));
  EXPECT_EQ(platform::M().text.cursorVisible, 0);
  EXPECT_EQ(platform::TextAttr(10, 10), 0xE1);
  EXPECT_EQ(PlaneByte(0, 0, 0), 0xFF);
  ProgramRestart();
  EXPECT_EQ(RunDaxim({"/t", "nothere", "A.BMP"}), 0);
  EXPECT_EQ(Screen(), std::vector<std::string>{});
  EXPECT_EQ(platform::M().text.cursorVisible, 1);
}

TEST_F(Run, KeysCtrlCAndClearing) {
  // A key shows the next picture; Ctrl-C at the wait ends the run.
  EXPECT_EQ(RunDaxim({"/k", "A.BMP", "B.BMP", "MANY.BMP"}, "wait 50 key x wait 50 ctrl c"), 0);
  EXPECT_EQ(Screen(), U8({u8"a.bmp (16*4/2)", u8"b.bmp (8*2/16)"}));
  // Ctrl-C typed while a picture is drawn ends the run after it.
  ProgramRestart();
  EXPECT_EQ(RunDaxim({"A.BMP", "B.BMP"}, "ctrl c"), 0);
  EXPECT_EQ(Screen(), U8({u8"a.bmp (16*4/2)"}));
  // Only the first key waiting is looked at; the others are flushed.
  ProgramRestart();
  platform::KeyPushText("x\x03");
  EXPECT_EQ(RunDaxim({"A.BMP", "B.BMP"}), 0);
  EXPECT_EQ(Screen(), U8({u8"a.bmp (16*4/2)", u8"b.bmp (8*2/16)"}));
  // With /c the screen is cleared after the key.
  ProgramRestart();
  FillPlane(2, 0x33);
  EXPECT_EQ(RunDaxim({"/c", "/k", "A.BMP"}, "wait 50 key x"), 0);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(PlaneByte(p, 0, 0), 0) << p;
  // The dump waits with /k as well.
  ProgramRestart();
  EXPECT_EQ(RunDaxim({"/i", "/k", "A.BMP", "B.BMP"}, "wait 50 ctrl c"), 0);
  EXPECT_EQ(Text(2), "a.bmp (16*4/2)");
  EXPECT_FALSE(qevtest::ScreenShows("b.bmp"));
}

TEST_F(Run, TheBreakFlagIsOffDuringTheRunAndPutBackAfter) {
  platform::BreakFlagSet(1);
  uint8_t during = 9;
  platform::CtrlCHandlerSet(nullptr);
  EXPECT_EQ(RunDaxim({"/k", "A.BMP"}, "wait 50 key x"), 0);
  EXPECT_EQ(platform::BreakFlag(), 1);
  ProgramRestart();
  platform::BreakFlagSet(1);
  EXPECT_EQ(RunDaxim({"/k", "A.BMP"}), -1);  // stopped at the wait
  during = platform::BreakFlag();
  EXPECT_EQ(during, 0);
}

TEST_F(Run, MemoryAndStreamGiveTheSamePlanes) {
  std::vector<Rgb> colours;
  for (int i = 0; i < 256; ++i) colours.push_back(Rgb{uint8_t(i), uint8_t(i * 3), uint8_t(255 - i)});
  Put("PHOTO.BMP", BmpPicture{100, 60, 8, colours, [](int x, int y) { return (x * x + y * 7) & 0xFF; }});
  Put("SIXTEEN.BMP", BmpPicture{30, 20, 4, std::vector<Rgb>(16), [](int x, int y) { return (x + y) & 15; }});
  auto planes = [] {
    std::string all;
    for (int p = 0; p < 4; ++p)
      all.append(reinterpret_cast<const char*>(platform::GraphicsPlane(0, p)), platform::kGraphicsShownBytes);
    return all;
  };
  for (const char* name : {"PHOTO.BMP", "SIXTEEN.BMP"}) {
    SCOPED_TRACE(name);
    ProgramRestart();
    EXPECT_EQ(RunDaxim({"/f", name}), 0);
    std::string memory = planes();
    ProgramRestart();
    platform::FaultInject("MemoryAllocate", 1, platform::kErrDiskFull);
    EXPECT_EQ(RunDaxim({"/f", name}), 0);
    EXPECT_EQ(planes(), memory);
  }
}

TEST_F(Run, EveryDosFaultGivesItsMessageAndTheRunGoesOn) {
  // One picture in memory, one read from the open file, one more after them.
  std::vector<Rgb> colours;
  for (int i = 0; i < 256; ++i) colours.push_back(Rgb{uint8_t(i), uint8_t(i), uint8_t(i)});
  Put("BIG.BMP", BmpPicture{800, 700, 8, colours, [](int x, int y) { return (x + y) & 0xFF; }});
  const std::regex allowed(
      "|c:\\\\(a|big|b)\\.bmp \\([0-9*/]+\\)|( *[0-9]+% )?Failed!|c:\\\\(a|big|b)\\.bmp - not DIB file|"
      "C:\\\\(A|BIG|B)\\.BMP - not found");
  qevtest::FaultSweepCase sweep;
  sweep.start = [] { ProgramRestart(); };
  sweep.action = [this] { EXPECT_EQ(RunDaxim({"C:\\A.BMP", "C:\\BIG.BMP", "C:\\B.BMP"}), 0); };
  sweep.number = platform::kErrDiskMedia;
  sweep.check = [&allowed](const std::string& operation, int k) {
    SCOPED_TRACE(operation + " " + std::to_string(k));
    // The last item has its line: its caption, or its own failure's message.
    EXPECT_TRUE(qevtest::ScreenShows("c:\\b.bmp") || qevtest::ScreenShows("C:\\B.BMP")) << "the run stopped";
    for (int r = 1; r <= 25; ++r) EXPECT_TRUE(std::regex_match(Text(r), allowed)) << Text(r);
  };
  qevtest::FaultSweepReport report;
  qevtest::FaultSweep(sweep, report);
  for (const char* op : {"HandleOpen", "HandleRead", "HandleSeek", "HostPath", "DirList", "MemoryAllocate"})
    EXPECT_GT(report.calls[op], 0) << op;
  EXPECT_GT(report.runs, 20);
}

}  // namespace
}  // namespace daxim::testing
