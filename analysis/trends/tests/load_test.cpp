// The loaders through the table screen: which row (item) and column a stored
// row's amount reaches, by its code, sign, name and section; the messages
// of books without rows, and that asking for a missing table creates none.
// Expected amounts are worked by hand from the classification rules.
#include <algorithm>

#include "db/engine.h"
#include "testing/screen.h"
#include "trends_fixture.h"

namespace {

using trendstest::CashRow;
using trendstest::kCashFlow;
using trendstest::kRegistrations;
using trendstest::TrendsTest;
using trendstest::U;
using trendstest::YearRow;

// Screen rows of the items: left item i on row 8 + i; the right side after
// the left total, a blank row and its heading.
constexpr int kBalanceLeft = 8, kBalanceRight = 15;  // left 1-4, right 1-4
// Each constant is the screen row of a side's heading, which is why item i is at the constant plus
// i. A side's total follows its last item: plus 5 for four items, plus 7 for six. The right
// heading is three rows below the last left item, so 8 + 4 + 3 = 15 here and 8 + 6 + 3 = 17 for
// the cash flow.
constexpr int kProfitLeft = 8, kProfitRight = 15;    // left 1-4, right 1-6
constexpr int kCashLeft = 8, kCashRight = 17;        // left 1-6, right 1-6

// The nine amount cells of shown column k (1-5).
int AmountCol(int k) { return 21 + 12 * (k - 1); }

// Right-aligns as the table's nine-place field does. digits may be at most nine characters long,
// since the pad length is unsigned and would wrap round for a longer text.
std::string Amount(const std::string& digits) { return std::string(9 - digits.size(), ' ') + digits; }
// The table shows a zero amount as blanks, so this stands for a sum of zero as well as for an item
// that nothing reached.
const std::string kBlank(9, ' ');

struct CodeCase {
  std::string name;
  std::string rows;  // fixture rows
  int row;           // screen row of the amount, 0: the row must count nowhere
  // Not looked at by Check when row is 0. In the cash-flow cases an empty text means that the
  // named row must be blank.
  std::string amount;
};

class LoaderTest : public TrendsTest {
 protected:
  // Every case on fresh books with the chart code; the amount of column 1
  // where the case says, and nothing in the two totals when it counts
  // nowhere.
  void Check(int code, const std::string& table, const std::vector<CodeCase>& cases, int leftTotal, int rightTotal) {
    // Each case gets fresh books, so an amount left by the case before cannot make the next one
    // pass.
    for (const CodeCase& c : cases) {
      SCOPED_TRACE(c.name);
      Fresh();
      Build(table + c.rows);
      // An empty script leaves the program waiting for its first key with the table on the screen,
      // and that is when the cells can be read.
      ASSERT_EQ(RunChart(code, "").end, End::ScriptUsedUp);
      if (c.row == 0) {
        // A total adds up its side's items, so with a single stored row two blank totals show that
        // its amount went to no item of either side.
        EXPECT_EQ(Cells(leftTotal, AmountCol(1), 9), kBlank);
        EXPECT_EQ(Cells(rightTotal, AmountCol(1), 9), kBlank);
      } else {
        EXPECT_EQ(Cells(c.row, AmountCol(1), 9), Amount(c.amount));
      }
    }
  }
};

// Section 1 and year 8 are fixed, so each amount lands in column 1. Cases with more than one row
// tell the rows apart by no, which also sets the order that the 400 cases depend on.
std::string Y(const std::string& kod, const std::string& kin, int no = 1) { return YearRow(1, no, 8, kod, kin); }

TEST_F(LoaderTest, BalanceSheetItemsByCode) {
  // Most cases sit on the edges of a code range, such as 109 and 110, 135 and 136, or 170 and 171,
  // so a bound moved by one fails here. For code 400 the first row is subtracted and later ones
  // are added as stored: 5000 + 1200 = 6200, and a third of -200 makes 6000. Code "13" shows that
  // codes compare as text: it sorts between "110" and "135", whereas the number 13 would fall to
  // item 4.
  const std::vector<CodeCase> cases = {
      {"000 debit", Y("000", "1000"), kBalanceLeft + 4, "1000"},
      {"109 a negative debit is added as it is", Y("109", "-300"), kBalanceLeft + 4, "-300"},
      {"110", Y("110", "1000"), kBalanceLeft + 3, "1000"},
      {"135", Y("135", "1000"), kBalanceLeft + 3, "1000"},
      {"136", Y("136", "1000"), kBalanceLeft + 2, "1000"},
      {"170", Y("170", "1000"), kBalanceLeft + 2, "1000"},
      {"171 counts nowhere", Y("171", "1000"), 0, ""},
      {"180", Y("180", "1000"), kBalanceLeft + 1, "1000"},
      {"199 counts nowhere", Y("199", "-1000"), 0, ""},
      {"200 credit as its magnitude", Y("200", "-1000"), kBalanceRight + 4, "1000"},
      {"230", Y("230", "-1000"), kBalanceRight + 4, "1000"},
      {"231 counts nowhere", Y("231", "-1000"), 0, ""},
      {"300", Y("300", "-1000"), kBalanceRight + 3, "1000"},
      {"310", Y("310", "-1000"), kBalanceRight + 2, "1000"},
      {"400 twice: the capital less its credit, plus the surplus", Y("400", "-5000", 1) + Y("400", "1200", 2),
       kBalanceRight + 1, "6200"},
      {"400 three times: every further one adds",
       Y("400", "-5000", 1) + Y("400", "1200", 2) + Y("400", "-200", 3), kBalanceRight + 1, "6000"},
      {"a code of two characters compares as stored", Y("13", "1000"), kBalanceLeft + 3, "1000"},
  };
  // Four items on each side put both totals at plus 5.
  Check(1, kRegistrations, cases, kBalanceLeft + 5, kBalanceRight + 5);
}

TEST_F(LoaderTest, ProfitAndLossItemsByCodeAndSign) {
  // Here the sign can choose the side as well as the code. 970 and 999 go right as a debit and
  // left as a credit, while 960 and 975 count only as a credit. 840 is an exception inside the
  // range around it: 839 and 841 go to item 6, 840 to item 2. 950 is subtracted, so a debit of
  // 1000 shows as -1000. The first 400 row, which the balance sheet uses as capital, is passed
  // over here, leaving 1200 of the pair.
  const std::vector<CodeCase> cases = {
      {"500", Y("500", "-1000"), kProfitLeft + 4, "1000"},
      {"599", Y("599", "-1000"), kProfitLeft + 4, "1000"},
      {"600", Y("600", "1000"), kProfitRight + 6, "1000"},
      {"839", Y("839", "1000"), kProfitRight + 6, "1000"},
      {"840 household", Y("840", "1000"), kProfitRight + 2, "1000"},
      {"841", Y("841", "1000"), kProfitRight + 6, "1000"},
      {"899", Y("899", "-1000"), kProfitRight + 6, "1000"},
      {"900", Y("900", "-1000"), kProfitLeft + 3, "1000"},
      {"919", Y("919", "-1000"), kProfitLeft + 3, "1000"},
      {"920", Y("920", "1000"), kProfitRight + 5, "1000"},
      {"929", Y("929", "1000"), kProfitRight + 5, "1000"},
      {"930", Y("930", "1000"), kProfitRight + 6, "1000"},
      {"940 counts nowhere", Y("940", "-1000"), 0, ""},
      {"950 subtracted", Y("950", "1000"), kProfitRight + 4, "-1000"},
      {"950 credit", Y("950", "-1000"), kProfitRight + 4, "1000"},
      {"960 credit", Y("960", "-1000"), kProfitLeft + 1, "1000"},
      {"960 debit counts nowhere", Y("960", "1000"), 0, ""},
      {"975 credit", Y("975", "-1000"), kProfitLeft + 1, "1000"},
      {"975 debit counts nowhere", Y("975", "1000"), 0, ""},
      {"970 debit", Y("970", "1000"), kProfitRight + 3, "1000"},
      {"970 credit", Y("970", "-1000"), kProfitLeft + 1, "1000"},
      {"980", Y("980", "1000"), kProfitRight + 2, "1000"},
      {"999 debit", Y("999", "1000"), kProfitRight + 2, "1000"},
      {"999 credit", Y("999", "-1000"), kProfitLeft + 1, "1000"},
      {"400: the first of a section is skipped", Y("400", "-5000", 1) + Y("400", "1200", 2), kProfitRight + 1,
       "1200"},
      {"000 counts nowhere", Y("000", "1000"), 0, ""},
  };
  // The right side has six items in this chart, so its total is at plus 7 while the left one stays
  // at plus 5.
  Check(4, kRegistrations, cases, kProfitLeft + 5, kProfitRight + 7);
}

// Month 1 of a line of the actual section.
std::string C(int jno, const std::string& kod, const std::string& kam, const std::string& month1) {
  // month1 may also be a list with commas, whose values then go to the months in turn. jno orders
  // the lines, and the order matters because the line that opens the uses changes how the later
  // ones are classified.
  return CashRow(2, jno, kod, kam, month1);
}
// This line parts the sources from the uses. It is number 50 so that sources can be numbered from
// 1 and uses from 51. Its amount is 0 because the line itself counts among the other uses, as one
// case below checks with 100.
const std::string kUses = C(50, "   ", U(u8"運用の部"), "0");

TEST_F(LoaderTest, CashFlowItemsByCodeAndName) {
  // Cash and depreciation keep the later of two lines, so 100 and then 300 show 300, not 400. The
  // same name or code can count differently on either side of the line that opens the uses, which
  // is why many cases begin with kUses. In the balance case the sources are 1000 + 500 and the
  // uses 300 + 2000, leaving -800; both totals are then 1500. The case of the plan adds a zero
  // line of the actual section, because without one the chart would show its message instead of a
  // table.
  const std::vector<CodeCase> cases = {
      {U(u8"現金 預金 twice: the later"), C(1, "000", U(u8"現金 預金"), "100") + C(2, "000", U(u8"現金 預金"), "300"), kCashLeft + 1,
       "300"},
      {U(u8"現金 預金 with blanks around it"), C(1, "000", U(u8"  現金 預金"), "100"), kCashLeft + 1, "100"},
      {U(u8"現金 預金 among the uses is a use"), kUses + C(51, "000", U(u8"現金 預金"), "100"), kCashRight + 6, "100"},
      {"a source's code after its cash", C(1, "012", U(u8"現金 預金"), "100"), kCashLeft + 6, "100"},
      {"012", C(1, "012", U(u8"雑"), "100"), kCashLeft + 6, "100"},
      {"013 counts nowhere", C(1, "013", U(u8"雑"), "100"), kCashLeft + 6, ""},
      {"020", C(1, "020", U(u8"雑"), "100"), kCashLeft + 6, "100"},
      {"220", C(1, "220", U(u8"雑"), "100"), kCashLeft + 6, "100"},
      {"230 borrowed", C(1, "230", U(u8"借入"), "100"), kCashLeft + 2, "100"},
      {"300 borrowed", C(1, "300", U(u8"借入"), "100"), kCashLeft + 2, "100"},
      {"310 depreciation, the later", C(1, "310", U(u8"減価償却費"), "100") + C(2, "310", U(u8"減価償却費"), "40"), kCashLeft + 5,
       "40"},
      {U(u8"310 without 減価"), C(1, "310", U(u8"償却費"), "100"), kCashLeft + 5, ""},
      {"500 sales", C(1, "500", U(u8"米"), "100"), kCashLeft + 3, "100"},
      {"599 sales", C(1, "599", U(u8"米"), "100"), kCashLeft + 3, "100"},
      {"919", C(1, "919", U(u8"給料"), "100"), kCashLeft + 4, "100"},
      {"940", C(1, "940", U(u8"利子"), "100"), kCashLeft + 4, "100"},
      {"960", C(1, "960", U(u8"売却"), "100"), kCashLeft + 4, "100"},
      {"950 before the uses counts nowhere", C(1, "950", U(u8"雑"), "100"), kCashLeft + 4, ""},
      {U(u8"同上 before the uses adds nothing"), C(1, "500", U(u8"同上"), "100"), kCashLeft + 3, ""},
      {U(u8"同上 among the uses by its code"), kUses + C(51, "600", U(u8"同上"), "100"), kCashRight + 2, "100"},
      {"600 costs", kUses + C(51, "600", U(u8"肥料"), "100"), kCashRight + 2, "100"},
      {"890 costs", kUses + C(51, "890", U(u8"雑費"), "100"), kCashRight + 2, "100"},
      {"930 costs", kUses + C(51, "930", U(u8"利息"), "100"), kCashRight + 2, "100"},
      {"891 other", kUses + C(51, "891", U(u8"雑"), "100"), kCashRight + 6, "100"},
      {"920 other", kUses + C(51, "920", U(u8"雑"), "100"), kCashRight + 6, "100"},
      {"979 other", kUses + C(51, "979", U(u8"雑"), "100"), kCashRight + 6, "100"},
      {"980 household", kUses + C(51, "980", U(u8"家計"), "100"), kCashRight + 3, "100"},
      {"134 plant", kUses + C(51, "134", U(u8"機械"), "100"), kCashRight + 5, "100"},
      {"152 plant", kUses + C(51, "152", U(u8"機械"), "100"), kCashRight + 5, "100"},
      {"153 other", kUses + C(51, "153", U(u8"機械"), "100"), kCashRight + 6, "100"},
      {"230 repaid", kUses + C(51, "230", U(u8"返済"), "100"), kCashRight + 4, "100"},
      {"the line that opens the uses is other", C(50, "   ", U(u8"運用の部"), "100"), kCashRight + 6, "100"},
      {"the balance: sources less uses",
       C(1, "000", U(u8"現金 預金"), "1000") + C(2, "500", U(u8"米"), "500") + kUses + C(51, "600", U(u8"肥料"), "300") +
           C(52, "980", U(u8"家計"), "2000"),
       kCashRight + 1, "-800"},
      {"a line of the plan counts nowhere", CashRow(1, 1, "500", U(u8"米"), "100") + C(2, "600", "x", "0"), kCashLeft + 3,
       ""},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Build(kCashFlow + c.rows);
    ASSERT_EQ(RunChart(7, "").end, End::ScriptUsedUp);
    // Only the named row is compared, so a case that counts nowhere proves that this item stayed
    // empty, not that the others did. The totals cannot show it either, as the balance evens them
    // out.
    EXPECT_EQ(Cells(c.row, AmountCol(1), 9), c.amount.empty() ? kBlank : Amount(c.amount));
    // Both totals are the same: the balance makes them so.
    EXPECT_EQ(Cells(kCashLeft + 7, AmountCol(1), 9), Cells(kCashRight + 7, AmountCol(1), 9));
  }
}

TEST_F(LoaderTest, CashFlowMonthsAreColumnsAndTheAdjustingColumnIsTheLast) {
  // Each source amount equals its column number, so a shifted column shows at once as a wrong
  // number. The only use is 20 in column 13.
  Build(kCashFlow + C(1, "500", U(u8"米"), "1,2,3,4,5,6,7,8,9,10,11,12,13") + kUses + C(51, "600", U(u8"肥料"), "0,0,0,0,0,0,0,0,0,0,0,0,20"));
  // Eight steps to the right take the offset from 0 to 8, so shown column k is stored column 8 +
  // k.
  ASSERT_EQ(RunChart(7, "right right right right right right right right").end, End::ScriptUsedUp);
  // Offset 8: months 9-12 and the adjusting column.
  EXPECT_EQ(Cells(6, 25, 4), " 9  ");
  // Four double-width characters fill eight cells, one more than the seven that the other heads
  // are compared over.
  EXPECT_EQ(Cells(6, 73, 8), U(u8"整理記入"));
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(Cells(kCashLeft + 3, AmountCol(k), 9), Amount(std::to_string(8 + k)));
  EXPECT_EQ(Cells(kCashLeft + 3, AmountCol(5), 9), Amount("13"));
  EXPECT_EQ(Cells(kCashRight + 2, AmountCol(5), 9), Amount("20"));
  // 13 of sources less 20 of uses.
  EXPECT_EQ(Cells(kCashRight + 1, AmountCol(5), 9), Amount("-7"));
  // Month 12 has no uses, so the whole 12 is left; the 20 must not have slipped into this column.
  EXPECT_EQ(Cells(kCashRight + 1, AmountCol(4), 9), Amount("12"));
}

// Sections are columns; rows outside 1-13 have none. The heads are the
// years in index order, at most six, whatever the sections.
TEST_F(LoaderTest, SectionsAreColumns) {
  // Heads and amounts are listed apart because they are placed by different rules: heads close up
  // from the left, while an amount stands in the column of its section. With sections 1, 2 and 5
  // the third head is over column 3 but the third amount is in column 5.
  struct Case {
    std::string name;
    std::string rows;
    std::string script;
    std::vector<std::string> heads;    // shown heads 1-5
    std::vector<std::string> amounts;  // shown amounts of item 4 (U(u8"流通資産")), "" blank
  };
  // In the seven-section case the years run from 8 down to 2, so year 2 is the one without a head;
  // after two steps right, columns 3 to 7 show four heads but five amounts. With two years in
  // section 1 the amounts join, 100 + 50 = 150, and year 7, met again in section 2, gets no second
  // head. With the index on NO alone section 2 comes first, which leaves the amounts blank
  // although both heads are still found.
  const Case cases[] = {
      {"sections 1, 2 and 5",
       YearRow(1, 1, 8, "000", "100") + YearRow(2, 1, 7, "000", "200") + YearRow(5, 1, 4, "000", "500"),
       "",
       {" 8", " 7", " 4", "", ""},
       {"100", "200", "", "", "500"}},
      {"seven sections, six heads",
       [] {
         std::string s;
         for (int k = 1; k <= 7; ++k) s += YearRow(k, 1, 9 - k, "000", std::to_string(100 * k));
         return s;
       }(),
       "right right",
       {" 6", " 5", " 4", " 3", ""},
       {"300", "400", "500", "600", "700"}},
      {"sections 0, 14 and 32 767 have no column",
       YearRow(0, 1, 5, "000", "900") + YearRow(1, 1, 8, "000", "100") + YearRow(14, 1, 6, "000", "1400") +
           YearRow(32767, 1, 3, "000", "7"),
       "",
       {" 8", "", "", "", ""},
       {"100", "", "", "", ""}},
      {"two years in one section give two heads",
       YearRow(1, 1, 8, "000", "100") + YearRow(1, 2, 7, "010", "50") + YearRow(2, 1, 7, "000", "200"),
       "",
       {" 8", " 7", "", "", ""},
       {"150", "200", "", "", ""}},
      {"a year of 0 gets no head", YearRow(1, 1, 0, "000", "100") + YearRow(2, 1, 7, "000", "200"), "",
       {" 7", "", "", "", ""},
       {"100", "200", "", "", ""}},
      {"an index not in section order ends the walk",
       "index KYUIDX NO\n" + YearRow(2, 1, 7, "000", "200") + YearRow(1, 2, 8, "000", "100"),
       "",
       {" 7", " 8", "", "", ""},
       {"", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Build(kRegistrations + c.rows);
    ASSERT_EQ(RunChart(1, c.script).end, End::ScriptUsedUp);
    // The codes used in these cases, 000 and 010, both belong to item 4, so that one row is enough
    // to read the amounts from.
    for (int k = 1; k <= 5; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(Cells(6, 25 + 12 * (k - 1), 7), c.heads[size_t(k - 1)] + std::string(7 - c.heads[size_t(k - 1)].size(), ' '));
      const std::string& a = c.amounts[size_t(k - 1)];
      EXPECT_EQ(Cells(kBalanceLeft + 4, AmountCol(k), 9), a.empty() ? kBlank : Amount(a));
    }
  }
}

// The message for books without rows, the box it comes in, and what the
// table screen then shows.
TEST_F(LoaderTest, BooksWithoutRowsAreToldAndNothingIsCreated) {
  struct Case {
    std::string name;
    std::string books;
    int code;
    std::u8string message;
    int bottomRow;  // the box's lower frame
  };
  // A table that no chart asks for, so the data file exists while the wanted table is absent from
  // it.
  const std::string other = U(u8"table SUI.DAT BUMON\nrow BUMONO=\" 1\" BUMONN=\"水稲\"\n");
  const Case cases[] = {
      {"no registration table", other, 1, u8"貸借対照表の登録がしてありません", 17},
      {"registrations without their index", kRegistrations + std::string("index none\n") + Y("000", "5"), 4,
       u8"貸借対照表の登録がしてありません", 17},
      {"no registrations", kRegistrations, 2, u8"貸借対照表の登録がしてありません", 17},
      {"no cash-flow table", other, 7, u8"資金繰りの登録がしてありません", 17},
      {"cash flow without its index", kCashFlow + std::string("index none\n") + C(1, "500", U(u8"米"), "5"), 7,
       u8"資金繰りの登録がしてありません", 17},
      {"no line at or after the section", kCashFlow + CashRow(1, 1, "500", U(u8"米"), "5"), 8,
       u8"資金繰りの登録がしてありません", 17},
      {"the first line found is of another section", kCashFlow + CashRow(3, 1, "500", U(u8"米"), "5"), 10,
       u8"資金繰りの登録がしてありません", 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Build(c.books);
    // Tables and index names are taken before the program runs, so that anything the loader
    // creates while looking for its data shows as a difference afterwards.
    const std::vector<std::string> tables = Tables();
    std::vector<std::vector<std::string>> indexes;
    for (const std::string& t : tables) {
      std::vector<std::string> names;
      for (const db::IndexDef& ix : db::StoredIndexes(std::string(trendstest::kDataPath) + db::kSuiDat, t))
        names.push_back(ix.name);
      indexes.push_back(names);
    }
    // With no key to answer it the message box stays open, so its text and lower frame can be
    // read.
    ASSERT_EQ(RunChart(c.code, "").end, End::ScriptUsedUp);
    EXPECT_TRUE(qevtest::ScreenShows(c.message));
    EXPECT_EQ(Cells(c.bottomRow, 14, 1), U(u8"└")) << Row(c.bottomRow);
    // Answered, the box goes; Return hands back at once.
    Fresh();
    Build(c.books);
    // The first Return closes the box. The second is pressed on the table, which goes straight to
    // the end without a graph because nothing was loaded.
    const Outcome o = RunChart(c.code, "enter enter");
    EXPECT_EQ(o.end, End::Chain);
    EXPECT_FALSE(qevtest::ScreenShows(c.message));
    EXPECT_EQ(Tables(), tables) << "looking for the table created one";
    // The run above used books built a second time from the same text, so the names noted from the
    // first build are still the right ones to compare with.
    for (size_t i = 0; i < tables.size(); ++i) {
      std::vector<std::string> names;
      for (const db::IndexDef& ix : db::StoredIndexes(std::string(trendstest::kDataPath) + db::kSuiDat, tables[i]))
        names.push_back(ix.name);
      EXPECT_EQ(names, indexes[i]) << tables[i];
    }
  }
}

// Stored amounts may be as large as an amount holds: their sums stay at
// that bound, show as stars in their cells, and the print and the graph go
// through them.
TEST_F(LoaderTest, AmountsBeyondWhatASumHoldsStayAtItsBound) {
  // -922337203685477.5808 is the lowest value of a 64-bit count of ten-thousandths. Its magnitude
  // is one step more than the highest value and so stays at that bound. The two debits add up to 1
  // 800 000 000 000 000, which is also past it.
  const std::string rows = Y("000", "900000000000000", 1) + Y("010", "900000000000000", 2) +
                           Y("400", "-922337203685477.5808", 3) + Y("310", "-922337203685477.5808", 4);
  Build(kRegistrations + rows);
  ASSERT_EQ(RunChart(1, "").end, End::ScriptUsedUp);
  // Twelve cells take in the percentage: nine stars for an amount too wide for its field, then
  // 100, because this item is the whole left total.
  EXPECT_EQ(Cells(kBalanceLeft + 4, AmountCol(1), 12), "*********100");
  EXPECT_EQ(Cells(kBalanceRight + 1, AmountCol(1), 9), "*********");
  EXPECT_EQ(Cells(kBalanceRight + 2, AmountCol(1), 9), "*********");
  Fresh();
  PrinterToPrintDir();
  Build(kRegistrations + rows);
  // f10 prints the table, which accounts for the one job expected below; the Returns then carry
  // the run on to its end.
  const Outcome o = RunChart(1, "f10 enter wait 100 enter wait 100 enter wait 300 enter");
  EXPECT_EQ(o.end, End::Chain);
  EXPECT_EQ(PrintJobs().size(), 1u);
  Fresh();
  // The two sales lines pass a bound in each direction: month 1 goes over the top with twice
  // 900000000000000, and month 2 goes below the lowest value by adding -1 to it. Only reaching the
  // end through the graph is checked here.
  Build(kCashFlow + C(1, "500", U(u8"米"), "900000000000000,-922337203685477.5808") +
        C(2, "510", U(u8"野菜"), "900000000000000,-1") + kUses);
  EXPECT_EQ(RunChart(7, "enter wait 300 enter").end, End::Chain);
}

// An engine error other than a missing table or index ends the program
// through the standard handler: its number told, status 1.
TEST_F(LoaderTest, AnEngineErrorEndsTheProgramWithItsNumber) {
  // The index exists under the expected name but is keyed on KOD, so this is not the absent index
  // that brings up the message about registrations.
  Build(kRegistrations + std::string("index KYUIDX KOD\n") + Y("000", "5"));
  const Outcome o = RunChart(1, "");
  EXPECT_EQ(o.end, End::ProgramEnd);
  EXPECT_EQ(o.status, 1);
  // Checks only that some error number was kept, not which one.
  EXPECT_NE(platform::M().session.untrappedError, 0);
}

}  // namespace
