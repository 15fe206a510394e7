// The printed comparison table: the job's bytes against golden files, the
// decoder's text of the same jobs, the page set-up only while no sheet is
// kept, Esc between items, the printer that is not ready.
//
// The goldens were checked against the decoded page: the heads, the items
// and their amounts as kFarm gives them, the percentages worked by hand
// (400 / 700 is 57.1 %, -50 / 700 -7.1 %, exactly 100 in the comma form),
// the frame's rules and bars where the tab stops put them.
#include <filesystem>

#include "analysis/bumnzovi/print.h"
#include "analysis/bumnzovi/table.h"
#include "bumnzovi_fixture.h"
#include "platform/host/printer_decode.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "platform/session.h"
#include "testing/golden.h"
#include "ui/window.h"

namespace {

using bumnzovi::Money;
using bumnzovitest::BumnzoviTest;
using bumnzovitest::kFarm;
using bumnzovitest::kGoldenDir;

const std::string kFixedPrint = "alt a\nkey s\nf10\nenter\n";  // the table, f·10, the conditions confirmed

// The decoder's thin and dotted column bars (U+2502, U+250A).
const std::string kBar = "\xE2\x94\x82", kDots = "\xE2\x94\x8A";

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

int Count(const std::string& s, const std::string& what) {
  int n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

class PrintTest : public BumnzoviTest {
 protected:
  // While a run lasts: the key pushed once, the first time the screen shows
  // the text.
  struct KeyOnScreen {
    const char8_t* text;
    uint8_t scan, character;
    bool done = false;
  };
  static int Answer(std::vector<KeyOnScreen>& keys) {
    return platform::IdleHookAdd([&keys] {
      for (KeyOnScreen& k : keys)
        if (!k.done && qevtest::ScreenShows(k.text)) {
          k.done = true;
          platform::KeyPush(k.scan, k.character);
        }
    });
  }
  void SetUp() override {
    BumnzoviTest::SetUp();
    platform::PrinterReset();
    PrinterToPrintDir();
    Build(kFarm);
  }
  void TearDown() override {
    platform::PrinterReset();
    BumnzoviTest::TearDown();
  }
  static std::string Text(const std::string& job) {
    const platform::DecodedJob d = platform::PrinterDecode(job);
    EXPECT_TRUE(d.notes.empty()) << d.notes.front();
    return platform::DecodedJobText(d);
  }
};

TEST_F(PrintTest, PercentTexts) {
  struct Case {
    double percent;
    const char* text;
  };
  const Case cases[] = {
      {100, " 100"}, {-250, "-250"}, {-100, "-100"}, {12.34, " 12.3"}, {0.04, " "},
      {1234.5, "?"}, {99.96, "100.0"}, {-99.99, "?"}, {-7.1429, " -7.1"}, {-12345, "****"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    EXPECT_EQ(bumnzovi::PrintedPercent(Money::FromDouble(c.percent)), c.text);
  }
}

TEST_F(PrintTest, TheFirstPrintSetsThePageUpTheSecondAfterNoDoesNot) {
  // "no" (Esc) keeps the sheet; the second print ejects it ("yes").
  std::vector<KeyOnScreen> no = {{u8"用紙の排出", platform::scan::Esc, 0x1B}};
  int hook = Answer(no);
  Start(kFixedPrint);
  platform::IdleHookRemove(hook);
  std::vector<KeyOnScreen> yes = {{u8"用紙の排出", platform::scan::Enter, 0x0D}};
  hook = Answer(yes);
  Continue([] { bumnzovi::ComparisonTableShow("部門比較（収支、労働）表"); }, "f10\nenter\n");
  platform::IdleHookRemove(hook);
  const std::vector<std::string> jobs = PrintJobs();
  ASSERT_EQ(jobs.size(), 2u);
  const std::string first = "\x1BT09\x1Bv66,06,59.\x1BL000\x0F\x1B" "e12   ";
  EXPECT_EQ(jobs[0].substr(0, first.size()), first);
  const std::string second = "\x1BT09\x1B" "e12   ";
  EXPECT_EQ(jobs[1].substr(0, second.size()), second);
  qevtest::ExpectGoldenBytes(kGoldenDir / "print_kept.prn", jobs[0]);
  qevtest::ExpectGoldenBytes(kGoldenDir / "print_ejected.prn", jobs[1]);
  // The first ends with nine line ends and the margin reset, no form feed;
  // the second with the form feed and the reset.
  const std::string kept = "\x0D\x0A\x0D\x0A\x0D\x0A\x0D\x0A\x0D\x0A\x0D\x0A\x0D\x0A\x0D\x0A\x0D\x0A\x1BL000\x0F";
  EXPECT_TRUE(EndsWith(jobs[0], kept));
  EXPECT_EQ(Count(jobs[0], "\x0C"), 0);
  EXPECT_TRUE(EndsWith(jobs[1], "\x0C\x1BL000\x0F"));

  const std::string text = Text(jobs[0]);
  EXPECT_EQ(Count(text, U(u8"部  門  比  較  （  収  支  、  労  働  ）  表")), 1);  // twice as wide
  EXPECT_EQ(Count(text, U(u8"平成 8年度   農業　太郎")), 1);
  for (const char8_t* head : {u8"部　　門", u8"総 合", u8"稲作", u8"野菜", u8"果樹", u8"項　　目"})
    EXPECT_EQ(Count(text, U(head)), 1) << U(head);
  EXPECT_EQ(Count(text, U(u8"金　額")), 7);
  // 限界利益: the total, 稲作, 野菜 and 果樹 with their percentages (their
  // leading blank under the column's bar).
  EXPECT_EQ(Count(text, "700"), 1);
  EXPECT_EQ(Count(text, kDots + "57.1"), 1);
  EXPECT_EQ(Count(text, kDots + "42.9"), 1);
  EXPECT_EQ(Count(text, "-50"), 1);
  EXPECT_EQ(Count(text, kDots + "-7.1"), 1);
  EXPECT_EQ(Count(text, kDots + "100" + kBar), 5);  // each item's total
  for (const char8_t* item : {u8"売上高", u8"限界利益", u8"家族労働費", u8"実支出経営費", u8"農業純生産"})
    EXPECT_EQ(Count(text, U(item)), 1) << U(item);
  EXPECT_EQ(Text(jobs[1]).substr(0, text.size() - 9), text.substr(0, text.size() - 9));
  EXPECT_FALSE(platform::PrinterJobOpen());
  EXPECT_EQ(ui::WindowCount(), 0);
}

TEST_F(PrintTest, EscBetweenItemsStopsWithoutTheBottomButResetsTheMargin) {
  // Each item looks at the keyboard once: Esc typed while the second is
  // looked at stops before the third.
  int looks = 0;
  const int hook = platform::IdleHookAdd([&looks] {
    if (qevtest::ScreenShows(u8"プリント中") && ++looks == 2) platform::KeyPush(platform::scan::Esc, 0x1B);
  });
  Start(kFixedPrint);
  platform::IdleHookRemove(hook);
  const std::vector<std::string> jobs = PrintJobs();
  ASSERT_EQ(jobs.size(), 1u);
  qevtest::ExpectGoldenBytes(kGoldenDir / "print_esc.prn", jobs[0]);
  const std::string text = Text(jobs[0]);
  EXPECT_EQ(Count(text, U(u8"売上高")), 1);
  EXPECT_EQ(Count(text, U(u8"限界利益")), 1);
  EXPECT_EQ(Count(text, U(u8"家族労働費")), 0);
  EXPECT_EQ(Count(jobs[0], "\x0C"), 0);
  EXPECT_EQ(Count(jobs[0], "\x86\xB9"), 0);  // no bottom corner either
  EXPECT_TRUE(EndsWith(jobs[0], "\x1BL000\x0F"));
  EXPECT_FALSE(Shows(u8"用紙の排出"));
  EXPECT_EQ(ui::WindowCount(), 0);
  // The next print sets the page up again.
  std::vector<KeyOnScreen> yes = {{u8"用紙の排出", platform::scan::Enter, 0x0D}};
  const int again = Answer(yes);
  Continue([] { bumnzovi::ComparisonTableShow("部門比較（収支、労働）表"); }, "f10\nenter\n");
  platform::IdleHookRemove(again);
  ASSERT_EQ(PrintJobs().size(), 2u);
  EXPECT_EQ(PrintJobs()[1].substr(0, 10), "\x1BT09\x1Bv66,0");
}

TEST_F(PrintTest, ThePrinterNotReadyThenEsc) {
  platform::M().dos.printerNotReady = 1;
  Start(kFixedPrint);
  EXPECT_TRUE(Shows(u8"プリント設定エラー"));
  EXPECT_TRUE(Shows(u8"プリンターに用紙を入れ設定してください"));
  EXPECT_TRUE(Shows(u8"なにかキーを押してください"));
  ProgramRestart();
  platform::M().dos.printerNotReady = 1;
  Start(kFixedPrint + "key x\nesc\n");
  EXPECT_TRUE(PrintJobs().empty());
  EXPECT_EQ(ui::WindowCount(), 0);
  EXPECT_TRUE(Shows(u8"部門比較（収支、労働）表"));  // back on the table
}

TEST_F(PrintTest, EscInTheConditionsPrintsNothing) {
  Start("alt a\nkey s\nf10\nesc\n");
  EXPECT_TRUE(PrintJobs().empty());
  EXPECT_EQ(ui::WindowCount(), 0);
}

}  // namespace
