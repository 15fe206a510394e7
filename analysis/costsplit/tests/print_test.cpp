// The printed decomposition: the bytes of the job (against a golden file,
// checked line by line against the printer's layout), the shown set's own
// rows, Esc between rows, the cancelled question and the printer that is not
// ready.
#include <cstring>
#include <filesystem>

#include "costsplit_fixture.h"
#include "platform/host/dump.h"
#include "platform/host/printer_decode.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "testing/golden.h"

namespace {

using costsplittest::CostSplitTest;
using costsplittest::Ratios;
using platform::U8;

int Count(const std::string& s, const std::string& what) {
  int n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

class PrintTest : public CostSplitTest {
 protected:
  void SetUp() override {
    CostSplitTest::SetUp();
    platform::PrinterReset();
    PrinterToPrintDir();
  }
  void TearDown() override {
    platform::PrinterReset();
    CostSplitTest::TearDown();
  }
  void Start(const std::u8string& summary = costsplittest::SmallSummary()) {
    Build(costsplittest::kDepartments + summary + Ratios({{1, 0}, {2, 30}, {3, 0}, {4, 50}, {5, -10}, {6, 40}}));
    ASSERT_EQ(Run("").end, End::ScriptUsedUp);
  }
  // The job's text as the printer lays it out.
  static std::string Text(const std::string& job) { return platform::DecodedJobText(platform::PrinterDecode(job)); }
};

TEST_F(PrintTest, TheYearOnOnePage) {
  Start();
  EXPECT_TRUE(ContinueSeeing(std::string(costsplittest::kPrintKeys) + "enter\n", u8"をプリントします"));
  ASSERT_EQ(PrintJobs().size(), 1u);
  const std::string job = PrintJobs()[0];
  const std::string setUp = "\x0F\x1BL000\x1BT09\x1BQ\x1Bv66,10,04.\x1B"
                            "e12      \x1BK";
  EXPECT_EQ(job.substr(0, setUp.size()), setUp);
  EXPECT_EQ(job.back(), '\x0C') << "one page, ejected";
  EXPECT_EQ(Count(job, "\x0C"), 1);
  // 農薬費: 25 345 and 2 903.5 for the farm; 12 345 at 30 % (3 703.5) and
  // 8 000 at -10 % (-800) in departments 1 and 2.
  const std::string row2 = "\t\x1B"
                           "E\x1BKG@\x1BH\x1BKLt\x1BH\x1BKHq\x1BH\x1BQ\t      25,345\t       2,904"
                           "\t      12,345\t 30\t       3,704\t       8,000\t-10\t        -800";
  EXPECT_EQ(Count(job, row2), 1);
  EXPECT_EQ(
      Count(job, "\t      70,000\t      10,000\t      40,000\t   \t            \t      20,000\t 50\t      10,000"), 1);
  qevtest::ExpectGoldenBytes(costsplittest::kGolden / "print_year.prn", job);

  const std::string text = Text(job);
  EXPECT_EQ(Count(text, U8(u8"農薬費")), 1);
  EXPECT_EQ(Count(text, U8(u8"総生産費用計")), 1);
  EXPECT_EQ(Count(text, "145,345"), 2);
  EXPECT_EQ(Count(text, U8(u8"1水稲")), 1);
  EXPECT_EQ(ui::WindowCount(), 0);
}

TEST_F(PrintTest, TheShownSimulationPrintsItsOwnRows) {
  // 20 simulation rows (書込み of a 20-account year cut by hand) while the
  // year keeps 30.
  Start(costsplittest::ManyAccounts(30));
  ASSERT_EQ(Continue(std::string(costsplittest::kSwitchKeys) + "down\ndown\ndown\nenter\nenter\nesc\n").end,
            End::ScriptUsedUp);
  costsplit::DecompositionSet& sim = G().simulation;
  sim.accounts = 20;
  sim.RatioSet(20 + 7, 50);  // department 2 of account 7
  sim.rows[7].amount[3] = base::Money::Yen(123456);
  ASSERT_EQ(Continue(std::string(costsplittest::kPrintKeys) + "enter\n").end, End::ScriptUsedUp);
  ASSERT_EQ(PrintJobs().size(), 1u);
  const std::string job = PrintJobs()[0];
  EXPECT_EQ(Count(job, " (\xBC\xD0\xAD\xDA\xB0\xBC\xAE\xDD)\r\n"), 1) << "the title says simulation";
  const std::string text = Text(job);
  EXPECT_EQ(Count(text, U8(u8"科目20")), 1);
  EXPECT_EQ(Count(text, U8(u8"科目21")), 0);
  EXPECT_EQ(Count(job, "\t     123,456\t 50\t      61,728"), 1);
}

TEST_F(PrintTest, EscBetweenRowsStopsTheJob) {
  Start();
  // Enter for the question and Esc typed ahead: the Esc waits in the buffer
  // until the look after the first row.
  bool typed = false;
  const int hook = platform::IdleHookAdd([&] {
    if (typed || !qevtest::ScreenShows(u8"をプリントします")) return;
    platform::KeyPush(platform::scan::Enter, '\r');
    platform::KeyPush(platform::scan::Esc, 0x1B);
    typed = true;
  });
  ASSERT_EQ(Continue(costsplittest::kPrintKeys).end, End::ScriptUsedUp);
  platform::IdleHookRemove(hook);
  ASSERT_EQ(PrintJobs().size(), 1u);
  const std::string job = PrintJobs()[0];
  const std::string text = Text(job);
  EXPECT_EQ(Count(text, U8(u8"肥料費")), 1);
  EXPECT_EQ(Count(text, U8(u8"農薬費")), 0);
  EXPECT_EQ(Count(text, U8(u8"雇人費")), 0);
  EXPECT_EQ(Count(text, U8(u8"変動費計")), 0);
  EXPECT_EQ(Count(job, "\x0C"), 0) << "no form feed";
  EXPECT_EQ(ui::WindowCount(), 0) << "the printing window is closed";
  EXPECT_FALSE(platform::PrinterJobOpen());
}

TEST_F(PrintTest, ACancelOrAPrinterThatIsNotReadyPrintsNothing) {
  Start();
  ASSERT_EQ(Continue(std::string(costsplittest::kPrintKeys) + "esc\n").end, End::ScriptUsedUp);
  EXPECT_EQ(PrintJobs().size(), 0u);
  platform::M().dos.printerNotReady = 1;
  EXPECT_TRUE(ContinueSeeing(std::string(costsplittest::kPrintKeys) + "enter\nenter\nesc\n",
                             u8"プリンターに用紙を入れ設定してください"));
  EXPECT_EQ(PrintJobs().size(), 0u);
  EXPECT_EQ(ui::WindowCount(), 0);
  // Made ready while the window waits: the key tests again and the job goes out.
  const int hook = platform::IdleHookAdd([] {
    if (qevtest::ScreenShows(u8"なにかキーを押してください")) platform::M().dos.printerNotReady = 0;
  });
  ASSERT_EQ(Continue(std::string(costsplittest::kPrintKeys) + "enter\nenter\n").end, End::ScriptUsedUp);
  platform::IdleHookRemove(hook);
  EXPECT_EQ(PrintJobs().size(), 1u);
}

}  // namespace
