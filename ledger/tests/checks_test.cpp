// The ledger checks against the opening balance sheet and the journal:
// agreeing and disagreeing amounts, missing rows, the 790 line after a real
// posting, the temporary index, and the paths without data.
#include <string>
#include <vector>

#include "posting_fixture.h"

namespace {

using ledgertest::PostingsTest;
using platform::U8;

// Fiscal year 8. A building held from Heisei 2 (half for the household), a
// machine bought this year, a fruit planting disposed of this year.
const char8_t* const kAssets =
    u8"table SUI.DAT GENKA\n"
    u8"row NO=1 SYUR=\"建物\" MEIS=\"牛舎\" SYUT=5000000 SYOK=4500000 TAI=20 SYUTN=\"平 2.\" SYUTT=1 SENY=50 "
    u8"BUM1=100\n"
    u8"row NO=2 SYUR=\"機械\" MEIS=\"トラクター\" SYUT=1000000 SYOK=900000 TAI=10 SYUTN=\"平 8.\" SYUTT=4 SENY=100 "
    u8"BUM1=100\n"
    u8"row NO=3 SYUR=\"果樹\" MEIS=\"りんご\" SYUT=300000 SYOK=300000 TAI=10 SYUTN=\"平 3.\" SYUTT=1 SENY=100 "
    u8"HAIN=\"平 8.\" BUM1=100\n";

// The machine's opening amount is wrong (it was bought this year); 142, 143
// and 145 have no row.
const char8_t* const kOpening =
    u8"table TOU.DAT NOVARTAISYAKU\n"
    u8"row KOD=\"141\" KAR=5000000 KAM=\"建物\"\n"
    u8"row KOD=\"144\" KAR=200000 KAM=\"機械機具\"\n"
    u8"row KOD=\"146\" KAR=300000 KAM=\"果樹\"\n"
    u8"row KOD=\"310\" KAS=1500000 KAM=\"減価償却累計\"\n";

// The year's journal: the machine bought, the planting taken off its
// account, and the depreciation posted.
const char8_t* const kJournal =
    u8"table TOU.DAT GENKIN\n"
    u8"row NO=6 TEK=\"トラクター\" KAM=\"144\" KAN=\"機械機具\" SYU=1000000 GAM=\"現金出納簿\"\n"
    u8"row NO=7 TEK=\"取得価格の減額\" KAM=\"146\" KAN=\"果樹\" NYU=300000 GAM=\"整理記入\"\n"
    u8"row NO=8 TEK=\"前年末償却済額減額\" KAM=\"310\" KAN=\"減価償却累計\" SYU=150000 GAM=\"整理記入\"\n"
    u8"row NO=9 TEK=\"8年分減価償却費\" KAM=\"790\" KAN=\"減価償却費\" SYU=292500 GAM=\"整理記入\"\n"
    u8"row NO=10 TEK=\"減価償却累計へ合算\" KAM=\"310\" KAN=\"減価償却累計\" NYU=292500 GAM=\"整理記入\"\n"
    u8"row NO=11 TEK=\"減価償却の家計費分\" KAM=\"790\" KAN=\"減価償却費\" NYU=112500 GAM=\"整理記入\"\n"
    u8"row NO=12 TEK=\"減価償却の家計費分\" KAM=\"980\" KAN=\"家計費\" SYU=112500 GAM=\"整理記入\"\n"
    u8"table TOU.DAT TROFE\n";

std::string Result(const std::string& x, const std::string& z, const char8_t* name, bool same) {
  return x + " " + z + U8(name) + U8(same ? u8"の金額は同一です" : u8"の金額は間違いです");
}
const std::string k0(11, ' ');

class ChecksTest : public PostingsTest {
 protected:
  // Result line g of the window on the screen (window 4 at rows 8-18 from
  // column 15; line g stands on its row g + 1).
  std::string ResultLine(int g, const std::string& like) { return CellsLike(8 + g, 15, like); }
  void ExpectResults(const std::vector<std::string>& want) {
    for (size_t g = 1; g <= want.size(); ++g) {
      if (want[g - 1].empty())
        EXPECT_EQ(Cells(8 + static_cast<int>(g), 15, 40), std::string(40, ' ')) << "line " << g;
      else
        EXPECT_EQ(ResultLine(static_cast<int>(g), want[g - 1]), want[g - 1]) << "line " << g;
    }
  }
};

TEST_F(ChecksTest, OpeningBalanceSheetAgreesAndDisagrees) {
  Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables + kAssets + kOpening + kJournal);
  Run(ledgertest::kChecksKeys);
  EXPECT_EQ(CellsLike(9 - 1, 17, U8(u8"開始貸借　　資産台帳     チェック結果")),
            U8(u8"開始貸借　　資産台帳     チェック結果"));
  ExpectResults({
      Result("  5,000,000", "  5,000,000", u8"  建物", true),
      "",
      "",
      Result("    200,000", k0, u8"  機械機具", false),
      "",
      Result("    300,000", "    300,000", u8"  果樹", true),
      Result("  1,500,000", "  1,500,000", u8"  減価償却累計", true),
  });
}

TEST_F(ChecksTest, JournalMovementsAgainstTheLedger) {
  Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables + kAssets + kOpening + kJournal);
  Run(std::string(ledgertest::kChecksKeys) + "enter\n");
  EXPECT_TRUE(ScreenShows(u8"総仕訳　　資産台帳     チェック結果"));
  ExpectResults({
      Result("  5,000,000", "  5,000,000", u8"  建物", true),
      Result(k0, k0, u8"  構築物", true),
      Result(k0, k0, u8"  車両運搬具", true),
      // The wrong opening amount carries into the machine's closing holdings.
      Result("  1,200,000", "  1,000,000", u8"  機械機具", false),
      Result(k0, k0, u8"  大動物", true),
      // Disposed of this year: nothing is left on 146.
      Result(k0, k0, u8"  果樹", true),
      Result("  1,642,500", "  1,642,500", u8"  減価償却累計", true),
      Result("    180,000", "    180,000", u8"  減価償却費", true),
  });
  // The temporary index is gone, the journal closed.
  for (const db::IndexDef& ix : JournalIndexes("GENKIN")) EXPECT_NE(db::NameUpper(ix.name), "CHKIDX");
  EXPECT_FALSE(db::TableIsOpen(ledger::kFileGenkin));
  EXPECT_FALSE(db::TableIsOpen(ledger::kFileNovar));
}

TEST_F(ChecksTest, AfterARealPostingThe790LineAgreesEvenOnAHalfYen) {
  // A household part of exactly 500.5: the posting writes 1 001 - 501 on 790,
  // one yen less than the rounded business part.
  Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables +
        u8"table SUI.DAT GENKA\n"
        u8"row NO=1 SYUR=\"機械\" MEIS=\"耕運機\" SYUT=11000 SYOK=10010 TAI=10 SYUTN=\"平 5.\" SYUTT=1 SENY=50 "
        u8"BUM1=100\n"
        u8"table TOU.DAT NOVARTAISYAKU\n"
        u8"row KOD=\"144\" KAR=11000\n"
        u8"row KOD=\"310\" KAS=3003\n"
        u8"table TOU.DAT GENKIN\ntable TOU.DAT TROFE\n");
  Run(std::string(ledgertest::kDepreciationPostingKeys) + "enter\n" + ledgertest::kChecksKeys + "enter\n");
  EXPECT_EQ(ResultLine(8, Result("        500", "        500", u8"  減価償却費", true)),
            Result("        500", "        500", u8"  減価償却費", true));
  EXPECT_EQ(ResultLine(7, Result("      4,004", "      4,004", u8"  減価償却累計", true)),
            Result("      4,004", "      4,004", u8"  減価償却累計", true));
}

// A disposal whose accumulated depreciation ends in half a yen: the
// disposal writes 1 005 - yen(904.5) = 100 on 310, one yen less than
// yen(100.5); the check compares with what the postings wrote.
TEST_F(ChecksTest, AfterRealPostingsThe310LineAgreesOnADisposalOfHalfAYen) {
  // Fiscal year 8: the machine, bought in January of year 7, has one year of
  // 100.5 behind it and is disposed of this year; the building one year of
  // 100 and this year's 100.
  Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables +
        u8"table SUI.DAT GENKA\n"
        u8"row NO=1 SYUR=\"機械\" MEIS=\"耕運機\" SYUT=1005 SYOK=1005 TAI=10 SYUTN=\"平 7.\" SYUTT=1 SENY=100 "
        u8"HAIN=\"平 8.\" HAIT=6 BUM1=100\n"
        u8"row NO=2 SYUR=\"建物\" MEIS=\"納屋\" SYUT=2000 SYOK=2000 TAI=20 SYUTN=\"平 7.\" SYUTT=1 SENY=100 "
        u8"BUM1=100\n"
        u8"table TOU.DAT NOVARTAISYAKU\n"
        u8"row KOD=\"141\" KAR=2000\n"
        u8"row KOD=\"144\" KAR=1005\n"
        u8"row KOD=\"310\" KAS=201\n"  // yen(200.5)
        u8"table TOU.DAT GENKIN\ntable TOU.DAT TROFE\n");
  // The depreciation posting, then the disposal without a cash line ("実行").
  Run(std::string(ledgertest::kDepreciationPostingKeys) + "enter\n" + ledgertest::kDisposalPostingKeys +
      "enter\ndown\nenter\n" + ledgertest::kChecksKeys + "enter\n");
  std::vector<std::string> on310;
  for (const std::string& r : Journal("GENKIN"))
    if (r.find("KAM=\"310\"") != std::string::npos) on310.push_back(r);
  ASSERT_EQ(on310.size(), 2u);
  EXPECT_EQ(Amount(on310[0], "NYU") + Amount(on310[1], "SYU"), db::Money::Yen(200));
  const std::string want = Result("        201", "        201", u8"  減価償却累計", true);
  EXPECT_EQ(ResultLine(7, want), want);
}

TEST_F(ChecksTest, ALeftoverIndexOfAnInterruptedCheckIsReplaced) {
  Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables + kAssets + kOpening + kJournal +
        u8"table TOU.DAT GENKIN\nindex NOIDX NO\nindex CHKIDX KAM\n");
  ASSERT_EQ(JournalIndexes("GENKIN").size(), 2u);
  db::FileClose();
  Run(std::string(ledgertest::kChecksKeys) + "enter\n");
  EXPECT_EQ(ResultLine(1, Result("  5,000,000", "  5,000,000", u8"  建物", true)),
            Result("  5,000,000", "  5,000,000", u8"  建物", true));
  const auto indexes = JournalIndexes("GENKIN");
  ASSERT_EQ(indexes.size(), 1u);
  EXPECT_EQ(indexes[0].name, "NOIDX");
}

TEST_F(ChecksTest, WithoutAnOpeningBalanceSheetOnlyTheMessage) {
  Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables + kAssets + kJournal +
        u8"table TOU.DAT NOVARTAISYAKU\n");
  bool told = false, journalChecked = false;
  platform::IdleHookAdd([&] {
    told = told || ScreenShows(u8"開始貸借対照表のデータがありません");
    journalChecked = journalChecked || ScreenShows(u8"総仕訳チェック中です");
  });
  Run(std::string(ledgertest::kChecksKeys) + "enter\n");
  EXPECT_TRUE(told);
  EXPECT_FALSE(journalChecked);
  EXPECT_FALSE(ScreenShows(u8"チェック中"));
  EXPECT_FALSE(db::TableIsOpen(ledger::kFileNovar));
}

TEST_F(ChecksTest, AnEmptyLedgerTwiceInARow) {
  Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables + kOpening + kJournal);
  Outcome o = Run(std::string(ledgertest::kChecksKeys) + ledgertest::kChecksKeys + "down\n");
  EXPECT_EQ(o.end, End::ScriptUsedUp);
  EXPECT_FALSE(ScreenShows(u8"チェック中"));
  EXPECT_FALSE(db::TableIsOpen(ledger::kFileNovar));
  EXPECT_EQ(ledger::Ledger().currentSlot, 2) << "the ledger goes on";
}

TEST_F(ChecksTest, AssetsDisposedOfInEarlierYearsAreWarnedAboutOncePerRun) {
  Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables + kAssets +
        u8"row NO=4 SYUR=\"車両\" MEIS=\"軽トラ\" SYUT=500000 SYOK=450000 TAI=4 SYUTN=\"平 1.\" SYUTT=1 SENY=100 "
        u8"HAIN=\"平 6.\" BUM1=100\n" +
        kOpening + kJournal);
  int shown = 0;
  bool showing = false;
  platform::IdleHookAdd([&] {
    const bool now = ScreenShows(u8"前年度以前に廃用した物は削除してください");
    if (now && !showing) ++shown;
    showing = now;
  });
  // Twice: the warning, the two result windows; then the two windows only.
  Run(std::string(ledgertest::kChecksKeys) + "enter\nenter\nenter\n" + ledgertest::kChecksKeys + "enter\n");
  EXPECT_EQ(shown, 1);
  // It no longer counts as held, but its depreciation still counts.
  EXPECT_TRUE(ScreenShows(u8"  車両運搬具の金額は同一です"));
  EXPECT_TRUE(ScreenShows(u8"  減価償却累計の金額は間違いです"));
}

}  // namespace
