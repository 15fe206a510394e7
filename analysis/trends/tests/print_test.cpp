// The printed table: whole jobs against golden bytes (each checked once
// against its decoded page below: the figures and percentages worked by hand
// from the fixtures, in the cells of their tab stops), the sheet kept for
// the next print, Esc between rows, the not-ready window, and the second
// build's seven columns.
#include <algorithm>
#include <filesystem>
#include <map>

#include "base/text.h"
#include "platform/host/printer_decode.h"
#include "platform/keyboard.h"
#include "testing/screen.h"
#include "trends_fixture.h"

namespace {

using trendstest::CashYear;
using trendstest::ThreeYears;
using trendstest::TrendsTest;
using trendstest::U;

const std::string kEsc = "\x1B";

// The fields of a row's columns: two a column, 13 columns (ZOVI1B: 7), the
// given ones first and the rest empty.
std::vector<std::string> Padded(std::vector<std::string> fields) {
  fields.resize(2 * (trends::kSecondBuild ? 7 : 13));
  return fields;
}

class PrintTest : public TrendsTest {
 protected:
  void SetUp() override {
    TrendsTest::SetUp();
    PrinterToPrintDir();
  }
  // Keys typed when a text shows (the print reads the keyboard between
  // rows, so keys typed ahead of it are what it finds there).
  void WhenShown(const char8_t* text, const std::string& keys) {
    platform::IdleHookAdd([text, keys, done = false]() mutable {
      if (!done && qevtest::ScreenShows(text)) {
        done = true;
        platform::KeyPushText(keys);
      }
    });
  }
  std::string OnlyJob() {
    const std::vector<std::string> jobs = PrintJobs();
    EXPECT_EQ(jobs.size(), 1u);
    return jobs.empty() ? "" : jobs[0];
  }
  static std::string Decoded(const std::string& job) {
    const platform::DecodedJob d = platform::PrinterDecode(job);
    EXPECT_TRUE(d.notes.empty()) << (d.notes.empty() ? "" : d.notes[0]);
    return platform::DecodedJobText(d);
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    for (size_t at = 0; at < text.size();) {
      const size_t end = text.find('\n', at);
      out.push_back(text.substr(at, end - at));
      at = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
  }
  // The cells of a printed row as the job's bytes hold them: the row is the
  // text after the tab command of the text columns whose first field is the
  // title (each kanji as ESC "K", its JIS bytes, ESC "H"); its fields are
  // the texts between the tabs up to the line end, without the pitch
  // command and the blanks around them, the title's field left out.
  static std::vector<std::string> Figures(const std::string& job, const char8_t* title) {
    std::string kanji;
    const std::string t = platform::Sj(title);
    for (size_t i = 0; i < t.size(); ++i) {
      if (uint8_t(t[i]) < 0x81) {
        kanji += t[i];
        continue;
      }
      const uint16_t jis = platform::SjisToJis(uint16_t(uint8_t(t[i]) << 8 | uint8_t(t[i + 1])));
      kanji += kEsc + "K" + char(jis >> 8) + char(jis & 0xFF) + kEsc + "H";
      ++i;
    }
    const std::string lead = std::string("226.") + "\t \x1C" "A" + kanji + "\t";
    const size_t at = job.find(lead);
    if (at == std::string::npos) return {};
    const size_t from = at + lead.size();
    const std::string row = job.substr(from, job.find("\r\n", from) - from);
    std::vector<std::string> fields;
    for (size_t p = 0; p <= row.size();) {
      const size_t tab = std::min(row.find('\t', p), row.size());
      std::string f = row.substr(p, tab - p);
      if (f.rfind(kEsc + "Q", 0) == 0) f.erase(0, 2);
      fields.push_back(base::Trim(f));
      p = tab + 1;
    }
    return fields;
  }
  static std::string LineWith(const std::vector<std::string>& lines, const std::string& what) {
    for (const std::string& l : lines)
      if (l.find(what) != std::string::npos) return l;
    return "";
  }
  static void Golden(const std::string& name, const std::string& job) {
    const std::string build = trends::kSecondBuild ? "_b" : "";
    qevtest::ExpectGoldenBytes(trendstest::GoldenDir() / (name + build + ".prn"), job);
  }
};

// f·10, the confirmation, the rows, "yes" to the eject question.
constexpr const char* kPrintAndEject = "f10 enter wait 100 enter";

TEST_F(PrintTest, BalanceSheetFifteenRows) {
  Build(ThreeYears());
  ASSERT_EQ(RunChart(1, kPrintAndEject).end, End::ScriptUsedUp);
  const std::string job = OnlyJob();
  Golden("balance", job);
  EXPECT_EQ(job.substr(0, 21), kEsc + "L000\x0F" + kEsc + "T09" + kEsc + "v66,06,59.");
  EXPECT_EQ(job.substr(job.size() - 7), "\x0C" + kEsc + "L000\x0F");
  const std::vector<std::string> lines = Lines(Decoded(job));
  EXPECT_NE(LineWith(lines, U(u8"平成 8年度   農業　太郎")), "");
  // Years 8, 7 and 6 side by side; a percentage wider than four places
  // (101.1, -13.8, 130.3) is "?".
  EXPECT_EQ(Figures(job, u8"繰延勘定"), Padded({"200,000", "2.0"}));
  EXPECT_EQ(Figures(job, u8"固定資産"), Padded({"6,500,000", "63.7", "4,200,000", "63.6", "4,400,000", "?"}));
  EXPECT_EQ(Figures(job, u8"流通資産"), Padded({"3,000,000", "29.4", "2,000,000", "30.3", "-50,000", "-1.1"}));
  EXPECT_EQ(Figures(job, u8"借 方 計"), Padded({"10,200,000", "100", "6,600,000", "100", "4,350,000", "100"}));
  EXPECT_EQ(Figures(job, u8"資 本"), Padded({"5,700,000", "55.9", "4,300,000", "65.2", "-600,000", "?"}));
  EXPECT_EQ(Figures(job, u8"貸 方 計"), Padded({"10,200,000", "100", "8,600,000", "?", "4,350,000", "100"}));
  // The two rule lines under the heads, then rows 1-15 with a rule between
  // each two; rows 14 and 15 are empty.
  size_t rules = 0, rows = 0;
  for (const std::string& l : lines) {
    rules += l.find(U(u8"┠")) != std::string::npos;
    rows += l.find(U(u8"┃")) != std::string::npos;
  }
  EXPECT_EQ(rules, 2u + 14u);
  EXPECT_EQ(rows, 2u + 15u);
  EXPECT_FALSE(qevtest::ScreenShows(u8"プリント中"));
}

TEST_F(PrintTest, CashFlowSeventeenRowsAndTheSecondBuildsSevenColumns) {
  Build(CashYear());
  ASSERT_EQ(RunChart(7, kPrintAndEject).end, End::ScriptUsedUp);
  const std::string job = OnlyJob();
  Golden("cashflow", job);
  const std::vector<std::string> lines = Lines(Decoded(job));
  using V = std::vector<std::string>;
  // ZOVI1B prints columns 1-7 under the heads of thirteen.
  V cash = {"500,000", "100",  "420,000", "100",  "380,000",   "100",  "330,000",   "24.8",
            "300,000", "78.9", "260,000", "68.2", "240,000",   "61.5", "210,000",   "58.3",
            "200,000", "22.5", "900,000", "42.9", "1,400,000", "66.7", "1,250,000", "99.9"};
  if (trends::kSecondBuild) cash.resize(14);
  EXPECT_EQ(Figures(job, u8"現金預金"), Padded(cash));
  const V balance = {"330,000", "66.0", "250,000", "59.5", "90,000", "23.7", "-800,000", "?", "150,000", "39.5"};
  const V got = Figures(job, u8"差引");
  ASSERT_GE(got.size(), 10u);
  EXPECT_EQ(V(got.begin(), got.begin() + 10), balance);
  // The uses' last item and their total are printed too.
  const V uses = Figures(job, u8"運 用 計");
  ASSERT_EQ(uses.size(), trends::kSecondBuild ? 14u : 26u);
  EXPECT_EQ(uses.back(), "100");
  if (!trends::kSecondBuild) {
    EXPECT_EQ(uses[24], "800,000") << "the adjusting column";
  }
  size_t rows = 0;
  for (const std::string& l : lines) rows += l.find(U(u8"┃")) != std::string::npos;
  EXPECT_EQ(rows, 2u + 17u);
}

TEST_F(PrintTest, ASheetKeptGoesOnWithoutThePageSetUp) {
  Build(ThreeYears());
  // "no", then a second print answered "yes".
  ASSERT_EQ(RunChart(1, "f10 enter wait 100 right enter wait 100 f10 enter wait 100 enter").end, End::ScriptUsedUp);
  const std::vector<std::string> jobs = PrintJobs();
  ASSERT_EQ(jobs.size(), 2u);
  const std::string first = jobs[0], second = jobs[1];
  EXPECT_NE(first.find(kEsc + "v66,06,59."), std::string::npos);
  EXPECT_EQ(first.find('\x0C'), std::string::npos);
  std::string nineLines;
  for (int i = 0; i < 9; ++i) nineLines += "\r\n";
  EXPECT_EQ(first.substr(first.size() - 24), nineLines + kEsc + "L000\x0F");
  EXPECT_EQ(second.find(kEsc + "v"), std::string::npos);
  EXPECT_EQ(second.substr(0, 10), kEsc + "L000\x0F" + kEsc + "T09");
  EXPECT_NE(second.find('\x0C'), std::string::npos);
  // Esc at the eject question keeps the sheet as "no" does.
  Fresh();
  PrinterToPrintDir();
  Build(ThreeYears());
  ASSERT_EQ(RunChart(1, "f10 enter wait 100 esc wait 100 f10 enter wait 100 enter").end, End::ScriptUsedUp);
  ASSERT_EQ(PrintJobs().size(), 2u);
  EXPECT_EQ(PrintJobs()[1].find(kEsc + "v"), std::string::npos);
}

TEST_F(PrintTest, EscBetweenRowsStopsThere) {
  Build(ThreeYears());
  WhenShown(u8"をプリントします", "\rabc\x1B");
  ASSERT_EQ(RunChart(1, "f10").end, End::ScriptUsedUp);
  const std::string job = OnlyJob();
  Golden("balance_esc_after_row_3", job);
  EXPECT_EQ(job.find('\x0C'), std::string::npos);
  EXPECT_EQ(job.substr(job.size() - 6), kEsc + "L000\x0F");
  const std::vector<std::string> lines = Lines(Decoded(job));
  EXPECT_NE(LineWith(lines, U(u8"固定資産")), "") << "row 3";
  EXPECT_EQ(LineWith(lines, U(u8"流動資産")), "") << "row 4";
  EXPECT_FALSE(qevtest::ScreenShows(u8"用紙の排出"));
  EXPECT_FALSE(qevtest::ScreenShows(u8"プリント中"));
  EXPECT_TRUE(qevtest::ScreenShows(u8"貸借推移構成表"));
}

TEST_F(PrintTest, NotReadyThenEscPrintsNothing) {
  Build(ThreeYears());
  platform::PrinterIoctlAnswerSet(0x0100);
  ASSERT_EQ(RunChart(1, "f10 enter").end, End::ScriptUsedUp);
  EXPECT_EQ(Cells(13, 6, 18), U(u8"プリント設定エラー"));
  EXPECT_EQ(Cells(15, 6, 38), U(u8"プリンターに用紙を入れ設定してください"));
  ASSERT_EQ(RunChart(1, "f10 enter esc").end, End::ScriptUsedUp);
  EXPECT_TRUE(PrintJobs().empty());
  EXPECT_FALSE(qevtest::ScreenShows(u8"プリント"));
  // Esc at the confirmation: nothing either.
  platform::PrinterIoctlAnswerSet(-1);
  ASSERT_EQ(RunChart(1, "f10 esc").end, End::ScriptUsedUp);
  EXPECT_TRUE(PrintJobs().empty());
}

// The era and the manager reach the printer as text: a control byte in
// them goes as a blank.
TEST_F(PrintTest, ControlBytesOfTheHandOverBlockGoAsBlanks) {
  Build(ThreeYears());
  ui::ManagerNameSet(std::string("AB\x0C\x1B" "v1", 6));
  ASSERT_EQ(RunChart(1, kPrintAndEject).end, End::ScriptUsedUp);
  const std::string job = OnlyJob();
  EXPECT_NE(job.find("AB  v1"), std::string::npos);
  EXPECT_EQ(std::count(job.begin(), job.end(), '\x0C'), 1);
}

// Nothing loaded: f·10 still prints the empty frame.
TEST_F(PrintTest, NothingLoadedPrintsTheFrame) {
  Build(trendstest::kRegistrations);
  ASSERT_EQ(RunChart(1, std::string("enter ") + kPrintAndEject).end, End::ScriptUsedUp);
  const std::vector<std::string> lines = Lines(Decoded(OnlyJob()));
  EXPECT_NE(LineWith(lines, U(u8"項　　目")), "");
}

}  // namespace
