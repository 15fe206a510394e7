// The depreciation posting against fixture journals: the lines it writes,
// their numbers and entry number, the overwrite of an earlier entry, the
// preview and its cancel, and an engine error in the middle of the entry.
#include <string>
#include <vector>

#include "ledger/posting.h"
#include "posting_fixture.h"

namespace {

using ledgertest::PostingsTest;
using platform::U8;

// Gives the row alone, so a caller puts the GENKA table line before it. The year's figure is SYOK
// over TAI, 10010 / 10 = 1001. SENY is the business share in percent: with 33 the household bears
// 67 % of 1001 = 670.67, posted as 671.
std::u8string Asset(int no, int seny, const char8_t* kind = u8"機械") {
  // Bought in January of Heisei 5: in fiscal year 8 a full year of 1 001.
  return u8"row NO=" + std::u8string(reinterpret_cast<const char8_t*>(std::to_string(no).c_str())) + u8" SYUR=\"" +
         kind + u8"\" MEIS=\"耕運機\" SYUT=11000 SYOK=10010 TAI=10 SYUTN=\"平 5.\" SYUTT=1 SENY=" +
         std::u8string(reinterpret_cast<const char8_t*>(std::to_string(seny).c_str())) + u8" BUM1=100\n";
}

const char8_t* const kEmptyJournal = u8"table TOU.DAT GENKIN\ntable TOU.DAT TROFE\n";

// A cash line, an earlier depreciation entry (entry 2) and another entry
// (entry 4) whose line is the journal's last.
const char8_t* const kJournalWithEntry =
    u8"table TOU.DAT GENKIN\n"
    u8"row NO=6 TUK=4 HIN=1 TEK=\"肥料代\" BUM=1 KAM=\"660\" KAN=\"飼料費\" SYU=12000 BIK=\"前\" GAM=\"現金出納簿\"\n"
    u8"row NO=7 TUK=12 HIN=31 TEK=\"7年分減価償却費\" KAM=\"790\" KAN=\"減価償却費\" SYU=900 GAM=\"整理記入\"\n"
    u8"row NO=8 TUK=12 HIN=31 TEK=\"減価償却累計へ合算\" KAM=\"310\" KAN=\"減価償却累計\" NYU=900 GAM=\"整理記入\"\n"
    u8"row NO=9 TUK=12 HIN=31 TEK=\"減価償却の家計費分\" KAM=\"790\" KAN=\"減価償却費\" NYU=100 GAM=\"整理記入\"\n"
    u8"row NO=10 TUK=12 HIN=31 TEK=\"減価償却の家計費分\" KAM=\"980\" KAN=\"家計費\" SYU=100 GAM=\"整理記入\"\n"
    u8"row NO=11 TUK=12 HIN=31 TEK=\"家事消費\" BUM=3 KAM=\"131\" KAN=\"農産物\" NYU=5000 BIK=\"備考\" GAM=\"整理記入\"\n"
    u8"table TOU.DAT TROFE\n"
    u8"row NO=7 SNO=2 MID=\"減価償\"\n"
    u8"row NO=8 SNO=2 MID=\"減価償\"\n"
    u8"row NO=9 SNO=2 MID=\"減価償\"\n"
    u8"row NO=10 SNO=2 MID=\"減価償\"\n"
    u8"row NO=11 SNO=4 MID=\"家事消\"\n";

// The rest must list its columns in the order of the dump, from TEK up to the one before GAM,
// because whole rows are compared as text. A zero amount is left out, not written as SYU=0.
std::string Line(int no, const char8_t* rest) {
  return "NO=" + std::to_string(no) + " TUK=12 HIN=31 " + U8(rest) + U8(u8" GAM=\"整理記入\"");
}

// One TROFE row per journal line, all with the same entry number. The numbers must be given in
// ascending order, since the result is compared with rows read in NOIDX order.
std::vector<std::string> Links(std::initializer_list<int> numbers, int entry, const char8_t* heading = u8"減価償") {
  std::vector<std::string> rows;
  for (int no : numbers)
    rows.push_back("NO=" + std::to_string(no) + " SNO=" + std::to_string(entry) + " MID=\"" + U8(heading) + "\"");
  return rows;
}

class DepreciationPostingTest : public PostingsTest {
 protected:
  // Reads the untouched journal back through the same dump that is used after the posting, so the
  // two can be compared row by row. The files are closed again so that the ledger starts with none
  // of them open.
  std::vector<std::string> JournalBefore(const std::u8string& journal) {
    Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables + journal);
    auto rows = Journal("GENKIN");
    db::FileClose();
    return rows;
  }
  // The entry, the journal's last four lines, balances.
  void ExpectBalanced(const std::vector<std::string>& lines) {
    // The size is unsigned, so with fewer than four lines the subtraction below would wrap and
    // index far outside the vector. A failure here leaves only this helper; the calling test goes
    // on.
    ASSERT_GE(lines.size(), 4u);
    db::Money debit, credit;
    for (size_t i = lines.size() - 4; i < lines.size(); ++i) {
      // A column missing from a row counts as zero, so each line adds to one side only. The first
      // case gives 1001 + 671 on both sides.
      debit += Amount(lines[i], "SYU");
      credit += Amount(lines[i], "NYU");
    }
    EXPECT_EQ(debit.raw, credit.raw);
  }
  // Whether the screen showed a text at any wait of the run to come.
  void Watch(const std::u8string& text, bool& seen) {
    // For boxes that open and close within a run, which a look at the final screen would miss. The
    // flag is held by reference and must outlive the runs that follow; the text is copied into the
    // hook.
    seen = false;
    platform::IdleHookAdd([this, text, &seen] {
      if (ScreenShows(text)) seen = true;
    });
  }
};

TEST_F(DepreciationPostingTest, LinesNumbersAndEntryNumberAgainstFixtureJournals) {
  struct Case {
    const char* name;
    std::u8string assets, journal;
    std::string answers;  // after the preview's "実行"
    std::vector<std::string> genkin, trofe;
  };
  const std::vector<Case> cases = {
      {"empty journal: lines 6-9, entry 1, the household part rounded",
       Asset(1, 33),
       kEmptyJournal,
       "",
       {Line(6, u8"TEK=\"8年分減価償却費\" KAM=\"790\" KAN=\"減価償却費\" SYU=1001"),
        Line(7, u8"TEK=\"減価償却累計へ合算\" KAM=\"310\" KAN=\"減価償却累計\" NYU=1001"),
        Line(8, u8"TEK=\"減価償却の家計費分\" KAM=\"790\" KAN=\"減価償却費\" NYU=671"),
        Line(9, u8"TEK=\"減価償却の家計費分\" KAM=\"980\" KAN=\"家計費\" SYU=671")},
       Links({6, 7, 8, 9}, 1)},
      {"household total rounded once, after summing (500.5 + 500.5)",
       Asset(1, 50) + Asset(2, 50),
       kEmptyJournal,
       "",
       {Line(6, u8"TEK=\"8年分減価償却費\" KAM=\"790\" KAN=\"減価償却費\" SYU=2002"),
        Line(7, u8"TEK=\"減価償却累計へ合算\" KAM=\"310\" KAN=\"減価償却累計\" NYU=2002"),
        Line(8, u8"TEK=\"減価償却の家計費分\" KAM=\"790\" KAN=\"減価償却費\" NYU=1001"),
        Line(9, u8"TEK=\"減価償却の家計費分\" KAM=\"980\" KAN=\"家計費\" SYU=1001")},
       Links({6, 7, 8, 9}, 1)},
      {"all for the business: the household lines carry 0 and are written",
       Asset(1, 100),
       kEmptyJournal,
       "",
       {Line(6, u8"TEK=\"8年分減価償却費\" KAM=\"790\" KAN=\"減価償却費\" SYU=1001"),
        Line(7, u8"TEK=\"減価償却累計へ合算\" KAM=\"310\" KAN=\"減価償却累計\" NYU=1001"),
        Line(8, u8"TEK=\"減価償却の家計費分\" KAM=\"790\" KAN=\"減価償却費\""),
        Line(9, u8"TEK=\"減価償却の家計費分\" KAM=\"980\" KAN=\"家計費\"")},
       Links({6, 7, 8, 9}, 1)},
      {"an earlier entry overwritten: one entry, a new number, the last line's department and remark",
       Asset(1, 33),
       kJournalWithEntry,
       "enter\n",
       {"NO=6 TUK=4 HIN=1 " + U8(u8"TEK=\"肥料代\" BUM=1 KAM=\"660\" KAN=\"飼料費\" SYU=12000 BIK=\"前\" GAM=\"現金出納簿\""),
        Line(11, u8"TEK=\"家事消費\" BUM=3 KAM=\"131\" KAN=\"農産物\" NYU=5000 BIK=\"備考\""),
        Line(12, u8"TEK=\"8年分減価償却費\" BUM=3 KAM=\"790\" KAN=\"減価償却費\" SYU=1001 BIK=\"備考\""),
        Line(13, u8"TEK=\"減価償却累計へ合算\" BUM=3 KAM=\"310\" KAN=\"減価償却累計\" NYU=1001 BIK=\"備考\""),
        Line(14, u8"TEK=\"減価償却の家計費分\" BUM=3 KAM=\"790\" KAN=\"減価償却費\" NYU=671 BIK=\"備考\""),
        Line(15, u8"TEK=\"減価償却の家計費分\" BUM=3 KAM=\"980\" KAN=\"家計費\" SYU=671 BIK=\"備考\"")},
       [] {
         auto t = Links({11}, 4, u8"家事消");
         for (const std::string& r : Links({12, 13, 14, 15}, 5)) t.push_back(r);
         return t;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables + u8"table SUI.DAT GENKA\n" +
          c.assets + c.journal);
    // The first Enter accepts the preview; the case's own answers follow, an Enter for the
    // overwrite question where an earlier entry exists.
    Outcome o = Run(std::string(ledgertest::kDepreciationPostingKeys) + "enter\n" + c.answers);
    EXPECT_EQ(o.end, End::ScriptUsedUp);
    const auto genkin = Journal("GENKIN");
    // Comparing the whole table also shows that the lines of other entries kept their numbers and
    // contents.
    EXPECT_EQ(genkin, c.genkin);
    EXPECT_EQ(Journal("TROFE"), c.trofe);
    ExpectBalanced(genkin);
    // The tables are closed again and the ledger is back on its page.
    EXPECT_FALSE(db::TableIsOpen(ledger::kFileGenkin));
    EXPECT_FALSE(db::TableIsOpen(ledger::kFileTrofe));
    EXPECT_FALSE(ScreenShows(u8"転 記"));
    // The framework sets the fixture up once per test, so each case renews it by hand. The last
    // SetUp is paired with the framework's own TearDown.
    TearDown();
    SetUp();
  }
}

TEST_F(DepreciationPostingTest, PostingTwiceAsksAndLeavesExactlyOneEntry) {
  Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables + u8"table SUI.DAT GENKA\n" +
        Asset(1, 33) + kEmptyJournal);
  bool asked = false;
  // One hook serves both postings: the flag must still be false after the first and true after the
  // second.
  Watch(u8"すでに 減価償 は整理記入に登録されています", asked);
  Run(std::string(ledgertest::kDepreciationPostingKeys) + "enter\n");
  EXPECT_FALSE(asked);
  EXPECT_EQ(Journal("TROFE"), Links({6, 7, 8, 9}, 1));
  // The ledger is already running, so this goes on from the first posting. The second Enter
  // confirms the overwrite.
  Continue(std::string(ledgertest::kDepreciationPostingKeys) + "enter\nenter\n");
  EXPECT_TRUE(asked);
  EXPECT_EQ(Journal("TROFE"), Links({6, 7, 8, 9}, 1)) << "the old lines' numbers are free again";
  EXPECT_EQ(Journal("GENKIN").size(), 4u);
}

TEST_F(DepreciationPostingTest, OverwriteRefusedKeepsTheJournal) {
  const auto before = JournalBefore(std::u8string(u8"table SUI.DAT GENKA\n") + Asset(1, 33) + kJournalWithEntry);
  // Right moves from the confirming answer to the refusing one before Enter takes it.
  Run(std::string(ledgertest::kDepreciationPostingKeys) + "enter\nright\nenter\n");
  EXPECT_EQ(Journal("GENKIN"), before);
  EXPECT_EQ(Journal("TROFE").size(), 5u);
}

TEST_F(DepreciationPostingTest, PreviewShowsTheEntry) {
  Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables + u8"table SUI.DAT GENKA\n" +
        Asset(1, 33) + kEmptyJournal);
  // The script stops before any answer, so the preview is still on the screen when its cells are
  // read.
  Run(ledgertest::kDepreciationPostingKeys);
  // Window 1 at rows 7-18 from column 10: its row r, column c is screen row
  // 6 + r, column 9 + c.
  EXPECT_EQ(Cells(8, 12, 32), U8(u8"整理記入に減価償却費を転記します"));
  EXPECT_EQ(Cells(9, 12, 30), U8(u8"整理記入の見出しは 減価償 です"));
  EXPECT_EQ(Cells(13, 12, 15), U8(u8"8年分減価償却費"));
  EXPECT_EQ(Cells(13, 34, 17), "    1,001     790");
  // Account numbers stand in columns 48-50 on every line. Debit amounts fill columns 34-42 to
  // their left, credit amounts columns 54-62 to their right, each right-aligned in nine cells.
  EXPECT_EQ(Cells(14, 12, 51), U8(u8"減価償却累計へ合算") + std::string(18, ' ') + "310" + "   " + "    1,001");
  EXPECT_EQ(Cells(15, 12, 51), U8(u8"減価償却の家計費分") + std::string(18, ' ') + "790" + "   " + "      671");
  EXPECT_EQ(Cells(16, 12, 39), U8(u8"減価償却の家計費分") + "    " + "      671" + "     " + "980");
  EXPECT_EQ(Cells(18, 25, 8), U8(u8"< 実行 >"));
}

// Amounts too wide for their 9 cells with commas show their plain digits,
// never a cut: a year of 24 345 675 ("24,345,675" is ten wide), beside a
// household part that fits with its commas.
TEST_F(DepreciationPostingTest, PreviewAmountsAreNeverCut) {
  Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables +
        u8"table SUI.DAT GENKA\n"
        u8"row NO=1 SYUR=\"建物\" MEIS=\"牛舎\" SYUT=120000000 SYOK=120000000 TAI=10 SYUTN=\"平 7.\" SYUTT=1 "
        u8"SENY=90 BUM1=100\n"
        u8"row NO=2 SYUR=\"建物\" MEIS=\"倉庫\" SYUT=246913500 SYOK=246913500 TAI=20 SYUTN=\"平 7.\" SYUTT=1 "
        u8"SENY=100 BUM1=100\n" +
        kEmptyJournal);
  Run(ledgertest::kDepreciationPostingKeys);
  // 12 000 000 + 12 345 675 this year; 10 % of the first is the household's.
  EXPECT_EQ(Cells(13, 34, 17), " 24345675     790");
  // 1,200,000 is exactly nine wide, the widest form that still keeps its commas.
  EXPECT_EQ(Cells(15, 12, 51), U8(u8"減価償却の家計費分") + std::string(18, ' ') + "790" + "   " + "1,200,000");
}

TEST_F(DepreciationPostingTest, CancelWritesNothing) {
  // Esc, the cancel button, and the cancel button reached after going back once, which shows that
  // Left undoes Right.
  for (const char* cancel : {"esc\n", "right\nenter\n", "right\nleft\nright\nenter\n"}) {
    SCOPED_TRACE(cancel);
    Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables + u8"table SUI.DAT GENKA\n" +
          Asset(1, 33) + kEmptyJournal);
    Run(std::string(ledgertest::kDepreciationPostingKeys) + cancel);
    EXPECT_FALSE(ScreenShows(u8"転 記"));
    EXPECT_TRUE(Journal("GENKIN").empty());
    EXPECT_FALSE(db::TableIsOpen(ledger::kFileGenkin));
    TearDown();
    SetUp();
  }
}

TEST_F(DepreciationPostingTest, AnEmptyLedgerShowsAndWritesNothing) {
  Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables + kEmptyJournal);
  bool shown = false;
  Watch(u8"転 記", shown);
  // The Enter would accept a preview if one came up, so the empty tables below prove that nothing
  // was offered for posting.
  Run(std::string(ledgertest::kDepreciationPostingKeys) + "enter\n");
  EXPECT_FALSE(shown);
  EXPECT_TRUE(Journal("GENKIN").empty());
  EXPECT_TRUE(Journal("TROFE").empty());
}

TEST_F(DepreciationPostingTest, AnEngineErrorInTheEntryLeavesTheJournalAndSaysSo) {
  const auto before = JournalBefore(std::u8string(u8"table SUI.DAT GENKA\n") + Asset(1, 33) + kJournalWithEntry);
  // The start-up runs before the fault is set, so its own inserts cannot use up the count and the
  // second insert falls within the posting.
  Run("");
  bool told = false;
  Watch(u8"転記できませんでした　エラー番号 61", told);
  // The old entry is gone and one new line is in when the second insert fails.
  platform::FaultInject("RecordInsert", 2, platform::kErrDiskFull);
  // The three Enters accept the preview, confirm the overwrite and close the error message.
  Continue(std::string(ledgertest::kDepreciationPostingKeys) + "enter\nenter\nenter\n");
  EXPECT_TRUE(told);
  // The whole entry is undone: the deleted old lines are back and the one new line is gone.
  EXPECT_EQ(Journal("GENKIN"), before);
  EXPECT_EQ(Journal("TROFE").size(), 5u);
  EXPECT_FALSE(db::TableIsOpen(ledger::kFileGenkin));
  EXPECT_FALSE(db::TableIsOpen(ledger::kFileTrofe));
  // The ledger goes on, and the next posting lands.
  Continue(std::string(ledgertest::kDepreciationPostingKeys) + "enter\nenter\n");
  const auto trofe = Journal("TROFE");
  ASSERT_EQ(trofe.size(), 5u);
  EXPECT_EQ(trofe[1], Links({12}, 5)[0]);
}

}  // namespace
