// The printed livestock ledger: the print job's bytes against golden files,
// the decoder's text of the same jobs, the page breaks, Esc, and the paper
// message of a printer that is not ready.
//
// The goldens were checked against the decoded pages: every column adds up
// to its kind total and the kind totals to the grand total, by hand from the
// fixtures' amounts (rounded to whole yen each), and each page closes at 45
// lines.
#include <filesystem>

#include "livestock/print.h"
#include "livestock_fixture.h"
#include "platform/host/printer_decode.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "testing/golden.h"
#include "ui/window.h"

namespace {

using livestocktest::LivestockTest;
using livestocktest::U8;
using qevtest::Count;
namespace fs = std::filesystem;

const fs::path kGolden = fs::path(__FILE__).parent_path() / "golden";
const char* const kPrintKeys = "grph\nkey p\nkey i\n";
// Ticks 乳用牛 and 種雌豚, then 確認.
const char* const kTickDairyAndSows = "enter\ndown\ndown\nenter\ndown\ndown\nenter\n";

std::u8string Animals(int from, int to, const char8_t* kind, const std::string& extra) {
  std::u8string s;
  for (int n = from; n <= to; ++n)
    s += u8"row NO=" + U8(std::to_string(n)) + u8" NAM=\"子牛" + U8(std::to_string(n)) + u8"\" GAM=\"" + kind + u8"\" " +
         U8(extra) + u8"\n";
  return s;
}

class PrintTest : public LivestockTest {
 protected:
  void SetUp() override {
    LivestockTest::SetUp();
    platform::PrinterReset();
    PrinterToPrintDir();
  }
  void TearDown() override {
    platform::PrinterReset();
    LivestockTest::TearDown();
  }
  // DORNU on the animals, the print dialog run with the keys.
  void PrintWith(const std::u8string& animals, const std::string& keys) {
    Build(u8"table SUI.DAT DORNUI\n" + animals);
    Start(1, kPrintKeys + keys);
  }
  static std::string Text(const std::string& job) {
    const platform::DecodedJob d = platform::PrinterDecode(job);
    EXPECT_TRUE(d.notes.empty()) << d.notes.front();
    return platform::DecodedJobText(d);
  }
  static size_t Pages(const std::string& job) { return platform::PrinterDecode(job).pages.size(); }
};

TEST_F(PrintTest, TwoKindsWithAnUntickedKindBetween) {
  PrintWith(u8"row NO=1 NAM=\"ゆき\" KNEN=7 KTUK=11 KNYU=\"農協\" SNEN=7 STUK=10 GAM=\"乳用牛\" KSIR=12000 "
            u8"KMOT=150000 SIR=48000.5 ONEN=8 OTUK=9\n"
            u8"row NO=2 NAM=\"ホルスタインの雌子牛１２号\" KNYU=\"自家\" SNEN=8 STUK=2 GAM=\"乳用牛\" MOT=80000 "
            u8"SIR=6500.5\n"
            u8"row NO=3 NAM=\"種豚\" SNEN=7 STUK=4 GAM=\"種雌豚\" KMOT=30000 SIR=12345.4\n"
            u8"row NO=4 NAM=\"雄豚\" SNEN=7 STUK=5 GAM=\"種雄豚\" KMOT=99999\n"
            u8"row NO=5 NAM=\"和牛\" GAM=\"繁殖和牛\" KMOT=77777\n",
            kTickDairyAndSows);
  const std::vector<std::string> jobs = PrintJobs();
  ASSERT_EQ(jobs.size(), 1u);
  const std::string& job = jobs[0];
  // The set-up, byte for byte.
  const std::string setUp = "\x0F\x1BL000\x1BT09\x1Bv66,06,00.\x1C" "D\x0D\x0A";
  EXPECT_EQ(job.substr(0, setUp.size()), setUp);
  qevtest::ExpectGoldenBytes(kGolden / "ledger_two_kinds.prn", job);
  const std::string text = Text(job);
  qevtest::ExpectGoldenText(kGolden / "ledger_two_kinds.txt", text);
  EXPECT_EQ(Pages(job), 1u);
  EXPECT_EQ(Count(text, U(u8"＊＊種雌豚＊＊")), 1);
  EXPECT_EQ(Count(text, U(u8"＊＊乳用牛＊＊")), 1);
  EXPECT_EQ(Count(text, U(u8"雄豚")), 0);
  EXPECT_EQ(Count(text, U(u8"和牛")), 0);
  // 乳用牛: KMOT 150 000, KSIR 12 000, A 162 000, MOT 80 000, SIR 48 001 +
  // 6 501 = 54 502, B 134 502; matured (ONEN 8) 210 001, carried 86 501.
  EXPECT_EQ(Count(text, U(u8"   150,000│    12,000│   162,000│    80,000│    54,502│   134,502│   210,001│    86,501│")), 1);
  // 種雌豚 with it: the grand totals.
  EXPECT_EQ(Count(text, U(u8"   180,000│    12,000│   192,000│    80,000│    66,847│   146,847│   210,001│   128,846│")), 1);
  // A name printed whole, an animal still raised with its end as 0. and 0.
  EXPECT_EQ(Count(text, U(u8"ホルスタインの雌子牛１２号")), 1);
  EXPECT_EQ(Count(text, "0.   0"), 2);
  EXPECT_EQ(job.back(), '\x0C');
  EXPECT_FALSE(platform::PrinterJobOpen());
  EXPECT_EQ(ui::WindowCount(), 0);
}

TEST_F(PrintTest, AKindAcrossAPageBreakGoesOnWithAContinuationLine) {
  PrintWith(Animals(1, 60, u8"乳用牛", "KMOT=1000"), "enter\ndown\ndown\ndown\ndown\nenter\n");
  const std::vector<std::string> jobs = PrintJobs();
  ASSERT_EQ(jobs.size(), 1u);
  qevtest::ExpectGoldenBytes(kGolden / "ledger_page_break.prn", jobs[0]);
  const platform::DecodedJob d = platform::PrinterDecode(jobs[0]);
  ASSERT_EQ(d.pages.size(), 2u);
  const std::string page1 = platform::PrintedPageText(d.pages[0]), page2 = platform::PrintedPageText(d.pages[1]);
  // The kind head and 44 animals fill the first page.
  EXPECT_EQ(Count(page1, U(u8"子牛")), 44);
  EXPECT_EQ(Count(page1, U(u8"＊ 事項へ ＊")), 1);
  EXPECT_EQ(Count(page2, U(u8"＊前項より 乳用牛＊")), 1);
  EXPECT_EQ(Count(page2, U(u8"子牛")), 16);
  EXPECT_EQ(Count(page2, U(u8"＊＊乳用牛 計　＊＊")), 1);
  EXPECT_EQ(Count(page2, "60,000"), 6);  // KMOT, A and N of the kind and of the grand total
  EXPECT_EQ(Count(page1 + page2, U(u8"育  成  家  畜  台  帳")), 2);
}

TEST_F(PrintTest, AKindTotalAsThe45thLineClosesThePage) {
  PrintWith(Animals(1, 43, u8"乳用牛", "KMOT=10"), "enter\ndown\ndown\ndown\ndown\nenter\n");
  const std::vector<std::string> jobs = PrintJobs();
  ASSERT_EQ(jobs.size(), 1u);
  const platform::DecodedJob d = platform::PrinterDecode(jobs[0]);
  ASSERT_EQ(d.pages.size(), 2u);
  const std::string page1 = platform::PrintedPageText(d.pages[0]), page2 = platform::PrintedPageText(d.pages[1]);
  EXPECT_EQ(Count(page1, U(u8"＊＊乳用牛 計　＊＊")), 1);
  EXPECT_EQ(Count(page1, U(u8"＊ 事項へ ＊")), 1);
  // The grand total alone on the second page, after a form feed.
  EXPECT_EQ(Count(page2, U(u8"＊＊総合計　＊＊")), 1);
  EXPECT_EQ(Count(page2, U(u8"子牛")), 0);
  EXPECT_EQ(Count(jobs[0], "\x0C"), 2);
}

TEST_F(PrintTest, NothingTickedPrintsThePageHeadAndZeros) {
  PrintWith(Animals(1, 3, u8"乳用牛", "KMOT=10"), "down\ndown\ndown\ndown\nenter\n");
  const std::vector<std::string> jobs = PrintJobs();
  ASSERT_EQ(jobs.size(), 1u);
  qevtest::ExpectGoldenBytes(kGolden / "ledger_nothing_ticked.prn", jobs[0]);
  const std::string text = Text(jobs[0]);
  EXPECT_EQ(Count(text, U(u8"育  成  家  畜  台  帳")), 1);
  EXPECT_EQ(Count(text, U(u8"子牛")), 0);
  EXPECT_EQ(Count(text, U(u8"＊＊総合計　＊＊")), 1);
  EXPECT_EQ(Count(text, U(u8"         0│         0│         0│         0│         0│         0│         0│         0│")), 1);
}

TEST_F(PrintTest, AnEmptyTableSendsTheSetUpOnly) {
  Build(u8"table SUI.DAT DORNUI\n");
  Start(1);
  // The page's empty rows are there once DORNU runs; without them the table
  // is empty.
  db::IndexSet(livestock::kFileDornui, "NOIDX");
  for (db::MoveFirst(livestock::kFileDornui); !db::TableEof(livestock::kFileDornui);)
    db::RecordDelete(livestock::kFileDornui);
  platform::PrinterReset();
  PrinterToPrintDir();
  Catch([] { livestock::LivestockLedgerPrint({livestock::KindField(platform::Sj(u8"乳用牛")), "", "", ""}); });
  const std::vector<std::string> jobs = PrintJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0], "\x0F\x1BL000\x1BT09\x1Bv66,06,00.\x1C" "D");
}

TEST_F(PrintTest, ASecondPrintoutStartsItsTotalsFromZero) {
  // Keys typed while it prints are read and dropped, so the second printout
  // is a run of its own.
  PrintWith(Animals(1, 3, u8"乳用牛", "KMOT=10"), "enter\ndown\ndown\ndown\ndown\nenter\n");
  Continue(std::string(kPrintKeys) + "enter\ndown\ndown\ndown\ndown\nenter\n");
  const std::vector<std::string> jobs = PrintJobs();
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[0], jobs[1]);
  EXPECT_EQ(Count(Text(jobs[1]), "        30"), 6);  // KMOT, A and N of the kind and of the grand total
}

TEST_F(PrintTest, EscStopsAtOnce) {
  // Each row looks at the keyboard once before it is printed: Esc typed
  // while the second is looked at stops the printing before the third. Nine
  // animals leave the page no empty rows, which would be looked at first.
  int looks = 0;
  const int hook = platform::IdleHookAdd([&looks] {
    if (qevtest::ScreenShows(u8"プリント中") && ++looks == 2) platform::KeyPush(platform::scan::Esc, 0x1B);
  });
  PrintWith(Animals(1, 9, u8"乳用牛", "KMOT=10"), "enter\ndown\ndown\ndown\ndown\nenter\n");
  platform::IdleHookRemove(hook);
  const std::vector<std::string> jobs = PrintJobs();
  ASSERT_EQ(jobs.size(), 1u);
  const std::string text = Text(jobs[0]);
  EXPECT_EQ(Count(text, U(u8"子牛")), 2);
  EXPECT_EQ(Count(text, U(u8"計　＊＊")), 0);
  EXPECT_EQ(Count(jobs[0], "\x0C"), 0);
  EXPECT_FALSE(platform::PrinterJobOpen());
  EXPECT_EQ(ui::WindowCount(), 0);
}

TEST_F(PrintTest, APrinterNotReadyShowsThePaperMessageUntilAKey) {
  platform::M().dos.printerNotReady = 1;
  PrintWith(Animals(1, 1, u8"乳用牛", "KMOT=10"), "enter\ndown\ndown\ndown\ndown\nenter\n");
  EXPECT_TRUE(qevtest::ScreenShows(u8"プリンターに用紙を入れ設定してください"));
  TearDown();
  SetUp();
  // A key while it is still not ready: the message again; Esc there gives up.
  platform::M().dos.printerNotReady = 1;
  PrintWith(Animals(1, 1, u8"乳用牛", "KMOT=10"), "enter\ndown\ndown\ndown\ndown\nenter\nkey x\nesc\n");
  EXPECT_TRUE(PrintJobs().empty());
  EXPECT_EQ(ui::WindowCount(), 0);
  TearDown();
  SetUp();
  // Paper put in, then a key: the ledger prints.
  platform::M().dos.printerNotReady = 1;
  const int hook = platform::IdleHookAdd([] {
    if (qevtest::ScreenShows(u8"プリント設定エラー")) platform::M().dos.printerNotReady = 0;
  });
  PrintWith(Animals(1, 1, u8"乳用牛", "KMOT=10"), "enter\ndown\ndown\ndown\ndown\nenter\nkey x\n");
  platform::IdleHookRemove(hook);
  const std::vector<std::string> jobs = PrintJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(Count(Text(jobs[0]), U(u8"子牛1")), 1);
}

TEST_F(PrintTest, CancelPrintsNothing) {
  for (const char* keys : {"esc\n", "down\ndown\ndown\ndown\nright\nenter\n"}) {
    SCOPED_TRACE(keys);
    PrintWith(Animals(1, 1, u8"乳用牛", "KMOT=10"), keys);
    EXPECT_TRUE(PrintJobs().empty());
    EXPECT_EQ(ui::WindowCount(), 0);
    TearDown();
    SetUp();
  }
}

}  // namespace
