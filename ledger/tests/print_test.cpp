// The printed ledger: the kind choice, the bytes of the job (against golden
// files, whose layout the column checks of the decoded job confirm), the
// decoder's text of the same job, Esc, the not-ready box and a full disk.
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "base/sjis.h"
#include "ledger/print.h"
#include "ledger_fixture.h"
#include "platform/host/printer_decode.h"
#include "platform/printer.h"
#include "testing/golden.h"

namespace {

using ledgertest::LedgerTest;
using platform::Sj;
namespace fs = std::filesystem;

const fs::path kGolden = fs::path(__FILE__).parent_path() / "golden";

std::string Slurp(const fs::path& p) { return qevtest::FileBytes(p); }

// Compares with a golden file (testing/golden.h: QEV_UPDATE_GOLDEN=1 writes
// it, QEV_GOLDEN_DIFF=1 shows the difference).
void ExpectGolden(const std::string& name, const std::string& bytes) {
  if (name.size() > 4 && name.substr(name.size() - 4) == ".txt")
    qevtest::ExpectGoldenText(kGolden / name, bytes);
  else
    qevtest::ExpectGoldenBytes(kGolden / name, bytes);
}

// 43 machines (a page and one line), two buildings, and a vehicle that is not
// chosen, after the buildings in KESIDX order.
std::u8string U8(const std::string& ascii) { return std::u8string(ascii.begin(), ascii.end()); }

std::u8string Assets() {
  std::u8string a = u8"table SUI.DAT GENKA\n";
  for (int n = 1; n <= 43; ++n) {
    const std::string no = std::to_string(n);
    a += u8"row NO=" + U8(no) + u8" KNO=" + U8(std::to_string(100 + n)) + u8" SYUR=\"機械\" MEIS=\"トラクター" + U8(no) +
         u8"\" SYUT=" + U8(std::to_string(100000 * n)) + u8" SYOK=" + U8(std::to_string(90000 * n)) +
         u8" TAI=8 SYUTN=\"平 5.\" SYUTT=4 SENY=80 BUM1=100";
    if (n == 43) a += u8" HAIN=\"平 8.\" HAIT=6 BIKOU=\"下取り\"";
    a += u8"\n";
  }
  a += u8"row NO=44 SYUR=\"建物\" MEIS=\"牛舎\" SYUT=3000000 SYOK=2700000 TAI=24 SYUTN=\"平 6.\" SYUTT=4 SENY=100 "
       u8"BUM1=100 BIKOU=\"鉄骨平屋\"\n";
  a += u8"row NO=45 SYUR=\"建物\" MEIS=\"倉庫\" SYUT=500000 SYOK=450000 TAI=15 SYUTN=\"平 8.\" SYUTT=12 SENY=60 "
       u8"BUM1=100\n";
  a += u8"row NO=46 SYUR=\"車両\" MEIS=\"軽トラック\" SYUT=600000 SYOK=540000 TAI=4 SYUTN=\"平 8.\" SYUTT=10 SENY=80 "
       u8"BUM3=100\n";
  return a;
}

// Where the decoded marks of a job stand, in half-pitch cells: ESC "Q"
// gives 17 characters an inch and a tab stop n of that pitch lies n cells
// from the margin (0 here), so a figure right-aligned in a field of width w
// after the tab to stop n ends in cell n + w - 1.
constexpr double kHalfPitch = platform::kPrinterDotsPerInch / 17.0;

int CellOfX(double x) { return int(std::lround(x / kHalfPitch)); }

std::vector<platform::PrintMark> LineMarks(const platform::PrintedPage& page, int line) {
  std::vector<platform::PrintMark> marks;
  for (const platform::PrintMark& m : page.marks)
    if (m.line == line) marks.push_back(m);
  std::sort(marks.begin(), marks.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
  return marks;
}

// The first line of the page whose text holds the piece (UTF-8); -1 none.
int LineWith(const platform::PrintedPage& page, const std::string& utf8) {
  std::istringstream lines(platform::PrintedPageText(page));
  std::string text;
  for (int n = 0; std::getline(lines, text); ++n)
    if (text.find(utf8) != std::string::npos) return n;
  return -1;
}

// The figures of a line: runs of single-byte characters printed back to
// back at the half pitch, by the cell their last character stands in.
std::map<int, std::string> FiguresByLastCell(const std::vector<platform::PrintMark>& marks) {
  std::map<int, std::string> figures;
  std::string run;
  double last = -1e9;
  for (const platform::PrintMark& m : marks) {
    if (m.kind != platform::PrintMark::Kind::Ank) continue;
    if (!run.empty() && std::abs(m.x - last - kHalfPitch) > 0.01) {
      figures[CellOfX(last)] = run;
      run.clear();
    }
    run += char(m.code);
    last = m.x;
  }
  if (!run.empty()) figures[CellOfX(last)] = run;
  return figures;
}

// What the line shows at a cell (a mark starting there), as Shift-JIS.
std::string CharAt(const std::vector<platform::PrintMark>& marks, int cell) {
  for (const platform::PrintMark& m : marks) {
    if (std::abs(m.x - cell * kHalfPitch) > 0.01) continue;
    if (m.kind == platform::PrintMark::Kind::Ank) return std::string(1, char(m.code));
    const uint16_t sjis = platform::JisToSjis(m.code);
    return {char(sjis >> 8), char(sjis & 0xFF)};
  }
  return "";
}

// Each figure (Shift-JIS) at the cell it must end in; the line may hold
// others.
void ExpectFigures(const platform::PrintedPage& page, int line, const std::map<int, std::string>& want) {
  ASSERT_GE(line, 0);
  const std::map<int, std::string> got = FiguresByLastCell(LineMarks(page, line));
  for (const auto& [cell, text] : want) {
    const auto it = got.find(cell);
    EXPECT_TRUE(it != got.end() && it->second == text) << text << " must end in cell " << cell << " of line " << line;
  }
}

// Each character at the cell its piece of text puts it in.
void ExpectCharacters(const platform::PrintedPage& page, int line, const std::map<int, std::string>& want) {
  ASSERT_GE(line, 0);
  const std::vector<platform::PrintMark> marks = LineMarks(page, line);
  for (const auto& [cell, c] : want) EXPECT_EQ(CharAt(marks, cell), c) << "cell " << cell << " of line " << line;
}

class LedgerPrintTest : public LedgerTest {
 protected:
  void SetUp() override {
    LedgerTest::SetUp();
    platform::PrinterReset();
    ledger::LedgerPrintReset();
    std::strcpy(platform::M().dos.printDir, (dir_ / "print").c_str());
  }
  void TearDown() override {
    platform::PrinterReset();
    LedgerTest::TearDown();
  }
  // The ledger started on the data, then the print dialog run on a script.
  void PrintWith(const std::u8string& data, const std::string& script) {
    Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables + data);
    Run("");
    platform::ScriptClear();
    platform::ScriptLoad(script);
    platform::ScriptWatchdog(true);
    Catch([] { ledger::PrintDialog(); });
  }
  static std::string Screen() {
    std::string all;
    for (int r = 1; r <= 25; ++r) all += Row(r) + "\n";
    return all;
  }
  std::vector<fs::path> Jobs() {
    std::vector<fs::path> jobs;
    if (fs::exists(dir_ / "print")) jobs.assign(fs::directory_iterator(dir_ / "print"), {});
    std::sort(jobs.begin(), jobs.end());
    return jobs;
  }
};

TEST_F(LedgerPrintTest, TwoKindsAcrossAPageFromTheMenu) {
  Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables + Assets());
  // The menu, item 印刷; 建物 and 機械 ticked with Enter; 確認; the message box.
  Outcome o = Run("alt p enter enter enter left enter enter");
  ASSERT_EQ(o.end, End::ScriptUsedUp);
  ASSERT_EQ(Jobs().size(), 1u);
  const std::string job = Slurp(Jobs()[0]);

  // The set-up and the start of the title, byte for byte.
  const std::string start = "\x0F\x1BL000\x1B/000\x1BT09\x1Bv66,06,59.\x1B" "e12      \x1BK";
  EXPECT_EQ(job.substr(0, start.size()), start);
  ExpectGolden("ledger_two_kinds.prn", job);

  platform::DecodedJob d = platform::PrinterDecode(job);
  EXPECT_TRUE(d.notes.empty()) << d.notes[0];
  ASSERT_EQ(d.pages.size(), 2u);
  const std::string text = platform::DecodedJobText(d);
  ExpectGolden("ledger_two_kinds.txt", text);

  const std::string page1 = platform::PrintedPageText(d.pages[0]), page2 = platform::PrintedPageText(d.pages[1]);
  auto count = [](const std::string& s, const std::string& what) {
    int n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
  };
  // Page 1: 42 machines and the carried block; page 2: the block again with
  // the same sums, the last machine, both subtotals once and the grand total.
  EXPECT_EQ(count(page1, U(u8"トラクター")), 42);
  EXPECT_EQ(count(page1, U(u8"機械次項へ繰越")), 1);
  EXPECT_EQ(count(page2, U(u8"機械前項より繰越")), 1);
  EXPECT_EQ(count(page2, U(u8"トラクター43")), 1);
  EXPECT_EQ(count(page2, U(u8"機械 計")), 1);
  EXPECT_EQ(count(page2, U(u8"建物 計")), 1);
  EXPECT_EQ(count(page2, U(u8"合　　計")), 1);
  EXPECT_EQ(count(text, U(u8"軽トラック")), 0);
  // 1+...+42 = 903 hundred thousands carried; 946 with the 43rd.
  EXPECT_EQ(count(page1, "90,300,000"), 1);
  EXPECT_EQ(count(page2, "90,300,000"), 1);
  EXPECT_EQ(count(page2, "94,600,000"), 1);
  EXPECT_EQ(count(page2, "98,100,000"), 1);  // the grand total of A
  // Elapsed years: 2.75 for a building of April of year 6, .083 for December of year 8.
  EXPECT_EQ(count(page2, " 2.75 "), 1);
  EXPECT_EQ(count(page2, " .083 "), 1);
  EXPECT_EQ(count(page2, U(u8"平 8")), 2);  // the disposal and the December building
  EXPECT_EQ(count(page1 + page2, U(u8"償  却  資  産  台  帳")), 2);  // the title twice as wide
  EXPECT_NE(page2.find(U(u8"平成 8年度   農業　太郎")), std::string::npos);

  // The editing loop finds its own index again.
  EXPECT_EQ(db::IndexCurrent(ledger::kFileGenka), "NOIDX");
  EXPECT_FALSE(platform::PrinterJobOpen());
}

TEST_F(LedgerPrintTest, OnlyFruitTreesGiveOnePageWithOneSubtotal) {
  PrintWith(u8"table SUI.DAT GENKA\n"
            u8"row NO=1 SYUR=\"果樹\" MEIS=\"りんご\" SYUT=800000 SYOK=720000 TAI=20 SYUTN=\"平 3.\" SYUTT=5 SENY=100 "
            u8"BUM1=100\n"
            u8"row NO=2 SYUR=\"建物\" MEIS=\"納屋\" SYUT=900000 SYOK=810000 TAI=15 SYUTN=\"平 3.\" SYUTT=5 SENY=100 "
            u8"BUM1=100\n",
            "down down down down enter left enter enter");
  ASSERT_EQ(Jobs().size(), 1u);
  const std::string job = Slurp(Jobs()[0]);
  ExpectGolden("ledger_fruit.prn", job);
  platform::DecodedJob d = platform::PrinterDecode(job);
  ASSERT_EQ(d.pages.size(), 1u);
  const std::string text = platform::DecodedJobText(d);
  EXPECT_NE(text.find(U(u8"りんご")), std::string::npos);
  EXPECT_EQ(text.find(U(u8"納屋")), std::string::npos);
  EXPECT_NE(text.find(U(u8"* 果樹 計 *")), std::string::npos);
  EXPECT_EQ(job.back(), '\x0C');
  // The subtotal text goes out fitted to 22 bytes.
  const std::string block = Sj(u8" * 果樹 計 *");
  std::string sent;
  for (size_t i = 0; i < block.size();) {
    if (base::SjisCharLength(block, i) == 2) {
      uint16_t jis = platform::SjisToJis(uint16_t(uint8_t(block[i]) << 8 | uint8_t(block[i + 1])));
      sent += "\x1BK" + std::string{char(jis >> 8), char(jis & 0xFF)} + "\x1BH";
      i += 2;
    } else {
      sent += block[i++];
    }
  }
  EXPECT_NE(job.find("\x1C" "F" + sent + std::string(22 - block.size(), ' ') + "\t\x1BQ"), std::string::npos);
}

TEST_F(LedgerPrintTest, EmptyLedgerPrintsTheGrandTotalOfZerosAfterTheSetUp) {
  PrintWith(u8"", "enter left enter enter");
  ASSERT_EQ(Jobs().size(), 1u);
  const std::string job = Slurp(Jobs()[0]);
  const std::string setUp = "\x0F\x1BL000\x1B/000\x1BT09\x1Bv66,06,59.\x1BQ\x1B(015,040,133,145,162,173,184,195.\t";
  EXPECT_EQ(job.substr(0, setUp.size()), setUp);
  const std::string text = platform::DecodedJobText(platform::PrinterDecode(job));
  EXPECT_NE(text.find(U(u8"＊　合　　計　＊")), std::string::npos);
  EXPECT_EQ(text.find(U(u8"台  帳")), std::string::npos);
  EXPECT_EQ(job.back(), '\x0C');
}

TEST_F(LedgerPrintTest, CancelAndEscPrintNothing) {
  const char* const scripts[] = {
      "esc",                      // the kind choice left with Esc
      "right enter",              // 取消
      "enter left enter esc",     // the message box closed without an answer
  };
  for (const char* s : scripts) {
    SCOPED_TRACE(s);
    PrintWith(u8"", s);
    EXPECT_TRUE(Jobs().empty());
    EXPECT_EQ(ui::WindowCount(), 0);
    TearDown();
    SetUp();
  }
}

TEST_F(LedgerPrintTest, EscBetweenRecordsStopsAtOnce) {
  // Esc arrives while the first records print.
  PrintWith(Assets(), "enter enter left enter enter esc");
  ASSERT_EQ(Jobs().size(), 1u);
  const std::string job = Slurp(Jobs()[0]);
  const std::string text = platform::DecodedJobText(platform::PrinterDecode(job));
  EXPECT_NE(job.back(), '\x0C');
  EXPECT_EQ(text.find(U(u8"合　　計")), std::string::npos);
  EXPECT_EQ(text.find(U(u8"トラクター43")), std::string::npos);
  EXPECT_FALSE(platform::PrinterJobOpen());
  EXPECT_EQ(ui::WindowCount(), 0);
}

TEST_F(LedgerPrintTest, NotReadyBoxWaitsForAKeyAndTestsAgain) {
  platform::M().dos.printerNotReady = 1;
  // The printer comes on once the first key has been given to the box.
  bool boxSeen = false;
  platform::IdleHookAdd([&] {
    platform::Machine& m = platform::M();
    if (!m.dos.printerNotReady) return;
    if (Screen().find(U(u8"プリント設定エラー")) != std::string::npos) boxSeen = true;
    if (m.scriptState.next >= 5) m.dos.printerNotReady = 0;
  });
  PrintWith(Assets(), "enter left enter enter space space");
  EXPECT_TRUE(boxSeen);
  ASSERT_EQ(Jobs().size(), 1u);
  EXPECT_EQ(Slurp(Jobs()[0]).substr(0, 6), "\x0F\x1BL000");
}

TEST_F(LedgerPrintTest, NotReadyBoxShowsItsTextAndEscGivesUp) {
  platform::M().dos.printerNotReady = 1;
  PrintWith(Assets(), "enter left enter enter");  // the script ends in the box
  const std::string screen = Screen();
  for (const char8_t* t : {u8"─ プリント ─", u8"プリント設定エラー", u8"プリンターに用紙を入れ設定してください",
                           u8"なにかキーを押してください"})
    EXPECT_NE(screen.find(U(t)), std::string::npos) << U(t);

  TearDown();
  SetUp();
  platform::M().dos.printerNotReady = 1;
  PrintWith(Assets(), "enter left enter enter esc");
  EXPECT_TRUE(Jobs().empty());
  EXPECT_EQ(ui::WindowCount(), 0);
  EXPECT_EQ(db::IndexCurrent(ledger::kFileGenka), "NOIDX");
}

// A kind never written holds zero bytes: it counts as no kind, so the asset
// prints whenever some kind is not chosen, and the printed grand total is
// the screen's.
TEST_F(LedgerPrintTest, AnAssetWithoutAKindPrintsLikeABlankKind) {
  PrintWith(u8"table SUI.DAT GENKA\n"
            u8"row NO=1 MEIS=\"井戸\" SYUT=300000 SYOK=270000 TAI=10 SYUTN=\"平 8.\" SYUTT=1 SENY=100 BUM1=100\n"
            u8"row NO=2 SYUR=\"建物\" MEIS=\"納屋\" SYUT=900000 SYOK=810000 TAI=15 SYUTN=\"平 3.\" SYUTT=5 SENY=100 "
            u8"BUM1=100\n",
            "enter left enter enter");  // 建物 alone
  ASSERT_TRUE(ledger::AllZeroBytes(ledger::Ledger().page[1].record.Str(db::genka::SYUR)));
  EXPECT_EQ(ledger::Ledger().totals.SYUT, db::Money::Yen(1200000));
  ASSERT_EQ(Jobs().size(), 1u);
  const std::string text = platform::DecodedJobText(platform::PrinterDecode(Slurp(Jobs()[0])));
  EXPECT_NE(text.find(U(u8"井戸")), std::string::npos);
  EXPECT_NE(text.find(U(u8"納屋")), std::string::npos);
  EXPECT_NE(text.find(U(u8"*  計 *")), std::string::npos);  // the kindless asset's own subtotal
  const size_t grand = text.find(U(u8"合　　計"));
  ASSERT_NE(grand, std::string::npos);
  EXPECT_NE(text.find("1,200,000", grand), std::string::npos);
}

// A disk that fills during the print (a file-size limit of this process
// stands for it): the cut job is removed and the retry-or-cancel box shown;
// a retry once there is room prints the whole job, a cancel leaves no job.
TEST_F(LedgerPrintTest, APrinterThatStopsTakingBytesMidJobIsTold) {
  int printingPolls = 0;
  bool boxShown = false;
  const int hook = platform::IdleHookAdd([&] {
    if (qevtest::ScreenShows(U(u8"プリント中")) && ++printingPolls == 3) platform::M().dos.printerNotReady = 1;
    boxShown = boxShown || qevtest::ScreenShows(U(u8"印刷は完全ではありません"));
  });
  PrintWith(Assets(), "enter left enter enter wait 200 enter");
  platform::IdleHookRemove(hook);
  platform::M().dos.printerNotReady = 0;
  ASSERT_EQ(Jobs().size(), 1u);
  EXPECT_NE(Slurp(Jobs()[0]).back(), '\x0C');
  EXPECT_TRUE(boxShown);
  EXPECT_EQ(ui::WindowCount(), 0);
}

TEST_F(LedgerPrintTest, AJobCutByAFullDiskIsRemovedAndTheBoxOffersARetry) {
  struct Case {
    const char* what;
    bool room;  // the disk has room again while the box is up
    const char* answer;
  } cases[] = {{"retry", true, "enter"}, {"cancel", false, "esc"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables + Assets());
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto restore = [&saved] { setrlimit(RLIMIT_FSIZE, &saved); };
    const sighandler_t oldHandler = signal(SIGXFSZ, SIG_IGN);
    bool boxed = false, jobLeft = true;
    platform::IdleHookAdd([&] {
      if (boxed || !qevtest::ScreenShows(U(u8"プリントできませんでした"))) return;
      boxed = true;
      jobLeft = !Jobs().empty();
      if (c.room) restore();
    });
    // Past the start-up, whose books are written: the next file bytes are the job's.
    Run("");
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The answer waits until the cut job is over: keys that arrive while it
    // prints are read by its Esc test.
    Outcome o = Continue(std::string("alt p\nenter\nenter\nenter\nleft\nenter\nenter\nwait 300\n") + c.answer + "\n");
    restore();
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(o.end, End::ScriptUsedUp);
    EXPECT_TRUE(boxed);
    EXPECT_FALSE(jobLeft) << "the cut job was removed before the box";
    if (c.room) {
      ASSERT_EQ(Jobs().size(), 1u);
      const std::string job = Slurp(Jobs()[0]);
      EXPECT_EQ(job.back(), '\x0C');
      EXPECT_NE(platform::DecodedJobText(platform::PrinterDecode(job)).find(U(u8"合　　計")), std::string::npos);
    } else {
      EXPECT_TRUE(Jobs().empty());
    }
    EXPECT_EQ(ui::WindowCount(), 0);
    EXPECT_EQ(db::IndexCurrent(ledger::kFileGenka), "NOIDX");
  }
}

// An independent check of the layout (the golden files were written by the
// code): decoded, every figure ends in the cell that its tab stop and field
// width give. Asset lines (T2): KNO 4 wide at stop 2, A, B, C 11 wide at 40,
// 52, 64, the years D at 94 and the rate F at 110 left-aligned, E and G 4
// wide at 102 and 117, H 10 at 122, I and J 11 at 133 and 145, the months 4
// at 157, the business, household and whole year's part 10 at 162, 173 and
// 184, the closing balance 11 at 195. Totals (T4) put their seven sums in
// the same columns. The figures are worked by hand for fiscal year 8.
TEST_F(LedgerPrintTest, FiguresStandAtTheColumnsOfTheirTabStops) {
  PrintWith(u8"table SUI.DAT GENKA\n"
            u8"row NO=1 KNO=11 SYUR=\"建物\" MEIS=\"牛舎\" SYUT=1000000 SYOK=900000 TAI=10 SYUTN=\"平 5.\" SYUTT=4 "
            u8"SENY=60 BUM1=100\n"
            u8"row NO=2 KNO=12 SYUR=\"建物\" MEIS=\"納屋\" SYUT=2000000 SYOK=1800000 TAI=20 SYUTN=\"平 7.\" SYUTT=1 "
            u8"SENY=100 BUM1=100\n",
            "enter left enter enter");
  ASSERT_EQ(Jobs().size(), 1u);
  const platform::DecodedJob d = platform::PrinterDecode(Slurp(Jobs()[0]));
  ASSERT_EQ(d.pages.size(), 1u);
  const platform::PrintedPage& page = d.pages[0];

  // 3.75 years of 90 000 a year: 247 500 before, 752 500 at the start, 60 %
  // of this year's 90 000 for the business.
  ExpectFigures(page, LineWith(page, U(u8"牛舎")),
                {{5, "11"}, {50, "1,000,000"}, {62, "900,000"}, {74, "900,000"}, {97, "3.75"}, {105, "10"},
                 {111, ".1"}, {120, "60"}, {131, "90,000"}, {143, "247,500"}, {155, "752,500"}, {160, "12"},
                 {171, "54,000"}, {182, "36,000"}, {193, "90,000"}, {205, "662,500"}});
  // Two years of 90 000, all of it the business's (no household figure).
  ExpectFigures(page, LineWith(page, U(u8"納屋")),
                {{5, "12"}, {50, "2,000,000"}, {62, "1,800,000"}, {74, "1,800,000"}, {94, "2"}, {105, "20"},
                 {112, ".05"}, {120, "100"}, {131, "90,000"}, {143, "90,000"}, {155, "1,910,000"}, {160, "12"},
                 {171, "90,000"}, {193, "90,000"}, {205, "1,820,000"}});
  const std::map<int, std::string> sums = {{50, "3,000,000"}, {143, "337,500"}, {155, "2,662,500"}, {171, "144,000"},
                                           {182, "36,000"},    {193, "180,000"}, {205, "2,482,500"}};
  ExpectFigures(page, LineWith(page, U(u8"建物 計")), sums);
  ExpectFigures(page, LineWith(page, U(u8"合　　計")), sums);

  // Headings: the first character of each piece after its tab and blanks.
  ExpectCharacters(page, LineWith(page, U(u8"取得価格")),
                   {{3, Sj(u8"Ｎ")}, {8, Sj(u8"種")}, {19, Sj(u8"名")}, {41, Sj(u8"取")}, {54, Sj(u8"償")},
                    {65, Sj(u8"償")}, {78, Sj(u8"取")}, {87, Sj(u8"廃")}, {95, Sj(u8"経")}, {103, Sj(u8"耐")},
                    {110, Sj(u8"償")}, {117, Sj(u8"専")}, {123, Sj(u8"年")}, {134, Sj(u8"前")}, {145, "J"}});
  // The letters (T3) over their columns.
  ExpectCharacters(page, LineWith(page, U(u8"年 度 償 却")),
                   {{45, "A"}, {57, "B"}, {69, "C"}, {96, "D"}, {104, "E"}, {112, "F"}, {119, "G"}, {126, "H"},
                    {138, "I"}});
  ExpectCharacters(page, LineWith(page, U(u8"の基礎")),
                   {{54, Sj(u8"の")}, {65, Sj(u8"限")}, {117, Sj(u8"割")}, {134, Sj(u8"償")}, {148, Sj(u8"価")},
                    {157, Sj(u8"月")}, {164, Sj(u8"事")}, {174, Sj(u8"家")}, {185, "K"}, {196, Sj(u8"期")},
                    {211, Sj(u8"備")}});
  // The formula line follows a rule row, so T1's stops are in force.
  ExpectCharacters(page, LineWith(page, U(u8"(D-1)")), {{124, "B"}, {134, "("}, {148, "A"}, {198, "J"}});
}

// The sums carried from page to page stand in the columns of the figures
// they add up: 1 + ... + 42 hundred thousands of A on both pages.
TEST_F(LedgerPrintTest, CarriedSumsStandInTheirColumns) {
  PrintWith(Assets(), "down enter left enter enter");  // 機械 alone
  ASSERT_EQ(Jobs().size(), 1u);
  const platform::DecodedJob d = platform::PrinterDecode(Slurp(Jobs()[0]));
  ASSERT_EQ(d.pages.size(), 2u);
  ExpectFigures(d.pages[0], LineWith(d.pages[0], U(u8"機械次項へ繰越")), {{50, "90,300,000"}});
  ExpectFigures(d.pages[1], LineWith(d.pages[1], U(u8"機械前項より繰越")), {{50, "90,300,000"}});
  // The 43rd machine: A of 4 300 000 in the same column as the sums.
  ExpectFigures(d.pages[1], LineWith(d.pages[1], U(u8"トラクター43")), {{50, "4,300,000"}});
  ExpectFigures(d.pages[1], LineWith(d.pages[1], U(u8"機械 計")), {{50, "94,600,000"}});
}

}  // namespace
