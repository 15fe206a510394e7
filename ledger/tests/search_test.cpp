// The search by number, the kind totals over several kinds, and the delete
// of an asset on the page.
#include <string>
#include <vector>

#include "db/tables.h"
#include "posting_fixture.h"

namespace {

using ledgertest::PostingsTest;
using platform::Sj;
using platform::U8;

// Copies the digits one by one from char to char8_t. That works because decimal digits and the
// minus sign have the same single-byte code in both.
std::u8string Num(int n) {
  const std::string s = std::to_string(n);
  return std::u8string(s.begin(), s.end());
}

// An asset of a kind, numbered no, priced no x 100 000.
std::u8string Asset(int no, const char8_t* kind) {
  // The price follows from the number, so a sum of prices tells which assets went into it: No 12
  // costs 1 200 000, and Nos 1 and 3 together 400 000. The base SYOK is 90 % of the price.
  return u8"row NO=" + Num(no) + u8" SYUR=\"" + kind + u8"\" MEIS=\"資産" + Num(no) + u8"\" SYUT=" + Num(no * 100000) +
         u8" SYOK=" + Num(no * 90000) + u8" TAI=10 SYUTN=\"平 5.\" SYUTT=4 SENY=80 BUM1=100\n";
}

// Numbers run from 1 without a gap, so the prices add up to 100 000 x count x (count + 1) / 2.
std::u8string Assets(int count, const char8_t* kind = u8"機械") {
  std::u8string t = u8"table SUI.DAT GENKA\n";
  for (int no = 1; no <= count; ++no) t += Asset(no, kind);
  return t;
}

class SearchTest : public PostingsTest {
 protected:
  // Builds the tables before the script runs. Limits exist for Nos 3 and 4 alone, so the delete
  // test can see one go and the other stay.
  void Start(const std::u8string& assets, const std::string& script) {
    Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables + assets +
          u8"table SUI.DAT kanougendo\nrow NO=3 KANO=250000\nrow NO=4 KANO=300000\n");
    Run(script);
  }
  // Reads the numbers from the ledger's own page, not from the screen. Slots count from 1, so
  // page[0] is left out.
  static std::vector<int> PageNumbers() {
    std::vector<int> n;
    for (int s = 1; s <= 5; ++s) n.push_back(ledger::Ledger().page[s].record.I16(db::genka::NO));
    return n;
  }
  // The text comes back in Shift-JIS, so expected kinds have to go through Sj() before they are
  // compared.
  static std::string SlotKind(int s) { return ledger::Ledger().page[s].record.Text(db::genka::SYUR); }
  // The total covers the assets in force (the whole ledger or the chosen kind), which can be more
  // than the five slots show.
  static db::Money TotalPrice() { return ledger::Ledger().totals.SYUT; }
};

TEST_F(SearchTest, SearchBringsOneAssetUntilEsc) {
  Start(Assets(30), std::string(ledgertest::kSearchKeys) + "text 12\nenter\nenter\n");
  EXPECT_TRUE(ledger::Ledger().SearchMode);
  // The asset found takes slot 1, and the other slots are empty rows numbered on from the ledger's
  // last, 30, not from 12.
  EXPECT_EQ(PageNumbers(), (std::vector<int>{12, 31, 32, 33, 34}));
  EXPECT_EQ(ledger::Ledger().totals, ledger::LedgerTotals()) << "no totals while searching";
  EXPECT_EQ(Cells(6, 20, 9), "  1200000");
  EXPECT_EQ(Cells(21, 20, 9), std::string(9, ' '));
  EXPECT_EQ(CellsLike(24, 5, U8(u8"検　索　中      ＥＳＣ - 終了")), U8(u8"検　索　中      ＥＳＣ - 終了"));

  Continue("esc\n");
  EXPECT_FALSE(ledger::Ledger().SearchMode);
  // Leaving the search brings up the last page of the ledger, not the page with No 12.
  EXPECT_EQ(PageNumbers(), (std::vector<int>{26, 27, 28, 29, 30}));
  // 100 000 x (30 x 31 / 2) = 46 500 000: the totals are computed again over all thirty assets.
  EXPECT_EQ(TotalPrice(), db::Money::Yen(46500000));
  EXPECT_EQ(Cells(24, 5, 30), std::string(30, ' '));
  EXPECT_EQ(ledger::Editing().field, ledger::LedgerField::KNO);
}

TEST_F(SearchTest, AMissingNumberClosesTheDialogSilentlyAndTheNumberIsKept) {
  // The second set of search keys opens the dialog again after the failed search, so that its
  // field can be read below.
  Start(Assets(30), std::string(ledgertest::kSearchKeys) + "text 44\nenter\nenter\n" + ledgertest::kSearchKeys);
  EXPECT_FALSE(ledger::Ledger().SearchMode);
  EXPECT_EQ(PageNumbers(), (std::vector<int>{26, 27, 28, 29, 30}));
  // The dialog open again holds the number typed last (window 1 at rows
  // 6-14 from column 25; the field at its row 4, column 15).
  EXPECT_EQ(Cells(9, 39, 2), "44");
}

TEST_F(SearchTest, KindTotalsShowTheChosenKindsInTurnAndSkipKindsWithoutAssets) {
  std::u8string assets = u8"table SUI.DAT GENKA\n";
  assets += Asset(1, u8"建物") + Asset(2, u8"機械") + Asset(3, u8"建物");
  for (int no = 4; no <= 9; ++no) assets += Asset(no, u8"車両");
  // 建物 (1), 構築物 (3, no assets) and 車両 (4), then "確認".
  Start(assets, "f1\nenter\ndown\nenter\nenter\ndown\ndown\ndown\ndown\ndown\nenter\n");
  // Enter marks a kind and moves the focus on by one. From kind 1 the keys go to 2, down to 3,
  // mark 3 and 4, and stand on 5; five more downs reach "確認". The list keeps a chosen kind even if
  // it has no assets.
  EXPECT_EQ(ledger::KindTotalsList(), (std::vector<std::string>{Sj(u8"建物"), Sj(u8"構築物"), Sj(u8"車両")}));
  EXPECT_TRUE(ledger::Ledger().KindTotalsMode);
  // The buildings, then empty rows numbered on from the whole ledger's last.
  EXPECT_EQ(PageNumbers(), (std::vector<int>{1, 3, 10, 11, 12}));
  // Nos 1 and 3: 100 000 + 300 000.
  EXPECT_EQ(TotalPrice(), db::Money::Yen(400000));
  EXPECT_EQ(Cells(21, 20, 9), "   400000");
  EXPECT_NE(Row(24).find(U8(u8"集　計　中")), std::string::npos);

  Continue("pgdn\n");
  EXPECT_EQ(SlotKind(1), Sj(u8"車両")) << "構築物 has no assets";
  // Six vehicles do not fit on one page, so the last five are shown, as with the whole ledger.
  EXPECT_EQ(PageNumbers(), (std::vector<int>{5, 6, 7, 8, 9}));
  EXPECT_EQ(TotalPrice(), db::Money::Yen(3900000)) << "all six vehicles, five shown";

  Continue("pgdn\n");
  // A page down past the last chosen kind ends the mode and brings the whole ledger back, 100 000
  // x 45 in all.
  EXPECT_FALSE(ledger::Ledger().KindTotalsMode);
  EXPECT_EQ(TotalPrice(), db::Money::Yen(4500000));
  EXPECT_EQ(PageNumbers(), (std::vector<int>{5, 6, 7, 8, 9}));
  // The current index belongs to the open file, not to the mode, so whatever reads GENKA next
  // depends on the mode's end leaving it on NOIDX.
  EXPECT_EQ(db::IndexCurrent(ledger::kFileGenka), "NOIDX");
  EXPECT_EQ(Row(24).find(U8(u8"集　計　中")), std::string::npos);
}

// One asset of each kind, asset k costing k x 100 000, so that kind and total together prove which
// kind is on the screen and that none is skipped or shown twice.
TEST_F(SearchTest, AllNineKindsInTurn) {
  const char8_t* const names[] = {u8"建物", u8"機械", u8"構築物", u8"車両", u8"果樹",
                                  u8"乳用牛", u8"肉用牛", u8"種雄豚", u8"種雌豚"};
  std::u8string assets = u8"table SUI.DAT GENKA\n";
  for (int k = 1; k <= 9; ++k) assets += Asset(k, names[k - 1]);
  std::string select = "f1\n";
  for (int k = 1; k <= 9; ++k) select += "enter\n";
  select += "enter\n";  // after the ninth the focus is on "確認"
  Start(assets, select);
  for (int k = 1; k <= 9; ++k) {
    // The mode must still be on before each page down; the ninth one, after the last kind, ends
    // it.
    ASSERT_TRUE(ledger::Ledger().KindTotalsMode) << k;
    EXPECT_EQ(SlotKind(1), Sj(names[k - 1]));
    EXPECT_EQ(TotalPrice(), db::Money::Yen(k * 100000));
    Continue("pgdn\n");
  }
  EXPECT_FALSE(ledger::Ledger().KindTotalsMode);
  EXPECT_EQ(TotalPrice(), db::Money::Yen(4500000));
}

TEST_F(SearchTest, EscEndsTheKindTotals) {
  std::u8string assets = u8"table SUI.DAT GENKA\n";
  assets += Asset(1, u8"建物") + Asset(2, u8"車両");
  Start(assets, "f1\nenter\ndown\ndown\nenter\ndown\ndown\ndown\ndown\ndown\ndown\nenter\nesc\n");
  EXPECT_FALSE(ledger::Ledger().KindTotalsMode);
  // Both assets count again: 100 000 + 200 000.
  EXPECT_EQ(TotalPrice(), db::Money::Yen(300000));
  EXPECT_EQ(db::IndexCurrent(ledger::kFileGenka), "NOIDX");
}

TEST_F(SearchTest, KindSelectionCancelledChangesNothing) {
  Start(Assets(3), "f1\nenter\ndown\ndown\ndown\ndown\ndown\ndown\ndown\ndown\ndown\nenter\n");
  EXPECT_FALSE(ledger::Ledger().KindTotalsMode);
  // Three assets leave two slots free, and these carry the next numbers, 4 and 5.
  EXPECT_EQ(PageNumbers(), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_FALSE(ScreenShows(u8"集計選択"));
}

TEST_F(SearchTest, DeleteBlanksTheRowAndTakesTheAssetsLimitWithIt) {
  Start(Assets(5), std::string(ledgertest::kDeleteKeys) + "text 3\nenter\nenter\nenter\n");
  // A deleted name is zero bytes, not spaces, while the slot keeps its number.
  EXPECT_TRUE(ledger::AllZeroBytes(ledger::Ledger().page[3].record.Str(db::genka::MEIS)));
  EXPECT_EQ(PageNumbers(), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(Rows("kanougendo", "noidx"), (std::vector<std::string>{"NO=4 KANO=300000"}));
  const auto genka = Rows("GENKA", "NOIDX");
  // An assertion, because the next check indexes the third record.
  ASSERT_EQ(genka.size(), 5u);
  EXPECT_EQ(genka[2], "NO=3") << "an empty record until the next totals computation";
  bool found = false;
  // The whole text is compared, so a row that still had an opening value, such as "NO=3
  // KISYU=...", would not count.
  for (const std::string& r : Rows("KISYUTYOBOKAKAKU", "NOIDX")) found = found || r == "NO=3";
  EXPECT_TRUE(found) << "its opening value is 0";
  // A slot takes three rows from row 6 on, so slot 3 is rows 12 to 14. Its number is all that
  // stays on the screen.
  EXPECT_EQ(Cells(12, 1, 3), "  3");
  EXPECT_EQ(Cells(12, 4, 76), std::string(76, ' '));
  EXPECT_EQ(Cells(13, 1, 80), std::string(80, ' '));
  EXPECT_EQ(Cells(14, 1, 80), std::string(80, ' '));
  // The next totals computation removes it.
  ledger::LedgerTotalsCompute();
  EXPECT_EQ(Rows("GENKA", "NOIDX").size(), 4u);
}

TEST_F(SearchTest, DeleteRefusesANumberOffThePageAndNoKeepsTheAsset) {
  // The message is gone again by the time Run returns, since the script's own keys close it. The
  // idle hook looks at the screen while the script is still running and remembers that it was
  // there.
  bool told = false;
  platform::IdleHookAdd([&] { told = told || ScreenShows(u8"Ｎｏ1 は 画面にありません"); });
  Start(Assets(7), std::string(ledgertest::kDeleteKeys) + "text 1\nenter\nenter\nenter\n" + ledgertest::kDeleteKeys +
                       "bs\ntext 4\nenter\nenter\nright\nenter\n");
  EXPECT_TRUE(told);
  EXPECT_EQ(Rows("GENKA", "NOIDX").size(), 7u);
  EXPECT_EQ(Rows("kanougendo", "noidx").size(), 2u);
  // Seven assets show Nos 3 to 7, which puts No 1 off the page and No 4 in slot 2. The second
  // dialog still holds the 1, hence the "bs" before the 4; "right" then moves to the answer no.
  EXPECT_EQ(ledger::Ledger().page[2].record.I16(db::genka::NO), 4);
  EXPECT_FALSE(ledger::AllZeroBytes(ledger::Ledger().page[2].record.Str(db::genka::MEIS)));
}

}  // namespace
