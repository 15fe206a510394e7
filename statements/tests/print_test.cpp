// The printed statements: the three jobs against golden bytes (checked once
// against their decoded columns, below), Esc before a detail line, the
// not-ready window, Esc at the confirmation and a printer that drops bytes.
#include <filesystem>
#include <functional>

#include "chart/printer.h"
#include "platform/host/printer_decode.h"
#include "platform/keyboard.h"
#include "statements_fixture.h"
#include "testing/golden.h"
#include "testing/screen.h"

namespace {

using platform::Sj;
using rastotest::kBooks;
using rastotest::RastoTest;
using rastotest::YearRow;
namespace fs = std::filesystem;

const fs::path kGolden = fs::path(__FILE__).parent_path() / "golden";

// Receipts with a negative sales row (a consumption entry of an account
// without a year total) and a consumption-only row; eleven drawings beside
// twelve contributions.
std::u8string ReceiptsAndOwners() {
  std::u8string b = std::u8string(kBooks) + u8"table SUI.DAT KYUNENTOROKU\n" +
                    YearRow(7, u8"530", u8"花き収入", u8"-5000") +
                    YearRow(8, u8"551", u8"子牛販売代", u8"-380000");
  for (int i = 0; i < 12; ++i) {
    const std::string drawing = std::to_string(980 + i), contribution = std::to_string(901 + i);
    const std::string d = std::to_string(1000 * (i + 1)), c = "-" + std::to_string(100 * (i + 1));
    auto u8 = [](const std::string& s) { return reinterpret_cast<const char8_t*>(s.c_str()); };
    if (i < 11) b += YearRow(20 + i, u8(drawing), u8"家計費", u8(d));
    b += YearRow(40 + i, u8(contribution), u8"給料収入", u8(c));
  }
  b += u8"table TOU.DAT GENKIN\n"
       u8"row NO=1 KAM=\"520\" KAN=\"果実\" NYU=7000 GAM=\"整理記入\"\n"
       u8"row NO=2 KAM=\"530\" KAN=\"花き\" NYU=5000 GAM=\"整理記入\"\n"
       u8"table TOU.DAT TROFE\n"
       u8"row NO=1 SNO=1 MID=\"家事消\"\n"
       u8"row NO=2 SNO=1 MID=\"家事消\"\n";
  return b;
}

// Three extra expense rows and the rename of row 29.
std::u8string IncomeWithExtras() {
  return std::u8string(kBooks) + u8"table SUI.DAT KYUNENTOROKU\n" + YearRow(7, u8"680", u8"小農具", u8"10000") +
         YearRow(8, u8"860", u8"研究費", u8"20000") + YearRow(9, u8"870", u8"交際費", u8"30000");
}

// Extra rows on both sides, a drawing and a contribution.
std::u8string BalanceWithExtras() {
  return std::u8string(kBooks) +
         u8"table TOU.DAT NOVARTAISYAKU\n"
         u8"row KOD=\"030\" KAR=1000 KAM=\"株式\"\n"
         u8"row KOD=\"250\" KAS=1000 KAM=\"預り保証金\"\n"
         u8"table SUI.DAT KYUNENTOROKU\n" +
         YearRow(10, u8"030", u8"株式", u8"1500") + YearRow(11, u8"250", u8"預り保証金", u8"-1500") +
         YearRow(12, u8"980", u8"家計費", u8"60000") + YearRow(13, u8"901", u8"給料収入", u8"-60000");
}

// Cells of a UTF-8 text as the decoder lays it out: one a single-byte
// character (ASCII and half-width kana), two any other.
int Width(const std::string& utf8) {
  int cells = 0;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = utf8[i];
    const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    const bool halfKana = len == 3 && c == 0xEF && (uint8_t(utf8[i + 1]) == 0xBD || uint8_t(utf8[i + 1]) == 0xBE);
    cells += len == 1 || halfKana ? 1 : 2;
    i += len;
  }
  return cells;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  for (size_t nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1) out.push_back(text.substr(at, nl - at));
  return out;
}

// The first line holding a text, and the cell where the text starts or ends.
const std::string& LineWith(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& l : lines)
    if (l.find(text) != std::string::npos) return l;
  static const std::string none;
  ADD_FAILURE() << "no line with " << text;
  return none;
}
int StartOf(const std::string& line, const std::string& text) { return Width(line.substr(0, line.find(text))); }
int EndOf(const std::string& line, const std::string& text) { return StartOf(line, text) + Width(text); }

class RastoPrintTest : public RastoTest {
 protected:
  void SetUp() override {
    RastoTest::SetUp();
    PrinterToPrintDir();
  }
  // A hook at every poll: f(true) once the text is on the screen.
  void WhenShown(const char8_t* text, std::function<void()> f) {
    platform::IdleHookAdd([text, f, done = false]() mutable {
      if (!done && qevtest::ScreenShows(text)) {
        done = true;
        f();
      }
    });
  }
  static void Push(const std::string& keys) {
    for (char k : keys) platform::KeyPush(platform::ScanCodeOfChar(uint8_t(k)), uint8_t(k));
  }
  std::string OnlyJob() {
    const std::vector<std::string> jobs = PrintJobs();
    EXPECT_EQ(jobs.size(), 1u);
    return jobs.empty() ? "" : jobs[0];
  }
  static void Golden(const std::string& name, const std::string& job) {
    EXPECT_EQ(job.find('\0'), std::string::npos) << "a zero byte in " << name;
    qevtest::ExpectGoldenBytes(kGolden / (name + ".prn"), job);
    const platform::DecodedJob d = platform::PrinterDecode(job);
    EXPECT_TRUE(d.notes.empty()) << d.notes[0];
    qevtest::ExpectGoldenText(kGolden / (name + ".txt"), platform::DecodedJobText(d));
  }
  static std::string Decoded(const std::string& job) {
    return platform::DecodedJobText(platform::PrinterDecode(job));
  }
};

const std::string kSetUp = "\x0F\x1BL000\x1BT09\x1Bv66,06,59.";

TEST_F(RastoPrintTest, ReceiptsAndOwnersOneJob) {
  Build(ReceiptsAndOwners());
  // The box of the consumption entry, then GRPH P, item 1 and the confirmation.
  ASSERT_EQ(Run("enter alt p enter enter").end, End::ScriptUsedUp);
  const std::string job = OnlyJob();
  EXPECT_EQ(job.substr(0, kSetUp.size() + 5), kSetUp + "\x1BL020");
  // One form feed, at the end, then the margin put back.
  EXPECT_EQ(job.find('\f'), job.size() - 6);
  EXPECT_EQ(job.substr(job.size() - 6), "\f\x1BL000");
  Golden("receipts_owners", job);

  // Every amount stands under its heading (the 13 places of an amount begin
  // at the heading's tab stop) and under the totals.
  const std::vector<std::string> lines = Lines(Decoded(job));
  const std::string& heads = LineWith(lines, U(u8"期首棚卸額"));
  const int openingEnd = StartOf(heads, U(u8"期首棚卸額")) - 1 + 13;
  const int salesEnd = StartOf(heads, U(u8"販 売 額")) - 1 + 13;
  const int consumptionEnd = StartOf(heads, U(u8"事業家事消費")) + 13;
  const std::string& rice = LineWith(lines, U(u8"米"));
  EXPECT_EQ(EndOf(rice, "1,000,000"), salesEnd) << rice;
  const std::string& fruit = LineWith(lines, U(u8"果実"));
  EXPECT_EQ(EndOf(fruit, "-7,000"), salesEnd) << fruit;
  EXPECT_EQ(Width(fruit.substr(0, fruit.rfind("7,000"))) + 5, consumptionEnd) << fruit;
  const std::string& flowers = LineWith(lines, U(u8"花き"));
  EXPECT_EQ(EndOf(flowers, "5,000"), consumptionEnd) << flowers;
  const std::string& totals = LineWith(lines, U(u8"合　　計"));
  EXPECT_EQ(EndOf(totals, "1,373,000"), salesEnd) << totals;
  EXPECT_EQ(EndOf(totals, "12,000"), consumptionEnd) << totals;
  EXPECT_LT(openingEnd, salesEnd);
  // Eleven drawings and twelve contributions: the twelfth line has only a
  // contribution, the drawings side two blanks.
  const std::string& last = LineWith(lines, "912");
  EXPECT_EQ(last.find("991"), std::string::npos);
  EXPECT_NE(LineWith(lines, "990").find("11,000"), std::string::npos);
  EXPECT_NE(LineWith(lines, U(u8"雑収入合計")).find("50,000"), std::string::npos);
}

TEST_F(RastoPrintTest, IncomeStatementWithExtraRows) {
  Build(IncomeWithExtras());
  ASSERT_EQ(Run("f2 alt p enter enter").end, End::ScriptUsedUp);
  const std::string job = OnlyJob();
  Golden("income_extras", job);
  // The row without a label: two blanks in its place, its number, no amount.
  EXPECT_NE(job.find("\x1C" "F  \t\x1BQ" "29\t  \t\x1C" "F \r\n"), std::string::npos);
  const std::vector<std::string> lines = Lines(Decoded(job));
  const std::string& extra = LineWith(lines, U(u8"研究費"));
  EXPECT_NE(extra.find("292"), std::string::npos);
  EXPECT_NE(extra.find("20,000"), std::string::npos);
  EXPECT_NE(extra.find("860"), std::string::npos);
  EXPECT_NE(LineWith(lines, U(u8"所 得 金 額")).find("140,000"), std::string::npos);
  EXPECT_EQ(job.substr(job.size() - 6), "\f\x1BL000");
}

TEST_F(RastoPrintTest, BalanceSheetTwiceAlikeWithItsZeroRowsBlanked) {
  Build(BalanceWithExtras());
  ASSERT_EQ(Run("f3 alt p enter enter").end, End::ScriptUsedUp);
  // The page shows the blanked rows once it is drawn again.
  EXPECT_EQ(Cells(8, 3, 14), U(u8"定　期　貯　金"));
  Continue("down alt p enter enter");
  EXPECT_EQ(Cells(8, 3, 14), std::string(14, ' '));
  EXPECT_EQ(Cells(6, 3, 10), U(u8"現　　　金"));
  const std::vector<std::string> jobs = PrintJobs();
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[0], jobs[1]);
  Golden("balance_extras", jobs[0]);
  const std::vector<std::string> lines = Lines(Decoded(jobs[0]));
  EXPECT_NE(LineWith(lines, U(u8"株式")).find("1,500"), std::string::npos);
  EXPECT_NE(LineWith(lines, U(u8"預り保証金")).find("1,500"), std::string::npos);
  EXPECT_NE(LineWith(lines, U(u8"次年度の元入金額")).find("850,000"), std::string::npos);
  // Rows 1 to 27 and the totals, each after its rule; the headings after one.
  size_t rules = 0;
  for (const std::string& l : lines) rules += l.find(U(u8"┠")) != std::string::npos;
  EXPECT_EQ(rules, 29u);
}

TEST_F(RastoPrintTest, EscBeforeADetailLineStopsTheJobThere) {
  struct Case {
    const char* name;
    std::string typedAhead;  // after the Enter of the confirmation
    int rowsPrinted;
  };
  const Case cases[] = {
      {"before the first", "\x1B", 0},
      {"before the third", "ab\x1B", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    PrinterToPrintDir();
    Build(IncomeWithExtras());
    WhenShown(u8"をプリントします", [&c] { Push("\r" + c.typedAhead); });
    ASSERT_EQ(Run("f2 alt p enter").end, End::ScriptUsedUp);
    const std::string job = OnlyJob();
    EXPECT_EQ(job.find('\f'), std::string::npos);
    EXPECT_EQ(job.substr(job.size() - 5), "\x1BL000");
    const std::string text = Decoded(job);
    EXPECT_EQ(text.find(U(u8"販売金額")) != std::string::npos, c.rowsPrinted >= 1);
    EXPECT_EQ(text.find(U(u8"家事事業消費金額")) != std::string::npos, c.rowsPrinted >= 2);
    EXPECT_EQ(text.find(U(u8"雑 収 入")), std::string::npos);
    EXPECT_FALSE(Shows(u8"プリント中"));
    EXPECT_TRUE(Shows(u8"損　益　計　算　書"));
  }
}

TEST_F(RastoPrintTest, NotReadyWindowWaitsForAKeyAndTestsAgain) {
  Build(kBooks);
  platform::PrinterIoctlAnswerSet(0x0100);
  ASSERT_EQ(Run("f2 alt p enter enter").end, End::ScriptUsedUp);
  // Window 3 over columns 5-45, its three lines two rows apart.
  EXPECT_EQ(Cells(11, 4, 43), U(u8"┌─────────────── プリント ────────────────┐"));
  EXPECT_EQ(Cells(13, 6, 18), U(u8"プリント設定エラー"));
  EXPECT_EQ(Cells(15, 6, 38), U(u8"プリンターに用紙を入れ設定してください"));
  EXPECT_EQ(Cells(17, 6, 26), U(u8"なにかキーを押してください"));
  // A key while it is still not ready: the window again; once ready, a key prints.
  WhenShown(u8"プリント設定エラー", [] {
    Push("a");
    platform::IdleHookAdd([n = 0]() mutable {
      if (++n == 3) {
        platform::PrinterIoctlAnswerSet(-1);
        Push("a");
      }
    });
  });
  ASSERT_EQ(RunAgain("f2 alt p enter enter").end, End::ScriptUsedUp);
  EXPECT_FALSE(OnlyJob().empty());
  EXPECT_FALSE(Shows(u8"プリント設定エラー"));
}

TEST_F(RastoPrintTest, GivingUpMakesNoJob) {
  struct Case {
    const char* name;
    bool notReady;
    std::string keys;
  };
  const Case cases[] = {
      {"Esc at the confirmation", false, "f3 alt p enter esc"},
      {"Esc at the not-ready window", true, "f3 alt p enter enter esc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    PrinterToPrintDir();
    Build(kBooks);
    if (c.notReady) platform::PrinterIoctlAnswerSet(0x0100);
    ASSERT_EQ(Run(c.keys).end, End::ScriptUsedUp);
    EXPECT_TRUE(PrintJobs().empty());
    EXPECT_FALSE(platform::PrinterJobOpen());
    EXPECT_FALSE(Shows(u8"プリント"));
    EXPECT_TRUE(Shows(u8"貸　借　対　照　表"));
  }
}

TEST_F(RastoPrintTest, APrinterThatDropsBytesIsTold) {
  Build(kBooks);
  WhenShown(u8"プリント中", [] { platform::M().dos.printerNotReady = 1; });
  ASSERT_EQ(Run("f2 alt p enter enter").end, End::ScriptUsedUp);
  EXPECT_TRUE(Shows(u8"印刷は完全ではありません"));
  EXPECT_GT(platform::PrinterDroppedBytes(), 0u);
  EXPECT_FALSE(platform::PrinterJobOpen());
}

}  // namespace
