// The printed ledger: the kind choice, the bytes of the job (against golden
// files), the decoder's text of the same job, Esc and the not-ready box.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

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

}  // namespace
